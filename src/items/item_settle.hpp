#pragma once
// On a world item: once created, its drawing (the object's children) comes down to the ground
// below it, so an item dropped at chest height lies on the floor. The object itself, and so its
// position, stays where it was created; its trigger area reaches down to the ground.
#include "platform/scene/component.hpp"

namespace pustosh {

class ItemSettle : public Component {
  public:
    float reach = 12.0f;  // how far below the object the ground is looked for

    void start() override;
};

}  // namespace pustosh
