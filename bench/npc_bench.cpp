// Frame cost of a faction fight: soldiers of all six factions from the shipped templates, in two
// mixed lines a few units apart so that every soldier has several targets in range, firing,
// aiming and searching the tag index every frame. Health is raised so nobody dies and the load
// stays the same for the whole run. Reports mean and p99 per simulated frame.
#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "npc/soldier.hpp"
#include "platform/scene/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {
namespace {

const char* kKeys[6] = {"cs", "bandit", "freedom", "duty", "military", "merc"};

nlohmann::json fightScene(int soldiers) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(
        {{"name", "Player"},
         {"tag", "Player"},
         {"position", {0, 400}},
         {"components", {{{"type", "Player"}}, {{"type", "Fractions"}}, {{"type", "joinfactions"}}}}});
    objects.push_back(
        {{"name", "Regulator"}, {"tag", "NPCRegulator"}, {"components", {{{"type", "NPCRegulator"}}}}});
    for (int i = 0; i < soldiers; ++i) {
        std::string templ = "npc/soldier_", name = "S";
        templ += kKeys[i % 6];
        name += std::to_string(i);
        objects.push_back({{"template", templ},
                           {"name", name},
                           {"position", {static_cast<float>(i / 2) * 1.5f, (i % 2) * 4.0f + 1.0f}}});
    }
    return {{"objects", objects}};
}

void BM_FactionFightFrame(benchmark::State& state) {
    reflect::Registry::instance().resetStatics();
    Engine engine({defaultDataDir(), 1, true});
    engine.data().loadManifest();
    Scene& s = engine.newScene("bench");
    auto roots =
        engine.data().buildSceneFromJson(s, fightScene(static_cast<int>(state.range(0))), "bench.json");
    for (GameObject* o : roots)
        if (auto* soldier = o->getComponent<Soldier>()) soldier->health = 1 << 30;
    s.bringToLife(roots);
    engine.frame(0.02f);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.frame(0.02f);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (!micros.empty()) {
        const double total = std::accumulate(micros.begin(), micros.end(), 0.0);
        state.counters["mean_us"] = total / static_cast<double>(micros.size());
        auto p99 = micros.begin() + static_cast<std::ptrdiff_t>(micros.size() * 99 / 100);
        std::nth_element(micros.begin(), p99, micros.end());
        state.counters["p99_us"] = *p99;
    }
    state.counters["objects"] = static_cast<double>(s.objectCount());
    state.counters["trigger_pairs"] = static_cast<double>(s.physics().triggerPairCount());
}
BENCHMARK(BM_FactionFightFrame)->Arg(36)->Arg(72)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace pustosh
