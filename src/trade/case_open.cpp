/*
 * Runs loot cases that drop three random items and then refill after a delay. Open() draws a
 * number per drop point, turns it into a template and spawns it; caseisnotopenedyet then blocks
 * further openings until the delayed Reloading() raises it again. CaseButton finds the nearest
 * object tagged "Case" and forwards the press of the open control to it.
 */
#include "trade/case_open.hpp"

#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "world/show.hpp"

namespace pustosh {

// Returns the first slot whose inclusive upper bound reaches the draw, so the bounds must stay in
// ascending order. A draw of 31 passes over 5, 15 and 30 and stops at 50, which is slot 3.
int caseDrawSlot(int draw) {
    static constexpr int kUpper[CaseOpen::kPerPoint] = {5, 15, 30, 50, 75, 100};
    if (draw < 0) return -1;
    for (int i = 0; i < CaseOpen::kPerPoint; ++i)
        if (draw <= kUpper[i]) return i;
    return -1;
}

// Acting on every stay event, not just on entry, lets the control vanish after Open() and return
// after Reloading() while the player stands still.
void CaseOpen::onTriggerStay(Collider& other) {
    if (other.compareTag("Player")) world::show(openbutton, caseisnotopenedyet);
}

void CaseOpen::onTriggerExit(Collider& other) {
    if (other.compareTag("Player")) world::show(openbutton, false);
}

void CaseOpen::Open() {
    if (!caseisnotopenedyet) return;
    Random& rng = engine().random();
    dropint1 = rng.range(0, 100);
    dropint2 = rng.range(0, 100);
    dropint3 = rng.range(0, 100);
    const int draws[kPoints] = {dropint1, dropint2, dropint3};
    for (int p = 0; p < kPoints; ++p) {
        const int slot = caseDrawSlot(draws[p]);
        // Templates lie in blocks of six per point: for the second point (p = 1) a draw of 40
        // gives slot 3, hence index 1 * 6 + 3 = 9.
        const TemplateRef& t = items[static_cast<size_t>(p * kPerPoint + slot)];
        // An empty template or an unset drop point skips that one drop; the remaining points are
        // still served.
        if (GameObject* at = points[static_cast<size_t>(p)].get(); t && at)
            scene().instantiate(*t, at->transform().position(), transform().rotation());
    }
    caseisnotopenedyet = false;
    CaseDestroy();
}

void CaseOpen::CaseDestroy() {
    world::show(caselight, false);
    invoke("Reloading", destroytime);
}

void CaseOpen::Reloading() {
    world::show(caselight, true);
    caseisnotopenedyet = true;
}

GameObject* CaseButton::FindClosestCase() {
    const auto& found = scene().findAllWithTag("Case");
    currentcase.assign(found.begin(), found.end());
    const glm::vec3 self = transform().position();
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* c : found) {
        const glm::vec3 d = c->transform().position() - self;
        // The squared distance ranks the cases in the same order as the true distance and needs no
        // square root.
        const float dist = glm::dot(d, d);
        if (dist < best) {
            best = dist;
            closestcase = Ref<GameObject>(c);
        }
    }
    return closestcase.get();
}

// Searches again at the press, so the choice reflects where the cases and this object are now.
void CaseButton::OpenCase() {
    if (GameObject* c = FindClosestCase())
        if (auto* box = c->getComponent<CaseOpen>()) box->Open();
}

void CaseButton::update(float) {
    FindClosestCase();
}

// The accessors capture the index by value because they run long after the loop variable has gone.
PUSTOSH_REGISTER {
    auto t = reflect::type<CaseOpen>("CaseOpen", "trade");
    t.field("caselight", &CaseOpen::caselight);
    for (size_t i = 0; i < CaseOpen::kPoints; ++i)
        t.property<Ref<GameObject>>(
            "point" + std::to_string(i + 1), [i](const CaseOpen& c) { return c.points[i]; },
            [i](CaseOpen& c, const Ref<GameObject>& v) { c.points[i] = v; });
    for (size_t i = 0; i < CaseOpen::kPoints * CaseOpen::kPerPoint; ++i)
        t.property<TemplateRef>(
            "item" + std::to_string(i), [i](const CaseOpen& c) { return c.items[i]; },
            [i](CaseOpen& c, const TemplateRef& v) { c.items[i] = v; });
    t.field("dropint1", &CaseOpen::dropint1)
        .field("dropint2", &CaseOpen::dropint2)
        .field("dropint3", &CaseOpen::dropint3)
        .field("destroytime", &CaseOpen::destroytime)
        .field("caseisnotopenedyet", &CaseOpen::caseisnotopenedyet)
        .field("openbutton", &CaseOpen::openbutton)
        .op("Open", &CaseOpen::Open)
        .op("CaseDestroy", &CaseOpen::CaseDestroy)
        .op("Reloading", &CaseOpen::Reloading);
    reflect::type<CaseButton>("CaseButton", "trade")
        .field("closestcase", &CaseButton::closestcase)
        .op("FindClosestCase", std::function<void(CaseButton&)>([](CaseButton& b) { b.FindClosestCase(); }))
        .op("OpenCase", &CaseButton::OpenCase);
}

}  // namespace pustosh
