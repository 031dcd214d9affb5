// pustosh-cloud over loopback, 16 clients each on its own connection and its own account:
// durable one-leaf writes, node reads, and the menu's save as a burst of 30 writes from one
// client. Counters: requests per second over all clients, and p50 / p99 latency in ms. Each runs
// on SQLite (argument 0) and on PostgreSQL (argument 1: a private server the benchmark starts,
// or the one $PUSTOSH_TEST_PG_INFO names, on a fresh database).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "cloud/server.hpp"
#include "pg_test_database.hpp"

namespace {

using namespace pustosh;
using namespace pustosh::cloud;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Service {
    std::filesystem::path dir;
    CloudLog log{std::fopen("/dev/null", "w")};
    std::unique_ptr<CloudServer> server;
    std::thread thread;
    struct Account {
        std::string uid, access;
    };
    std::vector<Account> accounts;
    std::unique_ptr<test::PgTestDatabase> pg;
    Service(int players, bool postgres) {
        const char* base = std::getenv("PUSTOSH_BENCH_DIR");
        dir = std::filesystem::path(base && *base ? base : std::filesystem::temp_directory_path().c_str()) /
              ("pustosh_bench_cloud_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        CloudSettings s;
        s.port = 0;
        s.database = (dir / "cloud.sqlite").string();
        s.hashMemory = 8192;  // sign-ups are not what is measured
        s.hashPasses = 1;
        s.threads = 32;
        if (postgres) {
            pg = std::make_unique<test::PgTestDatabase>();
            s.databaseUrl = pg->url;
        }
        server = std::make_unique<CloudServer>(s, openStorage(s), log);
        server->bind();
        thread = std::thread([this] { server->run(); });
        while (!server->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        httplib::Client c("127.0.0.1", server->port());
        for (int i = 0; i < players; ++i) {
            auto r = c.Post("/auth/signup",
                            json{{"email", "p" + std::to_string(i) + "@b.cd"}, {"password", "secret1"}}.dump(),
                            "application/json");
            json g = json::parse(r->body);
            accounts.push_back({g["uid"], g["access"]});
        }
    }
    ~Service() {
        server->stop();
        thread.join();
        server.reset();
        pg.reset();
        std::filesystem::remove_all(dir);
    }
};

// Runs `perClient` requests on each of 16 clients at once; returns every latency in ms.
template <class F>
std::vector<double> storm(Service& s, int perClient, F request) {
    const int clients = static_cast<int>(s.accounts.size());
    std::vector<std::vector<double>> lat(clients);
    std::vector<std::thread> ts;
    for (int c = 0; c < clients; ++c) {
        ts.emplace_back([&, c] {
            httplib::Client h("127.0.0.1", s.server->port());
            h.set_keep_alive(true);
            h.set_tcp_nodelay(true);
            const httplib::Headers hd = {{"Authorization", "Bearer " + s.accounts[c].access}};
            for (int i = 0; i < perClient; ++i) {
                auto t0 = Clock::now();
                request(h, hd, s.accounts[c].uid, i);
                lat[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    }
    for (auto& t : ts) t.join();
    std::vector<double> all;
    for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
    return all;
}

void report(benchmark::State& state, std::vector<double>& lat, double seconds) {
    std::sort(lat.begin(), lat.end());
    state.counters["per_s"] = static_cast<double>(lat.size()) / seconds;
    state.counters["p50_ms"] = lat[lat.size() / 2];
    state.counters["p99_ms"] = lat[lat.size() * 99 / 100];
}

constexpr int kClients = 16;

void CloudWrites16(benchmark::State& state) {
    Service s(kClients, state.range(0) == 1);
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto lat = storm(s, 200, [](httplib::Client& h, const httplib::Headers& hd, const std::string& uid, int i) {
            h.Put(("/db/" + uid + "/exp").c_str(), hd, std::to_string(i), "application/json");
        });
        report(state, lat, std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(CloudWrites16)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void CloudReads16(benchmark::State& state) {
    Service s(kClients, state.range(0) == 1);
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto lat = storm(s, 500, [](httplib::Client& h, const httplib::Headers& hd, const std::string& uid, int) {
            h.Get(("/db/" + uid).c_str(), hd);
        });
        report(state, lat, std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(CloudReads16)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The menu's save: 30 leaf writes issued back to back by each client, timed as one burst.
void CloudMenuSaveBurst16(benchmark::State& state) {
    Service s(kClients, state.range(0) == 1);
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto lat = storm(s, 5, [](httplib::Client& h, const httplib::Headers& hd, const std::string& uid, int) {
            for (int k = 0; k < 30; ++k)
                h.Put(("/db/" + uid + "/Kills/Artifacts/Art" + std::to_string(k % 9 + 1)).c_str(), hd,
                      std::to_string(k), "application/json");
        });
        report(state, lat, std::chrono::duration<double>(Clock::now() - t0).count());
        state.counters["per_s"] = state.counters["per_s"] * 30;  // writes, not bursts
    }
}
BENCHMARK(CloudMenuSaveBurst16)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
