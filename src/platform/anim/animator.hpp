#pragma once
// An animation controller from data/animations/NAME.json: boolean parameters and triggers set
// by name, states with a clip length and loop flag, transitions on parameters and triggers,
// and clip events that call named operations of the components on the same object. Switching
// the component off stops the controller.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/component.hpp"

namespace pustosh {

class AnimatorController;  // loaded controller data
class AnimationSystem;

// A parameter named once and found by index afterwards: Animator::setBool(param, value) looks
// the name up again only when the Animator's controller is not the one it was last found in.
// For components that set the same parameters every frame.
struct AnimatorParam {
    explicit AnimatorParam(std::string_view n) : name(n) {}
    std::string_view name;  // a name that outlives the handle (a literal)
    std::shared_ptr<const AnimatorController> ctrl;
    int index = -1;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Scene values.
    std::string controller;  // name of the controller file
    float speed = 1.0f;      // clip time per second of game time; 0 or less holds the controller

    // Unknown parameter names are errors at load; at run time they are logged and ignored.
    void setBool(std::string_view name, bool value);
    void setBool(AnimatorParam& param, bool value);  // the same, by index
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    const std::string& currentState() const;
    float stateTime() const;  // seconds into the current state's clip
    // Jump to a state now (scenarios, tests).
    void play(std::string_view state);

    void awake() override;
    // Advanced by the scene's AnimationSystem after delayed calls, once per frame.
    void advance(float dt);

    // --- beyond the basic interface ------------------------------------------------
    // Loads controller NAME and binds it to this object: every event operation must exist on a
    // component of the object and every track object below it. Starts the entry state with
    // the parameters at their defaults. Throws reflect::DataError naming the file, the state
    // and the key; the "controller" field of scene data goes through here. An empty name
    // unbinds.
    void setController(std::string_view name);
    // The bound controller, or null.
    const AnimatorController* controllerData() const;
    // Throws reflect::DataError (naming the controller file and this object) unless every name
    // is a parameter of the bound controller. For components that drive an Animator by fixed
    // parameter names and want a misspelling to fail at load.
    void requireParameters(std::initializer_list<std::string_view> names) const;
    // Time in the current state as a count of clip lengths (1 when a clip has played once).
    float normalizedTime() const;
    // True while a transition with a duration is cross-fading the tracks.
    bool inTransition() const;
    // Like play(), but an unknown state is a reflect::DataError (the "state" field).
    void playChecked(std::string_view state);
    // Creation order of Animators: the AnimationSystem advances them in it.
    std::uint64_t order() const { return order_; }

    void onEnable() override;
    void onDisable() override;

private:
    struct State;
    std::unique_ptr<State> s_;
    std::uint64_t order_ = 0;
    AnimationSystem* system_ = nullptr;  // where this Animator is registered while live

    void bind(std::shared_ptr<const AnimatorController> c);
    void captureDefaults();
    void enter(int state, float fade);
    bool takeTransition();
    bool advanceClock(double d);
    bool fireEvents(double to, bool toEnd);
    void callEvent(int opIndex, const std::string& op);
    void applyPose();
    bool warnOnce(std::string_view what, std::string_view name) const;
};

}  // namespace pustosh
