// Frame cost of a busy scene: 2,000 objects with components, 500 of them moving trigger
// colliders, and tag lookups every frame. Reports mean and p99 per simulated frame and the
// peak resident memory of the process.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/scene/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/names.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {
namespace {

// Swings its object back and forth along x, as a patrolling soldier would.
class BenchMover : public Component {
public:
    float phase = 0.0f;
    float speed = 1.0f;
    void update(float dt) override {
        phase += dt * speed;
        auto p = transform().localPosition();
        p.x += std::sin(phase) * dt * 3.0f;
        transform().setLocalPosition(p);
    }
};

// Does a little work every frame, as most scenery components do.
class BenchTicker : public Component {
public:
    int ticks = 0;
    void update(float) override { ++ticks; }
};

// Looks up objects by tag every frame, as the soldiers' target searches do.
class BenchSeeker : public Component {
public:
    int found = 0;
    int enemyTag = 0, playerTag = 0;
    void start() override {
        enemyTag = TagTable::instance().intern("BenchEnemy");
        playerTag = TagTable::instance().intern("Player");
    }
    void update(float) override {
        if (scene().findWithTag(playerTag)) ++found;
        for (GameObject* o : scene().findAllWithTag(enemyTag))
            if (o->transform().localPosition().x > 1e9f) ++found;
    }
};

// Counts trigger contacts.
long gContacts = 0;
class BenchZone : public Component {
public:
    void onTriggerEnter(Collider&) override { ++gContacts; }
    void onTriggerStay(Collider&) override { ++gContacts; }
};

PUSTOSH_REGISTER {
    reflect::type<BenchMover>("BenchMover", "bench");
    reflect::type<BenchTicker>("BenchTicker", "bench");
    reflect::type<BenchSeeker>("BenchSeeker", "bench");
    reflect::type<BenchZone>("BenchZone", "bench");
}

void buildBusyScene(Scene& s) {
    TagTable::instance().declare("BenchEnemy");
    GameObject& player = s.createObject("Player");
    player.setTag("Player");
    s.bringToLife(player);
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = s.createObject("o" + std::to_string(i));
        o.transform().setLocalPosition({static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f, 0});
        if (i % 4 == 0) {
            auto* m = o.addComponent<BenchMover>();
            m->phase = static_cast<float>(i) * 0.1f;
            // 500 moving trigger areas.
            o.setTag("BenchEnemy");
            if (auto* rb = dynamic_cast<Rigidbody2D*>(o.addComponent("Rigidbody2D")))
                rb->setBodyType(BodyType::Kinematic);
            if (auto* c = dynamic_cast<BoxCollider2D*>(o.addComponent("BoxCollider2D"))) c->setTrigger(true);
            o.addComponent<BenchZone>();
        } else {
            o.addComponent<BenchTicker>();
        }
        if (i % 4 == 1) {
            // Static solid colliders they pass through.
            if (auto* c = dynamic_cast<CircleCollider2D*>(o.addComponent("CircleCollider2D")))
                c->setRadius(0.6f);
        }
        if (i % 20 == 0) o.addComponent<BenchSeeker>();
        s.bringToLife(o);
    }
}

void BM_BusySceneFrame(benchmark::State& state) {
    reflect::Registry::instance().resetStatics();
    Engine engine({defaultDataDir(), 1, true});
    engine.data().loadManifest();
    buildBusyScene(engine.newScene("bench"));
    engine.frame(0.02f);
    std::vector<double> times;
    gContacts = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.frame(0.02f);  // one fixed step per frame
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_us"] = times.empty() ? 0 : sum / static_cast<double>(times.size());
    state.counters["p99_us"] = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["trigger_events_per_frame"] =
        times.empty() ? 0 : static_cast<double>(gContacts) / static_cast<double>(times.size());
    state.counters["trigger_pairs"] = static_cast<double>(engine.scene().physics().triggerPairCount());
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace pustosh

