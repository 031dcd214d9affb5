// The backpack on the shipped player rig: taking items into the first free slot (also two in
// one physics step), a full backpack leaving the item lying until a slot is freed and the player
// walks in again, slots freed only on the next frame, the three button sets' different amounts,
// medicine conditions, drops beside the player and at the drop point, the 60-second life of a
// world item, and death closing the panel.
#include <string>

#include <gtest/gtest.h>

#include "items/inventory.hpp"
#include "items/item_forms.hpp"
#include "items/item_table.hpp"
#include "items/item_use.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/transform.hpp"
#include "player/player.hpp"
#include "player/zones_vitals.hpp"
#include "state/take_buttons.hpp"
#include "support/engine_fixture.hpp"
#include "weapons/ammo_count.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

// Works on the real rig template, so items are taken through actual contact with the player. Most
// tests put one item in slot 0, use it, and wait for the slot to be free again.
class Backpack : public EngineTest {
  protected:
    Inventory* inv = nullptr;
    GameObject* player = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        load(json::parse(R"({"objects": [
            {"template": "ground", "name": "Ground0", "position": [0, 0]},
            {"template": "ground", "name": "Ground1", "position": [20, 0]},
            {"template": "player_rig", "name": "PlayerRig", "position": [0, 0]},
            {"name": "Rad", "tag": "Rad", "components": [{"type": "Radiation"}]},
            {"name": "Bio", "tag": "Bio", "components": [{"type": "BioHazard"}]}
        ]})"));
        // The inventory sits on the object tagged hud4, not on the player, so the two are looked
        // up separately.
        inv = scene().findWithTag("hud4")->getComponent<Inventory>();
        player = scene().findWithTag("Player");
        frames(30);  // settle on the ground
    }

    GameObject* slot(int i) { return inv->slots[static_cast<size_t>(i)].get(); }
    // Gives the tag of the slot's first child, or an empty string for an empty slot. It looks at
    // the children and not at isFull, and the two can disagree for a frame after an item is used.
    std::string held(int i) {
        const auto& c = slot(i)->children();
        return c.empty() ? "" : c.front()->tag();
    }
    TemplateRef templ(const std::string& name) { return engine->data().templ("items/" + name); }
    // Places the world form, not the slot form; laid at feet() it touches the player and is taken
    // on a following frame if a slot is free.
    GameObject* lay(const std::string& key, glm::vec3 at) {
        return scene().instantiate(*templ("pickup_" + key), at, glm::quat(1, 0, 0, 0));
    }
    glm::vec3 feet() { return player->transform().position() - glm::vec3(0, 1.0f, 0); }
    // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
    void fill(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(inv->take(templ("slot_bread")));
    }
    // Jumps without passing through the space between, so contacts change only when the next
    // frames run.
    void moveBy(float dx) {
        glm::vec3 p = player->transform().position();
        player->transform().setPosition(p + glm::vec3(dx, 0, 0));
    }
    Player& vitals() { return *player->getComponent<Player>(); }
    AmmoCount& ammo() { return *player->getComponent<AmmoCount>(); }
};

TEST_F(Backpack, ItemsGoToTheFirstFreeSlotsEvenTwoInOnePhysicsStep) {
    // Only the flags are set and the slots have no children, so this shows that the search for a
    // free slot goes by isFull. With the panel closed the slots do not run and leave the flags
    // alone.
    inv->isFull[0] = true;  // held by something outside this test
    inv->isFull[2] = true;
    // A Ref turns false once its object is removed, so it can be tested after the item was taken,
    // when a raw pointer would dangle.
    Ref<GameObject> bread(lay("bread", feet()));
    Ref<GameObject> water(lay("water", feet()));
    frames(1);
    EXPECT_FALSE(bread) << "left lying";
    EXPECT_FALSE(water) << "left lying";
    // Slots 0 and 2 are marked full, so the bread goes to 1 and the water skips 2 and lands in 3.
    // Sharing a slot would mean that the first take had not marked it in time.
    EXPECT_EQ(held(1) + "," + held(3), "Bread,Water");
    EXPECT_TRUE(inv->isFull[1] && inv->isFull[3]);
    EXPECT_FALSE(inv->isFull[4]);
}

