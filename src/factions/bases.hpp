#pragma once
// A capturable base (beside its merchant zone MerchOpen). It belongs to one of seven owners:
// exactly one ownership flag is set after any capture and only that owner's marker and smoke
// are shown. The player captures it for the player's own faction by pressing its capture
// control and staying in the zone while the bar fills by a fixed amount per frame; soldiers in
// the zone take it at once for their faction while the player is 50 to 200 units away or dead.
// Each change of owner moves 5 soldier-cap points from the old owner to the new one.
#include "factions/base_owners.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Image;
class Player;

class Bases : public Component {
  public:
    using Obj = Ref<GameObject>;
    static constexpr int kCapTransfer = 5;
    static constexpr double kNearSoldierCapture = 50.0;  // the player nearer than this holds the base
    static constexpr double kFarSoldierCapture = 200.0;  // farther than this, soldiers do not take it
    static constexpr float kAlreadyOwnerSeconds = 3.0f;

    // --- fields, in declaration order --------------------------------------------------
    Obj militaryachiv, banditachiv, csachiv, freeachiv, dutyachiv, mercachiv, neutralachiv;
    Obj militarysmoke, banditsmoke, cssmoke, freesmoke, dutysmoke, mercsmoke, neutralsmoke;
    bool militaryachivb = false, banditachivb = false, csachivb = false, freeachivb = false,
         dutyachivb = false, mercachivb = false, neutralachivb = false;
    Obj poloska;                    // the capture strip, shown while the player's capture runs
    bool iscapturestarted = false;  // the player's capture is running
    Obj capturebarobj;              // the capture bar
    Ref<Image> capturebar;          // its fill
    float captureprogress = 0.0f;   // 0 to 1
    float capturespeed = 0.005f;    // progress per frame
    int reward = 100;               // cash for a capture
    Obj player;                     // carries joinfactions and Player
    Obj alreadyowner;               // "the base is already yours"
    Obj baseregulator;              // the object tagged "NPCRegulator", found at creation

    // Bound to the capture control: starts (or resumes) the player's capture, or shows the
    // already-owner notice for 3 seconds when the player's faction holds the base.
    void CaptureBegin();
    // The player's faction takes the base and the reward is paid.
    void Capture();
    // Soldiers standing in the zone take the base for their faction.
    void NPCCapture();
    // Hides the already-owner notice.
    void Alreadyowner();

    // Makes `owner` the base's owner: the old faction owner's cap -5, markers and smoke, flags,
    // the new faction's cap +5.
    void transferTo(BaseOwner owner);
    // The owner whose flag is set first in declaration order, or Neutral when none is.
    BaseOwner owner() const;

    void start() override;
    void update(float dt) override;

  private:
    const joinfactions* membership() const;
    Player* playerComponent() const;
};

}  // namespace pustosh
