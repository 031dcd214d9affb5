// Shape checks of scenario steps: every step of a file is checked before the first one runs.
#include "platform/app/scenario_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace pustosh::scenario {

// Throws, so a check ends at its first problem. Callers write no return after it, and the lines
// that follow a bad() call rely on the tested condition holding.
void bad(const std::string& message) {
    throw StepError(message);
}

namespace {

using reflect::excerpt;
using reflect::numberText;
using reflect::quote;

// Numbers a scenario may give: finite, and within these ranges.
constexpr double kMaxNumber = 1.0e9;      // any number (field values are checked by their fields)
// typeText and the message in checkTimeScale spell these limits out by hand, so a changed limit
// needs its text changed as well.
constexpr double kMaxCoordinate = 1.0e6;  // a position, a rotation in degrees, a screen point
constexpr double kMaxTimeScale = 100.0;
constexpr long long kMaxFingers = 32;  // finger numbers 0..31

// The unsigned branch must come first, because is_number_integer() is true for unsigned values
// too. Read as int64, 18446744073709551615 would wrap to -1 and pass the limit.
bool finiteNumber(const json& e, double limit = kMaxNumber) {
    if (!e.is_number()) return false;
    if (e.is_number_unsigned()) return static_cast<double>(e.get<std::uint64_t>()) <= limit;
    if (e.is_number_integer()) return std::fabs(static_cast<double>(e.get<std::int64_t>())) <= limit;
    const double d = e.get<double>();
    return std::isfinite(d) && std::fabs(d) <= limit;
}

// --- shape checks (run for every step before anything runs) ---------------------------------

enum class Type { String, Int, Number, Bool, Array, Object, Any, Vec, Rotation, StringList };

// One key an object argument may have. An entry that leaves out the third value is optional.
struct KeySpec {
    std::string_view name;
    Type type;
    bool required = false;
};

// Two or three numbers, each within 1e6 either way: [1, 2] passes, while [1] and [1, "2"] do not.
bool isVec(const json& j) {
    return j.is_array() && (j.size() == 2 || j.size() == 3) &&
           std::all_of(j.begin(), j.end(), [](const json& e) { return finiteNumber(e, kMaxCoordinate); });
}

bool hasType(const json& j, Type t) {
    switch (t) {
        case Type::String:
            return j.is_string();
        case Type::Int:
            // Goes by how the JSON number is stored, not by its value: 3 passes, but 3.0 is a
            // float and is refused.
            return j.is_number_integer() && finiteNumber(j);
        case Type::Number:
            return finiteNumber(j);
        case Type::Bool:
            return j.is_boolean();
        case Type::Array:
            return j.is_array();
        case Type::Object:
            return j.is_object();
        case Type::Any:
            return true;
        case Type::Vec:
            return isVec(j);
        case Type::Rotation:
            return finiteNumber(j, kMaxCoordinate) || isVec(j);
        case Type::StringList:
            // all_of holds over no elements, so an empty list passes.
            return j.is_array() &&
                   std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_string(); });
    }
    // Each Type returns from the switch above. Without a default case, a compiler can warn when a
    // new Type is not handled here.
    return false;
}

const char* typeText(Type t) {
    switch (t) {
        case Type::String:
            return "a string";
        case Type::Int:
            return "an integer (at most 1e9 either way)";
        case Type::Number:
            return "a finite number (at most 1e9 either way)";
        case Type::Bool:
            return "true or false";
        case Type::Array:
            return "a list";
        case Type::Object:
            return "an object";
        case Type::Any:
            return "a value";
        case Type::Vec:
            return "[x, y] or [x, y, z] (each at most 1e6 either way)";
        case Type::Rotation:
            return "degrees about z, or [x, y, z] degrees (at most 1e6 either way)";
        case Type::StringList:
            return "a list of strings";
    }
    return "?";
}

