#include "npc/npc_shot.hpp"

#include "npc/enemy_ak.hpp"
#include "npc/sides.hpp"
#include "platform/scene/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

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
    if (!idsReady_) {
        auto& self = const_cast<NpcShot&>(*this);
        for (const char* tag : kind_->tags) {
            if (!tag) continue;
            const auto id = static_cast<size_t>(TagTable::instance().intern(tag));
            if (self.fires_.size() <= id / 64) self.fires_.resize(id / 64 + 1, 0);
            self.fires_[id / 64] |= std::uint64_t{1} << (id % 64);
        }
        self.idsReady_ = true;
    }
    if (tagId < 0) return false;
    const auto id = static_cast<size_t>(tagId);
    return id / 64 < fires_.size() && ((fires_[id / 64] >> (id % 64)) & 1u) != 0;
}

EnemyAK* NpcShot::gunAK() {
    GameObject* g = gun.get();
    if (!g) return nullptr;
    EnemyAK* ak = ak_.get();
    if (!ak || &ak->gameObject() != g) {
        ak = g->getComponent<EnemyAK>();
        ak_ = Ref<EnemyAK>(ak);
    }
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
