#pragma once
// Touch markers: on the camera object, a marker is made for every finger that goes down, follows
// the finger while it moves and is removed when the finger lifts. Touches that began before the
// component ran have no entry and are ignored; a cancelled touch leaves its marker where it is.
#include <string>
#include <vector>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

// One finger and the marker made for it.
struct touchLocation {
    int touchId = 0;
    Ref<GameObject> circle;
    touchLocation() = default;
    touchLocation(int id, GameObject* marker) : touchId(id), circle(marker) {}
};

class multipleTouch : public Component {
  public:
    TemplateRef circle;                  // the marker template (scene value)
    std::vector<touchLocation> touches;  // empty at construction

    // The name of the marker of a finger: "Touch" followed by the identifier.
    static std::string markerName(int fingerId);

    // Each frame: follows this frame's touches in the platform's order.
    void update(float dt) override;

  private:
    std::vector<touchLocation>::iterator entry(int fingerId);
};

}  // namespace pustosh

namespace pustosh::reflect {

// As written in scenarios and printed by them: {"touchId": 3, "circle": "Touch3"}.
template <>
struct Codec<touchLocation> {
    static std::string name() { return "touchLocation"; }
    static json get(const touchLocation& t) {
        return json{{"touchId", t.touchId}, {"circle", Codec<Ref<GameObject>>::get(t.circle)}};
    }
    static void set(touchLocation& t, const json& j, RefContext& ctx) {
        if (!j.is_object() || !j.contains("touchId")) typeMismatch("{\"touchId\": n, \"circle\": path}", j);
        Codec<int>::set(t.touchId, j.at("touchId"), ctx);
        if (j.contains("circle")) Codec<Ref<GameObject>>::set(t.circle, j.at("circle"), ctx);
    }
};

}  // namespace pustosh::reflect
