#pragma once
// Builders for the soldier tests: a player with its faction components, soldiers of any
// faction with a gun whose shots are counted by its sound, and plain tagged objects.
#include <string>

#include "factions/fractions.hpp"
#include "factions/joinfactions.hpp"
#include "npc/enemy_ak.hpp"
#include "npc/markers.hpp"
#include "npc/soldier.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {

class NpcTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        declareTags({"CS",
                     "Bandit",
                     "Freedom",
                     "Duty",
                     "Military",
                     "Merc",
                     "Mutant",
                     "Position",
                     "Puzir",
                     "attackpoint",
                     "attackpointsecond",
                     "NPCRegulator",
                     "WeaponEnemy",
                     "GlobalLight2D",
                     "MilitaryCheck",
                     "CSCheck",
                     "BanditCheck",
                     "FreedomCheck",
                     "DutyCheck",
                     "MercCheck",
                     "mercR"});
    }

    GameObject& tagged(const std::string& name, const std::string& tag, glm::vec3 at = {}) {
        GameObject& o = scene().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        scene().bringToLife(o);
        return o;
    }

    // The player: Player, Fractions and joinfactions (applied at once, from PlayerDispatch.faction).
    GameObject& player(glm::vec3 at = {}) {
        GameObject& o = scene().createObject("Player");
        o.setTag("Player");
        o.transform().setPosition(at);
        o.addComponent<Fractions>();
        joinfactions* j = static_cast<joinfactions*>(o.addComponent("joinfactions"));
        (void)j;
        o.addComponent("Player");
        scene().bringToLife(o);
        return o;
    }
    Player& playerOf(GameObject& o) { return *o.getComponent<Player>(); }

    struct Trooper {
        GameObject* object;
        Soldier* soldier;
        EnemyAK* gun;
        AudioSource* shots;
        int fired() const { return shots->plays(); }
    };

    // A soldier of a class ("EnemyBandits" …) tagged with its faction, with IsDead, a gun child
    // (cooldown `cooldown`, sound counting the shots) and no movement target.
    Trooper soldier(const std::string& cls, glm::vec3 at, float stopping = 30.0f, float cooldown = 0.0f) {
        const SoldierKind* k = findSoldierKind(cls);
        GameObject& o = scene().createObject(cls);
        o.setTag(sideInfo(k->side).tag);
        o.transform().setPosition(at);
        auto* s = static_cast<Soldier*>(o.addComponent(cls));
        s->stoppingDistance = stopping;
        s->health = 100;
        o.addComponent<IsDead>();
        EnemyAK* ak = gun(&o, cooldown);
        ak->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        s->enemygun = Ref<GameObject>(&ak->gameObject());
        scene().bringToLife(o);
        return {&o, s, ak, ak->akshot.get()};
    }

    // A gun (under `parent`, or a root) with cooldown `cooldown` and a sound counting its shots; not
    // yet brought to life.
    EnemyAK* gun(GameObject* parent, float cooldown) {
        GameObject& g = scene().createObject("Gun", parent);
        auto* ak = static_cast<EnemyAK*>(g.addComponent("EnemyAK"));
        ak->startTimeBtwShots = cooldown;
        GameObject& snd = scene().createObject("Shot", &g);
        auto* a = static_cast<AudioSource*>(snd.addComponent("AudioSource"));
        a->clip = "gunshot";
        ak->akshot = Ref<AudioSource>(a);
        return ak;
    }
};

}  // namespace pustosh::test
