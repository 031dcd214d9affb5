// The two game scenes: the player is wired to its whole display, knows which scene it is in,
// and walking into a signpost names the location.
#include <string>

#include <gtest/gtest.h>

#include "platform/reflect/registry.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class PlayerScenesTest : public EngineTest {
protected:
    Player& loadPlayer(const std::string& scene) {
        engine->loadSceneNow(scene);
        frames(2);
        GameObject* o = engine->scene().findWithTag("Player");
        EXPECT_NE(o, nullptr);
        return *o->getComponent<Player>();
    }
};

TEST_F(PlayerScenesTest, EachGameSceneWiresThePlayerToItsDisplay) {
    struct Case {
        const char* scene;
        bool mainworld, laboratories;
    };
    for (const auto& c : {Case{"world", true, false}, Case{"labs", false, true}}) {
        SCOPED_TRACE(c.scene);
        Player& p = loadPlayer(c.scene);
        EXPECT_EQ(p.mainworld, c.mainworld);
        EXPECT_EQ(p.laboratories, c.laboratories);
        // Every object and component reference is set; the bases, the two points nothing reads and the
        // suit selector (bound when the object carries one) aside.
        const auto* type = reflect::Registry::instance().find("Player");
        for (const auto& f : type->fields) {
            if (f.type != "object" && f.type.rfind("component:", 0) != 0) continue;
            const std::string& n = f.name;
            if (n.find("bolota") == 0 || n.find("kordon") == 0 || n.find("svalka") == 0 || n.find("dolina") == 0 ||
                n.find("agroprom") == 0 || n == "puzirMG" || n == "puzirBolota" || n == "armor")
                continue;
            EXPECT_FALSE(f.get(p).is_null()) << n;
        }
        EXPECT_TRUE(p.HealthBar && p.RadBar && p.BioBar && p.injuredekran);
        EXPECT_EQ(p.moneytext->text, "$0");
        EXPECT_EQ(p.joystick->keys, "move");
        EXPECT_TRUE(p.isGrounded);
    }
}

TEST_F(PlayerScenesTest, WalkingPastASignpostNamesTheLocation) {
    Player& p = loadPlayer("world");
    GameObject* label = engine->scene().find("PlayerRig/HUD/Location");
    ASSERT_NE(label, nullptr);
    // The player starts in the cordon and walks left into the swamps.
    seconds(0.2f);
    EXPECT_EQ(label->getComponent<Text>()->text, "Кордон");
    p.joystick->setAxes(-1.0f, 0.0f);
    seconds(2.0f);
    EXPECT_LT(p.transform().position().x, 120.0f);
    EXPECT_EQ(label->getComponent<Text>()->text, "Кордон");  // the swamps' sign stands at their far end
    p.gameObject().transform().setPosition({8.0f, 1.1f, 0.0f});
    seconds(0.2f);
    EXPECT_EQ(label->getComponent<Text>()->text, "Болота");
}

}  // namespace
}  // namespace pustosh::test
