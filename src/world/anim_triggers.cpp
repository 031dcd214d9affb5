/*
 * Turns the player's contact with trigger areas into animator parameters. AnimTrigger works from a
 * row of kRows, which names its component, its animator fields and the parameter for each;
 * entering and leaving both go through apply, which reads that row. The registration walks the
 * same table, so one class appears under several component names, while VehicleClosed gets its own
 * type for an extra animator and operation. PlayerEnter stands apart from the table and switches a
 * text as well.
 */
#include "world/anim_triggers.hpp"

#include <memory>

#include "platform/anim/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "world/show.hpp"

namespace pustosh {

using world::isPlayer;

namespace {

// fields[i] and params[i] belong together: "Poster" sets "posteropen" on the animator in
// "animposter" and "megopen" on the one in "animnapdis". slots must equal the number of filled
// pairs, since the entries beyond it are null.
const AnimTriggerRow kRows[] = {
    {"DoorTrigger", true, 1, {"anim"}, {"isopen"}},
    {"ButtonTrigger", true, 1, {"anim"}, {"istriggered"}},
    {"VehicleClosed", false, 1, {"knopkatr"}, {"buttonon"}},
    {"Poster", false, 2, {"animposter", "animnapdis"}, {"posteropen", "megopen"}},
    {"Postertwo", false, 2, {"animposter", "animnapdis"}, {"postertwoopen", "twoopen"}},
    {"PosterChetire", false, 2, {"animposter", "animnapdis"}, {"posterchetireopen", "chetireopen"}},
    {"Posterfive",
     false,
     4,
     {"animposter", "animnapdis", "animdop", "animikona"},
     {"boxfiveopen", "fiveopen", "fivedopopen", "fiveikonkaopen"}},
};
// Index of the "VehicleClosed" row, counted from 0. The constructor and the registration both use
// it, so moving or inserting a row above it means changing this number.
constexpr size_t kVehicleRow = 2;

}  // namespace

void AnimTrigger::onTriggerEnter(Collider& other) {
    if (isPlayer(other)) apply(true);
}

void AnimTrigger::onTriggerExit(Collider& other) {
    if (isPlayer(other)) apply(false);
}

void AnimTrigger::apply(bool entering) {
    for (int i = 0; i < row_->slots; ++i) {
        Animator* a = anims[static_cast<size_t>(i)].get();
        if (!a) continue;
        if (row_->trigger)
            a->setTrigger(row_->params[static_cast<size_t>(i)]);
        else
            a->setBool(row_->params[static_cast<size_t>(i)], entering);
    }
}

VehicleClosed::VehicleClosed() : AnimTrigger(kRows[kVehicleRow]) {}

void VehicleClosed::Tvicbutton() {
    if (Animator* a = TVIC.get()) a->setTrigger("tvicopen");
}

void PlayerEnter::start() {
    anim = Ref<Animator>(gameObject().getComponent<Animator>());
}

void PlayerEnter::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    if (Animator* a = anim.get()) a->setBool("playerenter", true);
    world::show(text, true);
}

void PlayerEnter::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    if (Animator* a = anim.get()) a->setBool("playerenter", false);
    world::show(text, false);
}

namespace {
template <class T>
void addSlots(reflect::TypeBuilder<T>& t, const AnimTriggerRow& row) {
    for (int i = 0; i < row.slots; ++i) {
        const size_t k = static_cast<size_t>(i);
        t.template property<Ref<Animator>>(
            row.fields[k], [k](const T& c) { return c.anims[k]; },
            [k](T& c, const Ref<Animator>& v) { c.anims[k] = v; });
    }
}
}  // namespace

PUSTOSH_REGISTER {
    for (size_t r = 0; r < std::size(kRows); ++r) {
        const AnimTriggerRow& row = kRows[r];
        if (r == kVehicleRow) {
            auto t = reflect::type<VehicleClosed>(row.name, "world");
            addSlots(t, row);
            t.field("TVIC", &VehicleClosed::TVIC).op("Tvicbutton", &VehicleClosed::Tvicbutton);
            continue;
        }
        // The factory refers to the row and each AnimTrigger keeps its address, which holds
        // because kRows lasts as long as the program.
        auto t = reflect::type<AnimTrigger>(row.name, "world",
                                            [&row] { return std::make_unique<AnimTrigger>(row); });
        addSlots(t, row);
    }
    reflect::type<PlayerEnter>("PlayerEnter", "world")
        .field("anim", &PlayerEnter::anim)
        .field("text", &PlayerEnter::text);
}

}  // namespace pustosh