// Checks an object argument: known keys only, each of the right type, required keys present.
void checkKeys(const json& j, std::initializer_list<KeySpec> keys) {
    // Two passes: the first looks at the keys that were given, the second at those that were not.
    // A misspelled required key is therefore reported as unknown, with the known names listed,
    // rather than as missing. Once this returns, a key that is present has its listed type, so
    // callers can use get<>() on it without a type error.
    if (!j.is_object()) bad("expected an object, got " + excerpt(j));
    for (auto& item : j.items()) {
        const std::string& k = item.key();
        const json& v = item.value();
        auto it = std::find_if(keys.begin(), keys.end(), [&](const KeySpec& s) { return s.name == k; });
        if (it == keys.end()) {
            std::string known;
            for (auto& s : keys) known += (known.empty() ? "" : ", ") + std::string(s.name);
            bad("unknown key " + quote(k) + " (known: " + known + ")");
        }
        if (!hasType(v, it->type)) bad("'" + k + "' must be " + typeText(it->type) + ", got " + excerpt(v));
    }
    for (auto& s : keys)
        if (s.required && !j.contains(s.name)) bad("missing '" + std::string(s.name) + "'");
}

void checkScalar(const json& j, Type t) {
    if (!hasType(j, t)) bad("expected " + std::string(typeText(t)) + ", got " + excerpt(j));
}

// The type is checked first because get<double>() throws the JSON library's own error on a string
// or list, not a StepError.
void checkNonNegative(const json& j, Type t) {
    checkScalar(j, t);
    if (j.get<double>() < 0) bad("expected a value of 0 or more, got " + excerpt(j));
}

// Narrows a key whose type checkKeys has already settled. An absent key passes, so whether it is
// required stays the business of the KeySpec. Both ends are included.
void checkRange(const json& j, const char* key, double lo, double hi) {
    if (!j.contains(key)) return;
    const double d = j[key].get<double>();
    // Negating the in-range test also refuses NaN, for which both comparisons are false.
    if (!(d >= lo && d <= hi))
        bad("'" + std::string(key) + "' must be from " + numberText(lo) + " to " + numberText(hi) + ", got " +
            excerpt(j[key]));
}

// Where a printed or checked value comes from: a static, a component field, or (print only) a transform.
void checkSource(const json& j, bool allowFieldList) {
    const bool isStatic = j.contains("static"), isObject = j.contains("object");
    // Equal flags mean both keys were given or neither was; exactly one has to name the source.
    if (isStatic == isObject) bad("give either \"object\" or \"static\"");
    if (isStatic) {
        // checkKeys lets these keys through because they are valid beside "object", so the
        // combination has to be refused here.
        for (auto k : {"component", "field", "fields", "transform", "exists"})
            if (j.contains(k)) bad("\"" + std::string(k) + "\" does not go with \"static\"");
        return;
    }
    // The presence of the key picks this branch, not its value: "exists": false takes no component
    // or field either.
    if (j.contains("transform") || j.contains("exists")) {
        for (auto k : {"component", "field", "fields"})
            if (j.contains(k)) bad("\"" + std::string(k) + "\" does not go with \"transform\" or \"exists\"");
        return;
    }
    if (!j.contains("component")) bad("missing \"component\"");
    if (j.contains("field") && j.contains("fields")) bad("give \"field\" or \"fields\", not both");
    // With allowFieldList set, both "field" and "fields" may be left out, so an object and a
    // component are enough. Without it exactly one field must be named, as a comparison needs a
    // single value.
    if (!allowFieldList && !j.contains("field")) bad("missing \"field\"");
}

}  // namespace

void checkLoad(const json& j) {
    checkScalar(j, Type::String);
    if (j.get<std::string>().empty()) bad("the scene name is empty");
}

void checkCreate(const json& j) {
    checkScalar(j, Type::Object);
}  // the loader checks the rest

