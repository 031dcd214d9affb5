// Things lying in the world show their name over them while the player stands in their area,
// and only then: a gun and a suit of the shipped templates.
#include <gtest/gtest.h>

#include "items/pickup_name.hpp"
#include "platform/render/fx.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class PickupNameTest : public EngineTest {};

TEST_F(PickupNameTest, TheNameShowsWhileThePlayerStandsInTheArea) {
    struct Case {
        const char* templ;
        const char* name;
    };
    // (An item goes into the backpack as soon as the player walks into it; its name shows the
    // same way when the backpack is full.)
    const Case cases[] = {{"weapons/pickup_ak", "АК"}, {"armor/pickup_bd", "Булат Долга"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"template", "ground"}, {"name", "G"}, {"position", {0, 0}}});
        objects.push_back({{"template", "player_rig"}, {"name", "PlayerRig"}, {"position", {-20, 0}}});
        objects.push_back({{"template", c.templ}, {"name", "Thing"}, {"position", {0, 0.3}}});
        load({{"objects", objects}});
        GameObject* player = scene().findWithTag("Player");
        const Fx& fx = Fx::of(scene());
        frames(10);
        EXPECT_TRUE(fx.labels(scene()).empty()) << "the player is far away";
        player->transform().setPosition({0.0f, 1.05f, 0.0f});
        frames(5);
        ASSERT_EQ(fx.labels(scene()).size(), 1u);
        EXPECT_EQ(fx.labels(scene())[0].text, c.name);
        EXPECT_GT(fx.labels(scene())[0].at.y, 0.6f) << "over the thing, not in the ground";
        player->transform().setPosition({-20.0f, 1.05f, 0.0f});
        frames(5);
        EXPECT_TRUE(fx.labels(scene()).empty()) << "the player has left";
    }
}

}  // namespace
}  // namespace pustosh::test
