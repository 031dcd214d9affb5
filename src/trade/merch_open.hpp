#pragma once
// The merchant zone of a base (on the base object, beside its Bases). It shows the merchant
// window while the player is inside, keeps one presence flag per faction whose soldiers stand in
// it (read by the soldiers' capture of the base), stops the player's capture when the player
// walks out, and offers the base's respawn button while the base belongs to the player's faction.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class MerchOpen : public Component {
  public:
    using Obj = Ref<GameObject>;

    Obj merchwindow;  // the base's merchant window
    Obj poloska;      // capture strip, hidden when the player leaves
    Obj setka;        // capture net, hidden when the player leaves
    Obj tbase;        // the object whose Bases capture stops when the player leaves
    Obj spawnbutton;  // the base's respawn button
    bool military = false, cs = false, bandit = false, freedom = false, duty = false, merc = false;
    Obj player;  // the object tagged "Player", found at creation
    bool playerstay = false;

    void start() override;
    void update(float dt) override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

// The presence flag of a soldier's scene tag ("Military", "CS", "Bandit", "Freedom", "Duty",
// "Merc"), or null for any other tag.
bool MerchOpen::*presenceFlag(std::string_view tag);

}  // namespace pustosh