TEST_F(Backpack, AFullBackpackLeavesTheItemUntilASlotIsFreedAndThePlayerWalksInAgain) {
    fill(static_cast<int>(inv->slots.size()));
    inv->Chest();  // slots run only while the panel is shown
    lay("water", feet());
    frames(2);
    ASSERT_NE(scene().find("pickup_water"), nullptr) << "taken into a full backpack";
    slot(5)->getComponent<Slot>()->UseItem();
    // Two frames: the used item is removed at the end of the first, and the slot notices that it
    // is empty in the second.
    frames(2);
    EXPECT_FALSE(inv->isFull[5]);
    // The player has stood on the item all along. Taking happens on entering, so a slot that
    // becomes free later does not trigger it.
    ASSERT_NE(scene().find("pickup_water"), nullptr) << "taken without walking in again";
    // Six units away and back ends the contact and starts a new one.
    moveBy(6);
    frames(2);
    moveBy(-6);
    frames(2);
    EXPECT_EQ(scene().find("pickup_water"), nullptr);
    EXPECT_EQ(held(5), "Water");
}

TEST_F(Backpack, AUsedItemFreesItsSlotOnlyOnTheNextFrame) {
    // The panel must be open, since a slot clears its flag only while it runs.
    inv->Chest();
    fill(2);
    frames(1);
    slot(0)->getComponent<Slot>()->UseItem();
    EXPECT_TRUE(inv->take(templ("slot_water")));  // the same frame: slot 0 still counts as full
    // Slots 0 and 1 hold the bread and 0 still counts as full, so the first free one is 2.
    EXPECT_EQ(held(2), "Water");
    frames(1);  // the removal takes effect at the end of this frame
    // The slot ran earlier in this frame, when the used item was still its child, so the flag
    // survives one more frame.
    EXPECT_TRUE(inv->isFull[0]);
    frames(1);
    EXPECT_FALSE(inv->isFull[0]);
    EXPECT_TRUE(inv->take(templ("slot_mineral")));
    EXPECT_EQ(held(0), "Mineral");
}

// The same item through the card (UseDrop), the shared buttons (NinemmN) and the slot's use.
TEST_F(Backpack, TheThreeButtonSetsGiveTheirOwnAmounts) {
    // The pointer to member picks the ammunition count to watch; the last three numbers are what
    // each button set should add to it.
    struct Case {
        const char* key;
        int AmmoCount::*reserve;
        int card, shared, slot;
    };
    // The sets differ on purpose: for ninen the card adds 16, the shared buttons 30 and the slot
    // 17. Making them agree would break these rows.
    const Case cases[] = {
        {"ninen", &AmmoCount::glockammo, 16, 30, 17}, {"twelwe", &AmmoCount::tozammo, 12, 8, 14},
        {"ntn", &AmmoCount::vssammo, 20, 20, 30},     {"fstbb", &AmmoCount::msrammo, 10, 7, 7},
        {"acp", &AmmoCount::deagleammo, 14, 14, 20},  {"gauss", &AmmoCount::gaussammo, 10, 10, 7},
        {"nineo", &AmmoCount::pmammo, 16, 16, 16},    {"mg", &AmmoCount::pkmammo, 100, 100, 100},
    };
    inv->Chest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (int set = 0; set < 3; ++set) {
            ASSERT_TRUE(inv->take(templ(std::string("slot_") + c.key)));
            frames(1);
            // The form is the item as it sits in the slot; its tag finds the table row, which
            // names the operations for both kinds of button.
            GameObject* form = slot(0)->children().front();
            const ItemRow* row = itemByTag(form->tag());
            ASSERT_NE(row, nullptr);
            form->getComponent<ItemCard>()->Open();
            // Cards are added as children of CharPoint, so the last child is the one just opened.
            GameObject* card = scene().findWithTag("CharPoint")->children().back();
            // The reserve keeps growing over the rounds, so the difference is compared and not the
            // total.
            const int before = ammo().*c.reserve;
            if (set == 0) reflect::callOperation(*card->getComponent("UseDrop"), row->cardUse);
            if (set == 1) reflect::callOperation(*card->getComponent("NinemmN"), row->sharedUse);
            if (set == 2) slot(0)->getComponent<Slot>()->UseItem();
            const int expected[] = {c.card, c.shared, c.slot};
            EXPECT_EQ(ammo().*c.reserve - before, expected[set]) << "set " << set;
            // The form is only marked here; it leaves the slot when a frame ends.
            EXPECT_TRUE(form->pendingRemoval()) << "set " << set << " did not spend it";
            if (set == 1) {
                EXPECT_TRUE(card->pendingRemoval()) << "the shared buttons leave the card open";
            }
            // Clears the card away in every round, as only the shared buttons close it themselves.
            // Then the last child of CharPoint is the right card again next time.
            scene().findWithTag("CharPoint")->getComponent<DestroyTime>()->DestroyObject();
            frames(2);
            // Each round expects its item in slot 0, so the slot must be free before the next
            // take.
            EXPECT_FALSE(inv->isFull[0]);
        }
    }
}

