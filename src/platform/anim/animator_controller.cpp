/*
 * Turns a controller's JSON into tables that refer to each other by index, and evaluates the
 * tracks in them. load looks in a cache kept per data directory; on a miss it checks the name,
 * reads the JSON and hands it to parse, where a Parser fills a fresh controller and throws
 * DataError at the first mistake. Parsing runs in a fixed order (parameters, state names, state
 * bodies, entry, transitions) because later parts look up earlier ones. For playback, sample gives
 * a track's value at a clip time and heldAfter tells from when that value stops changing.
 */
#include "platform/anim/animator_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/reflect/codec.hpp"
#include "platform/reflect/json_read.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/loader.hpp"

namespace pustosh {

using nlohmann::json;
using reflect::DataError;

namespace {

// This table decides the names accepted in data, their order in error messages and which
// properties step. Names are compared whole, so "color" and "color.a" are separate properties with
// separate slots.
const AnimPropertyInfo kProperties[] = {
    {"position.x", AnimProperty::PositionX, false}, {"position.y", AnimProperty::PositionY, false},
    {"position.z", AnimProperty::PositionZ, false}, {"rotation.z", AnimProperty::RotationZ, false},
    {"scale.x", AnimProperty::ScaleX, false},       {"scale.y", AnimProperty::ScaleY, false},
    {"active", AnimProperty::Active, true},         {"color.a", AnimProperty::ColorA, false},
    {"color", AnimProperty::Color, false},
};

std::string propertyList() {
    std::string out;
    for (auto& p : kProperties) out += (out.empty() ? "" : ", ") + std::string(p.name);
    return out;
}

// Throws on the first key outside the allowed list, so a misspelt key fails at load instead of
// silently leaving a default in place. A "comment" key passes in any object checked here. The
// argument must already be known to be an object; the callers test that first.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& at) {
    for (auto& item : j.items()) {
        const std::string& key = item.key();
        if (key == "comment") continue;
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            std::string list;
            for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            throw DataError(at + ": unknown key '" + key + "' (expected " + list + ")");
        }
    }
}

// The conversion error knows nothing of where the value stood, so it is thrown again with the
// place in front.
float number(const json& j, const std::string& at) {
    try {
        return reflect::toFloat(j);
    } catch (const DataError& e) {
        throw DataError(at + ": " + e.what());
    }
}

bool boolean(const json& j, const std::string& at) {
    if (!j.is_boolean()) throw DataError(at + ": expected true or false, got " + reflect::excerpt(j));
    return j.get<bool>();
}

// The result refers into the JSON document and is valid only while that document lives.
const std::string& text(const json& j, const std::string& at) {
    if (!j.is_string()) throw DataError(at + ": expected a name, got " + reflect::excerpt(j));
    return j.get_ref<const std::string&>();
}

// All properties are stored as a vec4 so that one sampling path serves them. A scalar fills all
// four components (2.5 becomes 2.5, 2.5, 2.5, 2.5), which lets heldAfter compare whole vectors
// without caring which components are used.
glm::vec4 keyValue(const AnimPropertyInfo& p, const json& v, const std::string& at) {
    if (p.property == AnimProperty::Active) {
        if (v.is_boolean()) return glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
        // The numbers 0 and 1 are accepted beside booleans; 0.5 or 2 is an error, not rounded.
        if (v.is_number() && (v.get<double>() == 0.0 || v.get<double>() == 1.0))
            return glm::vec4(v.get<float>());
        throw DataError(at + ": an \"active\" key is true or false, got " + reflect::excerpt(v));
    }
    if (p.property == AnimProperty::Color) {
        try {
            Color c = reflect::parseColor(v);
            return {c.r, c.g, c.b, c.a};
        } catch (const DataError& e) {
            throw DataError(at + ": " + e.what());
        }
    }
    return glm::vec4(number(v, at));
}

// Writes straight into the controller it was given. A failed check throws out of run and leaves
// that controller half built; parse then drops it, so nothing has to be rolled back here.
class Parser {
  public:
    Parser(AnimatorController& c, std::string file) : c_(c), file_(std::move(file)) {}

