/*
 * Plays a scripted list of JSON steps against a headless engine and writes results as one JSON
 * object per line. The whole document is first checked into a plan, before an engine exists; then
 * a runner executes the steps in order on the open scene. Steps that name unknown objects, types
 * or fields throw and end the run, while a failed expectation is counted and the run goes on. The
 * exit code tells these outcomes apart. The plan holds pointers into the document, so the document
 * must stay alive and unchanged until the last step has run.
 */
#include "platform/app/scenario.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/scene/engine.hpp"
#include "platform/app/scenario_check.hpp"
#include "platform/app/state_hash.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "platform/scene/transform.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {
namespace {

using namespace scenario;
using Line = nlohmann::ordered_json;  // output lines keep their keys in the order written

constexpr double kDefaultDt = 1.0 / 60.0;
// Allowed difference for a "near" expectation that gives no tolerance of its own.
constexpr double kDefaultTolerance = 1e-4;

// --- the runner -------------------------------------------------------------------------------

class Runner;

// Pairs the two phases of a step. `check` sees only the JSON value and runs while planning; `run`
// later gets the same value and indexes its keys without testing their shape again, so a key that
// `run` relies on must be covered by `check`.
struct StepKind {
    std::string_view name;
    void (*check)(const json&);
    void (Runner::*run)(const json&);
};

// Holds references to the engine, both streams and the source name, so all four must outlive it.
// As a RefContext it is passed to setField, which lets values in a "set" step name objects and
// templates.
class Runner : public reflect::RefContext {
  public:
    Runner(Engine& engine, float dt, std::ostream& out, std::ostream& err, const std::string& source)
        : engine_(engine), dt_(dt), out_(out), err_(err), source_(source) {}

    // Raised by expect() without stopping the run; runScenario turns a nonzero count into the exit
    // code.
    int expectFailures = 0;
    size_t step = 0;           // the step being run, counted from 1
    long long maxFrames = -1;  // frames the run may still step in all (-1: no limit)

    // RefContext: fields set by a scenario refer to objects of the open scene and shipped templates.
    GameObject* object(std::string_view selector) override { return lookup(std::string(selector)); }
    std::shared_ptr<const Template> templ(std::string_view name) override {
        return engine_.data().templ(std::string(name));
    }

    // Loads at once instead of through requestScene(), which would wait for the end of the next
    // frame, so the following step already sees the new scene.
    void load(const json& j) { engine_.loadSceneNow(j.get<std::string>()); }

    // Wraps the single object in a document with a one-element "objects" list so that the scene
    // builder can be used for it. The objects are brought to life after the build is complete, the
    // same order loadSceneNow() keeps.
    void create(const json& j) {
        json doc = {{"objects", json::array({j})}};
        auto roots = engine_.data().buildSceneFromJson(scene(), doc, "create");
        scene().bringToLife(roots);
    }

    // Has three forms, tried in this order: a static value, a field of a component, or the
    // object's own state. In the last form position, rotation and active may be given together and
    // are applied in that order.
    void set(const json& j) {
        if (j.contains("static")) {
            const reflect::StaticField& f = staticField(j["static"].get<std::string>());
            try {
                f.set(j["value"]);
            } catch (const reflect::DataError& e) {
                bad("static '" + f.name + "': " + e.what());
            }
            return;
        }
        GameObject& o = need(j["object"].get<std::string>());
        if (j.contains("component")) {
            reflect::setField(component(o, j["component"].get<std::string>()), j["field"].get<std::string>(),
                              j["value"], *this);
            return;
        }
        // Two numbers leave the depth alone: [3, 4] on an object at z 5 moves it to (3, 4, 5).
        if (j.contains("position")) o.transform().setPosition(vec3(j["position"], o.transform().position()));
        if (j.contains("rotation")) o.transform().setEulerAngles(rotation(j["rotation"]));
        if (j.contains("active")) o.setActive(j["active"].get<bool>());
    }

    void call(const json& j) {
        GameObject& o = need(j["object"].get<std::string>());
        const std::string op = j["op"].get<std::string>();
        const json args = j.value("args", json::array());
        Component* target = nullptr;
        if (j.contains("component")) {
            target = &component(o, j["component"].get<std::string>());
        } else {
            // With no component named, the first live component whose type offers the operation
            // gets the call, so the order of components on the object decides between several
            // candidates.
            for (auto& c : o.components())
                if (c->alive() && c->type() && c->type()->op(op)) {
                    target = c.get();
                    break;
                }
            if (!target) bad("object '" + o.path() + "' has no component with an operation '" + op + "'");
        }
        reflect::callOperation(*target, op, args);
    }

