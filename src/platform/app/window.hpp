#pragma once
// Window mode: an SDL2 window running the frame loop at the display's rate.
#include <cstdint>
#include <string>

namespace pustosh {

struct WindowOptions {
    std::string scene;       // empty: the first scene of the scene list
    int frames = -1;         // stop after this many frames (-1: until the window closes)
    std::string screenshot;  // write a PNG of the last frame here
    bool fullscreen = false;
    std::uint64_t seed = 1;
    int width = 1280;
    int height = 720;
};

// Returns the process exit code. Without a display it says so and suggests --headless.
int runWindow(const WindowOptions& options);

}  // namespace pustosh
