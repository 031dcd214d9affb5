#include "platform/app/frame_loop.hpp"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/input/input.hpp"
#include "platform/input/sdl_input.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/widgets.hpp"
#endif

namespace pustosh {

#ifdef __EMSCRIPTEN__

namespace {

// Kept for the life of the page: the browser calls it after main has returned.
std::function<bool()>& browserStep() {
    static std::function<bool()> step;
    return step;
}

Engine*& pageEngine() {
    static Engine* engine = nullptr;
    return engine;
}

void browserFrame() {
    const bool more = browserStep()();
    // A phone shows its on-screen keyboard only for a focused page field: the page keeps a
    // hidden one focused while a text field of the game takes typing.
    static int keyboard = -1;
    const int want = SDL_IsTextInputActive() ? 1 : 0;
    if (want != keyboard) {
        keyboard = want;
        EM_ASM({ if (Module.pustosh && Module.pustosh.keyboard) Module.pustosh.keyboard($0); }, want);
    }
    // The page's figures (its shell reads them; so does the browser test).
    EM_ASM({
        var p = Module.pustosh;
        if (!p) return;
        if (p.frames++ == 0) p.firstFrameMs = performance.now();
    });
    if (!more) emscripten_cancel_main_loop();
}

}  // namespace

// Called by the page (pre.js): the screen rectangle of an active widget, as JSON, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* pustosh_locate(const char* path) {
    static std::string out;
    out.clear();
    Engine* engine = pageEngine();
    if (!engine || !path) return out.c_str();
    GameObject* o = engine->scene().find(path);
    Widget* w = o && o->activeInHierarchy() ? o->getComponent<Widget>() : nullptr;
    if (!w) return out.c_str();
    const CanvasRect r = canvasToScreen(w->rect(), engine->input().screenSize);
    out = "{\"x\":" + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) +
          ",\"w\":" + std::to_string(r.w) + ",\"h\":" + std::to_string(r.h) + "}";
    return out.c_str();
}

// The text of an active Text widget, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* pustosh_text(const char* path) {
    Engine* engine = pageEngine();
    GameObject* o = engine && path ? engine->scene().find(path) : nullptr;
    Text* t = o && o->activeInHierarchy() ? o->getComponent<Text>() : nullptr;
    return t ? t->text.c_str() : "";
}

// An object's world position as "[x,y]", or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* pustosh_position(const char* path) {
    static std::string out;
    out.clear();
    Engine* engine = pageEngine();
    GameObject* o = engine && path ? engine->scene().find(path) : nullptr;
    if (!o) return out.c_str();
    const glm::vec3 p = o->transform().position();
    out = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    return out.c_str();
}

// Typing from the page's on-screen keyboard field: text, and the keys it does not turn into text.
extern "C" EMSCRIPTEN_KEEPALIVE void pustosh_type(const char* utf8) {
    if (Engine* engine = pageEngine(); engine && utf8) engine->input().typeText(utf8);
}

extern "C" EMSCRIPTEN_KEEPALIVE void pustosh_key(const char* name, int down) {
    Engine* engine = pageEngine();
    if (!engine || !name) return;
    try {
        injectKey(*engine, name, down != 0);
    } catch (const std::exception&) {
        // Not a key this game knows: nothing to press.
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* pustosh_scene() {
    Engine* engine = pageEngine();
    return engine ? engine->scene().name().c_str() : "";
}

void exposeToPage(Engine* engine) {
    pageEngine() = engine;
}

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

void exposeToPage(Engine*) {}

void runFrameLoop(std::function<bool()> step) {
    while (step()) {
    }
}

#endif

}  // namespace pustosh
