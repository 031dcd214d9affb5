/*
 * Turns trigger contacts into gunfire. A contact is first tested against the tag ids of the area's
 * kind, then the gun's EnemyAK is taken from a cache and told to shoot for one physics step. The
 * area that reacts to the player has no gun of its own: it looks one up by tag at each contact and
 * makes it aim before it shoots.
 */
#include "npc/npc_shot.hpp"

#include "npc/enemy_ak.hpp"
#include "npc/sides.hpp"
#include "platform/scene/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

// Each row leaves out the check tag of one faction. The first two rows also lack "Mutant" and fill
// the sixth place with null.
const NpcShotKind kNpcShotKinds[8] = {
    {"NPCShot", {"MilitaryCheck", "CSCheck", "FreedomCheck", "DutyCheck", "MercCheck", nullptr}},
    {"NPCShotCS", {"MilitaryCheck", "BanditCheck", "FreedomCheck", "DutyCheck", "MercCheck", nullptr}},
    {"PulikShot", {"MilitaryCheck", "BanditCheck", "FreedomCheck", "DutyCheck", "MercCheck", "Mutant"}},
    {"PulikShotBand", {"MilitaryCheck", "CSCheck", "FreedomCheck", "DutyCheck", "MercCheck", "Mutant"}},
    {"PulikShotDuty", {"MilitaryCheck", "BanditCheck", "CSCheck", "FreedomCheck", "MercCheck", "Mutant"}},
    {"PulikShotFree", {"MilitaryCheck", "BanditCheck", "CSCheck", "DutyCheck", "MercCheck", "Mutant"}},
    {"PulikShotMerc", {"MilitaryCheck", "BanditCheck", "CSCheck", "DutyCheck", "FreedomCheck", "Mutant"}},
    {"PulikShotVoyaki", {"FreedomCheck", "BanditCheck", "CSCheck", "DutyCheck", "MercCheck", "Mutant"}},
};

bool NpcShot::firesAt(int tagId) const {
    // The first entry alone tells whether the ids are ready, so a kind's first tag must never be
    // null.
    if (fires_[0] == kNotInterned) {
        auto& ids = const_cast<NpcShot&>(*this).fires_;
        for (size_t i = 0; i < kind_->tags.size(); ++i)
            ids[i] = kind_->tags[i] ? TagTable::instance().intern(kind_->tags[i]) : -1;
    }
    const auto& f = fires_;
    // Unused entries hold -1, so the test for a non-negative id keeps a tag id of -1 from matching
    // them.
    return tagId >= 0 && ((tagId == f[0]) | (tagId == f[1]) | (tagId == f[2]) | (tagId == f[3]) | (tagId == f[4]) |
                          (tagId == f[5]));
}

EnemyAK* NpcShot::gunAK() {
    // The EnemyAK found on the gun, still alive, means its object, the gun then held, is alive
    // too, so its token is still that object's own: while `gun` holds that very token it holds
    // that object, and the gun's token need not be read.
    EnemyAK* ak = ak_.get();
    if (ak && gun.token() == gunToken_) return ak;
    GameObject* g = gun.get();
    if (!g) return nullptr;
    // A new token can still lead to the same object; then the EnemyAK is kept and only the token
    // is renewed.
    if (!ak || &ak->gameObject() != g) {
        ak = g->getComponent<EnemyAK>();
        ak_ = Ref<EnemyAK>(ak);
    }
    gunToken_ = gun.token();
    return ak;
}

void NpcShot::onTriggerStay(Collider& other) {
    if (!firesAt(other.gameObject().tagId())) return;
    if (EnemyAK* ak = gunAK()) ak->shoot(Engine::kFixedStep);
}

void EnemyDistanceAK::onTriggerStay(Collider& other) {
    if (other.gameObject().tagId() != NpcTags::get().player) return;
    GameObject* g = scene().findWithTag(NpcTags::get().weaponEnemy);
    auto* ak = g ? g->getComponent<EnemyAK>() : nullptr;
    if (!ak) return;
    ak->EnemyCel();
    ak->shoot(Engine::kFixedStep);
}

PUSTOSH_REGISTER {
    for (const NpcShotKind& k : kNpcShotKinds)
        reflect::type<NpcShot>(k.className, "npc", [&k] {
            return std::make_unique<NpcShot>(k);
        }).field("gun", &NpcShot::gun);
    reflect::type<EnemyDistanceAK>("EnemyDistanceAK", "npc");
}

}  // namespace pustosh
