#pragma once
// A location's signpost: when the player walks into its trigger area, the display's location
// label shows the location's name.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

class LocationBanner : public Component {
public:
    std::string title;  // scene value: the name shown ("Кордон")
    Ref<Text> label;    // scene value: the display's location label

    // When a collider tagged "Player" enters the sign's area.
    void onTriggerEnter(Collider& other) override;
};

}  // namespace pustosh
