// PravoLevoGo sticks to its soldier and stays put once the soldier is gone; footsteps sound
// when the feet land on ground tagged "Zemlya" and not on other ground.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "player/pravo_levo_go.hpp"
#include "player/steps_checker.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

using nlohmann::json;

class Followers : public EngineTest {};

// Label has no position of its own in the JSON, so arriving at (4, 2, 0) can only come from
// PravoLevoGo. A frame has to run after each change, because the label is moved by the component's
// update and not by setPosition on the soldier.
TEST_F(Followers, StickerFollowsTheSoldierAndStaysWhereItWasOnceItIsGone) {
    load(json::parse(R"({"objects": [
        {"name": "Soldier", "position": [4, 2, 0]},
        {"name": "Label", "components": [{"type": "PravoLevoGo", "soldier": "Soldier"}]}
    ]})"));
    GameObject* soldier = scene().find("Soldier");
    GameObject* label = scene().find("Label");
    frames(1);
    EXPECT_EQ(label->transform().position(), glm::vec3(4, 2, 0));
    soldier->transform().setPosition({-7, 5, 0});
    frames(1);
    EXPECT_EQ(label->transform().position(), glm::vec3(-7, 5, 0));
    scene().destroy(soldier);
    // Several frames pass so that a late jump, for instance back to the origin, would show. From
    // here the soldier is looked up by name, since the old pointer may no longer be used.
    frames(3);
    EXPECT_EQ(scene().find("Soldier"), nullptr);
    EXPECT_EQ(label->transform().position(), glm::vec3(-7, 5, 0));
}

// The floor's top lies at y = -0.5 (centre -1, half height 0.5), so the body, 1.0 high, falls from
// 1.5 and comes to rest with its centre near 0. The foot trigger is centred on the body's lower
// edge and reaches 0.12 below it, so it meets the floor as the body lands.
TEST_F(Followers, FeetSoundOnLandingOnZemlyaOnly) {
    struct Case {
        const char* groundTag;
        int plays;
    };
    for (const Case& c : {Case{"Zemlya", 1}, Case{"Ground", 0}}) {
        SCOPED_TRACE(c.groundTag);
        json doc = json::parse(R"({"objects": [
            {"name": "Floor", "position": [0, -1, 0], "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
            {"name": "Body", "position": [0, 1.5, 0],
             "components": [{"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 1},
                            {"type": "BoxCollider2D", "size": [0.6, 1.0]}],
             "children": [{"name": "Foot", "position": [0, -0.5, 0],
                           "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.12},
                                          {"type": "StepsChecker", "step": "Body/Foot/Sound"}],
                           "children": [{"name": "Sound", "components": [{"type": "AudioSource", "clip": "footstep"}]}]}]}
        ]})");
        // The tag is patched in before loading, and objects[0] must remain the Floor entry.
        // Everything else is the same in both passes, so the tag alone decides between one play
        // and none.
        doc["objects"][0]["tag"] = c.groundTag;
        load(doc);
        AudioSource* sound = scene().find("Body/Foot/Sound")->getComponent<AudioSource>();
        seconds(2.0f);
        EXPECT_LT(scene().find("Body")->transform().position().y, 1.0f);  // it did land
        EXPECT_EQ(sound->plays(), c.plays);
    }
}

}  // namespace
}  // namespace pustosh::test
