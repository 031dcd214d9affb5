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
// are still standing at the end. BM_Battle/400 is the 300-soldier, 100-mutant battle; 50 to 1,600
// show how the cost grows, in a table printed when the program ends, followed by what each run did
// (fighters standing, objects created, the final state hash: scripts/determinism_check.sh compares
// them across an engine change) and the heap allocations of the fight's first second, per frame
// and per object created (the shots, their flashes and shell cases). scripts/battle_instructions.sh counts the fight's instructions.
//
// BM_WorldLong plays the shipped open world with its spawners (base soldiers, lairs, ambushes,
// nests): the player tours the world, standing 20 seconds at each of fourteen places, and is
// kept alive so the run never waits on a death. WORLD_FRAMES=60000 is the hour-long run (20 minutes
// of game time at 0.02 s; the default of 3,000 keeps the bench build quick). Every 3,000 frames a
// row is printed: mean and p99 cost of a frame, objects, live soldiers and mutants, resident and
// peak memory. Flat rows mean the world neither fills up nor leaks. WORLD_WHERE=1 also lists
// where every soldier and mutant stands at the end.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "npc/markers.hpp"
#include "platform/app/state_hash.hpp"
#include "platform/scene/frame_profile.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"
#include "player/player.hpp"

namespace pustosh {
namespace {

constexpr float kFrame = 0.02f;
// BATTLE_FRAMES=N shortens the run (for profiling the fight alone).
const int kFrames =
    std::getenv("BATTLE_FRAMES") ? std::max(1, std::atoi(std::getenv("BATTLE_FRAMES"))) : 3000;
// BATTLE_PROFILE=N prints the frame's cost by phase every N frames (the game's --profile).
const int kProfileEvery = std::getenv("BATTLE_PROFILE") ? std::atoi(std::getenv("BATTLE_PROFILE")) : 0;
constexpr float kSpacing = 2.5f;  // strip length per fighter
constexpr float kHeight = 1.05f;  // the characters' origin above the ground

constexpr std::array<const char*, 6> kSoldiers = {"npc/soldier_bandit",   "npc/soldier_cs",
                                                  "npc/soldier_duty",     "npc/soldier_freedom",
                                                  "npc/soldier_military", "npc/soldier_merc"};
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
          {{"name", "AttackPointSecond"},
           {"tag", "attackpointsecond"},
           {"position", {length * 2.0f / 3.0f, kHeight}}}}}};
    s.bringToLife(engine.data().buildSceneFromJson(s, doc, "battle.json"));
    Random& random = engine.random();
    int soldiers = 0, mutants = 0;
    for (int i = 0; i < fighters; ++i) {
        const bool mutant = i % 4 == 3;
        const char* name = mutant ? mutantTemplate(mutants++)
                                  : kSoldiers[static_cast<size_t>(soldiers++) % kSoldiers.size()];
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
    size_t soldiers, mutants;
    std::uint64_t created, hash;
    // Heap allocations per frame over the fight's first second, per object created in it, and per
    // frame once the fight is under way (its frames 11 to 50: the opening frames start everyone).
    double fightAllocs, allocsPerObject, steadyAllocs;
};

struct ScalingTable {
    std::vector<Row> rows;
    ~ScalingTable() {
        if (rows.empty()) return;
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return a.fighters < b.fighters; });
        std::printf("\nbattle scaling (ms per simulated frame; the fight = mean over its first second)\n");
        std::printf("%9s %10s %10s %10s %12s %11s %10s\n", "fighters", "mean", "p99", "fight",
                    "fight/fighter", "vs previous", "peak MiB");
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
        // What the runs did, for checking that a change to the engine leaves the battle as it was:
        // fighters standing, objects created (the shots among them) and the state hash at the end.
        std::printf("\n%9s %9s %9s %9s %17s\n", "fighters", "soldiers", "mutants", "created", "hash");
        for (const Row& r : rows)
            std::printf("%9d %9zu %9zu %9llu %17s\n", r.fighters, r.soldiers, r.mutants,
                        static_cast<unsigned long long>(r.created), hashHex(r.hash).c_str());
        // Heap allocations in the fight: the shots and everything else its frames make.
        std::printf("\n%9s %18s %18s %18s\n", "fighters", "fight_allocs/frame", "allocs/new_object",
                    "frames_11-50");
        for (const Row& r : rows)
            std::printf("%9d %18.1f %18.3f %18.1f\n", r.fighters, r.fightAllocs, r.allocsPerObject, r.steadyAllocs);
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
    // The first second's heap allocations and objects created.
    constexpr size_t kOpening = 50, kStarted = 10;
    std::uint64_t openingAllocs = 0, openingObjects = 0, steadyAllocs = 0;
    const std::uint64_t objectsBefore = engine.scene().objectsCreated();
    // Summaries are taken here, so the profile's own log line never comes due.
    FrameProfile::enable(kProfileEvery > 0 ? std::numeric_limits<int>::max() : 0);
    for (auto _ : state) {
        const std::uint64_t allocsBefore = bench::allocationsSoFar();
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        if (times.size() <= kOpening) {
            openingAllocs += bench::allocationsSoFar() - allocsBefore;
            if (times.size() > kStarted) steadyAllocs += bench::allocationsSoFar() - allocsBefore;
            openingObjects = engine.scene().objectsCreated() - objectsBefore;
        }
        if (kProfileEvery > 0 && times.size() % static_cast<size_t>(kProfileEvery) == 0)
            std::printf("%d fighters, %s\n", fighters, FrameProfile::takeSummary().c_str());
    }
    FrameProfile::enable(0);
    // The first second of game time is the fight itself: most fighters fall in it.
    const size_t opening = std::min<size_t>(times.size(), kOpening);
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
    const size_t soldiers = standing(s, {"CS", "Bandit", "Freedom", "Duty", "Military", "Merc"});
    const size_t mutants = standing(s, {"Mutant"});
    state.counters["soldiers_left"] = static_cast<double>(soldiers);
    state.counters["mutants_left"] = static_cast<double>(mutants);
    state.counters["objects"] = static_cast<double>(s.objectCount());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MiB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    const double fight = opening ? openingSum / static_cast<double>(opening) : 0;
    const double fightAllocs = opening ? static_cast<double>(openingAllocs) / static_cast<double>(opening) : 0;
    const double allocsPerObject =
        openingObjects ? static_cast<double>(openingAllocs) / static_cast<double>(openingObjects) : 0;
    const double steady =
        opening > kStarted ? static_cast<double>(steadyAllocs) / static_cast<double>(opening - kStarted) : 0;
    state.counters["fight_allocs_per_frame"] = fightAllocs;
    gTable.rows.push_back({fighters, mean, state.counters["p99_us"], fight, state.counters["peak_rss_MiB"], soldiers,
                           mutants, s.objectsCreated(), stateHash(s), fightAllocs, allocsPerObject,
                           steady});
}
BENCHMARK(BM_Battle)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);

