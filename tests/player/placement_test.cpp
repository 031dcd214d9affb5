// The aim marker and the camera stay with the player in the game scenes: at every faction's spawn,
// through a run faster than the marker's own speed, and through a placement far away (a respawn).
// The marker keeps its place around the player, so the character keeps facing the way it did,
// and it stays inside the narrowest view the game is played in (4:3).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "player/scope.hpp"
#include "state/player_dispatch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class Placement : public EngineTest {
  protected:
    GameObject* player = nullptr;
    GameObject* marker = nullptr;
    Camera* cam = nullptr;

    void open(const std::string& name, int faction) {
        PlayerDispatch::faction = faction;
        engine->loadSceneNow(name);
        frames(2);
        player = scene().findWithTag("Player");
        marker = scene().find("PlayerRig/Scope");
        cam = Camera::main(scene());
        ASSERT_TRUE(player && marker && cam);
    }
    // Frames with the player kept alive: hazards and fire near a spawn are not what is tested here.
    void live(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) {
            player->getComponent<Player>()->Healthfill = 1.0f;
            frames(1);
        }
    }
    glm::vec2 around() const {
        return glm::vec2(marker->transform().position()) - glm::vec2(player->transform().position());
    }
    // The marker inside its reach and inside a 4:3 view of the camera.
    void expectWithPlayer(const char* when) {
        SCOPED_TRACE(when);
        const Scope* s = marker->getComponent<Scope>();
        const glm::vec2 a = around();
        EXPECT_GE(a.x, s->reachMin.x - 1e-3f);
        EXPECT_LE(a.x, s->reachMax.x + 1e-3f);
        EXPECT_GE(a.y, s->reachMin.y - 1e-3f);
        EXPECT_LE(a.y, s->reachMax.y + 1e-3f);
        const glm::vec2 c(cam->transform().position());
        const glm::vec2 m(marker->transform().position());
        EXPECT_LT(std::fabs(m.x - c.x), cam->size * 4.0f / 3.0f) << "off the view sideways";
        EXPECT_LT(std::fabs(m.y - c.y), cam->size) << "off the view in height";
    }
};

TEST_F(Placement, MarkerAndCameraStayWithThePlayerAtEverySpawnThroughARunAndAPlacement) {
    for (const char* name : {"world", "labs"})
        for (int faction = 0; faction <= 6; ++faction) {
            SCOPED_TRACE(std::string(name) + " faction " + std::to_string(faction));
            open(name, faction);
            expectWithPlayer("at the spawn");

            // A run faster than the marker moves, aim pushed the same way (to the right, or to the
            // left where a wall stands right of the spawn).
            Joystick* move = scene().find("PlayerRig/HUD/MoveJoystick")->getComponent<Joystick>();
            Joystick* aim = scene().find("PlayerRig/HUD/AimJoystick")->getComponent<Joystick>();
            bool ran = false;
            for (float dir : {1.0f, -1.0f}) {
                aim->setAxes(dir, 0.0f);
                live(1.6f);
                aim->setAxes(0.0f, 0.0f, false);
                const float startX = player->transform().position().x;
                move->setAxes(dir, 0.0f);
                live(1.0f);
                move->setAxes(0.0f, 0.0f, false);
                live(0.04f);
                if (std::fabs(player->transform().position().x - startX) < 5.0f) continue;
                ran = true;
                expectWithPlayer("after the run");
                EXPECT_GT(around().x * dir, 0.0f) << "the marker is still ahead";
                EXPECT_NEAR(player->transform().eulerAngles().y, dir > 0 ? 0.0f : 180.0f, 1e-3f)
                    << "the player faces the run";
                break;
            }
            EXPECT_TRUE(ran) << "the player could run neither way from x "
                             << player->transform().position().x;

            // A placement far away, as a respawn makes: everything comes along at once.
            const glm::vec2 before = around();
            const float facing = player->transform().eulerAngles().y;
            // (Westward when that stays inside the world's walls, else eastward.)
            const glm::vec3 from = player->transform().position();
            const glm::vec3 far = from + glm::vec3(from.x - 80.0f > 20.0f ? -80.0f : 80.0f, 0.0f, 0.0f);
            player->getComponent<Player>()->placeAt(far);
            EXPECT_NEAR(around().x, before.x, 0.1f);  // the player may still be settling on the ground
            EXPECT_NEAR(around().y, before.y, 0.1f);
            frames(1);
            // The view is on the player, ahead of it by no more than the look-ahead.
            EXPECT_NEAR(cam->transform().position().x, player->transform().position().x,
                        cam->size * 16.0f / 9.0f * 0.25f);
            expectWithPlayer("after the placement");
            EXPECT_NEAR(player->transform().eulerAngles().y, facing, 1e-3f) << "no turn round";
        }
}

TEST(ScopeCarry, CarriedByThePlayersMoveAndKeptInsideTheReach) {
    struct Case {
        glm::vec2 from, was, now, step, expect;
    };
    const glm::vec2 lo(-7.0f, -3.0f), hi(7.0f, 6.0f);
    const Case cases[] = {
        {{5, 1}, {0, 0}, {0.28f, 0}, {0.18f, 0}, {5.46f, 1}},  // running right with the marker pushed right
        {{5, 1}, {0, 0}, {100, 20}, {0, 0}, {105, 21}},        // a placement keeps the place around
        {{6.9f, 1}, {0, 0}, {0, 0}, {0.5f, 0}, {7, 1}},        // pushed to the edge of the reach
        {{-3, 1}, {0, 0}, {0, 0}, {0, -9}, {-3, -3}},          // and below it
        {{40, 9}, {0, 0}, {0, 0}, {0, 0}, {7, 6}},             // left far behind: brought back in
    };
    for (const Case& c : cases) {
        const glm::vec2 got = Scope::carried(c.from, c.was, c.now, c.step, lo, hi);
        EXPECT_NEAR(got.x, c.expect.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expect.y, 1e-4f);
    }
}

}  // namespace
}  // namespace pustosh::test
