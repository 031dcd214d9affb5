// Window mode: SDL2 window and renderer, the frame loop at the display's rate (vsync, 60 fps
// target, frame time clamped to 0.1 s; in a browser one frame per animation callback), F11 for
// full screen, and a PNG of the last frame on request.
#include "platform/app/window.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/app/frame_loop.hpp"
#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/sdl_input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/frame_profile.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/player_options.hpp"

namespace pustosh {

namespace {

constexpr float kMaxFrame = 0.1f;
constexpr float kTargetFrame = 1.0f / 60.0f;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

int noDisplay(const std::string& why) {
    std::cerr << "pustosh: no display to open a window on (" << why
              << ").\n  Run without a window: pustosh --headless [--scene NAME] [--frames N]\n"
                 "  or give it a virtual display: xvfb-run -a pustosh ...\n";
    return 1;
}

// SDL resources released in reverse order whatever way the loop ends.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ttf = false;
    bool img = false;
    bool input = false;
    ~Sdl() {
        if (input) shutdownSdlInput();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
        if (img) IMG_Quit();
        SDL_Quit();
    }
};

bool savePng(SDL_Renderer* r, const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void updateScreenSize(SDL_Window* window, Engine& engine) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) engine.input().screenSize = {static_cast<float>(w), static_cast<float>(h)};
}

// Everything one window run owns, kept together so the frame loop can outlive runWindow where the
// host (a browser) drives the frames. Members are released in reverse order: SDL last.
struct WindowRun {
    WindowOptions options;
    bool screenshot = false;
    Sdl sdl;
    bool vsync = false;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    bool fullscreen = false;
    int frame = 0;
    int exitCode = 0;
    Uint64 last = 0;
    double freq = 1.0;
    ~WindowRun() { exposeToPage(nullptr); }

    // The window follows the engine's full-screen wish (options, F11, --fullscreen).
    void syncFullscreen() {
        if (engine->fullscreen == fullscreen) return;
        fullscreen = engine->fullscreen;
        SDL_SetWindowFullscreen(sdl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        updateScreenSize(sdl.window, *engine);
    }

    // One frame: events, simulation, drawing. False once the run is over.
    bool step() {
        // 1. Events.
        updateScreenSize(sdl.window, *engine);
        bool running = true;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT ||
                (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE))
                running = false;
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
                engine->fullscreen = !engine->fullscreen;
                continue;
            }
            if (ev.type == SDL_WINDOWEVENT) updateScreenSize(sdl.window, *engine);
            handleSdlEvent(ev, *engine);
        }
        if (!running || engine->quitRequested()) return false;
        syncFullscreen();

        // 2. Simulation. A screenshot run steps exactly 1/60 s per frame so its picture is reproducible.
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = screenshot ? kTargetFrame : static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        if (frame == 0) dt = kTargetFrame;
        engine->frame(std::clamp(dt, 0.0f, kMaxFrame));
        syncFullscreen();
        updateTextInputState(*engine);
        ++frame;

        // 3. Drawing.
        {
            FrameProfile::Scope t(FrameProfile::Render);
            renderer->render(*engine);
        }
        const bool lastFrame = engine->quitRequested() || (options.frames >= 0 && frame >= options.frames);
        if (lastFrame && screenshot) {
            if (!savePng(sdl.renderer, options.screenshot)) {
                std::cerr << "pustosh: screenshot " << options.screenshot << " failed: " << SDL_GetError() << '\n';
                exitCode = 1;
                return false;
            }
        }
        SDL_RenderPresent(sdl.renderer);
        if (lastFrame) return false;

        // Without vsync, hold the frame to the 60 fps target (never where the host drives frames).
        if (!vsync && !screenshot && !hostDrivesFrames()) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < kTargetFrame) SDL_Delay(static_cast<Uint32>((kTargetFrame - spent) * 1000.0));
        }
        return true;
    }
};

}  // namespace

int runWindow(const WindowOptions& options) {
    auto run = std::make_shared<WindowRun>();
    run->options = options;
    run->screenshot = !options.screenshot.empty();
    const bool screenshot = run->screenshot;
    // A screenshot is drawn by the software renderer: the same pixels under any video driver.
    if (screenshot) SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    // Without a display SDL would fall back to an invisible off-screen driver; say so instead,
    // unless a driver was asked for on purpose (SDL_VIDEODRIVER=offscreen for a screenshot).
    // A browser always has its page to draw on.
    const bool driverChosen = envSet("SDL_VIDEODRIVER") || hostDrivesFrames();
    if (!driverChosen && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))
        return noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");

    Sdl& sdl = run->sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::cerr << "pustosh: gamepads unavailable: " << SDL_GetError() << '\n';
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"))
        return noDisplay(std::string("only the '") + driver + "' video driver is available");
    if (TTF_Init() != 0) {
        std::cerr << "pustosh: font library failed: " << TTF_GetError() << '\n';
        return 1;
    }
    sdl.ttf = true;
    sdl.img = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    sdl.window = SDL_CreateWindow("Пустошь", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                                  std::max(1, options.height), flags);
    if (!sdl.window) return noDisplay(SDL_GetError());
    sdl.renderer = SDL_CreateRenderer(sdl.window, -1, screenshot ? 0 : SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.renderer) {
        std::cerr << "pustosh: no renderer: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.renderer, &info);
    run->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    run->engine = std::make_unique<Engine>(EngineConfig{.dataDir = {}, .seed = options.seed, .headless = false});
    Engine& engine = *run->engine;
    // The player's settings live in the user's config folder (only window mode keeps them).
    SettingsStore& settings = SettingsStore::instance();
    settings.open(SettingsStore::defaultDir() / "settings.txt");
    applyOptions(engine, readOptions(settings));
    if (options.fullscreen) engine.fullscreen = true;
    std::string sceneName = options.scene;
    try {
        engine.data().loadManifest();
        if (sceneName.empty()) {
            if (engine.data().sceneList().empty()) {
                std::cerr << "pustosh: data/scenes/list.json names no scene\n";
                return 1;
            }
            sceneName = startScene(engine.data().sceneList(), settings);
        }
        updateScreenSize(sdl.window, engine);
        initSdlInput(engine);
        sdl.input = true;
        engine.loadSceneNow(sceneName);
    } catch (const std::exception& e) {
        std::cerr << "pustosh: scene '" << sceneName << "': " << e.what() << '\n';
        return 1;
    }
    run->renderer = std::make_unique<Renderer>(sdl.renderer, engine.data().dir());
    exposeToPage(&engine);
    run->last = SDL_GetPerformanceCounter();
    run->freq = static_cast<double>(SDL_GetPerformanceFrequency());
    runFrameLoop([run] { return run->step(); });
    return run->exitCode;
}

}  // namespace pustosh
