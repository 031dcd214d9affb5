// Particle effects: deterministic simulation on the engine's generator, emission cycles,
// removal at the end, stopped time, and rejected data.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/particle_effect.hpp"
#include "platform/render/render_registry.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

const char* kSmoke = R"({"objects": [{"name": "Fx", "rotation": 90, "components": [{"type": "ParticleEffect",
    "count": 40, "lifetime": 0.5, "speed": [1, 3], "spread": 60, "gravity": 2, "burst": 5, "rate": 20,
    "duration": 0.3, "destroyOnEnd": true}]}]})";

class ParticleTest : public EngineTest {
protected:
    ParticleEffect* fx() {
        GameObject* o = scene().find("Fx");
        return o ? o->getComponent<ParticleEffect>() : nullptr;
    }
};

TEST_F(ParticleTest, RunsTheSameForTheSameSeedAndEndsByRemovingItself) {
    auto run = [&](std::uint64_t seed) {
        engine->random().reseed(seed);
        load(nlohmann::json::parse(kSmoke));
        std::vector<float> trace;
        for (int i = 0; i < 10; ++i) {
            engine->frame(0.02f);
            for (auto& p : fx()->particles()) trace.insert(trace.end(), {p.position.x, p.position.y});
        }
        return trace;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // The object is turned 90 degrees: its up points to -x, so the smoke drifts left.
    load(nlohmann::json::parse(kSmoke));
    engine->frame(0.02f);
    ASSERT_EQ(fx()->particleCount(), 5 + 0);  // the burst, and no rate particle yet (20/s * 0.02 s < 1)
    frames(5);
    for (auto& p : fx()->particles()) EXPECT_LT(p.position.x, 0.0f);
    // Emission stops after 0.3 s; the last particles die 0.5 s later and the object goes.
    seconds(0.3f);
    EXPECT_FALSE(fx()->emitting());
    seconds(0.6f);
    EXPECT_EQ(scene().find("Fx"), nullptr);
}

TEST_F(ParticleTest, StoppedTimeFreezesParticlesAndLoopsRestart) {
    load(nlohmann::json::parse(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect",
        "count": 1000, "lifetime": 10, "speed": [1, 1], "burst": 3, "rate": 0, "duration": 0.1, "loop": true}]}]})"));
    engine->frame(0.02f);
    EXPECT_EQ(fx()->particleCount(), 3);
    const auto before = fx()->particles().front().position;
    engine->timeScale = 0.0f;
    frames(10);
    EXPECT_EQ(fx()->particles().front().position, before);
    engine->timeScale = 1.0f;
    frames(5);  // 0.1 s: a new cycle and its burst
    EXPECT_EQ(fx()->particleCount(), 6);
    EXPECT_TRUE(fx()->playing());
    // Switching the object off takes it out of the draw list.
    scene().find("Fx")->setActive(false);
    EXPECT_EQ(RenderRegistry::of(scene()).size(), 0u);
}

// A burst is born where the object's matrices put its origin and flies along their up direction,
// bit for bit, whether or not anything has worked the matrices out before the burst.
TEST_F(ParticleTest, BurstStartsWhereTheMatricesPutTheObjectBitForBit) {
    struct Case {
        const char* name;
        glm::vec3 position;
        float angle;
        glm::vec3 scale;
        bool child;
    };
    const Case cases[] = {
        {"negative zeros", {-0.0f, -0.0f, -0.0f}, 0.0f, {1, 1, 1}, false},
        {"turned half round", {-0.0f, 3.0f, -0.0f}, 180.0f, {1, 1, 1}, false},
        {"huge", {3.0e37f, -7.5f, 0.0f}, 90.0f, {1, 1, 1}, false},
        {"mirrored", {2.5f, -1.25f, -0.0f}, 33.0f, {-1, 1, 1}, false},
        {"under a parent", {-4.0f, -0.0f, 0.0f}, 270.0f, {1, 1, 1}, true},
    };
    constexpr float kDt = 0.02f;
    // At speed 0 the first step adds signed zeros only, so the place of birth shows through.
    for (const float speed : {2.0f, 0.0f})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (speed > 0.0f ? ", flying" : ", standing"));
            GameObject* holder = c.child ? &scene().spawn("Holder") : nullptr;
            if (holder) holder->transform().setLocalPosition({1.5f, -0.5f, 0.0f});
            GameObject& o = scene().createObject("Burst", holder);
            o.transform().setLocalPosition(c.position);
            o.transform().setLocalEulerAngles({0.0f, 0.0f, c.angle});
            o.transform().setLocalScale(c.scale);
            auto* fx = o.addComponent<ParticleEffect>();
            fx->count = 1;
            fx->burst = 1;
            fx->rate = 0.0f;
            fx->spread = 0.0f;
            fx->speed = {speed, speed};
            fx->lifetime = 10.0f;
            scene().bringToLife(o);
            engine->frame(kDt);
            ASSERT_EQ(fx->particleCount(), 1);
            const ParticleEffect::Particle& p = fx->particles().front();
            const glm::vec3 up3 = o.transform().up();
            const glm::vec2 up = glm::normalize(glm::vec2(up3.x, up3.y));
            const float a = std::atan2(up.y, up.x) + glm::radians(0.0f);
            const glm::vec2 velocity = glm::vec2{std::cos(a), std::sin(a)} * speed;
            const glm::vec3 origin = o.transform().transformPoint(glm::vec3{0.0f});
            const glm::vec2 position = glm::vec2(origin.x, origin.y) + velocity * kDt;
            EXPECT_EQ(std::memcmp(&p.velocity, &velocity, sizeof velocity), 0) << p.velocity.x << "," << p.velocity.y;
            EXPECT_EQ(std::memcmp(&p.position, &position, sizeof position), 0)
                << p.position.x << "," << p.position.y << " vs " << position.x << "," << position.y;
            scene().destroy(holder ? holder : &o);
            frames(1);
        }
}

TEST_F(ParticleTest, BadParticleDataIsRejectedNamingTheField) {
    struct Case {
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {R"("count": 0)", "count"},
        {R"("lifetime": -1)", "lifetime"},
        {R"("speed": [3, 1])", "[min, max]"},
        {R"("spread": 400)", "spread"},
        {R"("shape": "star")", "\"circle\" or \"rect\""},
        {R"("rate": -2)", "rate"},
        {R"("duration": 0)", "duration"},
        {R"("area": [-1, 0])", "area"},
        {R"("colour": [1, 0, 0])", "colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleEffect", )") +
                                         c.field + "}]}]}");
        try {
            load(doc, "fx.json");
            ADD_FAILURE() << "accepted";
        } catch (const reflect::DataError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
            EXPECT_NE(msg.find("fx.json"), std::string::npos) << msg;
        }
    }
}

}  // namespace
}  // namespace pustosh::test