// --- the open world, long ---------------------------------------------------------------

const int kWorldFrames =
    std::getenv("WORLD_FRAMES") ? std::max(1, std::atoi(std::getenv("WORLD_FRAMES"))) : 3000;
constexpr int kWorldWindow = 3000;
constexpr int kStayFrames = 1000;  // 20 s at each stop
// Where the player stands in turn: the start, the marsh and its lair, the cordon's nest, the dump,
// its ambush, the valley's lair and ambush, the works, the barn's nest, and back.
constexpr float kTour[] = {126, 80, 40, 150, 188, 250, 293, 348, 411, 465, 520, 566, 440, 330};

double residentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_WorldLong(benchmark::State& state) {
    reflect::Registry::instance().resetStatics();
    Engine engine({defaultDataDir(), 1, true});
    engine.data().loadManifest();
    engine.loadSceneNow("world");
    std::vector<double> window;
    window.reserve(kWorldWindow);
    std::printf("\nopen world, %d frames of 0.02 s (ms per frame)\n", kWorldFrames);
    std::printf("%8s %8s %8s %8s %9s %8s %10s %9s\n", "frames", "mean", "p99", "objects", "soldiers",
                "mutants", "rss MiB", "peak MiB");
    int frame = 0;
    double firstMean = 0, lastMean = 0;
    size_t firstObjects = 0, maxObjects = 0;
    for (auto _ : state) {
        Scene& s = engine.scene();
        GameObject* p = s.findWithTag("Player");
        if (p && frame % kStayFrames == 0) {
            const float x = kTour[static_cast<size_t>(frame / kStayFrames) % std::size(kTour)];
            p->transform().setPosition({x, 2.0f, 0.0f});
        }
        if (Player* pc = p ? p->getComponent<Player>() : nullptr) pc->Healthfill = 1.0f;
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        window.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ++frame;
        if (window.size() == kWorldWindow || frame == kWorldFrames) {
            std::sort(window.begin(), window.end());
            double sum = 0;
            for (double t : window) sum += t;
            const double mean = sum / static_cast<double>(window.size());
            const Scene& sc = engine.scene();
            rusage ru{};
            getrusage(RUSAGE_SELF, &ru);
            std::printf("%8d %8.3f %8.3f %8zu %9zu %8zu %10.1f %9.1f\n", frame, mean,
                        window[std::min(window.size() - 1, window.size() * 99 / 100)], sc.objectCount(),
                        standing(sc, {"CS", "Bandit", "Freedom", "Duty", "Military", "Merc"}),
                        standing(sc, {"Mutant"}), residentMiB(), static_cast<double>(ru.ru_maxrss) / 1024.0);
            if (firstObjects == 0) {
                firstObjects = sc.objectCount();
                firstMean = mean;
            }
            maxObjects = std::max(maxObjects, sc.objectCount());
            lastMean = mean;
            window.clear();
        }
    }
    if (std::getenv("WORLD_WHERE")) {
        for (const char* t : {"Mutant", "CS", "Bandit", "Freedom", "Duty", "Military", "Merc"})
            for (const GameObject* o : engine.scene().findAllWithTag(t))
                std::printf("%s %.0f %.1f\n", t, o->transform().position().x, o->transform().position().y);
        std::map<std::string, int> roots;
        for (const GameObject* o : engine.scene().roots()) ++roots[o->name];
        for (const auto& [name, n] : roots)
            if (n > 1) std::printf("roots named %s: %d\n", name.c_str(), n);
    }
    state.counters["first_window_mean_ms"] = firstMean;
    state.counters["last_window_mean_ms"] = lastMean;
    state.counters["objects_first_window"] = static_cast<double>(firstObjects);
    state.counters["objects_max"] = static_cast<double>(maxObjects);
    state.counters["objects_end"] = static_cast<double>(engine.scene().objectCount());
    state.counters["rss_end_MiB"] = residentMiB();
}
BENCHMARK(BM_WorldLong)->Unit(benchmark::kMillisecond)->Iterations(kWorldFrames);

}  // namespace
}  // namespace pustosh