    // The frame of reference depends on "parent". With one, position and rotation are local, and a
    // value left out keeps what the new object has. Without one they are passed as the placement
    // in the scene, and a value left out is zero, so [1, 2] gives (1, 2, 0).
    void instantiate(const json& j) {
        const std::string name = j["template"].get<std::string>();
        auto t = engine_.data().templ(name);
        if (!t) bad("template '" + name + "' not found");
        GameObject* o = nullptr;
        if (j.contains("parent")) {
            o = scene().instantiate(*t, &need(j["parent"].get<std::string>()));
            if (j.contains("position"))
                o->transform().setLocalPosition(vec3(j["position"], o->transform().localPosition()));
            if (j.contains("rotation")) o->transform().setLocalEulerAngles(rotation(j["rotation"]));
        } else {
            glm::vec3 p = j.contains("position") ? vec3(j["position"], glm::vec3(0.0f)) : glm::vec3(0.0f);
            glm::vec3 r = j.contains("rotation") ? rotation(j["rotation"]) : glm::vec3(0.0f);
            o = scene().instantiate(*t, p, Transform::eulerToQuat(r));
        }
        if (j.contains("name")) o->name = j["name"].get<std::string>();
    }

    void destroy(const json& j) { scene().destroy(&need(j.get<std::string>())); }

    void press(const json& j) { button(j).press(); }
    // The step may be a plain selector string, and value() throws on anything but an object, hence
    // the is_object() test; a string means `over` is true.
    void release(const json& j) { button(j).release(j.is_object() ? j.value("over", true) : true); }

    void joystick(const json& j) {
        GameObject& o = need(j["object"].get<std::string>());
        auto* stick = o.getComponent<Joystick>();
        if (!stick) bad("object '" + o.path() + "' has no Joystick");
        stick->setAxes(j["h"].get<float>(), j["v"].get<float>(), j.value("hold", true));
    }

    void touch(const json& j) {
        const int finger = j.value("finger", 0);
        const std::string phase = j["phase"].get<std::string>();
        Input& in = engine_.input();
        // Handled before the coordinates are read, because a cancel uses none and indexing a const
        // json by an absent key is undefined behaviour.
        if (phase == "cancel") {
            in.touchCancel(finger);
            return;
        }
        const glm::vec2 p{j["x"].get<float>(), j["y"].get<float>()};
        if (phase == "down")
            in.touchDown(finger, p);
        else if (phase == "move")
            in.touchMove(finger, p);
        else
            in.touchUp(finger, p);
    }

    // The name is tested here and not in the planning check because the known names come from the
    // data directory, which needs the engine. The message lists the accepted names.
    void action(const json& j) {
        const std::string name = j["name"].get<std::string>();
        if (!controls().actions.count(name))
            bad("unknown action " + reflect::quote(name) + " (known: " + controls().list(true) + ")");
        engine_.input().setAction(name, j.value("down", true));
    }
    void axis(const json& j) {
        const std::string name = j["name"].get<std::string>();
        if (!controls().axes.count(name))
            bad("unknown axis " + reflect::quote(name) + " (known: " + controls().list(false) + ")");
        engine_.input().setAxis(name, j["value"].get<float>());
    }

    void frames(const json& j) { run(j.get<long long>(), dt_); }
    // Makes each frame exactly as long as a fixed step, so at time scale 1 one frame runs one
    // fixed step, whatever "dt" the scenario sets.
    void fixed(const json& j) { run(j.get<long long>(), Engine::kFixedStep); }
    // Converts to the nearest whole number of frames: at 1/60 s, 0.5 gives 30 frames, 0.01 gives 1
    // (0.6 rounded up) and 0.005 gives none (0.3 rounded down).
    void seconds(const json& j) {
        const double n = std::round(j.get<double>() / static_cast<double>(dt_));
        // Compared while still a double, since casting a value too large for long long is
        // undefined.
        if (n > static_cast<double>(kMaxStepFrames))
            bad(reflect::numberText(j.get<double>()) + " seconds are more than " +
                std::to_string(kMaxStepFrames) + " frames of " + reflect::numberText(dt_) + " s");
        run(static_cast<long long>(n), dt_);
    }
    // At 0 the engine still counts frames and processes input, but runs no fixed steps or updates.
    void timeScale(const json& j) { engine_.timeScale = j.get<float>(); }

