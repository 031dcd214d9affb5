// The service binary killed with SIGKILL while players write loses no acknowledged write.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <map>

#include "cloud_support.hpp"

// Runs the real service as a child process, kills it while several threads write, starts it again
// on the same database and compares what it holds with what it had confirmed. A write counts only
// once its 200 answer has arrived; one cut off by the kill may be stored or not. The test repeats
// this over several rounds for both backends, carrying the confirmed values from round to round.
extern char** environ;

namespace pustosh::test {
namespace {

using json = nlohmann::json;

// A port of 0 means the start failed, and a pid of -1 means there is no process to kill.
struct Spawned {
    pid_t pid = -1;
    int port = 0;
};

// Starts the service on a free port and reads the port it prints.
Spawned startService(const cloud::CloudSettings& settings) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's standard output becomes the pipe, which is how its port gets back here.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("PUSTOSH_CLOUD_PORT=0");
    env.push_back("PUSTOSH_CLOUD_DATABASE=" + settings.database);
    if (!settings.databaseUrl.empty()) env.push_back("PUSTOSH_CLOUD_DATABASE_URL=" + settings.databaseUrl);
    env.push_back("PUSTOSH_CLOUD_HASH_MEMORY=8192");
    env.push_back("PUSTOSH_CLOUD_HASH_PASSES=1");
    env.push_back("PUSTOSH_CLOUD_THREADS=8");
    std::vector<char*> envp;
    // The pointers are taken only once env is complete, because a later push_back could move the
    // strings and leave them dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char exe[] = PUSTOSH_CLOUD_EXE;
    char* argv[] = {exe, nullptr};
    Spawned s;
    if (posix_spawn(&s.pid, exe, &fa, nullptr, argv, envp.data()) != 0) s.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    // The parent's write end has to be closed before reading; otherwise a child that dies without
    // printing would leave fscanf waiting forever instead of meeting the end of the pipe.
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    if (!f || std::fscanf(f, "%d", &s.port) != 1) s.port = 0;
    if (f) std::fclose(f);
    // A printed port does not yet mean answers, so /health is polled, for at most 2000 tries.
    for (int i = 0; i < 2000 && s.port > 0 && send(s.port, "GET", "/health").status != 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return s;
}

// SIGKILL gives the service no chance to flush or close. waitpid makes sure it is gone before
// another one opens the database, and the guard matters because kill with -1 would signal every
// process it may reach.
void killHard(Spawned& s) {
    if (s.pid > 0) {
        ::kill(s.pid, SIGKILL);
        ::waitpid(s.pid, nullptr, 0);
    }
    s.pid = -1;
}

struct CloudCrashTest : ::testing::TestWithParam<Backend> {
    // The order of these members matters: settings needs the directory, and backend needs
    // settings.
    TempDir dir{"pustosh_cloud_crash"};
    cloud::CloudSettings settings = testSettings(dir.path / "cloud.sqlite");
    TestBackend backend{GetParam(), settings};
};

TEST_P(CloudCrashTest, KilledDuringWritesTheServiceKeepsEveryAcknowledgedWrite) {
    const auto& db = settings;
    Spawned s = startService(db);
    ASSERT_GT(s.port, 0);
    // Signed up once, so the access token must also be accepted by the restarted services.
    Player p = signUp(s.port, "crash@b.cd");
    std::map<std::string, int> acknowledged;  // key -> last value the service confirmed
    std::mutex m;
    constexpr int kRounds = 4, kWriters = 4, kAcksBeforeKill = 40;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> acks{0};
        std::atomic<bool> go{true};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w, port = s.port] {
                httplib::Client c("127.0.0.1", port);
                c.set_read_timeout(5, 0);
                const httplib::Headers h = {{"Authorization", "Bearer " + p.access}};
                for (int i = 0; go && i < 1000; ++i) {
                    // Each writer has eight keys of its own, so the values of a key only grow.
                    // Writer 0 in round 2 with i = 13 puts 2013 under w0_5; i stays below 1000, so
                    // the next round starts higher.
                    const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i % 8);
                    const int value = round * 1000 + i;
                    auto r = c.Put(("/db/" + p.uid + "/Crash/" + key).c_str(), h, std::to_string(value),
                                   "application/json");
                    if (!r) break;  // killed
                    if (r->status == 200) {
                        std::lock_guard lock(m);
                        acknowledged[key] = value;
                        ++acks;
                    }
                }
            });
        }
        for (int i = 0; i < 20000 && acks < kAcksBeforeKill; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
        // The kill comes before go is cleared, so the writers are still sending when it strikes.
        killHard(s);
        go = false;
        for (auto& t : writers) t.join();
        s = startService(db);
        ASSERT_GT(s.port, 0) << "round " << round;
        Answer node = send(s.port, "GET", "/db/" + p.uid + "/Crash", "", p.access);
        ASSERT_EQ(node.status, 200);
        std::lock_guard lock(m);
        // Without a confirmed write the loop below would pass with nothing checked.
        EXPECT_GE(acknowledged.size(), 1u);
        for (const auto& [key, value] : acknowledged) {
            // The last acknowledged value, or a later one whose answer the kill cut off.
            ASSERT_TRUE(node.body.contains(key)) << key << " lost in round " << round;
            // If 2005 was confirmed and the answer to 2013 was lost, either value may be stored,
            // but nothing below 2005.
            EXPECT_GE(node.body[key].get<int>(), value) << key << " in round " << round;
        }
    }
    killHard(s);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudCrashTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace pustosh::test
