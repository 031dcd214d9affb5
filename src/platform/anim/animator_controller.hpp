#pragma once
// An animation controller file (data/animations/NAME.json), read and checked once per data
// directory: parameters, states with their clips (length, loop flag, events, property tracks)
// and transitions. The format is described in docs/animation.md. A controller is shared by
// every Animator that names it and never changes after loading.
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace pustosh {

class DataStore;

// Single-precision frame lengths land a hair short of exact clip times (fifty 0.02 s frames
// make 0.99999998 s); events and exit times accept this much slack, as delayed calls do.
constexpr double kAnimTimeSlack = 1e-6;

enum class ParamType { Bool, Trigger };

// What a track animates on its object.
enum class AnimProperty { PositionX, PositionY, PositionZ, RotationZ, ScaleX, ScaleY, Active, ColorA, Color };

// Name as written in data ("position.x") and whether the value is stepped (never blended).
struct AnimPropertyInfo {
    const char* name;
    AnimProperty property;
    bool stepped;
};
const AnimPropertyInfo* findAnimProperty(std::string_view name);
const char* animPropertyName(AnimProperty p);

struct AnimParameter {
    std::string name;
    ParamType type = ParamType::Bool;
    bool initial = false;  // bools only
};

struct AnimKey {
    float time = 0;
    glm::vec4 value{0.0f};  // scalar properties use x; "color" uses r, g, b, a
};

struct AnimTrack {
    int slot = 0;       // index into AnimatorController::slots
    bool step = false;  // hold each key until the next one instead of blending
    std::vector<AnimKey> keys;  // by time
    glm::vec4 sample(float t) const;
    // A time after which sample() gives the very same bits at every t up to the clip's end: the
    // time of the key before the run of equal keys that ends the track (-infinity when every key is
    // equal). Equal here means the same bits, finite and not -0, so that blending two of them
    // gives those bits again.
    float heldAfter() const;
};

struct AnimEvent {
    float time = 0;
    double fireAt = 0;  // time less a small slack, so single-precision frames reach it on time
    std::string op;
    int opIndex = 0;  // into AnimatorController::ops
};

struct AnimState {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimEvent> events;  // by time, ties in file order
    std::vector<AnimTrack> tracks;
    std::vector<int> transitions;  // outgoing transitions (indices), in file order
    // Past this clip time (as sample() takes it) every track holds its last value: the pose stops
    // changing. +infinity until the tracks are read; -infinity for a state without changing tracks.
    float poseHeldAfter = std::numeric_limits<float>::infinity();
};

struct AnimCondition {
    int param = 0;
    bool equals = true;  // triggers: set
};

struct AnimTransition {
    int index = 0;  // position in the file, for messages
    int from = -1;  // state index; -1 is "any"
    int to = 0;
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;  // in clip lengths of the source state
    float duration = 0;             // cross-fade of tracks, seconds
    bool restart = false;           // "any" transitions only: may re-enter the state already playing
};

// One animated property of one object; tracks of different states share a slot.
struct AnimSlot {
    std::string object;  // path relative to the Animator's object; "" is the object itself
    AnimProperty property = AnimProperty::PositionX;
    bool stepped = false;
    std::string firstUse;  // "state 'Walk'": where the slot first appears, for messages
};

class AnimatorController {
public:
    // Controller NAME of a data directory, loaded and checked the first time it is named.
    // Throws reflect::DataError naming the file, the state and the key.
    static std::shared_ptr<const AnimatorController> load(DataStore& data, const std::string& name);
    // Checks and builds a controller from a document; `file` is used in messages.
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& doc, std::string name,
                                                           std::string file);
    // Forgets every loaded controller (part of the program-wide reset).
    static void clearCache();

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }

    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // file order
    std::vector<int> anyTransitions;          // transitions from "any", file order
    std::vector<AnimSlot> slots;
    std::vector<std::string> ops;  // distinct operation names the events call
    int entry = 0;

    int findParameter(std::string_view name) const;  // -1 when not declared
    int findState(std::string_view name) const;      // -1 when there is none
    // True the first time a key is passed: run-time warnings are logged once per controller.
    bool firstWarning(std::string_view key) const;

private:
    std::string name_;
    std::string file_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace pustosh
