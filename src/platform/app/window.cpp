#include "platform/app/window.hpp"

#include <cstdio>

namespace pustosh {

int runWindow(const WindowOptions&) {
    std::fprintf(stderr, "window mode is not built yet; use --headless\n");
    return 1;
}

}  // namespace pustosh
