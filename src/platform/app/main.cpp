// pustosh: the game. See docs/ for the command line and the scenario format.
#include "platform/app/cli.hpp"

int main(int argc, char** argv) { return pustosh::runCli(argc, argv); }
