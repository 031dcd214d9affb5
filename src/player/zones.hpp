#pragma once
// The small components of hazard and healing zones. Each acts at every physics step while a
// collider tagged "Player" stays in the zone's trigger area; a zone's tag has its own effect on
// the player besides (damage.cpp), and the two add up.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Player;
class HP;

// Finds a component of the object tagged "Player" once and keeps it while it lives.
template <class T>
class TaggedPlayer {
public:
    T* get(Scene& scene);

private:
    Ref<T> cached_;
};

// Radiation pocket: its player's Radfill + 0.001 per step while below 1.
class Rad : public Component {
public:
    Ref<Player> player;  // the Player of the object tagged "Player", taken at creation

    void start() override;
    void onTriggerStay(Collider& other) override;
};

// Electric anomaly: the player's Healthfill - 0.009 per step.
class Electra : public Component {
public:
    void onTriggerStay(Collider& other) override;

private:
    TaggedPlayer<Player> player_;
};

// Medic's area: heals the Player of `player` by 0.001 per step and clears radiation and
// contamination by 0.001 each.
class Paramedic : public Component {
public:
    Ref<GameObject> player;  // the player object (scene value)

    void onTriggerStay(Collider& other) override;

private:
    Ref<Player> vitals_;
};

// Contamination pool: the older record's Biofill + 0.001 per step while below 1.
class Bio : public Component {
public:
    void onTriggerStay(Collider& other) override;

private:
    TaggedPlayer<HP> hp_;
};

// Steam vent: the older record's Healthfill - 0.005 per step.
class Par : public Component {
public:
    void onTriggerStay(Collider& other) override;

private:
    TaggedPlayer<HP> hp_;
};

// The bubble anomaly: no behaviour; its tag "Puzir" kills the player on contact.
class Puzir : public Component {};

}  // namespace pustosh