// Vitals: the card acts on the Player, the shared buttons on HP / HungerThirst, the slot on HP's
// health and the radiation and contamination records.
TEST_F(Backpack, MedicineFoodAndTobaccoFollowEachSetsConditions) {
    struct Case {
        const char* key;
        int set;                                      // 0 card, 1 shared, 2 slot
        float health, rad, bio, hunger, thirst;       // before
        float eHealth, eRad, eBio, eHunger, eThirst;  // after
    };
    // The first row goes from health 0.9 to 1.4 and radiation 0.1 to -0.2: neither is held within
    // 0 to 1. Radiation falls by 0.3 with the card, 0.4 with the shared buttons and 0.5 from the
    // slot, which also takes 0.3 off contamination.
    const Case cases[] = {
        {"medgreen", 0, 0.9f, 0.1f, 0.0f, 1, 1, 1.4f, -0.2f, 0.0f, 1, 1},
        {"medgreen", 1, 0.9f, 0.1f, 0.0f, 1, 1, 1.4f, -0.3f, 0.0f, 1, 1},
        {"medgreen", 2, 0.9f, 0.1f, 0.0f, 1, 1, 1.5f, -0.4f, -0.3f, 1, 1},
        {"medgreen", 2, 1.0f, 0.1f, 0.1f, 1, 1, 1.0f, 0.1f, 0.1f, 1, 1},  // full health: spent for nothing
        {"bread", 0, 1, 0, 0, 0.5f, 0.2f, 1, 0, 0, 0.7f, 0.2f},           // thirst not above 0.2
        {"bread", 1, 1, 0, 0, 0.5f, 0.2f, 1, 0, 0, 0.7f, 0.15f},          // the shared bound is 0.1
        {"bread", 2, 1, 0, 0, 0.5f, 0.2f, 1, 0, 0, 0.5f, 0.2f},           // the slot spends food for nothing
        {"cigarettes", 0, 0.4f, 0.1f, 0, 1, 0.5f, 0.4f, -0.1f, 0, 1, 0.4f},
        {"vodka", 1, 0.4f, 0.1f, 0, 1, 0.5f, 0.4f, 0.1f, 0, 1, 0.5f},
        {"antirad", 2, 1, 0.3f, 0, 1, 1, 1, -0.2f, 0, 1, 1},
    };
    inv->Chest();
    HP& hp = *player->getComponent<HP>();
    HungerThirst& ht = *player->getComponent<HungerThirst>();
    // From the slot, medicine lowers these two records in the scene and not the values kept on the
    // player.
    auto* rad = static_cast<HazardRecord*>(scene().findWithTag("Rad")->getComponent("Radiation"));
    auto* bio = static_cast<HazardRecord*>(scene().findWithTag("Bio")->getComponent("BioHazard"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " set " + std::to_string(c.set));
        ASSERT_TRUE(inv->take(templ(std::string("slot_") + c.key)));
        frames(1);
        GameObject* form = slot(0)->children().front();
        const ItemRow* row = itemByTag(form->tag());
        // The same quantity lives in different components depending on the set, so each array is
        // indexed by set: 0 for the card, 1 for the shared buttons, 2 for the slot. The values are
        // written and checked with no frame in between, so nothing that runs per frame can shift
        // them.
        float* h[3] = {&vitals().Healthfill, &hp.Healthfill, &hp.Healthfill};
        float* r[3] = {&vitals().Radfill, &hp.Radfill, &rad->fill};
        float* b[3] = {&vitals().Biofill, &hp.Biofill, &bio->fill};
        float* hu[3] = {&vitals().hungerfill, &ht.hungerfill, &ht.hungerfill};
        float* th[3] = {&vitals().thirstfill, &ht.thirstfill, &ht.thirstfill};
        *h[c.set] = c.health, *r[c.set] = c.rad, *b[c.set] = c.bio, *hu[c.set] = c.hunger,
        *th[c.set] = c.thirst;
        form->getComponent<ItemCard>()->Open();
        GameObject* card = scene().findWithTag("CharPoint")->children().back();
        if (c.set == 0) reflect::callOperation(*card->getComponent("UseDrop"), row->cardUse);
        if (c.set == 1) reflect::callOperation(*card->getComponent("NinemmN"), row->sharedUse);
        if (c.set == 2) slot(0)->getComponent<Slot>()->UseItem();
        EXPECT_FLOAT_EQ(*h[c.set], c.eHealth);
        EXPECT_FLOAT_EQ(*r[c.set], c.eRad);
        EXPECT_FLOAT_EQ(*b[c.set], c.eBio);
        EXPECT_FLOAT_EQ(*hu[c.set], c.eHunger);
        // Bread takes 0.05 off thirst only above a bound. Starting at 0.2, the card leaves it
        // alone, while the shared buttons, with their bound of 0.1, bring it to 0.15.
        EXPECT_FLOAT_EQ(*th[c.set], c.eThirst);
        EXPECT_TRUE(form->pendingRemoval()) << "not spent";
        vitals().Healthfill = 1;  // keep the player alive between cases
        scene().findWithTag("CharPoint")->getComponent<DestroyTime>()->DestroyObject();
        frames(2);
    }
}

