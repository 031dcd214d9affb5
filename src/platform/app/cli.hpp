#pragma once
namespace pustosh {
// Parses the command line and runs the window, the headless runner, a scenario or describe.
int runCli(int argc, char** argv);
}  // namespace pustosh