    // Keys are tested with contains before they are read, because operator[] on a const json
    // requires the key to exist.
    void run(const json& doc) {
        if (!doc.is_object()) throw DataError(file_ + ": a controller is a JSON object");
        checkKeys(doc, {"parameters", "entry", "states", "transitions"}, file_);
        if (doc.contains("parameters")) parameters(doc["parameters"]);
        if (!doc.contains("states") || !doc["states"].is_object() || doc["states"].empty())
            throw DataError(file_ + ": key 'states': expected an object of states {\"Name\": {...}}");
        // Names first, so transitions and messages can name any state.
        for (auto& [name, value] : doc["states"].items()) {
            (void)value;
            if (name == "any")
                throw DataError(file_ + ": state 'any': the name is reserved for any-state transitions");
            // A default nlohmann::json object iterates in key order, so state indices follow the
            // sorted names, not the order in the document: "Walk" written before "Idle" still
            // gives Idle 0 and Walk 1. The starting state therefore comes from 'entry', never from
            // position.
            c_.states.push_back({});
            c_.states.back().name = name;
        }
        // No state is added once this loop starts, so the references into c_.states stay valid
        // while the bodies are read.
        for (auto& st : c_.states) state(st, doc["states"][st.name]);
        if (!doc.contains("entry"))
            throw DataError(file_ + ": key 'entry': missing (the state the controller starts in)");
        const std::string& entry = text(doc["entry"], file_ + ": key 'entry'");
        c_.entry = c_.findState(entry);
        if (c_.entry < 0) throw DataError(file_ + ": key 'entry': unknown state '" + entry + "'");
        if (doc.contains("transitions")) transitions(doc["transitions"]);
    }

  private:
    AnimatorController& c_;
    std::string file_;

    void parameters(const json& j) {
        const std::string at = file_ + ": key 'parameters'";
        if (!j.is_object()) throw DataError(at + ": expected {\"Name\": \"bool\" | \"trigger\"}");
        for (auto& [name, value] : j.items()) {
            const std::string pat = file_ + ": parameter '" + name + "'";
            AnimParameter p;
            p.name = name;
            // Two spellings are accepted: "Open": "trigger" and "Open": {"type": "bool",
            // "default": true}. The pointer starts at the value itself and moves to its "type" for
            // the object form, so one check covers both.
            const json* type = &value;
            if (value.is_object()) {
                checkKeys(value, {"type", "default"}, pat);
                if (!value.contains("type")) throw DataError(pat + ": key 'type': missing");
                type = &value["type"];
            }
            if (!type->is_string() || (*type != "bool" && *type != "trigger"))
                throw DataError(pat + ": key 'type': expected \"bool\" or \"trigger\", got " +
                                reflect::excerpt(*type));
            p.type = *type == "bool" ? ParamType::Bool : ParamType::Trigger;
            if (value.is_object() && value.contains("default")) {
                // The key itself is the error for a trigger, even when its value is false.
                if (p.type == ParamType::Trigger)
                    throw DataError(pat + ": key 'default': a trigger starts unset");
                p.initial = boolean(value["default"], pat + ": key 'default'");
            }
            c_.parameters.push_back(std::move(p));
        }
    }

