#pragma once
// Cases in the world: opening a closed, full case drops three random items at its three drop
// points, one per point by the draw table below; the case then stays empty for `destroytime`
// seconds and refills. The open control always opens the nearest case.
#include <array>
#include <vector>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Collider;

// Which of a point's six templates a draw of 0 to 100 selects (0-5, 6-15, 16-30, 31-50, 51-75,
// 76-100); -1 outside that range.
int caseDrawSlot(int draw);

class CaseOpen : public Component {
  public:
    static constexpr int kPoints = 3, kPerPoint = 6;

    Ref<GameObject> caselight;                           // shown while closed and full
    std::array<Ref<GameObject>, kPoints> points;         // point1 ... point3
    std::array<TemplateRef, kPoints * kPerPoint> items;  // item0 ... item17, six per point
    int dropint1 = 0, dropint2 = 0, dropint3 = 0;        // the last three draws
    float destroytime = 60.0f;                           // seconds from opening until the case refills
    bool caseisnotopenedyet = true;
    Ref<GameObject> openbutton;  // the open control shown at this case

    void Open();
    void CaseDestroy();
    void Reloading();

    // While the player stands at the case: the open control follows whether it is full.
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

class CaseButton : public Component {
  public:
    std::vector<Ref<GameObject>> currentcase;  // the cases found in the last search
    Ref<GameObject> closestcase;

    // The nearest case to this object (ties keep the first found); keeps the previous one when
    // there is none.
    GameObject* FindClosestCase();
    // Bound to the open control: opens the nearest case.
    void OpenCase();

    void update(float dt) override;
};

}  // namespace pustosh
