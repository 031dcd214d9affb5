#include "platform/anim/animator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

#include <spdlog/spdlog.h>

#include "platform/anim/animation_system.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/codec.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"

namespace pustosh {

using reflect::DataError;

namespace {

// A looping clip shorter than a frame wraps many times in one frame; this bounds the work.
constexpr int kMaxCyclesPerFrame = 10000;

std::uint64_t nextAnimatorOrder = 1;

// Colour fields a "color" track drives: widgets have a colour, shape sprites a tint.
const char* const kColourFields[] = {"color", "tint"};

struct NoRefs : reflect::RefContext {
    GameObject* object(std::string_view) override { return nullptr; }
    std::shared_ptr<const Template> templ(std::string_view) override { return nullptr; }
};

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Run-time state of one Animator: the bound controller, parameter values, the clip clock and
// what the controller's events and tracks resolve to on this object. What every frame reads
// comes first (the controller, the parameter values, the clock, the name check, the per-slot
// values), then the rest.
struct Animator::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::shared_ptr<const AnimatorController> ctrl;
    // Per parameter: a bool value or a trigger set. The few a controller usually has are kept in
    // place (set every frame by the components that drive the Animator), more in valuesMore.
    static constexpr size_t kValuesInPlace = 16;
    std::array<char, kValuesInPlace> valuesInPlace{};
    char* values = valuesInPlace.data();
    int current = 0;
    int previous = -1;  // the state cross-faded from, or -1
    double time = 0;     // seconds into the clip (held at the length when a clip has ended)
    double elapsed = 0;  // seconds since entering the state, loops included
    size_t nextEvent = 0;  // the first event of the current cycle that has not fired
    std::uint64_t generation = 0;  // changes at every state entry
    // The generation whose pose was last found written as it stands, past its state's
    // poseHeldAfter (0: none): until the state, the rest values or the written ones change, every
    // later pose of that generation past that time is the same and would write nothing.
    std::uint64_t poseHeld = 0;
    bool finished = false;
    bool woke = false;
    std::string boundName;  // the controller name last bound or tried

    // Per controller slot, what deciding whether to write reads.
    struct Slot {
        glm::vec4 rest{0.0f};  // the value when the Animator woke: used where a state has no track
        glm::vec4 written{0.0f};
        bool hasWritten = false;
    };
    std::vector<Slot> slots;
    std::vector<glm::vec4> pose;

    // Cross-fade from the previous state's pose.
    double prevTime = 0;
    double fadeTime = 0;
    double fadeLength = 0;
    std::vector<glm::vec4> prevPose;

    // Per controller slot, what a write goes to.
    struct Target {
        Ref<GameObject> object;
        Ref<Component> colorOwner;  // "color" and "color.a" tracks
        const reflect::FieldInfo* colorField = nullptr;
        glm::quat restYX{1.0f, 0.0f, 0.0f, 0.0f};  // rotation.z keeps the other two angles (their turn)
    };
    std::vector<Target> targets;

    struct OpTarget {
        Ref<Component> component;
        const reflect::OpInfo* op = nullptr;
    };
    std::vector<OpTarget> ops;  // per controller op
    std::vector<char> valuesMore;
    size_t valueCount = 0;
    std::set<std::string, std::less<>> warned;  // when no controller is bound

