// Take buttons in the open world: a gun's or a suit's take button is shown exactly while the
// player stands inside a pickup that still exists. It goes when the pickup expires, is taken or is
// removed with the player still inside, and stays while another pickup of the same thing still
// holds the player.
#include <string>

#include <gtest/gtest.h>

#include "platform/reflect/registry.hpp"
#include "platform/scene/template.hpp"
#include "player/player.hpp"
#include "state/take_buttons.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

struct PickupKind {
    const char* templ;    // the pickup template
    const char* holder;   // the take-button holder's tag
    const char* selector; // the component whose operation takes it
    const char* take;     // that operation
};
constexpr PickupKind kKinds[] = {
    {"weapons/pickup_ak", "AKbutton", "WeaponChange", "AK"},
    {"weapons/pickup_svd", "SVDbutton", "WeaponChange", "SVD"},
    {"armor/pickup_zf", "ZFbutton", "ArmorChanger", "ZF"},
    {"armor/pickup_bd", "BDbutton", "ArmorChanger", "BD"},
};

enum class Ending { Expires, Taken, Removed, OtherStays };

class TakeButtonLifetime : public EngineTest {
  protected:
    GameObject* player = nullptr;

    void open() {
        engine->loadSceneNow("world");
        frames(2);
        player = scene().findWithTag("Player");
        ASSERT_NE(player, nullptr);
    }
    // Frames with the player kept alive and still: what stands near the spawn is not tested here.
    void live(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) {
            player->getComponent<Player>()->Healthfill = 1.0f;
            frames(1);
        }
    }
    GameObject* drop(const PickupKind& k) {
        const glm::vec3 at = player->transform().position() - glm::vec3(0.0f, 1.0f, 0.0f);
        return scene().instantiate(*engine->data().templ(k.templ), at, glm::quat(1, 0, 0, 0));
    }
    bool shown(const PickupKind& k) {
        GameObject* holder = scene().findWithTag(k.holder);
        EXPECT_NE(holder, nullptr) << k.holder;
        const ButtonSetActive* b = holder ? holder->getComponent<ButtonSetActive>() : nullptr;
        EXPECT_NE(b, nullptr) << k.holder << " has no ButtonSetActive";
        return b && b->button && b->button->activeSelf();
    }
};

TEST_F(TakeButtonLifetime, ShownExactlyWhileThePlayerIsInsideAPickupThatStillExists) {
    const Ending endings[] = {Ending::Expires, Ending::Taken, Ending::Removed, Ending::OtherStays};
    for (const PickupKind& k : kKinds)
        for (Ending e : endings) {
            SCOPED_TRACE(std::string(k.templ) + " ending " + std::to_string(static_cast<int>(e)));
            open();
            GameObject* pickup = drop(k);
            live(0.1f);
            ASSERT_TRUE(shown(k)) << "the player stands in the pickup";
            switch (e) {
                case Ending::Expires:
                    live(59.0f);
                    EXPECT_TRUE(shown(k)) << "still lying";
                    live(1.2f);
                    break;
                case Ending::Taken:
                    reflect::callOperation(*player->getComponent(k.selector), k.take);
                    live(0.1f);
                    break;
                case Ending::Removed:
                    scene().destroy(pickup);
                    live(0.1f);
                    break;
                case Ending::OtherStays: {
                    GameObject* other = drop(k);
                    live(0.1f);
                    scene().destroy(pickup);
                    live(0.1f);
                    EXPECT_TRUE(shown(k)) << "the second pickup still holds the player";
                    scene().destroy(other);
                    live(0.1f);
                    break;
                }
            }
            EXPECT_FALSE(shown(k)) << "no pickup under the player any more";
        }
}

}  // namespace
}  // namespace pustosh::test
