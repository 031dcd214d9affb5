// The point the camera follows in the game scenes: the ground held through a jump, the view kept
// inside the world's ends, and, in both game scenes, the look-ahead toward the aim side and the
// player's ground staying in view through a jump.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"
#include "player/camera_anchor.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

TEST(CameraAnchorRules, GroundIsHeldThroughAJumpAndFollowsFallsAndClimbs) {
    struct Case {
        const char* what;
        // held is the ground height kept so far and y is the player's current height; want is the
        // ground height the view should use next.
        float held, y;
        bool grounded;
        float want;
    };
    const Case cases[] = {
        {"standing takes the player's height", 2.0f, 5.0f, true, 5.0f},
        {"in a jump the ground is held", 2.0f, 4.5f, false, 2.0f},
        {"at the top of the allowed rise still held", 2.0f, 5.5f, false, 2.0f},
        {"past the rise the view climbs along", 2.0f, 7.0f, false, 3.5f},
        {"falling past the ground follows down", 2.0f, -1.0f, false, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the allowed rise. From a held ground of 2 the view stays put up to
        // y = 5.5, and above that it trails by the rise, so y = 7 gives 7 - 3.5 = 3.5.
        EXPECT_FLOAT_EQ(CameraAnchor::heldGround(c.held, c.y, c.grounded, 3.5f), c.want);
    }
}

TEST(CameraAnchorRules, ViewStaysBetweenTheWorldsEnds) {
    struct Case {
        const char* what;
        float x, halfWidth, lo, hi, want;
    };
    const Case cases[] = {
        {"inside: untouched", 50.0f, 10.0f, 0.0f, 100.0f, 50.0f},
        {"near the west end", 3.0f, 10.0f, 0.0f, 100.0f, 10.0f},
        {"near the east end", 97.0f, 10.0f, 0.0f, 100.0f, 90.0f},
        {"a world narrower than the view is centred", 3.0f, 10.0f, 0.0f, 15.0f, 7.5f},
        {"no bounds set", -40.0f, 10.0f, 0.0f, 0.0f, -40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The centre is kept between lo + halfWidth and hi - halfWidth, here 10 and 90 for the 0
        // to 100 world. When the view is wider than the world (20 against 15) no such range exists
        // and the midpoint is used; equal ends mean no limit.
        EXPECT_FLOAT_EQ(CameraAnchor::bound(c.x, c.halfWidth, c.lo, c.hi), c.want);
    }
}

class CameraInScenes : public EngineTest {
  protected:
    GameObject* playerObject = nullptr;
    Player* player = nullptr;
    Camera* cam = nullptr;
    CameraAnchor* anchor = nullptr;

    // Results come back through the fields because gtest's ASSERT macros need a function returning
    // void. Each call looks the pointers up again, since they belong to the scene just loaded.
    void open(const std::string& name, glm::vec2 screen) {
        engine->input().screenSize = screen;
        engine->loadSceneNow(name);
        frames(2);
        playerObject = scene().findWithTag("Player");
        ASSERT_NE(playerObject, nullptr);
        player = playerObject->getComponent<Player>();
        cam = Camera::main(scene());
        GameObject* a = scene().find("PlayerRig/CameraAnchor");
        // The null check lets a missing anchor object reach the assertion below instead of
        // crashing here.
        anchor = a ? a->getComponent<CameraAnchor>() : nullptr;
        ASSERT_TRUE(player && cam && anchor);
    }
    Joystick* stick(const char* path) { return scene().find(path)->getComponent<Joystick>(); }
    // The camera's size is half the view's height, so the aspect ratio turns it into half the
    // width: a size of 9 at 1920x1080 gives 16.
    float halfWidth() const { return cam->size * engine->input().screenSize.x / engine->input().screenSize.y; }
};

// The height is the same throughout, so only the aspect ratio varies, and with it the view's
// half-width.
const glm::vec2 kScreens[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};

TEST_F(CameraInScenes, LooksAheadTowardTheAimSide) {
    for (const char* name : {"world", "labs"}) {
        SCOPED_TRACE(name);
        open(name, {1920, 1080});
        // Away from the ends of the world, so the bounds do not hold the view.
        player->placeAt({anchor->minX + 0.5f * (anchor->maxX - anchor->minX), 12.0f, 0.0f});
        seconds(1.5f);
        Joystick* aim = stick("PlayerRig/HUD/AimJoystick");
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(side);
            aim->setAxes(side, 0.0f);
            seconds(2.5f);
            // Passing false ends the override. The offset is measured half a second later, so the
            // look-ahead has to outlast the aim input.
            aim->setAxes(0.0f, 0.0f, false);
            seconds(0.5f);
            // Multiplying by side makes an offset toward the aim positive in both directions: a
            // camera 4 units left of the player with side -1 gives 4.
            const float ahead = (cam->transform().position().x - playerObject->transform().position().x) * side;
            EXPECT_GT(ahead, 0.15f * halfWidth());
            EXPECT_LT(ahead, 0.3f * halfWidth());
        }
    }
}

TEST_F(CameraInScenes, ThePlayersGroundStaysInViewThroughAJump) {
    for (const char* name : {"world", "labs"}) {
        for (glm::vec2 screen : kScreens) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(int(screen.x)));
            open(name, screen);
            seconds(1.0f);
            // The feet height below is the jump's reference, so it has to be taken while standing.
            ASSERT_TRUE(player->isGrounded);
            const float feet = playerObject->transform().position().y - 1.0f;
            Joystick* move = stick("PlayerRig/HUD/MoveJoystick");
            move->setAxes(0.0f, 1.0f);
            float top = feet;
            for (int i = 0; i < 75; ++i) {
                frames(1);
                // This runs after the frame has been stepped, so the stick is held up for six
                // frames, 0 to 5.
                if (i == 5) move->setAxes(0.0f, 0.0f, false);
                const float y = playerObject->transform().position().y;
                top = std::max(top, y);
                const float c = cam->transform().position().y;
                // The ground the jump left from, and the whole character, are inside the view
                // with room to spare (the controls sit under the ground's line).
                EXPECT_GT(feet, c - cam->size + 2.0f) << "frame " << i;
                EXPECT_LT(y + 1.4f, c + cam->size - 1.0f) << "frame " << i;
            }
            // Guards against a hollow pass, as the view checks above would also hold for a player
            // who stayed put. top tracks the object's position, which starts 1 above the feet, so
            // the position must rise by more than 2.
            EXPECT_GT(top, feet + 3.0f) << "the player did not jump";
        }
    }
}

TEST_F(CameraInScenes, ViewKeepsInsideTheWorldsEnds) {
    for (const char* name : {"world", "labs"}) {
        for (glm::vec2 screen : kScreens) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(int(screen.x)));
            open(name, screen);
            // Equal ends would switch the limits off, as in the "no bounds set" case.
            ASSERT_LT(anchor->minX, anchor->maxX);
            // Two units from the end is closer than half a view, so a camera centred on the player
            // would show past the edge.
            player->placeAt({anchor->minX + 2.0f, 12.0f, 0.0f});
            seconds(0.5f);
            EXPECT_GE(cam->transform().position().x - halfWidth(), anchor->minX - 1e-3f);
            player->placeAt({anchor->maxX - 2.0f, 12.0f, 0.0f});
            seconds(0.5f);
            EXPECT_LE(cam->transform().position().x + halfWidth(), anchor->maxX + 1e-3f);
        }
    }
}

}  // namespace
}  // namespace pustosh::test
