#pragma once
// The point the camera follows in the game scenes (CameraFollow.player and the rig's FollowX
// both aim at it). It stands a little ahead of the player toward the side the aim marker is on,
// keeps the height of the ground the player last stood on through a jump (so the ground stays
// in view; only a climb or a fall well past that height moves it), and keeps the view inside
// the world's ends. The camera's own easing then smooths every change of height.
#include <glm/glm.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class Camera;
class Player;

class CameraAnchor : public Component {
  public:
    Ref<Player> player;      // the followed character (scene value)
    Ref<GameObject> scope;   // the aim marker: its side is the look-ahead's side (scene value)
    Ref<Camera> camera;      // whose view width the bounds and the look-ahead use (scene value)
    float height = 1.2f;     // the view's centre above the player's origin on the ground
    float lookAhead = 0.22f; // look-ahead as a share of the view's half width
    float lookSpeed = 2.0f;  // easing rate of the look-ahead per second
    float sideDeadBand = 0.4f;  // the marker this close to the player in x keeps the old side
    float rise = 3.5f;       // how far above the last ground the player may go before the view follows up
    float minX = 0.0f, maxX = 0.0f;  // the world's ends in x; the view stays between (maxX <= minX: no bounds)

    // The x of the view's centre for a wanted centre x, inside the bounds for a view of the
    // given half width (a world narrower than the view is centred).
    static float bound(float x, float halfWidth, float minX, float maxX);
    // The ground height held through a jump: the player's height when grounded, else the last
    // one, moved only to keep the player between it and `rise` above it.
    static float heldGround(float held, float playerY, bool grounded, float rise);

    float look() const { return look_; }
    float ground() const { return ground_; }
    float halfWidth();

    void start() override;
    void update(float dt) override;
    // Takes the place for the player's current position at once (spawn, respawn).
    void snap();

  private:
    void place(float dt, bool snap);
    float look_ = 0.0f, ground_ = 0.0f;
    int side_ = 1;
    bool placed_ = false;
};

}  // namespace pustosh