// Accepts three forms: a static with "value"; an object with "component", "field" and "value"; or
// an object with one or more of "position", "rotation" and "active". checkKeys can't express such
// either-or rules, so it marks nothing as required and the tests below sort the forms out.
void checkSet(const json& j) {
    checkKeys(j, {{"object", Type::String},
                  {"static", Type::String},
                  {"component", Type::String},
                  {"field", Type::String},
                  {"value", Type::Any},
                  {"position", Type::Vec},
                  {"rotation", Type::Rotation},
                  {"active", Type::Bool}});
    const bool isStatic = j.contains("static"), isObject = j.contains("object");
    if (isStatic == isObject) bad("give either \"object\" or \"static\"");
    const bool placement = j.contains("position") || j.contains("rotation") || j.contains("active");
    const bool field = j.contains("component") || j.contains("field");
    if (isStatic) {
        if (placement || field) bad("a static takes only \"value\"");
        if (!j.contains("value")) bad("missing \"value\"");
        return;
    }
    // Mixed forms are refused before incomplete ones, so {"object": "A", "position": [1, 2],
    // "value": 3} is told to choose one form instead of being asked for a component.
    if (placement && (field || j.contains("value")))
        bad("set either a field (component, field, value) or position/rotation/active, not both");
    if (!placement && !(j.contains("component") && j.contains("field") && j.contains("value")))
        bad("an object needs \"component\", \"field\" and \"value\" (or position/rotation/active)");
}

// "component" may be left out. The items of "args" are not looked at here, only that they form a
// list.
void checkCall(const json& j) {
    checkKeys(j, {{"object", Type::String, true},
                  {"component", Type::String},
                  {"op", Type::String, true},
                  {"args", Type::Array}});
}

void checkInstantiate(const json& j) {
    checkKeys(j, {{"template", Type::String, true},
                  {"position", Type::Vec},
                  {"rotation", Type::Rotation},
                  {"parent", Type::String},
                  {"name", Type::String}});
}

void checkSelector(const json& j) {
    checkScalar(j, Type::String);
}

// Takes a plain string or an object with "object". Any other kind of value falls to checkKeys,
// which refuses it as not being an object.
void checkPress(const json& j) {
    if (!j.is_string()) checkKeys(j, {{"object", Type::String, true}});
}

void checkRelease(const json& j) {
    if (!j.is_string()) checkKeys(j, {{"object", Type::String, true}, {"over", Type::Bool}});
}

void checkJoystick(const json& j) {
    checkKeys(j, {{"object", Type::String, true},
                  {"h", Type::Number, true},
                  {"v", Type::Number, true},
                  {"hold", Type::Bool}});
    // Type::Number alone would allow up to 1e9, so the stick range is tested separately: 0.5
    // passes, 1.5 is refused.
    checkRange(j, "h", -1.0, 1.0);
    checkRange(j, "v", -1.0, 1.0);
}

namespace {
// The error message in checkTouch repeats this list, so extend both together.
const std::vector<std::string_view> kTouchPhases = {"down", "move", "up", "cancel"};
}  // namespace

void checkTouch(const json& j) {
    checkKeys(
        j, {{"finger", Type::Int}, {"phase", Type::String, true}, {"x", Type::Number}, {"y", Type::Number}});
    auto phase = j["phase"].get<std::string>();
    if (std::find(kTouchPhases.begin(), kTouchPhases.end(), phase) == kTouchPhases.end())
        bad("unknown phase '" + phase + "' (known: down, move, up, cancel)");
    // Only "cancel" may come without a point, so {"phase": "cancel"} is complete by itself.
    if (phase != "cancel" && !(j.contains("x") && j.contains("y"))) bad("a touch needs \"x\" and \"y\"");
    // kMaxFingers is a count, so the highest number is one less: 31 passes and 32 is refused.
    // Leaving "finger" out is allowed.
    checkRange(j, "finger", 0, static_cast<double>(kMaxFingers - 1));
    checkRange(j, "x", -kMaxCoordinate, kMaxCoordinate);
    checkRange(j, "y", -kMaxCoordinate, kMaxCoordinate);
}

void checkAction(const json& j) {
    checkKeys(j, {{"name", Type::String, true}, {"down", Type::Bool}});
}
void checkAxis(const json& j) {
    checkKeys(j, {{"name", Type::String, true}, {"value", Type::Number, true}});
    checkRange(j, "value", -1.0, 1.0);
}
// Whole numbers from 0 to kMaxStepFrames, both included: 1000000 passes, 1000001 does not. The
// conversion to double is exact in this range.
void checkCount(const json& j) {
    checkNonNegative(j, Type::Int);
    if (j.get<double>() > static_cast<double>(kMaxStepFrames))
        bad("at most " + std::to_string(kMaxStepFrames) + " frames in one step, got " + excerpt(j));
}
// Tests only the sign and the general 1e9 limit. The number of frames depends on a frame length
// this function is not given: at 0.0001 s, 100 seconds already make 1000000 frames.
void checkSeconds(const json& j) {
    checkNonNegative(j, Type::Number);
}
void checkTimeScale(const json& j) {
    checkNonNegative(j, Type::Number);
    if (j.get<double>() > kMaxTimeScale) bad("a time scale from 0 to 100, got " + excerpt(j));
}

