#include "platform/app/frame_loop.hpp"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pustosh {

#ifdef __EMSCRIPTEN__

namespace {

// Kept for the life of the page: the browser calls it after main has returned.
std::function<bool()>& browserStep() {
    static std::function<bool()> step;
    return step;
}

void browserFrame() {
    const bool more = browserStep()();
    // The page's figures (its shell reads them; so does the browser test).
    EM_ASM({
        var p = Module.pustosh;
        if (!p) return;
        if (p.frames++ == 0) p.firstFrameMs = performance.now();
    });
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

bool hostDrivesFrames() {
    return true;
}

void runFrameLoop(std::function<bool()> step) {
    browserStep() = std::move(step);
    // 0 frames per second: one frame per animation callback. No simulated infinite loop, so main
    // returns and the page keeps running.
    emscripten_set_main_loop(browserFrame, 0, 0);
}

#else

bool hostDrivesFrames() {
    return false;
}

void runFrameLoop(std::function<bool()> step) {
    while (step()) {
    }
}

#endif

}  // namespace pustosh