    // The length is read before events and tracks, since both check their times against it. A
    // length of 0 is allowed for a clip that does not loop; its events and keys must then all sit
    // at time 0.
    void state(AnimState& st, const json& j) {
        const std::string at = file_ + ": state '" + st.name + "'";
        if (!j.is_object()) throw DataError(at + ": a state is a JSON object");
        checkKeys(j, {"length", "loop", "events", "tracks"}, at);
        if (!j.contains("length")) throw DataError(at + ": key 'length': missing (clip length in seconds)");
        st.length = number(j["length"], at + ": key 'length'");
        if (st.length < 0) throw DataError(at + ": key 'length': must not be negative");
        if (j.contains("loop")) st.loop = boolean(j["loop"], at + ": key 'loop'");
        if (st.loop && st.length <= 0)
            throw DataError(at + ": key 'length': a looping clip needs a length above 0");
        if (j.contains("events")) events(st, j["events"], at);
        if (j.contains("tracks")) tracks(st, j["tracks"], at);
        // The track that settles last decides: hold times of 0.5 and 1.2 give 1.2. The maximum has
        // to start from -infinity, as the field's default of +infinity would win over any track; a
        // state without tracks keeps -infinity.
        st.poseHeldAfter = -std::numeric_limits<float>::infinity();
        for (const AnimTrack& t : st.tracks) st.poseHeldAfter = std::max(st.poseHeldAfter, t.heldAfter());
    }

    void events(AnimState& st, const json& list, const std::string& at) {
        if (!list.is_array()) throw DataError(at + ": key 'events': expected a list of {\"time\", \"op\"}");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const std::string eat = at + ": event " + std::to_string(i);
            if (!e.is_object()) throw DataError(eat + ": expected {\"time\": seconds, \"op\": \"Name\"}");
            checkKeys(e, {"time", "op"}, eat);
            if (!e.contains("time")) throw DataError(eat + ": key 'time': missing");
            if (!e.contains("op")) throw DataError(eat + ": key 'op': missing");
            AnimEvent ev;
            ev.time = number(e["time"], eat + ": key 'time'");
            ev.op = text(e["op"], eat + ": key 'op'");
            if (ev.op.empty()) throw DataError(eat + ": key 'op': empty operation name");
            if (ev.time < 0 || ev.time > st.length)
                throw DataError(eat + " ('" + ev.op + "'): key 'time': " + reflect::excerpt(e["time"]) +
                                " is outside the clip (0 to " + json(st.length).dump() + " s)");
            // An event at 1.0 gets a fireAt of 0.999999, which a clock standing at 0.99999998 has
            // already reached. An event at 0 is clamped to 0 instead of becoming negative.
            ev.fireAt = std::max(0.0, static_cast<double>(ev.time) - kAnimTimeSlack);
            auto known = std::find(c_.ops.begin(), c_.ops.end(), ev.op);
            // The index is taken before push_back, which may reallocate ops and invalidate the
            // iterator. For a new name the distance to end() is the current size, exactly where
            // the name is about to land: with two names stored it gets index 2.
            ev.opIndex = static_cast<int>(known - c_.ops.begin());
            if (known == c_.ops.end()) c_.ops.push_back(ev.op);
            st.events.push_back(std::move(ev));
        }
        // The sort has to be stable: with a plain sort, two events at 0.5 could swap and call
        // their operations in the wrong order.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }

    // Finds the slot of this object path and property or appends one, so "position.y" of the same
    // object in two states yields one index. Slots are never removed or reordered while parsing,
    // which keeps the indices already stored in tracks right.
    int slotFor(const std::string& object, const AnimPropertyInfo& p, const std::string& stateName) {
        for (size_t i = 0; i < c_.slots.size(); ++i)
            if (c_.slots[i].object == object && c_.slots[i].property == p.property)
                return static_cast<int>(i);
        c_.slots.push_back({object, p.property, p.stepped, "state '" + stateName + "'"});
        return static_cast<int>(c_.slots.size() - 1);
    }