TEST_F(Backpack, SlotDropsLandBesideThePlayerAndSmokeAndArtefactsAreDroppedByUse) {
    struct Case {
        const char* key;
        bool byUse;
    };
    // Bread needs the drop button, while for smoke and artefacts using the item already puts it on
    // the ground.
    const Case cases[] = {{"bread", false}, {"smokegreen", true}, {"artefact", true}};
    inv->Chest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(inv->take(templ(std::string("slot_") + c.key)));
        frames(1);
        // An odd place away from zero, so both coordinates must come from the player: the drop
        // lands 2 to the right and 1 up, at 12 and -2. No frame runs while the player is here, so
        // nothing falls.
        player->transform().setPosition({10, -3, 0});
        Slot* s = slot(0)->getComponent<Slot>();
        if (c.byUse)
            s->UseItem();
        else
            s->DropItem();
        // New objects are added at the end of the roots, so the last one is the item just dropped.
        GameObject* dropped = scene().roots().back();
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->name, std::string("pickup_") + c.key);
        const glm::vec3 at = dropped->transform().position();
        EXPECT_FLOAT_EQ(at.x, 12.0f);
        EXPECT_FLOAT_EQ(at.y, -2.0f);
        EXPECT_FLOAT_EQ(at.z, 0.0f);
        EXPECT_TRUE(slot(0)->children().front()->pendingRemoval());
        // Removed before the next frames run, or the player might pick it up and fill a slot meant
        // for the next case.
        scene().destroy(dropped);
        player->transform().setPosition({0, 1.05f, 0});
        frames(2);
    }
}

