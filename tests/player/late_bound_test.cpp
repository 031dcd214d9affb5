// Calls into components known only by name: nothing happens while they are absent, and the
// inventory closing reaches the panel and the closing sound through the registered fields.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/reflect/type_builder.hpp"
#include "player/late_bound.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

// Stands in for an inventory: the three fields the player's death reaches, and an operation.
class LateBoundProbe : public Component {
public:
    bool inventoryOn = false;
    Ref<GameObject> inventory;
    Ref<AudioSource> inventarCO;
    int pings = 0;
    void Ping() { ++pings; }
};

PUSTOSH_REGISTER {
    reflect::type<LateBoundProbe>("LateBoundProbe", "tests")
        .field("inventoryOn", &LateBoundProbe::inventoryOn)
        .field("inventory", &LateBoundProbe::inventory)
        .field("inventarCO", &LateBoundProbe::inventarCO)
        .op("Ping", &LateBoundProbe::Ping);
}

class LateBoundTest : public EngineTest {};

TEST_F(LateBoundTest, CallsReachTheComponentOnlyWhenItIsThere) {
    GameObject& o = scene().createObject("Holder");
    auto* probe = static_cast<LateBoundProbe*>(o.addComponent("LateBoundProbe"));
    scene().bringToLife(o);

    EXPECT_TRUE(callIfPresent(&o, "LateBoundProbe", "Ping"));
    EXPECT_FALSE(callIfPresent(&o, "LateBoundProbe", "NoSuchOp"));
    EXPECT_FALSE(callIfPresent(&o, "NoSuchType", "Ping"));
    EXPECT_FALSE(callIfPresent(nullptr, "LateBoundProbe", "Ping"));
    EXPECT_EQ(probe->pings, 1);

    LateBound h;
    h.bind(&o, "LateBoundProbe");
    ASSERT_TRUE(h);
    scene().destroy(probe);
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.call("Ping"));  // the component is gone: nothing is called
}

TEST_F(LateBoundTest, ClosingAnOpenInventoryHidesThePanelAndPlaysTheSoundOnlyWhenAsked) {
    GameObject& o = scene().createObject("Chest");
    auto* inv = static_cast<LateBoundProbe*>(o.addComponent("LateBoundProbe"));
    GameObject& panel = scene().createObject("Panel", &o);
    GameObject& sound = scene().createObject("Close", &o);
    auto* source = sound.addComponent<AudioSource>();
    source->clip = "ui_click";
    inv->inventory = Ref<GameObject>(&panel);
    inv->inventarCO = Ref<AudioSource>(source);
    scene().bringToLife(o);
    LateBound h;
    h.bind(&o, "LateBoundProbe");

    EXPECT_FALSE(closeInventoryIfOpen(h, true));  // closed already: nothing changes
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(source->plays(), 0);

    inv->inventoryOn = true;
    EXPECT_TRUE(closeInventoryIfOpen(h, false));
    EXPECT_FALSE(inv->inventoryOn);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(source->plays(), 0);

    inv->inventoryOn = true;
    panel.setActive(true);
    EXPECT_TRUE(closeInventoryIfOpen(h, true));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(source->plays(), 1);

    LateBound none;
    EXPECT_FALSE(closeInventoryIfOpen(none, true));
}

}  // namespace
}  // namespace pustosh::test
