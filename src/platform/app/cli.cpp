#include "platform/app/cli.hpp"

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/reflect/registry.hpp"

namespace pustosh {

int runCli(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "describe") {
        std::cout << reflect::Registry::instance().describe().dump(2) << "\n";
        return 0;
    }
    std::fprintf(stderr, "usage: pustosh [describe]\n");
    return 2;
}

}  // namespace pustosh