void checkPrint(const json& j) {
    checkKeys(j, {{"object", Type::String},
                  {"static", Type::String},
                  {"component", Type::String},
                  {"field", Type::String},
                  {"fields", Type::StringList},
                  {"transform", Type::Bool}});
    checkSource(j, true);
}

void checkExpect(const json& j) {
    checkKeys(j, {{"object", Type::String},
                  {"static", Type::String},
                  {"component", Type::String},
                  {"field", Type::String},
                  {"exists", Type::Bool},
                  {"equals", Type::Any},
                  {"near", Type::Any},
                  {"tolerance", Type::Number},
                  {"min", Type::Number},
                  {"max", Type::Number}});
    if (j.contains("transform")) bad("expect cannot check a transform; check a field");
    checkSource(j, false);
    // "tolerance" is not counted as a comparison, since it only modifies "near".
    const bool compares =
        j.contains("equals") || j.contains("near") || j.contains("min") || j.contains("max");
    // An existence test ends here; the rules below are for comparing a field value.
    if (j.contains("exists")) {
        if (compares) bad("\"exists\" takes no comparison");
        return;
    }
    // "min" and "max" may be used alone, together, or beside "equals" or "near"; only the last two
    // exclude each other.
    if (!compares) bad("give at least one of \"equals\", \"near\", \"min\", \"max\"");
    if (j.contains("equals") && j.contains("near")) bad("give \"equals\" or \"near\", not both");
    if (j.contains("tolerance") && !j.contains("near")) bad("\"tolerance\" goes with \"near\"");
    if (j.contains("tolerance") && j["tolerance"].get<double>() < 0)
        bad("'tolerance' must be 0 or more, got " + excerpt(j["tolerance"]));
    if (j.contains("near")) {
        const json& n = j["near"];
        // "near" is declared as Type::Any because no Type means "number or list of numbers". Lists
        // must be flat: [1, 2] passes, [[1], [2]] is refused. nearValue relies on this, as it
        // treats a target that is not a number as a list.
        bool numeric =
            finiteNumber(n) ||
            (n.is_array() && std::all_of(n.begin(), n.end(), [](const json& e) { return finiteNumber(e); }));
        if (!numeric) bad("\"near\" must be a number or a list of numbers");
    }
}

// Only a literal true is accepted. is_boolean() goes first because get<bool>() throws on other
// kinds of value.
void checkHash(const json& j) {
    if (!j.is_boolean() || !j.get<bool>()) bad("write {\"hash\": true}");
}

void checkComment(const json& j) {
    checkScalar(j, Type::String);
}

// --- comparisons ----------------------------------------------------------------------------

// Numbers are equal when they are equal as doubles or as single-precision floats (most fields
// are floats, and 0.1 written in a file is not the float 0.1 read back as a double).
bool sameValue(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // Either match is enough. A float keeps 24 significant bits, so 16777217 and 16777216 also
        // count as equal.
        return x == y || static_cast<float>(x) == static_cast<float>(y);
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        // Recursing carries the float rule into nested lists.
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    // Strings, objects and mismatched kinds end up here. Numbers inside objects are compared by
    // the JSON library, without the float rule.
    return a == b;
}

// The tolerance is inclusive: 1.5 against 1.0 with 0.5 holds. The shape of the target decides how
// to compare, and a value of another shape is simply not near, with no error thrown.
bool nearValue(const json& value, const json& target, double tolerance) {
    if (target.is_number())
        return value.is_number() && std::fabs(value.get<double>() - target.get<double>()) <= tolerance;
    if (!value.is_array() || value.size() != target.size()) return false;
    for (size_t i = 0; i < value.size(); ++i)
        if (!nearValue(value[i], target[i], tolerance)) return false;
    return true;
}

}  // namespace pustosh::scenario