    void print(const json& j) {
        if (j.contains("static")) {
            const reflect::StaticField& f = staticField(j["static"].get<std::string>());
            emit(Line{{"frame", frame()}, {"static", f.name}, {"value", f.get()}});
            return;
        }
        GameObject& o = need(j["object"].get<std::string>());
        if (j.value("transform", false)) {
            emit(Line{{"frame", frame()},
                      {"object", o.path()},
                      {"position", vecJson(o.transform().position())},
                      {"rotation", vecJson(o.transform().eulerAngles())},
                      {"active", o.activeSelf()}});
            return;
        }
        // Prints one line per field: the one named, the listed ones in their given order, or, with
        // neither key, the whole field list of the type.
        Component& c = component(o, j["component"].get<std::string>());
        std::vector<std::string> names;
        if (j.contains("field"))
            names.push_back(j["field"].get<std::string>());
        else if (j.contains("fields"))
            names = j["fields"].get<std::vector<std::string>>();
        else
            for (auto& f : c.type()->fields) names.push_back(f.name);
        // Every name is checked before anything is printed.
        std::vector<json> values;
        for (auto& n : names) values.push_back(reflect::getField(c, n));
        for (size_t i = 0; i < names.size(); ++i)
            emit(Line{{"frame", frame()},
                      {"object", o.path()},
                      {"component", c.typeName()},
                      {"field", names[i]},
                      {"value", values[i]}});
    }

    // Reads one value, then tests it against the conditions present, all of which must hold. The
    // result line is written whether they hold or not. A missing object is an answer only in the
    // "exists" form; in the component form need() throws and the run ends.
    void expect(const json& j) {
        Line line{{"frame", frame()}};
        json value;
        std::string what;
        if (j.contains("exists")) {
            const std::string sel = j["object"].get<std::string>();
            // Uses lookup() and not need(), so that {"exists": false} can pass when nothing is
            // found.
            GameObject* o = lookup(sel);
            value = o != nullptr;
            line["object"] = sel;
            line["exists"] = value;
            what = "object '" + sel + "' " + (o ? "exists" : "does not exist");
        } else if (j.contains("static")) {
            const reflect::StaticField& f = staticField(j["static"].get<std::string>());
            value = f.get();
            line["static"] = f.name;
            line["value"] = value;
            what = f.name + " is " + reflect::excerpt(value);
        } else {
            GameObject& o = need(j["object"].get<std::string>());
            Component& c = component(o, j["component"].get<std::string>());
            const std::string field = j["field"].get<std::string>();
            value = reflect::getField(c, field);
            line["object"] = o.path();
            line["component"] = c.typeName();
            line["field"] = field;
            line["value"] = value;
            what = o.path() + ":" + c.typeName() + "." + field + " is " + reflect::excerpt(value);
        }
        json wanted = json::object();
        // Starts true and is narrowed by each condition in turn: a value of 5 with min 3 and max
        // 10 passes, and adding "equals": 6 makes it fail.
        bool ok = true;
        if (j.contains("exists")) {
            wanted["exists"] = j["exists"];
            ok = value == j["exists"];
        }
        if (j.contains("equals")) {
            wanted["equals"] = j["equals"];
            ok = ok && sameValue(value, j["equals"]);
        }
        if (j.contains("near")) {
            const double tol = j.value("tolerance", kDefaultTolerance);
            wanted["near"] = j["near"];
            wanted["tolerance"] = tol;
            ok = ok && nearValue(value, j["near"], tol);
        }
        if (j.contains("min")) {
            wanted["min"] = j["min"];
            // The is_number() test must come first: get<double>() throws on a string or null,
            // which would end the run instead of failing the expectation.
            ok = ok && value.is_number() && value.get<double>() >= j["min"].get<double>();
        }
        if (j.contains("max")) {
            wanted["max"] = j["max"];
            ok = ok && value.is_number() && value.get<double>() <= j["max"].get<double>();
        }
        line["expect"] = wanted;
        line["ok"] = ok;
        emit(line);
        // Counted and reported without throwing, so a single run can show several failed
        // expectations.
        if (!ok) {
            ++expectFailures;
            err_ << source_ << ": step " << step << " (expect): " << what << ", expected "
                 << reflect::excerpt(wanted) << '\n';
        }
    }