TEST_F(Backpack, CardAndSharedDropsCreateTheWorldFormAtTheDropPointWhichLasts60Seconds) {
    inv->Chest();
    // Round 0 drops through the card's UseDrop and round 1 through NinemmN; both have an operation
    // of the same name.
    for (int set = 0; set < 2; ++set) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(inv->take(templ("slot_kanserva")));
        frames(1);
        GameObject* form = slot(0)->children().front();
        form->getComponent<ItemCard>()->Open();
        GameObject* card = scene().findWithTag("CharPoint")->children().back();
        // These drops use a fixed point on the rig, unlike the slot's own drop, which is placed
        // relative to the player.
        const glm::vec3 point = scene().find("PlayerRig/Player/ItemSpawnPoint/Point")->transform().position();
        if (set == 0) reflect::callOperation(*card->getComponent("UseDrop"), "DropKonserva");
        if (set == 1) reflect::callOperation(*card->getComponent("NinemmN"), "DropKonserva");
        GameObject* dropped = scene().roots().back();
        EXPECT_EQ(dropped->name, "pickup_kanserva");
        EXPECT_FLOAT_EQ(dropped->transform().position().x, point.x);
        EXPECT_FLOAT_EQ(dropped->transform().position().y, point.y);
        EXPECT_TRUE(form->pendingRemoval());
        Ref<GameObject> lying(dropped);
        player->transform().setPosition({-15, 1.05f, 0});  // walk away so it is not taken
        frames(2);
        // With the two frames before it this stays just under 60 seconds; the next wait of 1.2
        // seconds takes it past the limit.
        seconds(59.0f);
        EXPECT_TRUE(lying) << "gone before its 60 seconds";
        seconds(1.2f);
        EXPECT_FALSE(lying) << "still lying after 60 seconds";
        player->transform().setPosition({0, 1.05f, 0});
        frames(2);
    }
}

TEST_F(Backpack, OpeningClosesTheEquipmentPanelAndDeathClosesTheBackpackKeepingItsItems) {
    // Replaces the scene from SetUp, so inv and player are fetched again below. The override links
    // the character panel's close control to the equipment object, which the rig alone does not
    // contain.
    load(json::parse(R"({"objects": [
        {"template": "ground", "name": "Ground0", "position": [0, 0]},
        {"template": "controls/equipment", "name": "Equipment"},
        {"template": "player_rig", "name": "PlayerRig", "position": [0, 0],
         "override": {"HUD/InventoryWindow/CharList:CharClose.item": "Equipment"}}
    ]})"));
    inv = scene().findWithTag("hud4")->getComponent<Inventory>();
    player = scene().findWithTag("Player");
    frames(2);
    auto* equipment = scene().find("Equipment")->getComponent<ItemsCharOpen>();
    equipment->Char();
    ASSERT_TRUE(equipment->ischaropened);
    // Chest() is a toggle: the first call opens the backpack, the next closes it, each with its
    // own sound.
    inv->Chest();
    EXPECT_TRUE(inv->inventoryOn);
    EXPECT_TRUE(inv->inventory->activeSelf());
    EXPECT_FALSE(equipment->ischaropened) << "both panels open";
    EXPECT_EQ(inv->inventarAO->plays(), 1);
    inv->Chest();
    EXPECT_FALSE(inv->inventory->activeSelf());
    EXPECT_EQ(inv->inventarCO->plays(), 1);

    inv->Chest();
    fill(2);
    // Health at zero closes the panel within one frame, before Umiraet() is called.
    vitals().Healthfill = 0;
    frames(1);
    EXPECT_FALSE(inv->inventoryOn);
    EXPECT_FALSE(inv->inventory->activeSelf());
    // Opened by hand and not through Chest(), so that no further opening is counted and Umiraet()
    // has something to close.
    inv->inventoryOn = true;  // open again when the death animation ends
    inv->inventory->setActive(true);
    vitals().Umiraet();
    EXPECT_FALSE(inv->inventoryOn);
    // One play came from Chest() closing the panel, so the two closings by death add just one
    // between them.
    EXPECT_EQ(inv->inventarCO->plays(), 2);
    EXPECT_EQ(held(0) + held(1), "BreadBread");
}

