// Touch markers: one marker per finger named "Touch" + id that follows the finger and goes with
// it; touches without an entry change nothing; a cancelled touch leaves its marker.
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "player/multiple_touch.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class TouchMarkers : public EngineTest {
  protected:
    GameObject* cam = nullptr;
    multipleTouch* marks = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("controls/touch.json");
        cam = scene().find("Camera");
        marks = cam->getComponent<multipleTouch>();
        ASSERT_TRUE(marks);
        frames(1);
    }
    Input& input() { return engine->input(); }
    // Expected marker position: the same camera conversion, with z forced to 0 because markers lie
    // in that plane whatever depth the camera returns.
    glm::vec3 worldAt(glm::vec2 px) const {
        glm::vec3 w = cam->getComponent<Camera>()->screenToWorld(px);
        return {w.x, w.y, 0.0f};
    }
    // The ASSERT leaves only this helper, so a missing marker is reported without a null
    // dereference and the calling test carries on.
    static void expectAt(const GameObject* o, const glm::vec3& p) {
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->transform().position().x, p.x, 1e-3f);
        EXPECT_NEAR(o->transform().position().y, p.y, 1e-3f);
        EXPECT_EQ(o->transform().position().z, 0.0f);
    }
};

// Finger 3 goes down before finger 0 to show that entries keep the order of arrival and are not
// sorted or indexed by id. When finger 3 lifts, its entry is erased and finger 0 moves from index
// 1 to index 0.
TEST_F(TouchMarkers, AMarkerPerFingerFollowsItAndGoesWithIt) {
    input().touchDown(3, {400, 300});
    input().touchDown(0, {1500, 900});
    frames(1);
    ASSERT_EQ(marks->touches.size(), 2u);
    EXPECT_EQ(marks->touches[0].touchId, 3);
    EXPECT_EQ(marks->touches[1].touchId, 0);
    expectAt(scene().find("Touch3"), worldAt({400, 300}));
    expectAt(scene().find("Touch0"), worldAt({1500, 900}));
    EXPECT_NE(worldAt({400, 300}).x, 400.0f);  // the camera's conversion, not raw pixels

    input().touchMove(3, {800, 500});
    frames(1);
    expectAt(scene().find("Touch3"), worldAt({800, 500}));
    expectAt(scene().find("Touch0"), worldAt({1500, 900}));

    input().touchUp(3, {800, 500});
    frames(1);
    EXPECT_EQ(scene().find("Touch3"), nullptr);
    ASSERT_EQ(marks->touches.size(), 1u);
    EXPECT_EQ(marks->touches[0].touchId, 0);
    frames(3);  // held still: nothing changes
    expectAt(scene().find("Touch0"), worldAt({1500, 900}));
}

// The component sits on the camera object, so switching that off for the frame in which both
// touches begin means no entry is made for them.
TEST_F(TouchMarkers, TouchesThatBeganUnseenChangeNothing) {
    cam->setActive(false);
    input().touchDown(5, {400, 300});
    input().touchDown(6, {500, 300});
    frames(1);
    cam->setActive(true);
    // Counted before the late events, so a marker created under any name would be noticed, not
    // just "Touch5".
    const size_t objects = scene().objectCount();
    // One frame covers both cases without an entry: finger 5 moves while finger 6 lifts. Finger 5
    // then lifts in the next frame.
    input().touchMove(5, {900, 600});
    input().touchUp(6, {500, 300});
    frames(1);
    input().touchUp(5, {900, 600});
    frames(1);
    EXPECT_TRUE(marks->touches.empty());
    EXPECT_EQ(scene().objectCount(), objects);
    EXPECT_EQ(scene().find("Touch5"), nullptr);
}

// Unlike touchUp, a cancel removes neither the marker nor its entry in touches; the extra frames
// show that no later update clears them either.
TEST_F(TouchMarkers, ACancelledTouchLeavesItsMarker) {
    input().touchDown(2, {600, 200});
    frames(1);
    input().touchCancel(2);
    frames(3);
    expectAt(scene().find("Touch2"), worldAt({600, 200}));
    ASSERT_EQ(marks->touches.size(), 1u);
    EXPECT_EQ(marks->touches[0].touchId, 2);
}

}  // namespace
}  // namespace pustosh::test
