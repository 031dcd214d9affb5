#pragma once
// A place in the world where supplies turn up again and again (a cache, a shelf, a crate): it
// lays one world item from its template, and once that item has been taken or has gone (world
// items last 60 seconds), lays the next after `restock` seconds, cycling through `items`.
#include <vector>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class ItemStash : public Component {
  public:
    std::vector<TemplateRef> items;  // laid in turn (scene value)
    float restock = 30.0f;           // seconds from an item's going to the next one
    int next = 0;                    // index of the next item to lay

    // Lays the next item at this object's position.
    void Restock();

    void start() override;
    // Each frame: once the laid item is gone, the next one is scheduled.
    void update(float dt) override;

  private:
    Ref<GameObject> laid_;
    bool pending_ = false;
};

}  // namespace pustosh