    void hash(const json&) { emit(Line{{"frame", frame()}, {"hash", hashHex(stateHash(scene()))}}); }
    void comment(const json&) {}

  private:
    Engine& engine_;
    float dt_;

    // The action and axis names the game's input bindings (input.json) give.
    struct Controls {
        std::set<std::string, std::less<>> actions, axes;
        // Joins the names for an error message, for example "fire, reload". The sets are sorted,
        // so the text does not depend on the order in the bindings file.
        std::string list(bool ofActions) const {
            std::string out;
            for (auto& n : ofActions ? actions : axes) out += (out.empty() ? "" : ", ") + n;
            return out;
        }
    };
    // Filled by the first action or axis step and then kept for the whole run, so scenarios
    // without such steps never read the bindings.
    std::optional<Controls> controls_;
    const Controls& controls() {
        if (controls_) return *controls_;
        Controls c;
        std::error_code ec;
        json doc;
        // With the error_code form a failed lookup does not throw but counts as no file. `doc`
        // then stays null and the built-in names below are taken.
        if (std::filesystem::exists(engine_.data().dir() / "input.json", ec))
            doc = engine_.data().readJson("input.json");
        // Collects just the keys, since the bindings' values do not matter here; a group that is
        // not an object adds nothing.
        auto take = [](const json& group, std::set<std::string, std::less<>>& into) {
            if (group.is_object())
                for (auto& [name, v] : group.items()) into.insert(name);
        };
        if (doc.is_object()) {
            take(doc.value("keyboard", json::object()), c.actions);
            const json pad = doc.value("gamepad", json::object());
            // value() throws on a non-object, so a "gamepad" entry of another type is passed over.
            if (pad.is_object()) {
                take(pad.value("buttons", json::object()), c.actions);
                take(pad.value("triggers", json::object()), c.actions);
                take(pad.value("sticks", json::object()), c.axes);
            }
        } else {
            // No bindings file: the controls the engine itself reads.
            c.actions = {"move_left", "move_right", "move_up",  "move_down", "aim_left",
                         "aim_right", "aim_up",     "aim_down", "fire",      "reload"};
        }
        // These four axes are accepted whatever the bindings file holds.
        for (const char* a : {"move_x", "move_y", "aim_x", "aim_y"}) c.axes.insert(a);
        controls_ = std::move(c);
        return *controls_;
    }
    std::ostream& out_;
    std::ostream& err_;
    const std::string& source_;

    // Asked for again at each use: a load step, or a scene request carried out at the end of a
    // frame, destroys the old scene, and a kept reference would dangle.
    Scene& scene() { return engine_.scene(); }
    std::uint64_t frame() const { return engine_.frameCount(); }
    // Takes the line by value, so that folding changes a copy and not the caller's data.
    void emit(Line line) {
        foldNegativeZero(line);
        out_ << line.dump() << '\n';
    }
    // -0 prints as "-0.0"; it is the same value as 0 and prints as 0.0.
    static void foldNegativeZero(Line& j) {
        if (j.is_number_float() && j.get<double>() == 0.0) j = 0.0;
        // Descends into arrays and objects, so the components of a position are folded as well.
        if (j.is_structured())
            for (auto& e : j) foldNegativeZero(e);
    }

    // The limit is charged for the whole count before the first frame. With 100 frames left, a
    // step of 60 leaves 40, and a second step of 60 throws without stepping at all. A negative
    // limit switches the test off. The count is not cut short when the game asks to quit.
    void run(long long n, float dt) {
        if (maxFrames >= 0) {
            if (n > maxFrames) bad("the run would step more than its limit of frames");
            maxFrames -= n;
        }
        for (long long i = 0; i < n; ++i) engine_.frame(dt);
    }

    // "#Tag" is the first active object with the tag; anything else is a name path from the roots.
    GameObject* lookup(const std::string& selector) {
        if (!selector.empty() && selector[0] == '#')
            return scene().findWithTag(std::string_view(selector).substr(1));
        return scene().find(selector);
    }

    // Gives a usable object or throws. For a tag, the message separates a name that was never
    // declared, often a typing slip, from a declared tag that no active object carries.
    GameObject& need(const std::string& selector) {
        if (GameObject* o = lookup(selector)) return *o;
        if (!selector.empty() && selector[0] == '#') {
            const std::string tag = selector.substr(1);
            if (!TagTable::instance().declared(tag)) bad("unknown tag '" + tag + "'");
            bad("no active object tagged '" + tag + "'");
        }
        // bad() always throws, so no return statement follows.
        bad("object '" + selector + "' not found");
    }

