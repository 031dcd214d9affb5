/*
 * Shows one of a weapon's skin objects according to a kind row, which gives the registered class
 * name, the number of skins and where the chosen number is stored. Registration makes one class
 * per row over the same C++ type, and each instance keeps a pointer to its row, so the rows must
 * outlive the instances. Skin numbers count from 1, array slots from 0.
 */
#include "trade/skin_manager.hpp"

#include <functional>
#include <memory>
#include <string>

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "state/player_dispatch.hpp"

namespace pustosh {

namespace {
using PD = PlayerDispatch;
const SkinManagerKind kKinds[] = {
    {"SkinManager", 3, nullptr},          {"aksuskinmanager", 3, &PD::aksuskins},
    {"mkaskinmanager", 3, &PD::mkaskins}, {"mpfskinmanager", 1, &PD::mpfskins},
    {"anskinmanager", 1, &PD::anskins},   {"lkaskinmanager", 1, &PD::lkaskins},
    {"valskinmanager", 1, &PD::valskins}, {"vssskinmanager", 1, &PD::vssskins},
    {"svdskinmanager", 1, &PD::svdskins},
};
const char* const kSkinOps[3] = {"FirstSkin", "SecondSkin", "ThirdSkin"};
}  // namespace

// A null kind falls back to the first row: three skins and no stored choice.
SkinManager::SkinManager(const SkinManagerKind* kind) : kind_(kind ? kind : &kKinds[0]) {}

void SkinManager::StandardSkin() {
    for (int i = 0; i < kind_->skins; ++i)
        if (GameObject* g = skins[i].get()) g->setActive(false);
}

void SkinManager::ShowSkin(int k) {
    // ShowSkin(2) turns on slot 1 alone; a number outside 1..skins turns them all off.
    for (int i = 0; i < kind_->skins; ++i)
        if (GameObject* g = skins[i].get()) g->setActive(i == k - 1);
}

void SkinManager::start() {
    if (!kind_->chosen) return;
    const int k = *kind_->chosen;
    // A stored number out of range leaves the objects as they were loaded.
    if (k >= 1 && k <= kind_->skins) ShowSkin(k);
}

PUSTOSH_REGISTER {
    for (const SkinManagerKind& kind : kKinds) {
        const SkinManagerKind* k = &kind;
        auto b =
            reflect::type<SkinManager>(kind.name, "trade", [k] { return std::make_unique<SkinManager>(k); });
        for (int i = 0; i < kind.skins; ++i)
            b.property<Ref<GameObject>>(
                "skin" + std::to_string(i + 1), [i](const SkinManager& m) { return m.skins[i]; },
                [i](SkinManager& m, const Ref<GameObject>& v) { m.skins[i] = v; });
        b.op("StandardSkin", &SkinManager::StandardSkin);
        for (int i = 0; i < kind.skins; ++i)
            b.op(kSkinOps[i], std::function<void(SkinManager&)>([i](SkinManager& m) { m.ShowSkin(i + 1); }));
    }
}

}  // namespace pustosh
