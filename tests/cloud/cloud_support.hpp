/*
 * Runs a real CloudServer on its own thread and drives it with blocking HTTP calls, so tests see
 * what a client sees. Settings come from testSettings and pass through TestBackend, which may add
 * a database URL, before RunningCloud starts from them; in the other order the server would miss
 * that URL. send turns each response into an Answer, which signUp, errorCode and errorText read.
 * The log is shared between the server and the test under a mutex.
 */
#pragma once
// A pustosh-cloud service in the test process on a free loopback port, over a temporary
// database, and a small JSON client for it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/server.hpp"
#include "pg_test_database.hpp"
#include "platform/services/request.hpp"
#include "platform/services/services.hpp"
#include "platform/services/service_support.hpp"

namespace pustosh::test {

// Keeps every log line, to check what is logged.
struct KeptLog : cloud::CloudLog {
    std::mutex m;
    std::vector<std::string> lines;
    void line(const std::string& text) override {
        std::lock_guard lock(m);
        lines.push_back(text);
    }
    std::string all() {
        std::lock_guard lock(m);
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
};

inline cloud::CloudSettings testSettings(const std::filesystem::path& db) {
    cloud::CloudSettings s;
    s.port = 0;
    s.database = db.string();
    // 8 KiB and one pass keep the many sign-ups and sign-ins of the tests cheap.
    s.hashMemory = 8192;
    s.hashPasses = 1;
    s.threads = 4;
    return s;
}

// The storage a test runs on: each service and crash test runs on both.
enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::Sqlite ? "sqlite" : "postgres");
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "sqlite" : "postgres";
}

// The database of one test: the settings' SQLite file, or a fresh PostgreSQL database.
struct TestBackend {
    // Stays null for SQLite. It drops its database when destroyed, so it has to outlive the
    // service that uses it.
    std::unique_ptr<PgTestDatabase> pg;
    TestBackend(Backend b, cloud::CloudSettings& s) {
        if (b == Backend::Postgres) {
            pg = std::make_unique<PgTestDatabase>();
            s.databaseUrl = pg->url;
        }
    }
};

struct RunningCloud {
    // Declared before server, which logs into it, so it is destroyed later. It also collects lines
    // across restarts.
    KeptLog log;
    std::unique_ptr<cloud::CloudServer> server;
    std::thread thread;
    int port = 0;

    explicit RunningCloud(const cloud::CloudSettings& s) { start(s); }
    ~RunningCloud() { stop(); }
    // Call stop before starting again: assigning to a thread that is still joinable ends the
    // process. Binding happens here on the caller's thread, so a failure throws to the caller and
    // the port is known before run begins.
    void start(const cloud::CloudSettings& s) {
        server = std::make_unique<cloud::CloudServer>(s, cloud::openStorage(s), log);
        if (!server->bind()) throw std::runtime_error("cannot bind");
        port = server->port();
        thread = std::thread([this] { server->run(); });
        // Waits about 2 seconds at most, and start returns either way.
        for (int i = 0; i < 2000 && !server->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        // Makes a second stop harmless, such as the destructor's after an explicit one.
        if (!server) return;
        server->stop();
        // The join must come before the reset, because run is still using the server until it
        // returns.
        thread.join();
        server.reset();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

struct Answer {
    int status = 0;
    nlohmann::json body;
    std::string retryAfter;
};

inline Answer send(int port, const std::string& method, const std::string& path, const std::string& body = {},
                   const std::string& token = {}) {
    httplib::Client c("127.0.0.1", port);
    httplib::Headers h;
    if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
    httplib::Result r = method == "GET"     ? c.Get(path.c_str(), h)
                        : method == "PUT"   ? c.Put(path.c_str(), h, body, "application/json")
                        : method == "PATCH" ? c.Patch(path.c_str(), h, body, "application/json")
                                            : c.Post(path.c_str(), h, body, "application/json");
    Answer a;
    // Status 0 means that no response arrived.
    if (!r) return a;
    a.status = r->status;
    // With exceptions off, a body that is not JSON gives a discarded value, which the is_object
    // checks below reject.
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    a.retryAfter = r->get_header_value("Retry-After");
    return a;
}

inline int errorCode(const Answer& a) {
    return a.body.is_object() && a.body.contains("error") ? a.body["error"].value("code", 0) : 0;
}
inline std::string errorText(const Answer& a) {
    return a.body.is_object() && a.body.contains("error") ? a.body["error"].value("message", "") : "";
}

struct Player {
    std::string uid, access, refresh;
};

inline Player signUp(int port, const std::string& email, const std::string& password = "secret1") {
    Answer a = send(port, "POST", "/auth/signup", nlohmann::json{{"email", email}, {"password", password}}.dump());
    if (a.status != 200) throw std::runtime_error("sign-up failed: " + a.body.dump());
    return {a.body["uid"], a.body["access"], a.body["refresh"]};
}

// Hands completions over until `r` is done (the network client works on its own thread).
template <class R>
void awaitCloud(CompletionQueue& q, const R& r, int ms = 10000) {
    for (int i = 0; i < ms && !r.done(); ++i) {
        q.drain();
        // The drain may have finished r, so this second check saves a pointless sleep.
        if (!r.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace pustosh::test
