// Cost of instantiating a loaded template into a headless scene and removing it again: the
// projectile every shot fires, the muzzle flash it leaves and a whole soldier. Each iteration
// instantiates one copy at a point, brings it to life, removes it and flushes the removal.
// Awake, onEnable and the removal are part of the cost, as they are for every shot fired.
// Reports the heap allocations per iteration (counted on this thread, alloc_count.hpp) beside the time.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "alloc_count.hpp"
#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template.hpp"

namespace pustosh {
namespace {

constexpr const char* kTemplates[] = {"weapons/bullet545", "weapons/muzzle_flash", "npc/soldier_bandit"};

void BM_InstantiateTemplate(benchmark::State& state) {
    const char* name = kTemplates[state.range(0)];
    state.SetLabel(name);
    reflect::Registry::instance().resetStatics();
    Engine engine({defaultDataDir(), 1, true});
    engine.data().loadManifest();
    Scene& s = engine.newScene("bench");
    const auto t = engine.data().templ(name);
    float x = 0.0f;
    // One copy stays in the scene throughout, as in a fight where other shots are in flight, so
    // whatever the components share between copies (a sprite's drawing) stays warm.
    s.instantiate(*t, {-5.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    s.runStarts();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationsSoFar();
        GameObject* o = s.instantiate(*t, {x, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(o);
        s.destroy(o);
        s.flushRemovals();
        // Clears the start queue of the removed copy's components.
        s.runStarts();
        allocations += bench::allocationsSoFar() - before;
        x += 0.5f;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The standing copy alone: every removal went through.
    state.counters["objects_left"] = static_cast<double>(s.objectCount());
}
BENCHMARK(BM_InstantiateTemplate)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pustosh
