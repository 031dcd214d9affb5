#pragma once
// An animation controller from data/animations/NAME.json: boolean parameters and triggers set
// by name, states with a clip length and loop flag, transitions on parameters and triggers,
// and clip events that call named operations of the components on the same object. Switching
// the component off stops the controller.
#include <string>
#include <string_view>

#include "platform/scene/component.hpp"

namespace pustosh {

class AnimatorController;  // loaded controller data

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // Scene values.
    std::string controller;  // name of the controller file
    float speed = 1.0f;

    // Unknown parameter names are errors at load; at run time they are logged and ignored.
    void setBool(std::string_view name, bool value);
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

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace pustosh
