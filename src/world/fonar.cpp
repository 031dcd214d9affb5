/*
 * Runs the flashlight's switch and its battery from a single countdown. Fonarr flips the light at
 * once; update moves the charge one step when the countdown has run out, then shows the matching
 * indicator and puts the light out at zero.
 */
#include "world/fonar.hpp"

#include <string>

#include "platform/reflect/type_builder.hpp"
#include "world/show.hpp"

namespace pustosh {

void Fonar::lights(bool on) {
    world::show(fonarrr, on);
    world::show(ximfonar, on);
}

void Fonar::Fonarr() {
    lights(!fonarvkl);
    fonarvkl = !fonarvkl;
}

void Fonar::update(float dt) {
    if (timebtwbattery > 0.0f) timebtwbattery -= dt;
    if (timebtwbattery <= 0.0f) {
        // With neither branch taken (light off at 5, or on at 0) the countdown stays run out, so
        // switching on after a long time at full charge goes from 5 to 4 in the next update.
        if (fonarvkl && currentbattery > 0) {
            --currentbattery;
            timebtwbattery = starttimebtwbattery;
        } else if (!fonarvkl && currentbattery < kFull) {
            ++currentbattery;
            timebtwbattery = starttimebtwbattery;
        }
    }
    // A full charge, 5, has no indicator of its own, as the array ends at index 4; the indicators
    // then stay as they were.
    if (currentbattery < 0 || currentbattery >= kFull) return;
    for (int i = 0; i < kFull; ++i) world::show(battery[static_cast<size_t>(i)], i == currentbattery);
    if (currentbattery == 0 && fonarvkl) {
        lights(false);
        fonarvkl = false;
    }
}

PUSTOSH_REGISTER {
    auto t = reflect::type<Fonar>("Fonar", "world");
    t.field("fonarrr", &Fonar::fonarrr).field("ximfonar", &Fonar::ximfonar);
    for (size_t i = 0; i < 5; ++i)
        t.property<Ref<GameObject>>(
            "battery" + std::to_string(i), [i](const Fonar& f) { return f.battery[i]; },
            [i](Fonar& f, const Ref<GameObject>& v) { f.battery[i] = v; });
    t.field("currentbattery", &Fonar::currentbattery)
        .field("fonarvkl", &Fonar::fonarvkl)
        .field("timebtwbattery", &Fonar::timebtwbattery)
        .field("starttimebtwbattery", &Fonar::starttimebtwbattery)
        .op("Fonarr", &Fonar::Fonarr);
}

}  // namespace pustosh