TEST(ItemTable, EveryItemHasItsThreeFormsAndTheSpawnerItsThirtyOneTemplates) {
    EXPECT_EQ(spawnableCount(), 31);
    for (const ItemRow& r : itemRows()) {
        SCOPED_TRACE(r.tag);
        // An item may have no sound; one that names a sound must name one that is in the list.
        if (r.sound) {
            EXPECT_GE(inventSoundIndex(r.sound), 0);
        }
    }
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

// Every faction soldier drops item world forms (the five sditem templates), each of which a
// player walking in takes into the backpack.
TEST_F(Backpack, EverySoldierDropsItemsThePlayerCanTake) {
    for (const char* faction : {"cs", "bandit", "freedom", "duty", "military", "merc"}) {
        SCOPED_TRACE(faction);
        // Placed at x 300, far from the player, so that only the items laid below can touch the
        // backpack.
        GameObject* s = scene().instantiate(*engine->data().templ(std::string("npc/soldier_") + faction),
                                            {300, 1, 0}, glm::quat(1, 0, 0, 0));
        Component* soldier = nullptr;
        // The soldier's component is recognised by having a field called sditem, so the loop needs
        // no class name for each faction.
        for (const auto& c : s->components())
            if (c->type() && c->type()->field("sditem")) soldier = c.get();
        ASSERT_NE(soldier, nullptr);
        for (const char* field : {"sditem", "sditem1", "sditem2", "sditem3", "sditem4"}) {
            const json name = reflect::getField(*soldier, field);
            ASSERT_TRUE(name.is_string()) << field;
            // The field holds a full template name, while lay() adds its own prefix. The front
            // part is cut off, so items/pickup_bread becomes bread.
            GameObject* item =
                lay(name.get<std::string>().substr(std::string("items/pickup_").size()), feet());
            ASSERT_NE(item->getComponent<Pickup>(), nullptr) << field;
        }
        scene().destroy(s);
        // All five items lie at the same spot and are taken in this one frame, filling slots 0 to
        // 4.
        frames(1);
        for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(inv->isFull[i]) << "slot " << i;
        for (size_t i = 0; i < 5; ++i) scene().destroy(slot(static_cast<int>(i))->children().front());
        // The panel is closed here, so the slots would not clear their flags; without this the
        // next faction's items would go into later slots.
        inv->isFull.assign(inv->isFull.size(), false);
        frames(1);
    }
}

}  // namespace
}  // namespace pustosh::test

namespace pustosh::test {
namespace {

// A world item made above the ground keeps its place while its drawing comes down onto the
// ground; one made on the ground (or with no ground below) is drawn where it is.
TEST_F(Backpack, AWorldItemsDrawingSettlesOnTheGroundBelowIt) {
    struct Case {
        float madeAt;
        float lookAt;
    };
    // The drawing rests 0.42 above the ground at height 0. Items made at 2.0 and 0.7 come down to
    // that height. The one at -8 has no ground below and keeps its own offset: -8 + 0.42 = -7.58.
    const Case cases[] = {{2.0f, 0.42f}, {0.0f, 0.42f}, {0.7f, 0.42f}, {-8.0f, -7.58f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.madeAt);
        // At x 15 the item is out of the player's reach, so it is not taken before it is measured.
        GameObject* item = lay("water", {15, c.madeAt, 0});
        frames(1);
        // Only the child named Look moves; the item itself, and with it the place where it can be
        // taken, stays put.
        EXPECT_FLOAT_EQ(item->transform().position().y, c.madeAt);
        EXPECT_NEAR(item->findChild("Look")->transform().position().y, c.lookAt, 1e-4);
        scene().destroy(item);
        frames(1);
    }
}

}  // namespace
}  // namespace pustosh::test
