// The player's contact handling: safe zones, projectile damage by area, suit and calibre, the
// medic's area, the bubble anomaly, and the hazards' per-step effects while the player stays in
// them.
#include <string_view>

#include "items/armor_changer.hpp"
#include "platform/physics/collider.hpp"
#include "player/damage_table.hpp"
#include "player/player.hpp"
#include "weapons/hit_feedback.hpp"
#include "weapons/projectile.hpp"

namespace pustosh {

namespace {

// What a hazard zone's tag does to one vital per physics step while the player stays in it.
struct StayEffect {
    std::string_view tag;
    float Player::*fill;
    float perStep;
};
constexpr StayEffect kStayEffects[] = {
    {"Bio", &Player::Biofill, 0.00009f},
    {"Rad", &Player::Radfill, 0.00009f},
    {"Par", &Player::Healthfill, -0.004f},
    {"Electra", &Player::Healthfill, -0.0009f},
};

}  // namespace

void Player::onTriggerEnter(Collider& other) {
    const std::string& tag = other.tag();
    if (tag == "SafeZone") insafezone = true;
    // The player's own rounds never hurt the player.
    if (!firedBy(other.gameObject(), gameObject())) takeRound(other.gameObject());
    if (tag == "Paramedic") iscanmedicon = true;
    // The bubble kills anywhere, safe zone or not.
    if (tag == "Puzir") Healthfill = 0.0f;
}

void Player::takeRound(GameObject& round) {
    // One projectile hurts once, whether it touched the body, the hit area or both.
    const bool projectile = round.getComponent<Projectile>() != nullptr;
    if (projectile && lastRound_.get() == &round) return;
    const auto area = damageArea(mainworld, laboratories);
    if (!area || insafezone) return;
    const ArmorChanger* suit = armor.get();
    const SuitGroup group = suit ? suit->group() : SuitGroup::None;
    if (const auto loss = projectileDamage(*area, group, round.tag())) {
        const bool alive = Healthfill > 0.0f;
        Healthfill -= *loss;
        if (projectile) lastRound_ = Ref<GameObject>(&round);
        const bool killed = alive && Healthfill <= 0.0f;
        feedback::roundHit(gameObject(), round, feedback::Blood::Red, killed);
        if (killed) dyingCry();
        // The side a round came from lies behind its flight.
        const glm::vec3 at = round.transform().position(), up = round.transform().up();
        feedback::playerHurtFrom(gameObject(), glm::vec2{at.x, at.y} - glm::vec2{up.x, up.y} * 5.0f);
    }
}

void Player::dyingCry() {
    const glm::vec3 at = transform().position();
    feedback::sound(scene(), "death", {at.x, at.y}, 0.9f);
}

void Player::hurtBy(const GameObject& striker, bool killed) {
    feedback::blowHit(gameObject(), striker, feedback::Blood::Red, killed);
    if (killed) dyingCry();
    const glm::vec3 at = striker.transform().position();
    feedback::playerHurtFrom(gameObject(), {at.x, at.y});
}

void Player::onTriggerStay(Collider& other) {
    const std::string& tag = other.tag();
    for (const StayEffect& e : kStayEffects)
        if (tag == e.tag) this->*e.fill += e.perStep;
}

void Player::onTriggerExit(Collider& other) {
    const std::string& tag = other.tag();
    if (tag == "Paramedic") iscanmedicon = false;
    if (tag == "SafeZone") insafezone = false;
}

}  // namespace pustosh
