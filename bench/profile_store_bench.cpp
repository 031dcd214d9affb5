// The embedded profile store: one-leaf durable writes (each committed before the next is
// issued) and the menu's save as one burst of 30 writes, from issue to the last completion.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/embedded_store.hpp"

namespace {

using namespace pustosh;

// One temporary database folder with an open store on it, built anew for each benchmark function
// call. Members are destroyed in reverse order, so q, declared before store and db, outlives both.
struct Store {
    std::filesystem::path dir;
    CompletionQueue q;
    std::shared_ptr<EmbeddedStore> store;
    std::unique_ptr<EmbeddedDatabase> db;
    Store() {
        // An unset or empty variable falls back to the system temp folder. The process id in the
        // folder name keeps two runs at the same time apart.
        const char* base = std::getenv("PUSTOSH_BENCH_DIR");
        dir = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
              ("pustosh_bench_store_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        EmbeddedStoreConfig c;
        c.file = dir / "p.sqlite";
        store = std::make_shared<EmbeddedStore>(c, q);
        db = std::make_unique<EmbeddedDatabase>(store);
    }
    ~Store() {
        // The database was built on the store, so it is released first. The folder is deleted
        // last, after both pointers have been let go.
        db.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }
    template <class R>
    void wait(const R& r) {
        // Flush and drain are repeated until this request reports done, so a request that never
        // completes would loop here forever. One that is already done costs no pass at all.
        while (!r.done()) {
            store->flush();
            q.drain();
        }
    }
};

void BM_OneLeafDurableWrite(benchmark::State& state) {
    Store s;
    DatabaseRef exp = s.db->root().child("4dQkWq0sZ1bH9vN3pL7xR2cT8mYf").child("exp");
    int v = 0;
    for (auto _ : state) {
        // The counter makes each written value differ from the one before it.
        WriteRequest w = exp.setInt(++v);
        s.wait(w);
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall-clock time is measured because time spent waiting for the disk would not show up as CPU
// time of this thread.
BENCHMARK(BM_OneLeafDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One-leaf writes issued as the game issues them (without waiting for each other), every one
// acknowledged only once it is on disk: what the store sustains.
void BM_OneLeafWritesIssuedTogether(benchmark::State& state) {
    Store s;
    DatabaseRef me = s.db->root().child("4dQkWq0sZ1bH9vN3pL7xR2cT8mYf");
    const int n = static_cast<int>(state.range(0));
    int v = 0;
    std::vector<WriteRequest> writes;
    for (auto _ : state) {
        writes.clear();
        // The keys cycle through k0 to k63. With n = 1000, k0 to k39 are written 16 times per
        // iteration and k40 to k63 15 times, so later writes replace earlier ones.
        for (int i = 0; i < n; ++i) writes.push_back(me.child("k" + std::to_string(i % 64)).setInt(++v));
        for (auto& w : writes) s.wait(w);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OneLeafWritesIssuedTogether)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MenuSaveBurstOf30(benchmark::State& state) {
    Store s;
    DatabaseRef me = s.db->root().child("4dQkWq0sZ1bH9vN3pL7xR2cT8mYf");
    // Same keys and order as Account's UpdateDataAccount (17), UpdateDataKills (4) and
    // UpdateDataArts (9) in one go. Here every value is an integer, even for name and the flags.
    static const char* kKeys[30] = {"name",
                                    "exp",
                                    "money",
                                    "bolt",
                                    "coins",
                                    "aksufire",
                                    "aksuanime",
                                    "aksulisichki",
                                    "mkawhite",
                                    "mkapink",
                                    "mkaorange",
                                    "cs",
                                    "bandit",
                                    "freedom",
                                    "duty",
                                    "military",
                                    "Factions/Merc",
                                    "Kills/Bloodsuckers",
                                    "Kills/Enemies",
                                    "Kills/Zombies",
                                    "Kills/Boars",
                                    "Kills/Artifacts/Art1",
                                    "Kills/Artifacts/Art2",
                                    "Kills/Artifacts/Art3",
                                    "Kills/Artifacts/Art4",
                                    "Kills/Artifacts/Art5",
                                    "Kills/Artifacts/Art6",
                                    "Kills/Artifacts/Art7",
                                    "Kills/Artifacts/Art8",
                                    "Kills/Artifacts/Art9"};
    int v = 0;
    for (auto _ : state) {
        std::vector<WriteRequest> burst;
        burst.reserve(30);
        ++v;
        for (const char* k : kKeys) burst.push_back(me.child(k).setInt(v));
        // Waiting starts only after all 30 are issued, so the passes made for the first request
        // can complete later ones too.
        for (auto& w : burst) s.wait(w);
    }
}
BENCHMARK(BM_MenuSaveBurstOf30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
