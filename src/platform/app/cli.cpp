/*
 * Reads the command line, picks one of four modes and turns the outcome into an exit code. parse
 * collects options against the kFlags table and checks them once the mode is settled; run then
 * converts the values and starts the chosen mode. Bad input travels as UsageError up to runCli,
 * which maps it to 2 and other exceptions to 1. Some settings reach the engine through environment
 * variables or registry hooks, so they are put in place before an engine is created.
 */
#include "platform/app/cli.hpp"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/app/headless.hpp"
#include "platform/app/scenario.hpp"
#include "platform/app/window.hpp"
#include "platform/reflect/number_text.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/engine.hpp"
#include "platform/scene/frame_profile.hpp"
#include "platform/scene/loader.hpp"

namespace pustosh {
namespace {

constexpr int kUsageError = 2;

// One bit per mode, so a flag's modes can be combined and tested with &; kAll is 1 + 2 + 4 + 8.
enum Mode : unsigned { kWindow = 1, kHeadless = 2, kScenario = 4, kDescribe = 8, kAll = 15 };

struct Flag {
    std::string_view name;
    std::string_view value;  // what the value is, for the help; empty for a switch
    unsigned modes;          // the modes in which the flag means something
    std::string_view help;
    bool takesValue() const { return !value.empty(); }
};

// Every option of the command line; `--help` prints this table.
const Flag kFlags[] = {
    {"--headless", "", kHeadless, "run with no window or audio at a fixed frame length, print a summary"},
    {"--scene", "NAME", kWindow | kHeadless, "scene to open (default: the first of data/scenes/list.json)"},
    {"--frames", "N", kWindow | kHeadless, "stop after N frames (headless default 600)"},
    {"--seed", "S", kWindow | kHeadless | kScenario,
     "seed of the random generator (default 1; a scenario's own otherwise)"},
    {"--dt", "SECONDS", kHeadless, "frame length of a headless run (default 1/60)"},
    {"--faction", "N", kWindow | kHeadless | kScenario,
     "faction code played (0 neutral, 1 Dorod Ere ... 6 Merc) until the menu chooses it"},
    {"--fullscreen", "", kWindow, "open the window full screen"},
    {"--screenshot", "FILE.png", kWindow, "write the last frame to a PNG"},
    {"--width", "PIXELS", kWindow, "window width (default 1280)"},
    {"--height", "PIXELS", kWindow, "window height (default 720)"},
    {"--profile", "N", kWindow | kHeadless, "log every N frames what a frame cost, by phase (stderr)"},
    {"--cloud", "URL", kWindow | kHeadless,
     "keep the profile on the pustosh-cloud service at URL (default: the setting cloud_url, else this machine)"},
    {"--data", "DIR", kAll, "data directory (default $PUSTOSH_DATA, else the built-in one)"},
    {"--help", "", kAll, "print this help"},
};

void printUsage(std::ostream& o) {
    o << "usage:\n"
         "  pustosh [--scene NAME] [--seed S] [--fullscreen] [--frames N] [--screenshot FILE.png]\n"
         "  pustosh --headless [--scene NAME] [--frames N] [--seed S] [--dt SECONDS]\n"
         "  pustosh scenario FILE.json [--seed S]\n"
         "  pustosh describe\n"
         "options:\n";
    for (auto& f : kFlags) {
        // Pads the left column to 24 characters: "--seed S" is 8 long and gets 16 spaces. Longer
        // entries still get one.
        std::string left = std::string(f.name) + (f.takesValue() ? " " + std::string(f.value) : "");
        o << "  " << left << std::string(left.size() < 24 ? 24 - left.size() : 1, ' ') << f.help << '\n';
    }
    o << "Exit codes: 0 done, 1 bad data or scenario error, 2 bad command line, 3 scenario expectation "
         "failed.\n"
         "See docs/cli.md and docs/scenarios.md.\n";
}

const Flag* findFlag(std::string_view name) {
    for (auto& f : kFlags)
        if (f.name == name) return &f;
    return nullptr;
}

// A type of its own lets runCli tell a mistyped command from bad data. It derives from
// std::runtime_error, so its handler must stand before the one for std::exception.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Args {
    unsigned mode = kWindow;
    std::string modeName = "window mode";
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;  // flag -> value ("" for switches)