    void tracks(AnimState& st, const json& list, const std::string& at) {
        if (!list.is_array()) throw DataError(at + ": key 'tracks': expected a list of tracks");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& t = list[i];
            std::string tat = at + ": track " + std::to_string(i);
            if (!t.is_object()) throw DataError(tat + ": expected {\"object\", \"property\", \"keys\"}");
            checkKeys(t, {"object", "property", "keys", "interpolation"}, tat);
            std::string object =
                t.contains("object") ? text(t["object"], tat + ": key 'object'") : std::string();
            if (!t.contains("property"))
                throw DataError(tat + ": key 'property': missing (one of " + propertyList() + ")");
            const std::string& pname = text(t["property"], tat + ": key 'property'");
            const AnimPropertyInfo* p = findAnimProperty(pname);
            if (!p)
                throw DataError(tat + ": key 'property': unknown property '" + pname + "' (one of " +
                                propertyList() + ")");
            tat += " ('" + (object.empty() ? std::string("<self>") : object) + "' " + pname + ")";
            AnimTrack track;
            track.slot = slotFor(object, *p, st.name);
            // Equal slots mean the same object and property, so two such tracks in one state would
            // compete for a single value. Sharing a slot with a track of another state is normal.
            for (const AnimTrack& other : st.tracks)
                if (other.slot == track.slot)
                    throw DataError(tat + ": a second track for the same property in this state");
            track.step = p->stepped;
            if (t.contains("interpolation")) {
                const std::string& mode = text(t["interpolation"], tat + ": key 'interpolation'");
                if (mode != "linear" && mode != "step")
                    throw DataError(tat + ": key 'interpolation': expected \"linear\" or \"step\", got '" +
                                    mode + "'");
                // With "linear" refused here, the assignment below cannot turn stepping off for a
                // property that must step.
                if (p->stepped && mode == "linear")
                    throw DataError(tat + ": key 'interpolation': \"" + pname + "\" can only step");
                track.step = mode == "step";
            }
            if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
                throw DataError(tat + ": key 'keys': expected a non-empty list of [time, value]");
            for (size_t k = 0; k < t["keys"].size(); ++k) {
                const json& kj = t["keys"][k];
                const std::string kat = tat + ": key " + std::to_string(k);
                if (!kj.is_array() || kj.size() != 2)
                    throw DataError(kat + ": expected [time, value], got " + reflect::excerpt(kj));
                AnimKey key;
                key.time = number(kj[0], kat + ": time");
                if (key.time < 0 || key.time > st.length)
                    throw DataError(kat + ": time " + reflect::excerpt(kj[0]) +
                                    " is outside the clip (0 to " + json(st.length).dump() + " s)");
                // Equal times are allowed and make a jump: inner keys [1, 0] and [1, 5] blend
                // towards 0 before time 1 and give 5 from time 1 on. Decreasing times would break
                // the binary search in sample.
                if (!track.keys.empty() && key.time < track.keys.back().time)
                    throw DataError(kat + ": times must not decrease");
                key.value = keyValue(*p, kj[1], kat + ": value");
                track.keys.push_back(key);
            }
            st.tracks.push_back(std::move(track));
        }
    }

    // Gives a state index, or -1 for "any" where that is allowed. The -1 cannot be mistaken for
    // findState's "not found", because that case throws. No state may be called "any", so naming
    // it as a target ends as an unknown state.
    int stateRef(const json& t, const char* key, const std::string& at, bool allowAny) {
        if (!t.contains(key)) throw DataError(at + ": key '" + key + "': missing");
        const std::string& name = text(t[key], at + ": key '" + key + "'");
        if (allowAny && name == "any") return -1;
        int s = c_.findState(name);
        if (s < 0) throw DataError(at + ": key '" + key + "': unknown state '" + name + "'");
        return s;
    }

    void transitions(const json& list) {
        if (!list.is_array()) throw DataError(file_ + ": key 'transitions': expected a list");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& t = list[i];
            std::string at = file_ + ": transition " + std::to_string(i);
            if (!t.is_object()) throw DataError(at + ": expected {\"from\", \"to\", ...}");
            checkKeys(t, {"from", "to", "conditions", "exitTime", "duration", "restart"}, at);
            AnimTransition tr;
            // This is also the position in c_.transitions: a list item is either appended or ends
            // the load with an exception, so the two counts stay equal. The index lists filled at
            // the end of the loop depend on it.
            tr.index = static_cast<int>(i);
            tr.from = stateRef(t, "from", at, true);
            tr.to = stateRef(t, "to", at, false);
            at += " (" + (tr.from < 0 ? std::string("any") : c_.states[static_cast<size_t>(tr.from)].name) +
                  " -> " + c_.states[static_cast<size_t>(tr.to)].name + ")";
            if (t.contains("conditions")) conditions(tr, t["conditions"], at);
            if (t.contains("exitTime")) {
                const json& e = t["exitTime"];
                if (e.is_boolean()) {
                    // true stands for one clip length and false is the same as leaving the key
                    // out. A number counts clip lengths, so 0.5 on a 2 s clip means 1 s. An exit
                    // time of 0 is still a set value and satisfies the check further down.
                    if (e.get<bool>()) tr.exitTime = 1.0f;
                } else {
                    tr.exitTime = number(e, at + ": key 'exitTime'");
                    if (*tr.exitTime < 0) throw DataError(at + ": key 'exitTime': must not be negative");
                }
            }
            if (t.contains("duration")) {
                tr.duration = number(t["duration"], at + ": key 'duration'");
                if (tr.duration < 0) throw DataError(at + ": key 'duration': must not be negative");
            }
            if (t.contains("restart")) {
                tr.restart = boolean(t["restart"], at + ": key 'restart'");
                if (tr.from >= 0 && tr.restart)
                    throw DataError(at + ": key 'restart': only for transitions from \"any\"");
            }
            if (tr.conditions.empty() && !tr.exitTime)
                throw DataError(at + ": needs conditions or an exitTime (it would fire every frame)");
            c_.transitions.push_back(std::move(tr));
            // tr has been moved from by now, so its fields are read from the stored element.
            const AnimTransition& added = c_.transitions.back();
            if (added.from < 0)
                c_.anyTransitions.push_back(added.index);
            else
                c_.states[static_cast<size_t>(added.from)].transitions.push_back(added.index);
        }
    }

    // Replaces parameter names by indices, so the parameters must be loaded before this runs. A
    // bool has to state the value it waits for; a trigger keeps the default of true, meaning set.
    void conditions(AnimTransition& tr, const json& list, const std::string& at) {
        if (!list.is_array())
            throw DataError(at + ": key 'conditions': expected a list of {\"param\", \"equals\"}");
        for (size_t k = 0; k < list.size(); ++k) {
            const json& c = list[k];
            const std::string cat = at + ": condition " + std::to_string(k);
            if (!c.is_object()) throw DataError(cat + ": expected {\"param\": \"Name\", \"equals\": true}");
            checkKeys(c, {"param", "equals"}, cat);
            if (!c.contains("param")) throw DataError(cat + ": key 'param': missing");
            const std::string& name = text(c["param"], cat + ": key 'param'");
            int p = c_.findParameter(name);
            if (p < 0)
                throw DataError(cat + ": key 'param': parameter '" + name +
                                "' is not declared in 'parameters'");
            AnimCondition cond;
            cond.param = p;
            if (c_.parameters[static_cast<size_t>(p)].type == ParamType::Bool) {
                if (!c.contains("equals"))
                    throw DataError(cat + ": key 'equals': missing (the value bool parameter '" + name +
                                    "' must have)");
                cond.equals = boolean(c["equals"], cat + ": key 'equals'");
            } else if (c.contains("equals")) {
                throw DataError(cat + ": key 'equals': '" + name +
                                "' is a trigger; a trigger condition is just {\"param\"}");
            }
            tr.conditions.push_back(cond);
        }
    }
};

