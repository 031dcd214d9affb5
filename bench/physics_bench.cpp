// One fixed physics step of a busy scene: 500 moving kinematic bodies among 1500 static
// colliders (a grid of boxes 2 units apart), measured through PhysicsWorld::step. "MovingTriggers"
// gives the movers trigger circles among solid boxes; "StaticZones" turns it round (solid movers
// in 1500 trigger zones). Every pair touching is delivered to a counting component on both sides.
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/scene/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"

namespace {

using namespace pustosh;

class EventCounter : public Component {
public:
    static inline long events = 0;
    void onTriggerEnter(Collider&) override { ++events; }
    void onTriggerStay(Collider&) override { ++events; }
    void onTriggerExit(Collider&) override { ++events; }
};

struct Crowd {
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody2D*> movers;

    explicit Crowd(bool moversAreTriggers) {
        engine = std::make_unique<Engine>(EngineConfig{defaultDataDir(), 1, true});
        engine->data().loadManifest();
        Scene& s = engine->newScene("bench");
        for (int i = 0; i < 1500; ++i) {
            GameObject& o = s.createObject("static");
            o.transform().setLocalPosition({static_cast<float>(i % 50) * 2.0f, static_cast<float>(i / 50) * 2.0f, 0});
            auto* box = o.addComponent<BoxCollider2D>();
            box->setSize({1.0f, 1.0f});
            box->setTrigger(!moversAreTriggers);
            o.addComponent<EventCounter>();
            s.bringToLife(o);
        }
        Random& r = engine->random();
        for (int i = 0; i < 500; ++i) {
            GameObject& o = s.createObject("mover");
            o.transform().setLocalPosition({r.range(0.0f, 98.0f), r.range(0.0f, 58.0f), 0});
            auto* rb = o.addComponent<Rigidbody2D>();
            rb->setBodyType(BodyType::Kinematic);
            auto* c = o.addComponent<CircleCollider2D>();
            c->setRadius(0.4f);
            c->setTrigger(moversAreTriggers);
            o.addComponent<EventCounter>();
            s.bringToLife(o);
            rb->setVelocity({r.range(-3.0f, 3.0f), r.range(-3.0f, 3.0f)});
            movers.push_back(rb);
        }
        for (int i = 0; i < 5; ++i) s.physics().step(Engine::kFixedStep);
    }
};

void runCrowd(benchmark::State& state, bool moversAreTriggers) {
    Crowd crowd(moversAreTriggers);
    PhysicsWorld& w = crowd.engine->scene().physics();
    long steps = 0;
    EventCounter::events = 0;
    for (auto _ : state) {
        w.step(Engine::kFixedStep);
        // The movers swing back and forth so the crowd stays over the grid.
        if (++steps % 100 == 0)
            for (Rigidbody2D* rb : crowd.movers) rb->setVelocity(-rb->velocity());
    }
    state.counters["pairs"] = static_cast<double>(w.triggerPairCount());
    state.counters["events/step"] = static_cast<double>(EventCounter::events) / static_cast<double>(steps);
}

void BM_PhysicsStep_MovingTriggers(benchmark::State& state) { runCrowd(state, true); }
void BM_PhysicsStep_StaticZones(benchmark::State& state) { runCrowd(state, false); }

BENCHMARK(BM_PhysicsStep_MovingTriggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_StaticZones)->Unit(benchmark::kMicrosecond);

}  // namespace