    bool has(std::string_view f) const { return values.find(f) != values.end(); }
    const std::string* get(std::string_view f) const {
        auto it = values.find(f);
        return it == values.end() ? nullptr : &it->second;
    }
};

// Works in two passes, since --headless may follow the options whose validity depends on it. A
// subcommand counts only as the first argument; later on the same word is a positional argument.
Args parse(int argc, char** argv) {
    Args a;
    int first = 1;
    if (argc > 1) {
        std::string_view cmd = argv[1];
        if (cmd == "scenario") {
            a.mode = kScenario;
            a.modeName = "scenario";
            first = 2;
        } else if (cmd == "describe") {
            a.mode = kDescribe;
            a.modeName = "describe";
            first = 2;
        }
    }
    for (int i = first; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "-h") arg = "--help";
        // A lone "-x" lands here as a positional argument, while a bare "--" goes on and fails as
        // an unknown option.
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            a.positional.emplace_back(arg);
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so a value may contain more of them. The value is copied
        // before arg is cut down to the name.
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            value = std::string(arg.substr(eq + 1));
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const Flag* f = findFlag(arg);
        if (!f) throw UsageError("unknown option '" + std::string(arg) + "'");
        if (f->takesValue() && !inlineValue) {
            if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
            // The next argument is taken as it stands, even if it begins with dashes.
            value = argv[++i];
        } else if (!f->takesValue() && inlineValue) {
            throw UsageError(std::string(arg) + " takes no value");
        }
        if (a.has(arg)) throw UsageError(std::string(arg) + " given twice");
        a.values.emplace(std::string(arg), value);
    }
    if (a.has("--headless")) {
        if (a.mode != kWindow) throw UsageError("--headless does not go with " + a.modeName);
        a.mode = kHeadless;
        a.modeName = "--headless";
    }
    for (auto& [name, v] : a.values) {
        (void)v;
        // findFlag cannot return null here, because only names found in the table were stored.
        // With --headless, --width has modes 1 against mode 2, and 1 & 2 is 0, so it is refused.
        if (!(findFlag(name)->modes & a.mode)) throw UsageError(name + " does not apply to " + a.modeName);
    }
    const size_t wantPositional = a.mode == kScenario ? 1 : 0;
    // Returns before the positional arguments are counted, so "scenario --help" works without a
    // file.
    if (a.has("--help")) return a;
    if (a.positional.size() > wantPositional)
        throw UsageError("unexpected argument '" + a.positional[wantPositional] + "'");
    if (a.positional.size() < wantPositional) throw UsageError("scenario needs a FILE.json");
    return a;
}

template <class T>
T number(const Args& a, std::string_view flag, T fallback, T min) {
    const std::string* s = a.get(flag);
    if (!s) return fallback;
    T v{};
    auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    // The whole text must be consumed: "600x" stops early, an empty value or a leading '+' fails
    // to parse, and a number too large for T sets ec. A minus sign is refused for unsigned types.
    if (ec != std::errc() || end != s->data() + s->size() || v < min)
        throw UsageError(std::string(flag) + " expects a number of at least " + std::to_string(min) +
                         ", got '" + *s + "'");
    return v;
}

double seconds(const Args& a, std::string_view flag, double fallback) {
    const std::string* s = a.get(flag);
    if (!s) return fallback;
    // Plain decimal only: no sign, padding, hex or "inf".
    double v = 0.0;
    // Written as !(v >= ...) so that NaN, for which any comparison is false, would be refused too.
    if (!readNumber(*s, v) || !(v >= 1.0e-4) || v > 1.0)
        throw UsageError(std::string(flag) +
                         " expects seconds from 0.0001 to 1, written as a plain number, got '" + *s + "'");
    return v;
}

std::string text(const Args& a, std::string_view flag) {
    const std::string* s = a.get(flag);
    // An empty result means the option was not given, so an explicit "--scene=" is an error
    // instead of passing for the default.
    if (s && s->empty()) throw UsageError(std::string(flag) + " needs a value");
    return s ? *s : std::string();
}