    Component& component(GameObject& o, const std::string& type) {
        // Tested before the object is searched, so a misspelt type is reported as unknown and not
        // as missing from this object.
        if (!reflect::Registry::instance().find(type)) bad("unknown component type '" + type + "'");
        Component* c = o.getComponent(type);
        if (!c) bad("object '" + o.path() + "' has no " + type + " component");
        return *c;
    }

    const reflect::StaticField& staticField(const std::string& name) {
        const reflect::StaticField* f = reflect::Registry::instance().findStatic(name);
        if (!f) bad("unknown static '" + name + "'");
        return *f;
    }

    Button& button(const json& j) {
        // Accepts both step forms: a bare selector string, or an object with the selector under
        // "object".
        GameObject& o = need(j.is_string() ? j.get<std::string>() : j["object"].get<std::string>());
        auto* b = o.getComponent<Button>();
        if (!b) bad("object '" + o.path() + "' has no Button");
        return *b;
    }

    // The step checks have kept these finite and within range.
    static glm::vec3 vec3(const json& j, const glm::vec3& keep) {
        // `keep` supplies only z, and only when the array has two numbers.
        return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : keep.z};
    }
    static glm::vec3 rotation(const json& j) {
        // A single number is a turn about z, the usual case in a 2D view: 90 becomes (0, 0, 90).
        // Given an array of two, z is 0.
        if (j.is_number()) return {0.0f, 0.0f, j.get<float>()};
        return vec3(j, glm::vec3(0.0f));
    }
    static json vecJson(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
};

// Every step kind: its name (the one key of the step object), its shape check and what it does.
const StepKind kSteps[] = {
    {"load", checkLoad, &Runner::load},
    {"create", checkCreate, &Runner::create},
    {"set", checkSet, &Runner::set},
    {"call", checkCall, &Runner::call},
    {"instantiate", checkInstantiate, &Runner::instantiate},
    {"destroy", checkSelector, &Runner::destroy},
    {"press", checkPress, &Runner::press},
    {"release", checkRelease, &Runner::release},
    {"joystick", checkJoystick, &Runner::joystick},
    {"touch", checkTouch, &Runner::touch},
    {"action", checkAction, &Runner::action},
    {"axis", checkAxis, &Runner::axis},
    {"frames", checkCount, &Runner::frames},
    {"fixed", checkCount, &Runner::fixed},
    {"seconds", checkSeconds, &Runner::seconds},
    {"timeScale", checkTimeScale, &Runner::timeScale},
    {"print", checkPrint, &Runner::print},
    {"expect", checkExpect, &Runner::expect},
    {"hash", checkHash, &Runner::hash},
    {"comment", checkComment, &Runner::comment},
};

// The pointer leads into the constant table above and so stays valid for the whole program; an
// unknown name gives null.
const StepKind* findStep(std::string_view name) {
    for (auto& k : kSteps)
        if (k.name == name) return &k;
    return nullptr;
}

struct Plan {
    std::uint64_t seed = 1;
    double dt = kDefaultDt;
    // Neither pointer is owned: the first leads into kSteps, the second into the scenario
    // document.
    std::vector<std::pair<const StepKind*, const json*>> steps;
};

// Checks the top level and every step; the message names the step (counted from 1).
Plan plan(const json& doc, const ScenarioOptions& options) {
    if (!doc.is_object()) bad("expected an object {\"seed\": ..., \"dt\": ..., \"steps\": [...]}");
    // Unknown keys are refused rather than ignored, so a misspelt "seed" cannot silently leave the
    // default in force.
    for (auto& [k, v] : doc.items()) {
        (void)v;
        if (k != "seed" && k != "dt" && k != "steps" && k != "comment")
            bad("unknown key '" + k + "' (known: seed, dt, steps, comment)");
    }
    Plan p;
    if (doc.contains("seed")) {
        const json& s = doc["seed"];
        // The parser stores numbers without a sign as unsigned, while a document built in code may
        // hold a signed 5; both pass. -1 and 5.0 are refused.
        if (!s.is_number_unsigned() && !(s.is_number_integer() && s.get<long long>() >= 0))
            bad("'seed' must be an integer of 0 or more, got " + reflect::excerpt(s));
        p.seed = s.get<std::uint64_t>();
    }
    // Applied after the file's own seed was checked, so the caller's seed wins but a malformed one
    // in the file is still an error.
    if (options.seed) p.seed = *options.seed;
    if (doc.contains("dt")) {
        const json& d = doc["dt"];
        // Written as a negated >= so that NaN, for which every ordered comparison is false, is
        // refused too.
        if (!d.is_number() || !(d.get<double>() >= kMinFrameLength) || d.get<double>() > 1.0)
            bad("'dt' must be a frame length in seconds, from 0.0001 to 1, got " + reflect::excerpt(d));
        p.dt = d.get<double>();
    }
    if (!doc.contains("steps") || !doc["steps"].is_array()) bad("missing \"steps\": [...]");
    const json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& s = steps[i];
        const std::string at = "step " + std::to_string(i + 1);
        // Exactly one key is required because begin() below is taken as the kind: {"frames": 10}
        // is a step, {"frames": 10, "hash": {}} is not.
        if (!s.is_object() || s.size() != 1)
            bad(at + ": a step is an object with one key naming its kind, got " + reflect::excerpt(s));
        const std::string kind = s.begin().key();
        const StepKind* k = findStep(kind);
        if (!k) bad(at + ": unknown step kind " + reflect::quote(kind));
        // The checks know nothing of their place in the list, so their error is thrown again with
        // it, as in "step 3 (frames): ...".
        try {
            k->check(s.begin().value());
        } catch (const StepError& e) {
            bad(at + " (" + kind + "): " + e.what());
        }
        // Stores the address of the value inside `doc`, without a copy.
        p.steps.emplace_back(k, &s.begin().value());
    }
    return p;
}

}  // namespace

