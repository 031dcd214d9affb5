#pragma once
// Props that start animations while the player walks by: doors and switches (a trigger on entering
// and again on leaving), the vehicle button, posters and signs that unfold while the player stands
// before them. One class, one row per component name (anim_triggers.cpp).
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Animator;
class Collider;

struct AnimTriggerRow {
    const char* name;  // component name ("DoorTrigger")
    bool trigger;      // true: fire a trigger on enter and on leave; false: a bool, true while inside
    int slots;         // controllers used, 1 to 4
    std::array<const char*, 4> fields;  // their field names ("anim", "animposter" ...)
    std::array<const char*, 4> params;  // the parameter set on each
};

class AnimTrigger : public Component {
  public:
    explicit AnimTrigger(const AnimTriggerRow& row) : row_(&row) {}

    std::array<Ref<Animator>, 4> anims;

    // The player entering or leaving the trigger area; other colliders are ignored.
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    const AnimTriggerRow& row() const { return *row_; }

  private:
    void apply(bool entering);
    const AnimTriggerRow* row_;
};

// The vehicle: its button's controller follows the player, and the button opens the vehicle.
class VehicleClosed : public AnimTrigger {
  public:
    VehicleClosed();
    Ref<Animator> TVIC;  // the vehicle's controller

    // The vehicle button: trigger "tvicopen".
    void Tvicbutton();
};

// A sign that lights up with its text while the player stands before it.
class PlayerEnter : public Component {
  public:
    Ref<Animator> anim;  // its own controller, taken at creation
    Ref<GameObject> text;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace pustosh