    void assignValues(size_t n) {
        valuesMore.assign(n > kValuesInPlace ? n : 0, 0);
        values = n > kValuesInPlace ? valuesMore.data() : valuesInPlace.data();
        valueCount = n;
        std::fill(values, values + n, char{0});
    }
};

Animator::Animator() : s_(std::make_unique<State>()), order_(nextAnimatorOrder++) {}

Animator::~Animator() {
    if (system_) system_->remove(*this);
}

// --- controller and binding ------------------------------------------------------------

void Animator::setController(std::string_view name) {
    controller = std::string(name);
    s_->boundName = controller;
    if (controller.empty()) {
        s_->ctrl.reset();
        s_->targets.clear();
        s_->slots.clear();
        s_->ops.clear();
        return;
    }
    bind(AnimatorController::load(engine().data(), controller));
}

void Animator::bind(std::shared_ptr<const AnimatorController> c) {
    GameObject& self = gameObject();
    const std::string& file = c->file();
    std::vector<State::OpTarget> ops(c->ops.size());
    for (const AnimState& st : c->states)
        for (size_t i = 0; i < st.events.size(); ++i) {
            const AnimEvent& e = st.events[i];
            auto& target = ops[static_cast<size_t>(e.opIndex)];
            if (target.op) continue;
            for (auto& comp : self.components()) {
                const reflect::OpInfo* op = comp->type() ? comp->type()->op(e.op) : nullptr;
                if (!op) continue;
                if (!op->params.empty())
                    throw DataError(file + ": state '" + st.name + "': event " + std::to_string(i) + " ('" + e.op +
                                    "'): operation '" + e.op + "' of '" + comp->typeName() +
                                    "' takes arguments; events call operations without arguments");
                target = {Ref<Component>(comp.get()), op};
                break;
            }
            if (!target.op) {
                std::string have;
                for (auto& comp : self.components()) have += (have.empty() ? "" : ", ") + comp->typeName();
                throw DataError(file + ": state '" + st.name + "': event " + std::to_string(i) + " ('" + e.op +
                                "' at " + nlohmann::json(e.time).dump() + " s): no component on object '" + self.path() +
                                "' has an operation '" + e.op + "' (components: " + have + ")");
            }
        }
    std::vector<State::Target> targets(c->slots.size());
    for (size_t i = 0; i < c->slots.size(); ++i) {
        const AnimSlot& slot = c->slots[i];
        const std::string at = file + ": " + slot.firstUse + ": track '" +
                               (slot.object.empty() ? std::string("<self>") : slot.object) + "' " +
                               animPropertyName(slot.property);
        GameObject* o = slot.object.empty() ? &self : self.findChild(slot.object);
        if (!o) throw DataError(at + ": no object '" + slot.object + "' below '" + self.path() + "'");
        targets[i].object = Ref<GameObject>(o);
        if (slot.property == AnimProperty::Color || slot.property == AnimProperty::ColorA) {
            for (auto& comp : o->components()) {
                for (const char* field : kColourFields) {
                    const reflect::FieldInfo* f = comp->type() ? comp->type()->field(field) : nullptr;
                    if (f && f->type == "color") {
                        targets[i].colorOwner = Ref<Component>(comp.get());
                        targets[i].colorField = f;
                        break;
                    }
                }
                if (targets[i].colorField) break;
            }
            if (!targets[i].colorField)
                throw DataError(at + ": object '" + o->path() +
                                "' has no component with a colour (a \"color\" or \"tint\" field)");
        }
    }
    State& s = *s_;
    s.ctrl = std::move(c);
    s.boundName = s.ctrl->name();
    s.ops = std::move(ops);
    s.targets = std::move(targets);
    s.slots.assign(s.targets.size(), State::Slot{});
    s.pose.assign(s.targets.size(), glm::vec4(0.0f));
    s.prevPose = s.pose;
    s.assignValues(s.ctrl->parameters.size());
    for (size_t i = 0; i < s.valueCount; ++i) s.values[i] = s.ctrl->parameters[i].initial ? 1 : 0;
    enter(s.ctrl->entry, 0.0f);
    if (s.woke) captureDefaults();
}

void Animator::captureDefaults() {
    State& s = *s_;
    if (!s.ctrl) return;
    for (size_t i = 0; i < s.targets.size(); ++i) {
        State::Target& t = s.targets[i];
        State::Slot& sl = s.slots[i];
        GameObject* o = t.object.get();
        if (!o) continue;
        const Transform& tr = o->transform();
        const glm::vec3 euler = tr.localEulerAngles();
        t.restYX = Transform::aboutYX(euler.x, euler.y);
        sl.hasWritten = false;
        s.poseHeld = 0;
        switch (s.ctrl->slots[i].property) {
            case AnimProperty::PositionX: sl.rest = glm::vec4(tr.localPosition().x); break;
            case AnimProperty::PositionY: sl.rest = glm::vec4(tr.localPosition().y); break;
            case AnimProperty::PositionZ: sl.rest = glm::vec4(tr.localPosition().z); break;
            case AnimProperty::RotationZ: sl.rest = glm::vec4(euler.z > 180.0f ? euler.z - 360.0f : euler.z); break;
            case AnimProperty::ScaleX: sl.rest = glm::vec4(tr.localScale().x); break;
            case AnimProperty::ScaleY: sl.rest = glm::vec4(tr.localScale().y); break;
            case AnimProperty::Active: sl.rest = glm::vec4(o->activeSelf() ? 1.0f : 0.0f); break;
            case AnimProperty::ColorA:
            case AnimProperty::Color:
                if (Component* c = t.colorOwner.get()) {
                    glm::vec4 col = toVec(reflect::parseColor(t.colorField->get(*c)));
                    sl.rest = s.ctrl->slots[i].property == AnimProperty::Color ? col : glm::vec4(col.a);
                }
                break;
        }
    }
}

const AnimatorController* Animator::controllerData() const { return s_->ctrl.get(); }

void Animator::requireParameters(std::initializer_list<std::string_view> names) const {
    const std::string who = "object '" + gameObject().path() + "'";
    if (!s_->ctrl) throw DataError(who + ": the Animator has no controller");
    for (std::string_view n : names)
        if (s_->ctrl->findParameter(n) < 0)
            throw DataError(s_->ctrl->file() + ": no parameter '" + std::string(n) + "' (needed by " + who + ")");
}

// --- parameters ------------------------------------------------------------------------

bool Animator::warnOnce(std::string_view what, std::string_view name) const {
    const std::string key = std::string(what) + ":" + std::string(name);
    if (s_->ctrl) return s_->ctrl->firstWarning(key);
    if (s_->warned.count(key)) return false;
    s_->warned.insert(key);
    return true;
}

bool Animator::hasParameter(std::string_view name) const { return s_->ctrl && s_->ctrl->findParameter(name) >= 0; }

void Animator::setBool(std::string_view name, bool value) {
    int p = s_->ctrl ? s_->ctrl->findParameter(name) : -1;
    if (p < 0 || s_->ctrl->parameters[static_cast<size_t>(p)].type != ParamType::Bool) {
        if (warnOnce("bool", name))
            spdlog::warn("Animator on '{}' ({}): setBool of unknown bool parameter '{}' ignored", gameObject().path(),
                         s_->ctrl ? s_->ctrl->file() : "no controller", name);
        return;
    }
    s_->values[static_cast<size_t>(p)] = value ? 1 : 0;
}

void Animator::setBool(AnimatorParam& param, bool value) {
    if (!s_->ctrl || param.ctrl != s_->ctrl) {
        param.ctrl = s_->ctrl;
        param.index = s_->ctrl ? s_->ctrl->findParameter(param.name) : -1;
    }
    const int p = param.index;
    if (p < 0 || s_->ctrl->parameters[static_cast<size_t>(p)].type != ParamType::Bool)
        return setBool(param.name, value);  // logs it once
    s_->values[static_cast<size_t>(p)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
    int p = s_->ctrl ? s_->ctrl->findParameter(name) : -1;
    if (p < 0) {
        if (warnOnce("get", name))
            spdlog::warn("Animator on '{}' ({}): getBool of unknown parameter '{}'", gameObject().path(),
                         s_->ctrl ? s_->ctrl->file() : "no controller", name);
        return false;
    }
    return s_->values[static_cast<size_t>(p)] != 0;
}

void Animator::setTrigger(std::string_view name) {
    int p = s_->ctrl ? s_->ctrl->findParameter(name) : -1;
    if (p < 0 || s_->ctrl->parameters[static_cast<size_t>(p)].type != ParamType::Trigger) {
        if (warnOnce("trigger", name))
            spdlog::warn("Animator on '{}' ({}): setTrigger of unknown trigger '{}' ignored", gameObject().path(),
                         s_->ctrl ? s_->ctrl->file() : "no controller", name);
        return;
    }
    s_->values[static_cast<size_t>(p)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    int p = s_->ctrl ? s_->ctrl->findParameter(name) : -1;
    if (p < 0 || s_->ctrl->parameters[static_cast<size_t>(p)].type != ParamType::Trigger) {
        if (warnOnce("trigger", name))
            spdlog::warn("Animator on '{}' ({}): resetTrigger of unknown trigger '{}' ignored", gameObject().path(),
                         s_->ctrl ? s_->ctrl->file() : "no controller", name);
        return;
    }
    s_->values[static_cast<size_t>(p)] = 0;
}

// --- states ------------------------------------------------------------------------------

const std::string& Animator::currentState() const {
    static const std::string none;
    return s_->ctrl ? s_->ctrl->states[static_cast<size_t>(s_->current)].name : none;
}

float Animator::stateTime() const { return static_cast<float>(s_->time); }

float Animator::normalizedTime() const {
    if (!s_->ctrl) return 0.0f;
    const float length = s_->ctrl->states[static_cast<size_t>(s_->current)].length;
    return length > 0 ? static_cast<float>(s_->elapsed / length) : (s_->finished ? 1.0f : 0.0f);
}

bool Animator::inTransition() const { return s_->previous >= 0; }

void Animator::enter(int state, float fade) {
    State& s = *s_;
    if (fade > 0) {
        s.previous = s.current;
        s.prevTime = s.time;
        s.fadeTime = 0;
        s.fadeLength = fade;
    } else {
        s.previous = -1;
    }
    s.current = state;
    s.time = 0;
    s.elapsed = 0;
    s.finished = false;
    s.nextEvent = 0;
    ++s.generation;
}

void Animator::play(std::string_view state) {
    int st = s_->ctrl ? s_->ctrl->findState(state) : -1;
    if (st < 0) {
        if (warnOnce("state", state))
            spdlog::warn("Animator on '{}' ({}): play of unknown state '{}' ignored", gameObject().path(),
                         s_->ctrl ? s_->ctrl->file() : "no controller", state);
        return;
    }
    enter(st, 0.0f);
}

void Animator::playChecked(std::string_view state) {
    if (!s_->ctrl) throw DataError("no controller to play state '" + std::string(state) + "' in");
    if (s_->ctrl->findState(state) < 0)
        throw DataError(s_->ctrl->file() + ": no state '" + std::string(state) + "'");
    play(state);
}

// The first transition whose conditions hold, "any" transitions first, each list in file
// order. Triggers it tests are consumed when it is taken.
bool Animator::takeTransition() {
    State& s = *s_;
    const AnimatorController& c = *s.ctrl;
    auto holds = [&](const AnimTransition& t) {
        if (t.from < 0 && t.to == s.current && !t.restart) return false;
        if (t.exitTime) {
            const double need = static_cast<double>(*t.exitTime) * c.states[static_cast<size_t>(s.current)].length;
            if (s.elapsed + kAnimTimeSlack < need) return false;
        }
        for (const AnimCondition& cond : t.conditions) {
            const bool v = s.values[static_cast<size_t>(cond.param)] != 0;
            if (v != cond.equals) return false;
        }
        return true;
    };
    auto take = [&](const AnimTransition& t) {
        for (const AnimCondition& cond : t.conditions)
            if (c.parameters[static_cast<size_t>(cond.param)].type == ParamType::Trigger)
                s.values[static_cast<size_t>(cond.param)] = 0;
        enter(t.to, t.duration);
    };
    for (int i : c.anyTransitions)
        if (holds(c.transitions[static_cast<size_t>(i)])) {
            take(c.transitions[static_cast<size_t>(i)]);
            return true;
        }
    for (int i : c.states[static_cast<size_t>(s.current)].transitions)
        if (holds(c.transitions[static_cast<size_t>(i)])) {
            take(c.transitions[static_cast<size_t>(i)]);
            return true;
        }
    return false;
}

// --- the clock and events ----------------------------------------------------------------

void Animator::callEvent(int opIndex, const std::string& op) {
    State::OpTarget& t = s_->ops[static_cast<size_t>(opIndex)];
    Component* c = t.component.get();
    if (!c || !c->alive()) {
        // The component was removed: the next one with the operation takes over.
        t = {};
        for (auto& comp : gameObject().components())
            if (const reflect::OpInfo* o = comp->type() ? comp->type()->op(op) : nullptr; o && o->params.empty()) {
                t = {Ref<Component>(comp.get()), o};
                break;
            }
        c = t.component.get();
        if (!c) {
            if (warnOnce("event", op))
                spdlog::warn("Animator on '{}' ({}): no component left with operation '{}' for an event",
                             gameObject().path(), s_->ctrl->file(), op);
            return;
        }
    }
    try {
        t.op->call(*c, reflect::noArguments());
    } catch (const std::exception& e) {
        spdlog::error("animation event {}.{} on '{}' failed: {}", c->typeName(), op, gameObject().path(), e.what());
    }
}

// Fires the events of the current cycle not yet fired up to clip time `to`, or all of them
// when the cycle has reached its end. False when an event stopped this Animator, changed its
// state or removed it.
bool Animator::fireEvents(double to, bool toEnd) {
    {
        // Most frames no event is due: nothing to call, nothing to keep alive.
        const AnimState& due = s_->ctrl->states[static_cast<size_t>(s_->current)];
        if (s_->nextEvent >= due.events.size() || (!toEnd && due.events[s_->nextEvent].fireAt > to)) return true;
    }
    // The controller stays alive through the events even if one of them binds another.
    std::shared_ptr<const AnimatorController> keep = s_->ctrl;
    const AnimState& st = keep->states[static_cast<size_t>(s_->current)];
    while (s_->nextEvent < st.events.size()) {
        const AnimEvent& e = st.events[s_->nextEvent];
        if (!toEnd && e.fireAt > to) break;
        ++s_->nextEvent;
        const std::shared_ptr<bool> life = lifeToken();
        const std::uint64_t gen = s_->generation;
        callEvent(e.opIndex, e.op);
        if (!*life) return false;
        if (s_->generation != gen || !isActiveAndEnabled() || gameObject().pendingRemoval()) return false;
    }
    return true;
}

// Moves the clip clock on by `d` seconds, firing every event passed on the way (each loop
// of a looping clip fires its events again). False when an event interrupted the clock.
bool Animator::advanceClock(double d) {
    State& s = *s_;
    const AnimatorController& c = *s.ctrl;
    if (s.previous >= 0) {
        const AnimState& prev = c.states[static_cast<size_t>(s.previous)];
        s.prevTime += d;
        if (prev.loop)
            s.prevTime = std::fmod(s.prevTime, static_cast<double>(prev.length));
        else
            s.prevTime = std::min(s.prevTime, static_cast<double>(prev.length));
        s.fadeTime += d;
        if (s.fadeTime >= s.fadeLength) s.previous = -1;
    }
    const AnimState& st = c.states[static_cast<size_t>(s.current)];
    const double length = st.length;
    s.elapsed += d;
    if (!st.loop) {
        if (s.finished) return true;
        const bool ends = s.time + d + kAnimTimeSlack >= length;
        s.time = ends ? length : s.time + d;
        if (ends) s.finished = true;
        return fireEvents(s.time, ends);
    }
    double remaining = d;
    for (int cycle = 0; cycle < kMaxCyclesPerFrame; ++cycle) {
        const double room = length - s.time;
        if (remaining + kAnimTimeSlack < room) {
            s.time += remaining;
            return fireEvents(s.time, false);
        }
        remaining = std::max(0.0, remaining - room);
        s.time = length;
        if (!fireEvents(length, true)) return false;
        // The next cycle begins: its events at 0 belong to this moment.
        s.time = 0;
        s.nextEvent = 0;
        if (remaining <= 0) return fireEvents(0.0, false);
    }
    return true;
}

void Animator::advance(float dt) {
    State& s = *s_;
    if (s.boundName != controller) {
        // The name was changed directly rather than through setController.
        try {
            setController(controller);
        } catch (const DataError& e) {
            spdlog::error("Animator on '{}': {}", gameObject().path(), e.what());
        }
    }
    if (!s.ctrl || !isActiveAndEnabled()) return;
    const double d = static_cast<double>(dt) * static_cast<double>(speed);
    if (!(d > 0)) return;
    // Events may bind another controller; this one stays alive until the frame's work is done.
    const std::shared_ptr<const AnimatorController> keep = s.ctrl;
    takeTransition();
    const std::shared_ptr<bool> life = lifeToken();
    if (!advanceClock(d)) {
        if (!*life || !s.ctrl || !isActiveAndEnabled()) return;
    }
    applyPose();
}

// --- tracks ------------------------------------------------------------------------------

void Animator::applyPose() {
    State& s = *s_;
    const AnimatorController& c = *s.ctrl;
    // A held pose (no fade, the clip past the last change of every track) that was found written
    // last time is written already: sampling it again gives the same bits, and none would be written.
    const bool held = s.previous < 0 &&
                      static_cast<float>(s.time) > c.states[static_cast<size_t>(s.current)].poseHeldAfter;
    if (held && s.poseHeld == s.generation) return;
    s.poseHeld = 0;
    auto sample = [&](int state, double time, std::vector<glm::vec4>& out) {
        for (size_t i = 0; i < s.slots.size(); ++i) out[i] = s.slots[i].rest;
        for (const AnimTrack& t : c.states[static_cast<size_t>(state)].tracks)
            out[static_cast<size_t>(t.slot)] = t.sample(static_cast<float>(time));
    };
    sample(s.current, s.time, s.pose);
    if (s.previous >= 0) {
        sample(s.previous, s.prevTime, s.prevPose);
        const float w = static_cast<float>(std::clamp(s.fadeTime / s.fadeLength, 0.0, 1.0));
        for (size_t i = 0; i < s.pose.size(); ++i)
            if (!c.slots[i].stepped) s.pose[i] = s.prevPose[i] + (s.pose[i] - s.prevPose[i]) * w;
    }
    bool wrote = false;
    for (size_t i = 0; i < s.slots.size(); ++i) {
        State::Slot& sl = s.slots[i];
        const glm::vec4 v = s.pose[i];
        if (sl.hasWritten && sl.written == v) continue;
        wrote = true;
        State::Target& t = s.targets[i];
        GameObject* o = t.object.get();
        if (!o) continue;
        sl.written = v;
        sl.hasWritten = true;
        Transform& tr = o->transform();
        switch (c.slots[i].property) {
            case AnimProperty::PositionX:
            case AnimProperty::PositionY:
            case AnimProperty::PositionZ: {
                glm::vec3 p = tr.localPosition();
                p[static_cast<int>(c.slots[i].property) - static_cast<int>(AnimProperty::PositionX)] = v.x;
                tr.setLocalPosition(p);
                break;
            }
            case AnimProperty::RotationZ:
                tr.setLocalRotation(Transform::turnedAboutZ(t.restYX, v.x));
                break;
            case AnimProperty::ScaleX:
            case AnimProperty::ScaleY: {
                glm::vec3 sc = tr.localScale();
                sc[c.slots[i].property == AnimProperty::ScaleX ? 0 : 1] = v.x;
                tr.setLocalScale(sc);
                break;
            }
            case AnimProperty::Active:
                o->setActive(v.x >= 0.5f);
                break;
            case AnimProperty::ColorA:
            case AnimProperty::Color: {
                Component* comp = t.colorOwner.get();
                if (!comp) break;
                glm::vec4 col = v;
                if (c.slots[i].property == AnimProperty::ColorA) {
                    col = toVec(reflect::parseColor(t.colorField->get(*comp)));
                    col.a = v.x;
                }
                NoRefs refs;
                t.colorField->set(*comp, nlohmann::json::array({col.r, col.g, col.b, col.a}), refs);
                break;
            }
        }
        // A track may switch off the Animator's own object or an ancestor: stop writing then.
        if (!isActiveAndEnabled()) return;
    }
    if (held && !wrote) s.poseHeld = s.generation;
}

// --- lifecycle -----------------------------------------------------------------------------

void Animator::awake() {
    s_->woke = true;
    if (s_->boundName != controller) {
        try {
            setController(controller);
        } catch (const DataError& e) {
            spdlog::error("Animator on '{}': {}", gameObject().path(), e.what());
        }
    }
    captureDefaults();
}

void Animator::onEnable() {
    system_ = &scene().animation();
    system_->add(*this);
    // Coming back on, the pose is written again even where it did not change.
    for (auto& sl : s_->slots) sl.hasWritten = false;
    s_->poseHeld = 0;
}

void Animator::onDisable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

PUSTOSH_REGISTER {
    reflect::type<Animator>("Animator", "anim")
        .property<std::string>(
            "controller", [](const Animator& a) { return a.controller; },
            [](Animator& a, const std::string& name) { a.setController(name); })
        .field("speed", &Animator::speed)
        .property<std::string>(
            "state", [](const Animator& a) { return a.currentState(); },
            [](Animator& a, const std::string& name) { a.playChecked(name); });
}

}  // namespace pustosh
