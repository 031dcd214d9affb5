// The open-world battle: soldiers of the six factions and mutants (three soldiers to one mutant)
// scattered along a strip whose length grows with their number, so the density stays the same.
// Soldiers walk to the two attack points, which lie inside the strip, and fire at every enemy
// soldier and mutant within reach; mutants wait at their home points and bite what comes close
// (the player stands off to the side, out of everyone's reach). Shipped templates, a fixed seed
// and a fixed frame length of 0.02 s (one fixed step per frame), 3,000 frames per run.
//
// Reports the mean and p99 cost of a simulated frame (fixed step, physics, updates, animation,
// removals), the mean over the first second (the fight proper), the cost per fighter, the peak
// resident memory of the process (a process-wide peak: sizes run in turn), and how many fighters
// are still standing at the end. BM_Battle/400 is the 300-soldier, 100-mutant battle; 50, 100 and
// 200 show how the cost grows, in a table printed when the program ends.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "npc/markers.hpp"
#include "platform/app/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"

namespace pustosh {
namespace {

constexpr float kFrame = 0.02f;
// BATTLE_FRAMES=N shortens the run (for profiling the fight alone).
const int kFrames = std::getenv("BATTLE_FRAMES") ? std::max(1, std::atoi(std::getenv("BATTLE_FRAMES"))) : 3000;
constexpr float kSpacing = 2.5f;  // strip length per fighter
constexpr float kHeight = 1.05f;  // the characters' origin above the ground

constexpr std::array<const char*, 6> kSoldiers = {"npc/soldier_bandit", "npc/soldier_cs",       "npc/soldier_duty",
                                                  "npc/soldier_freedom", "npc/soldier_military", "npc/soldier_merc"};
// 8 zombies, 7 boars and 5 bloodsuckers in every 20 mutants.
const char* mutantTemplate(int j) {
    const int r = j % 20;
    return r < 8 ? "mutants/zombie" : r < 15 ? "mutants/boar" : "mutants/bloodsucker";
}

void buildBattle(Engine& engine, int fighters) {
    Scene& s = engine.newScene("battle");
    const float length = static_cast<float>(fighters) * kSpacing;
    const nlohmann::json doc = {
        {"objects",
         {{{"name", "Player"},
           {"tag", "Player"},
           {"position", {-100.0, kHeight}},
           {"components", {{{"type", "Player"}}, {{"type", "Fractions"}}, {{"type", "joinfactions"}}}}},
          {{"name", "Regulator"}, {"tag", "NPCRegulator"}, {"components", {{{"type", "NPCRegulator"}}}}},
          {{"name", "AttackPoint"}, {"tag", "attackpoint"}, {"position", {length / 3.0f, kHeight}}},
          {{"name", "AttackPointSecond"}, {"tag", "attackpointsecond"}, {"position", {length * 2.0f / 3.0f, kHeight}}}}}};
    s.bringToLife(engine.data().buildSceneFromJson(s, doc, "battle.json"));
    Random& random = engine.random();
    int soldiers = 0, mutants = 0;
    for (int i = 0; i < fighters; ++i) {
        const bool mutant = i % 4 == 3;
        const char* name = mutant ? mutantTemplate(mutants++) : kSoldiers[static_cast<size_t>(soldiers++) % kSoldiers.size()];
        const float x = static_cast<float>(random.range(0, static_cast<int>(length * 100.0f))) / 100.0f;
        s.instantiate(*engine.data().templ(name), {x, kHeight, 0.0f}, glm::quat(1, 0, 0, 0));
    }
}

// Fighters of these tags that are not dead.
size_t standing(const Scene& s, std::initializer_list<const char*> tags) {
    size_t n = 0;
    for (const char* t : tags)
        for (const GameObject* o : s.findAllWithTag(t))
            if (const IsDead* d = o->getComponent<IsDead>(); d && !d->dead) ++n;
    return n;
}

// One row per battle size, printed as a table when the benchmark program ends: how the cost of a
// frame grows with the number of fighters.
struct Row {
    int fighters;
    double mean, p99, fight, rssMiB;
};

struct ScalingTable {
    std::vector<Row> rows;
    ~ScalingTable() {
        if (rows.empty()) return;
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.fighters < b.fighters; });
        std::printf("\nbattle scaling (ms per simulated frame; the fight = mean over its first second)\n");
        std::printf("%9s %10s %10s %10s %12s %11s %10s\n", "fighters", "mean", "p99", "fight", "fight/fighter",
                    "vs previous", "peak MiB");
        const Row* prev = nullptr;
        for (const Row& r : rows) {
            std::printf("%9d %10.3f %10.3f %10.3f %12.4f", r.fighters, r.mean / 1000.0, r.p99 / 1000.0,
                        r.fight / 1000.0, r.fight / 1000.0 / r.fighters);
            if (prev)
                std::printf(" %10.2fx", r.fight / prev->fight);
            else
                std::printf(" %11s", "");
            std::printf(" %10.1f\n", r.rssMiB);
            prev = &r;
        }
    }
};
ScalingTable gTable;

void BM_Battle(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    reflect::Registry::instance().resetStatics();
    Engine engine({defaultDataDir(), 1, true});
    engine.data().loadManifest();
    buildBattle(engine, fighters);
    std::vector<double> times;
    times.reserve(kFrames);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // The first second of game time is the fight itself: most fighters fall in it.
    const size_t opening = std::min<size_t>(times.size(), 50);
    double openingSum = 0;
    for (size_t i = 0; i < opening; ++i) openingSum += times[i];
    state.counters["first_second_mean_us"] = opening ? openingSum / static_cast<double>(opening) : 0;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    const double mean = times.empty() ? 0 : sum / static_cast<double>(times.size());
    state.counters["mean_us"] = mean;
    state.counters["p99_us"] = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["us_per_fighter"] = mean / fighters;
    const Scene& s = engine.scene();
    state.counters["soldiers_left"] =
        static_cast<double>(standing(s, {"CS", "Bandit", "Freedom", "Duty", "Military", "Merc"}));
    state.counters["mutants_left"] = static_cast<double>(standing(s, {"Mutant"}));
    state.counters["objects"] = static_cast<double>(s.objectCount());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    const double fight = opening ? openingSum / static_cast<double>(opening) : 0;
    gTable.rows.push_back({fighters, mean, state.counters["p99_us"], fight, state.counters["peak_rss_MiB"]});
}
BENCHMARK(BM_Battle)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

}  // namespace
}  // namespace pustosh
