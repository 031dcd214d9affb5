// SDL events into Input. Keys are bound by scancode (the key's position), so WASD works the same
// on a Russian layout. While a text field has focus, keys type instead of driving actions.
#include "platform/input/sdl_input.hpp"

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/json_read.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

namespace {

using json = nlohmann::json;
using reflect::DataError;

// One stick axis feeding one named axis. The sign is multiplied in after the dead zone, so both
// directions share the same dead zone.
struct StickBinding {
    std::string axis;  // "move_x"
    float sign;        // -1 when written "-lefty"
};

// The file maps actions to controls; these arrays hold the reverse, indexed by SDL's own
// enumerators, so an event finds its actions without a search. One control may drive several
// actions. The two numbers apply when the file does not set them.
struct Bindings {
    std::filesystem::path file;
    std::array<std::vector<std::string>, SDL_NUM_SCANCODES> keys;
    std::array<std::vector<std::string>, SDL_CONTROLLER_BUTTON_MAX> buttons;
    std::array<std::vector<std::string>, SDL_CONTROLLER_AXIS_MAX> triggers;
    std::array<std::vector<StickBinding>, SDL_CONTROLLER_AXIS_MAX> sticks;
    float stickDeadZone = 0.2f;
    float triggerThreshold = 0.5f;
};

// Sources holding an action, so a key and a gamepad button on the same action do not cancel
// each other: keys are their scancode, gamepad controls are offset per controller.
constexpr int kPadButtonBase = 1 << 20;
constexpr int kPadTriggerBase = 1 << 22;
// Each pad gets a block of 64 numbers, more than SDL has buttons, so the sources of two pads do
// not overlap. Pad 1 with button 3 gives 1048576 + 64 + 3 = 1048643, far above any scancode.
int padButtonSource(SDL_JoystickID pad, int button) {
    return kPadButtonBase + pad * 64 + button;
}
// Triggers work the same way with blocks of 16, which is enough for SDL's six controller axes. Pad
// 1 with axis 5 gives 4194304 + 16 + 5 = 4194325.
int padTriggerSource(SDL_JoystickID pad, int axis) {
    return kPadTriggerBase + pad * 16 + axis;
}

// Shared by the whole process, not tied to an Engine. The pads map owns its open controllers: each
// must be closed when its entry goes, which closePad() and shutdownSdlInput() do.
struct State {
    std::unique_ptr<Bindings> bindings;
    bool triedLoading = false;
    bool textActive = false;
    bool textStateKnown = false;
    bool leftDown = false, rightDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;  // SDL finger -> 0, 1, 2...
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<std::pair<SDL_JoystickID, int>, bool> triggerDown;
};

// The first call also registers the reset hook, exactly once. The hook leaves the bindings and the
// open pads in place, since neither depends on what was being held.
State& state() {
    static State s;
    static const bool hooked = [] {
        // Tests share the process: a reset lets go of every held mouse button and finger.
        reflect::Registry::instance().addResetHook([] {
            State& st = state();
            st.leftDown = st.rightDown = false;
            st.fingers.clear();
            st.triggerDown.clear();
            st.textActive = false;
            // Forgetting the text state makes the next updateTextInputState() call SDL again even
            // if the answer has not changed.
            st.textStateKnown = false;
        });
        return true;
    }();
    (void)hooked;
    return s;
}

// --- the bindings file ---------------------------------------------------------------------

[[noreturn]] void bad(const std::filesystem::path& file, const std::string& where, const std::string& what) {
    throw DataError(file.string() + ": " + where + ": " + what);
}

// A single string is shorthand for a list of one, so "Space" and ["Space"] mean the same. An empty
// list is accepted and binds nothing; one element that is not a string rejects the file.
std::vector<std::string> names(const std::filesystem::path& file, const std::string& where, const json& j) {
    if (j.is_string()) return {j.get<std::string>()};
    if (!j.is_array())
        bad(file, where, "expected a control name or a list of them, got " + reflect::excerpt(j));
    std::vector<std::string> out;
    for (auto& e : j) {
        if (!e.is_string()) bad(file, where, "expected a control name, got " + reflect::excerpt(e));
        out.push_back(e.get<std::string>());
    }
    return out;
}

// Unknown entries are errors, so a misspelt setting is reported with its full path, such as
// "gamepad.stickDeadzone", instead of being ignored. An empty where stands for the top level of
// the document.
void checkKeys(const std::filesystem::path& file, const std::string& where, const json& j,
               std::initializer_list<const char*> allowed) {
    if (!j.is_object()) bad(file, where, "expected an object, got " + reflect::excerpt(j));
    for (auto& [k, v] : j.items()) {
        (void)v;
        bool ok = false;
        for (const char* a : allowed) ok = ok || k == a;
        if (!ok) bad(file, where.empty() ? k : where + "." + k, "unknown entry");
    }
}

float number(const std::filesystem::path& file, const std::string& where, const json& j, float lo, float hi) {
    if (!j.is_number()) bad(file, where, "expected a number, got " + reflect::excerpt(j));
    const double d = j.get<double>();
    // Both limits are allowed. The condition is written as a negated "inside the range" so that a
    // NaN, for which every comparison is false, is refused as well.
    if (!(d >= lo && d <= hi))
        bad(file, where, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    float v = static_cast<float>(d);
    if (v < lo || v > hi)
        bad(file, where, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return v;
}

// Fills a fresh object and throws DataError at the first mistake, so a caller never receives
// half-read bindings. Both sections are optional, and a file with neither binds nothing.
std::unique_ptr<Bindings> parseBindings(const std::filesystem::path& file) {
    std::error_code ec;
    // On some platforms a folder can be opened as a stream and fails only on reading, so it gets a
    // message of its own. The error code overload does not throw for a missing path, which falls
    // through to the message below.
    if (std::filesystem::is_directory(file, ec))
        throw DataError(file.string() + ": is a folder, not a bindings file");
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": the input bindings file cannot be read");
    json doc = reflect::parseJson(in, file.string());
    auto b = std::make_unique<Bindings>();
    b->file = file;
    checkKeys(file, "", doc, {"keyboard", "gamepad"});
    if (doc.contains("keyboard")) {
        const json& kb = doc["keyboard"];
        if (!kb.is_object()) bad(file, "keyboard", "expected {\"action\": [\"Key\", ...]}");
        for (auto& [action, list] : kb.items()) {
            for (auto& key : names(file, "keyboard." + action, list)) {
                SDL_Scancode sc = SDL_GetScancodeFromName(key.c_str());
                if (sc == SDL_SCANCODE_UNKNOWN)
                    bad(file, "keyboard." + action, "no key named \"" + key + "\"");
                // Turns the mapping round: the file lists the keys of an action, while the table
                // lists the actions of a key.
                b->keys[sc].push_back(action);
            }
        }
    }
    if (doc.contains("gamepad")) {
        const json& gp = doc["gamepad"];
        checkKeys(file, "gamepad", gp,
                  {"buttons", "triggers", "sticks", "stickDeadZone", "triggerThreshold"});
        // Walks one optional section and passes each entry on with its path for error messages,
        // such as "gamepad.buttons.fire". A section that is absent is skipped; one that is not an
        // object is an error.
        auto actionsOf = [&](const char* section, auto&& add) {
            if (!gp.contains(section)) return;
            const json& s = gp[section];
            if (!s.is_object()) bad(file, std::string("gamepad.") + section, "expected an object");
            for (auto& [key, val] : s.items()) add(std::string("gamepad.") + section + "." + key, key, val);
        };
        actionsOf("buttons", [&](const std::string& where, const std::string& action, const json& v) {
            for (auto& n : names(file, where, v)) {
                SDL_GameControllerButton btn = SDL_GameControllerGetButtonFromString(n.c_str());
                if (btn == SDL_CONTROLLER_BUTTON_INVALID)
                    bad(file, where,
                        "no gamepad button named \"" + n + "\" (\"a\", \"b\", \"x\", \"y\", \"start\"...)");
                b->buttons[static_cast<size_t>(btn)].push_back(action);
            }
        });
        actionsOf("triggers", [&](const std::string& where, const std::string& action, const json& v) {
            for (auto& n : names(file, where, v)) {
                SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(n.c_str());
                // SDL uses the same enumeration for sticks and triggers, so a valid stick name has
                // to be turned away here, as triggers are in the sticks section. The two kinds are
                // handled differently in padAxis().
                if (a != SDL_CONTROLLER_AXIS_TRIGGERLEFT && a != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    bad(file, where, "no trigger named \"" + n + "\" (\"lefttrigger\", \"righttrigger\")");
                b->triggers[static_cast<size_t>(a)].push_back(action);
            }
        });
        actionsOf("sticks", [&](const std::string& where, const std::string& axis, const json& v) {
            for (auto& n : names(file, where, v)) {
                // "-lefty" is looked up as "lefty" with a sign of -1. SDL reports a stick pushed
                // up as negative y, so a raw -32767 then arrives as +1.
                const bool inverted = !n.empty() && n[0] == '-';
                const std::string control = inverted ? n.substr(1) : n;
                SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(control.c_str());
                if (a == SDL_CONTROLLER_AXIS_INVALID || a == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                    a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    bad(file, where,
                        "no stick axis named \"" + control +
                            "\" (\"leftx\", \"lefty\", \"rightx\", \"righty\")");
                b->sticks[static_cast<size_t>(a)].push_back({axis, inverted ? -1.0f : 1.0f});
            }
        });
        if (gp.contains("stickDeadZone"))
            b->stickDeadZone = number(file, "gamepad.stickDeadZone", gp["stickDeadZone"], 0, 0.95f);
        if (gp.contains("triggerThreshold"))
            b->triggerThreshold = number(file, "gamepad.triggerThreshold", gp["triggerThreshold"], 0.05f, 1);
    }
    return b;
}

// Loads the default file on first use if loadInputBindings() has not supplied one. A bad file is
// logged here, not thrown, because this runs in the middle of event handling. Empty bindings are
// then installed, so later events find nothing bound and the file is not read again.
Bindings& bindings(Engine& engine) {
    State& s = state();
    if (!s.bindings && !s.triedLoading) {
        s.triedLoading = true;
        try {
            s.bindings = parseBindings(engine.config().dataDir / "input.json");
        } catch (const DataError& e) {
            spdlog::error("{} (keys and gamepad are not bound)", e.what());
        }
    }
    if (!s.bindings) s.bindings = std::make_unique<Bindings>();
    return *s.bindings;
}

// --- events ------------------------------------------------------------------------------

void key(Engine& engine, SDL_Scancode sc, bool down, bool repeat) {
    // A press is swallowed while a text field has focus, but a release goes on to the actions.
    // Otherwise a movement key held down when the field took focus would stay held after being let
    // go.
    State& s = state();
    Input& in = engine.input();
    if (down && s.textActive) {
        // A focused field takes the keyboard: keys type; only key releases still reach actions.
        if (sc == SDL_SCANCODE_BACKSPACE) in.pressBackspace();
        // Backspace accepts key repeat, so holding it keeps deleting. Enter does not, so holding
        // it submits only once.
        if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && !repeat) in.pressEnter();
        return;
    }
    // The first down event already holds the action, so repeats carry no news. The range test
    // guards the array index below.
    if (repeat || sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    for (const std::string& action : bindings(engine).keys[static_cast<size_t>(sc)])
        in.setActionSource(action, static_cast<int>(sc), down);
}

// Gives SDL's arbitrary finger ids small stable numbers. Only a finger going down may create one;
// a motion or lift of an unknown finger, for instance after focus was lost and the map cleared,
// yields kNoFinger and the caller drops it.
int fingerFor(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    auto& map = state().fingers;
    auto it = map.find({touch, finger});
    if (it != map.end()) return it->second;
    if (!create) return kNoFinger;
    int id = 0;  // the smallest number not in use
    // Tries 0, 1, 2... against the numbers in use: with 0 and 2 taken the result is 1. The break
    // leaves the loop before the increment, so id is still the free number.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : map) taken = taken || v == id;
        if (!taken) break;
    }
    map[{touch, finger}] = id;
    return id;
}

// The source must be computed in the same way for down and up, since the release finds its press
// by that number. closePad() relies on this when it lets go of every button.
void padButton(Engine& engine, SDL_JoystickID pad, int button, bool down) {
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    for (const std::string& action : bindings(engine).buttons[static_cast<size_t>(button)])
        engine.input().setActionSource(action, padButtonSource(pad, button), down);
}

void padAxis(Engine& engine, SDL_JoystickID pad, int axis, Sint16 raw) {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Bindings& b = bindings(engine);
    Input& in = engine.input();
    // The raw range is lopsided: -32768 / 32767 falls slightly below -1, so the result is clamped.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const auto slot = static_cast<size_t>(axis);
    if (!b.triggers[slot].empty()) {
        // A little hysteresis, so a trigger resting on the threshold does not chatter.
        bool& held = state().triggerDown[{pad, axis}];
        // At the default threshold of 0.5 a trigger goes down at 0.5 and comes up only at 0.4 or
        // less. Values in between keep the state it had.
        const bool now = held ? v > b.triggerThreshold * 0.8f : v >= b.triggerThreshold;
        if (now != held) {
            held = now;
            for (const std::string& action : b.triggers[slot])
                in.setActionSource(action, padTriggerSource(pad, axis), now);
        }
    }
    // Inside the dead zone a zero is still sent, because the axis keeps the last value from each
    // pad and would otherwise stay deflected after the stick is let go. Values outside are not
    // rescaled: with a dead zone of 0.2, 0.19 gives 0 and 0.2 gives 0.2.
    const float shaped = std::abs(v) < b.stickDeadZone ? 0.0f : v;
    for (const StickBinding& s : b.sticks[slot]) in.setAxisSource(s.axis, pad, shaped * s.sign);
}

void openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        spdlog::warn("gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The device index is only a position in SDL's current list and shifts as pads come and go.
    // The instance id stays with the pad while it is connected, and later events carry it, so it
    // is the key.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    auto& pads = state().pads;
    // SDL counts openings of the same controller, so closing here only undoes the extra one and
    // the stored handle stays usable.
    if (pads.count(id)) {
        SDL_GameControllerClose(pad);  // already open (the added event repeats for pads present at start)
        return;
    }
    pads[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    spdlog::info("gamepad connected: {}", name ? name : "unnamed");
}

void closePad(Engine& engine, SDL_JoystickID id) {
    auto& pads = state().pads;
    auto it = pads.find(id);
    if (it == pads.end()) return;
    // Let go of everything the pad held.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) padButton(engine, id, b, false);
    // A value of 0 releases a held trigger and centres the stick axes. It cannot press a trigger,
    // because the bindings file may not set a threshold below 0.05.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) padAxis(engine, id, a, 0);
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    spdlog::info("gamepad disconnected");
}

// Presents the left and right buttons as two fingers, so components handle mouse and touch alike.
// Other buttons are ignored. So is an event that repeats the known state, such as the release that
// arrives after a lost focus has already cancelled the press.
void mouseButton(Engine& engine, const SDL_MouseButtonEvent& m, bool down) {
    if (m.which == SDL_TOUCH_MOUSEID) return;  // the touch events carry it already
    State& s = state();
    bool* held = m.button == SDL_BUTTON_LEFT    ? &s.leftDown
                 : m.button == SDL_BUTTON_RIGHT ? &s.rightDown
                                                : nullptr;
    if (!held || *held == down) return;
    *held = down;
    const int finger = m.button == SDL_BUTTON_LEFT ? kMouseFinger : kRightMouseFinger;
    const glm::vec2 p{static_cast<float>(m.x), static_cast<float>(m.y)};
    if (down)
        engine.input().touchDown(finger, p);
    else
        engine.input().touchUp(finger, p);
}

void releaseEverything(Engine& engine) {
    State& s = state();
    Input& in = engine.input();
    // Presses end as cancelled, not lifted, so readers can tell an interruption from a completed
    // tap. The cancels must be queued before the flags and the finger map are cleared, since those
    // say which fingers are down.
    if (s.leftDown) in.touchCancel(kMouseFinger);
    if (s.rightDown) in.touchCancel(kRightMouseFinger);
    s.leftDown = s.rightDown = false;
    for (auto& [k, id] : s.fingers) in.touchCancel(id);
    s.fingers.clear();
    // With the state forgotten, a trigger still pulled when focus returns counts as a new press at
    // its next axis event.
    s.triggerDown.clear();
    in.releaseAll();
}

}  // namespace

// The new file is parsed before anything is replaced, so if it throws, the bindings in use stay as
// they were. Setting the flag afterwards stops bindings() from loading the default file.
void loadInputBindings(const std::filesystem::path& file) {
    State& s = state();
    s.bindings = parseBindings(file);
    s.triedLoading = true;
}

// A bad bindings file throws from here, unlike the lazy load in bindings(), so it shows at
// startup. Missing gamepad support is only a warning, since keyboard, mouse and touch work without
// it.
void initSdlInput(Engine& engine) {
    loadInputBindings(engine.config().dataDir / "input.json");
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        spdlog::warn("gamepads unavailable: {}", SDL_GetError());
    // Pads present at start also arrive as "added" events; opening them twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    // Brings SDL's text input in line with the focus from the start; on desktops SDL 2 can have it
    // switched on already when video starts.
    updateTextInputState(engine);
}

// Has to run before SDL itself is shut down, while the handles are still valid. Clearing the map
// makes a second call do nothing.
void shutdownSdlInput() {
    State& s = state();
    for (auto& [id, pad] : s.pads) SDL_GameControllerClose(pad);
    s.pads.clear();
}

// Takes the same path as a real key event, so a focused text field swallows an injected press too.
// An unknown name throws, so a misspelt key in a script does not pass unnoticed.
void injectKey(Engine& engine, std::string_view keyName, bool down) {
    const std::string name(keyName);
    SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) throw DataError("no key named \"" + name + "\"");
    key(engine, sc, down, false);
}

void handleSdlEvent(const SDL_Event& e, Engine& engine) {
    Input& in = engine.input();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(engine, e.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION: {
            // SDL can also report a touch as mouse movement; the finger events below already cover
            // it.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            // Movement counts only while a button is down, as a finger has no hover. With both
            // buttons held, both fingers move together.
            if (state().leftDown) in.touchMove(kMouseFinger, p);
            if (state().rightDown) in.touchMove(kRightMouseFinger, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId, down);
            if (id == kNoFinger) break;
            // SDL gives finger positions as fractions of the window, while Input works in window
            // units: 0.25 across a width of 1920 becomes 480.
            const glm::vec2 p{e.tfinger.x * in.screenSize.x, e.tfinger.y * in.screenSize.y};
            if (down) {
                in.touchDown(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                in.touchMove(id, p);
            } else {
                in.touchUp(id, p);
                // Frees the number for the next finger. If one reuses it before the next frame,
                // beginFrame() keeps the lift and the new touch in separate frames.
                state().fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(engine, e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            if (state().textActive) in.typeText(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is the instance
            // id. That is why openPad() and closePad() take different kinds of number.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(engine, e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(engine, e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(engine, e.caxis.which, e.caxis.axis, e.caxis.value);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything(engine);
            if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                int width = 0, height = 0;
                SDL_GetWindowSize(w, &width, &height);
                // The size is refreshed on any window event. A window reporting no area keeps the
                // last usable size, so finger positions are not scaled down to zero.
                if (width > 0 && height > 0)
                    in.screenSize = {static_cast<float>(width), static_cast<float>(height)};
            }
            break;
        default:
            break;
    }
}

// Follows the interface focus and calls SDL only when the answer changes, so it can be called
// repeatedly at little cost. The first call after startup or a reset goes through regardless,
// because SDL's own state is not yet known then. The flag set here also decides whether key()
// treats presses as typing.
void updateTextInputState(Engine& engine) {
    State& s = state();
    TextInput* field = UiSystem::focusedTextInput(engine.scene());
    const bool want = field != nullptr;
    if (s.textStateKnown && want == s.textActive) return;
    s.textStateKnown = true;
    s.textActive = want;
    if (want) {
        // The candidate window of an input method opens under the field.
        const CanvasRect r = canvasToScreen(field->rect(), engine.input().screenSize);
        SDL_Rect rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w),
                      static_cast<int>(r.h)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace pustosh