// Logs go to stderr so that stdout carries only results (JSON lines, describe).
void logToStderr() {
    // An existing logger is reused because spdlog throws when a name is registered twice.
    auto logger = spdlog::get("pustosh");
    if (!logger) logger = spdlog::stderr_color_mt("pustosh");
    spdlog::set_default_logger(logger);
}

// Bad tags, layers or scene list are reported before a window opens.
bool manifestLoads() {
    try {
        // No directory is passed here, which is why run sets PUSTOSH_DATA before calling this. The
        // probe is destroyed on leaving the block, before the window's own engine exists.
        Engine probe({.dataDir = {}, .seed = 1, .headless = true});
        probe.data().loadManifest();
        return true;
    } catch (const std::exception& e) {
        std::cerr << "pustosh: data: " << e.what() << '\n';
        return false;
    }
}

int run(const Args& a) {
    const std::string data = text(a, "--data");
    if (a.has("--cloud")) setenv("PUSTOSH_CLOUD_URL", text(a, "--cloud").c_str(), 1);
    if (a.has("--profile")) FrameProfile::enable(number<int>(a, "--profile", 600, 1));
    switch (a.mode) {
        case kDescribe:
            std::cout << reflect::Registry::instance().describe().dump(2) << '\n';
            return 0;
        case kScenario: {
            ScenarioOptions o;
            o.dataDir = data;
            // Set only when given, so that otherwise the scenario's own seed applies. parse has
            // already made sure that the one positional argument exists.
            if (a.has("--seed")) o.seed = number<std::uint64_t>(a, "--seed", 1, 0);
            return runScenarioFile(a.positional.front(), std::cout, std::cerr, o);
        }
        case kHeadless: {
            HeadlessOptions o;
            o.dataDir = data;
            o.scene = text(a, "--scene");
            // The defaults come from the options structs: a field's current value is passed as the
            // fallback and comes back unchanged when the flag is absent.
            o.frames = number<long long>(a, "--frames", o.frames, 0);
            o.seed = number<std::uint64_t>(a, "--seed", o.seed, 0);
            o.dt = seconds(a, "--dt", o.dt);
            return runHeadless(o, std::cout, std::cerr);
        }
        default: {
            WindowOptions o;
            o.scene = text(a, "--scene");
            o.frames = number<int>(a, "--frames", o.frames, 0);
            o.seed = number<std::uint64_t>(a, "--seed", o.seed, 0);
            o.fullscreen = a.has("--fullscreen");
            o.screenshot = text(a, "--screenshot");
            o.width = number<int>(a, "--width", o.width, 1);
            o.height = number<int>(a, "--height", o.height, 1);
            // The window opens its own engine, which reads the data directory from the environment.
            if (!data.empty()) setenv("PUSTOSH_DATA", data.c_str(), 1);
            if (!manifestLoads()) return 1;
            return runWindow(o);
        }
    }
}

}  // namespace

int runCli(int argc, char** argv) {
    logToStderr();
    // Runs before --faction is handled, as a reset afterwards would come too late to be followed
    // by the hook added below.
    reflect::Registry::instance().resetStatics();
    try {
        Args a = parse(argc, argv);
        if (a.has("--help")) {
            printUsage(std::cout);
            return 0;
        }
        if (a.has("--faction")) {
            // Kept through every later reset of the program-wide state (headless runs reset again).
            const int code = number<int>(a, "--faction", 0, 0);
            // The code is captured by value because the hook outlives this block. It is called
            // once for the present state and again at later resets; if the static is not
            // registered, nothing happens.
            auto choose = [code] {
                if (auto* f = reflect::Registry::instance().findStatic("PlayerDispatch.faction"))
                    f->set(code);
            };
            choose();
            reflect::Registry::instance().addResetHook(choose);
        }
        return run(a);
    } catch (const UsageError& e) {
        std::cerr << "pustosh: " << e.what() << " (see pustosh --help)\n";
        return kUsageError;
    } catch (const std::exception& e) {
        std::cerr << "pustosh: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace pustosh