// Statics are reset first because they belong to the process, not to an engine, and an earlier run
// may have changed them. Planning comes before the engine, so a malformed step anywhere in the
// list fails before the first one runs.
int runScenario(const json& doc, std::ostream& out, std::ostream& err, const ScenarioOptions& options) {
    reflect::Registry::instance().resetStatics();
    Plan p;
    try {
        p = plan(doc, options);
    } catch (const StepError& e) {
        err << options.source << ": " << e.what() << '\n';
        return kScenarioError;
    }
    Engine engine({.dataDir = options.dataDir, .seed = p.seed, .headless = true});
    try {
        // The constructor keeps a manifest error without throwing; this second load brings it out
        // as a data error.
        engine.data().loadManifest();
    } catch (const std::exception& e) {
        err << options.source << ": data: " << e.what() << '\n';
        return kScenarioError;
    }
    Runner runner(engine, static_cast<float>(p.dt), out, err, options.source);
    runner.maxFrames = options.maxFrames;
    for (size_t i = 0; i < p.steps.size(); ++i) {
        auto [kind, arg] = p.steps[i];
        runner.step = i + 1;
        try {
            (runner.*(kind->run))(*arg);
        } catch (const std::exception& e) {
            // Flushed before the message is written, so that results already produced come ahead
            // of the error when both streams share a terminal. A step that throws returns the
            // error code even if expectations failed earlier.
            out.flush();
            err << options.source << ": step " << (i + 1) << " (" << kind->name << "): " << e.what() << '\n';
            return kScenarioError;
        }
    }
    out.flush();
    if (runner.expectFailures)
        err << options.source << ": " << runner.expectFailures << " expectation(s) failed\n";
    return runner.expectFailures ? kScenarioExpectFailed : kScenarioOk;
}

// Takes the options by value because it replaces `source`, the prefix of the messages, with the
// file's name.
int runScenarioFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err,
                    ScenarioOptions options) {
    options.source = "scenario " + file.string();
    std::error_code ec;
    // Tested separately because on Linux opening a folder as a stream can succeed and fail only on
    // reading, which would look like bad JSON.
    if (std::filesystem::is_directory(file, ec)) {
        err << options.source << ": is a folder, not a scenario file\n";
        return kScenarioError;
    }
    std::ifstream in(file);
    if (!in) {
        err << options.source << ": cannot open the file\n";
        return kScenarioError;
    }
    json doc;
    try {
        doc = reflect::parseJson(in, options.source);
    } catch (const reflect::DataError& e) {
        err << e.what() << '\n';
        return kScenarioError;
    }
    return runScenario(doc, out, err, options);
}

}  // namespace pustosh