// Loaded controllers per data directory.
std::map<std::string, std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>,
         std::less<>>&
cache() {
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised. The outer key is the directory and the inner one the controller name, so equal
    // names in two data directories stay apart.
    static std::map<std::string,
                    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>,
                    std::less<>>
        c;
    return c;
}

// Ties the cache to the registry's reset: once the hook has run, the next load reads the JSON
// again.
PUSTOSH_REGISTER_AS(registerControllerReset) {
    reflect::Registry::instance().addResetHook([] { AnimatorController::clearCache(); });
}

}  // namespace

// The result points into the static table, so it stays valid for the whole run; null means an
// unknown name.
const AnimPropertyInfo* findAnimProperty(std::string_view name) {
    for (auto& p : kProperties)
        if (name == p.name) return &p;
    return nullptr;
}

const char* animPropertyName(AnimProperty property) {
    for (auto& p : kProperties)
        if (p.property == property) return p.name;
    return "?";
}

// Needs at least one key, in time order, which the parser guarantees. Outside the range of the
// keys the nearest end value is held.
glm::vec4 AnimTrack::sample(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Past the two early returns t lies strictly between the first and last key, so the search
    // yields neither begin nor end and there is a key before it. Keys at exactly t are skipped
    // over, so the later key of a jump wins.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
    auto prev = next - 1;
    if (step) return prev->value;
    const float span = next->time - prev->time;
    // Keys (1, 10) and (3, 20) at t = 1.5 give w = 0.25 and a value of 12.5.
    const float w = span > 0 ? (t - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * w;
}

float AnimTrack::heldAfter() const {
    // Blending computes a + (b - a) * w. Two -0 keys would give +0, and two infinite ones NaN, so
    // such values do not reproduce themselves between keys and may not extend the run.
    auto plain = [](const glm::vec4& v) {
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(v[i]) || (v[i] == 0.0f && std::signbit(v[i]))) return false;
        return true;
    };
    // The run of equal keys at the end, from `first`: a time at or past its first key and past the
    // key before it has both keys of its span (or the last key alone) in the run.
    size_t first = keys.size() - 1;
    // Compared as bytes because == would treat 0 and -0 as equal. A last value that is not plain
    // stays a run of one key, which sample returns unblended.
    if (plain(keys[first].value))
        while (first > 0 && std::memcmp(&keys[first - 1].value, &keys[first].value, sizeof(glm::vec4)) == 0) --first;
    if (first == 0) return -std::numeric_limits<float>::infinity();
    const float at = keys[first].time, before = keys[first - 1].time;
    // The result is a bound to be exceeded. Keys (0, 0), (1, 5), (2, 5) have their run start at 1,
    // and the float just below 1 lets t = 1 count as held. When the key before has the same time,
    // the time itself is returned, since sample may still give the earlier key there, as it does
    // when both open the track.
    return at > before ? std::nextafter(at, -std::numeric_limits<float>::infinity()) : at;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The set of seen keys belongs to the controller, so a warning raised through one Animator also
// silences the same key for the others sharing it. It is mutable because controllers are handed
// out as const.
bool AnimatorController::firstWarning(std::string_view key) const {
    if (warned_.count(key)) return false;
    warned_.emplace(key);
    return true;
}

// The file name is stored before the Parser is built, since the Parser copies it for its messages.
// The controller becomes const on return, once it is complete.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const json& doc, std::string name,
                                                                    std::string file) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    c->file_ = std::move(file);
    Parser(*c, c->file_).run(doc);
    return c;
}

// The cache is consulted before the name is checked, which is enough because a name enters it only
// after passing the checks below.
std::shared_ptr<const AnimatorController> AnimatorController::load(DataStore& data, const std::string& name) {
    auto& perDir = cache()[data.dir().lexically_normal().generic_string()];
    if (auto it = perDir.find(name); it != perDir.end()) return it->second;
    // A slash inside the name is allowed, so "npc/guard" reads animations/npc/guard.json. The test
    // for empty comes first because front() needs a character.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
        name.find('\\') != std::string::npos)
        throw DataError("animation controller name '" + name + "' is not a plain name");
    const std::string rel = "animations/" + name + ".json";
    if (!std::filesystem::exists(data.dir() / rel))
        throw DataError("no animation controller '" + name + "' (" + rel + " does not exist)");
    auto c = parse(data.readJson(rel), name, rel);
    // Stored only after parsing succeeded, so a failed load is tried afresh the next time the name
    // is asked for.
    perDir.emplace(name, c);
    return c;
}

// Drops the cache's own references only. A controller still held elsewhere lives on, and a later
// load of its name builds a separate object.
void AnimatorController::clearCache() {
    cache().clear();
}

}  // namespace pustosh
