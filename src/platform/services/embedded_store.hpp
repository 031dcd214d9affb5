#pragma once
// The one-machine default of the profile services: accounts and the realtime tree in one
// SQLite file (WAL, synchronous=FULL) worked on by one worker thread (in the browser build,
// where there are no worker threads, on the main thread as each request is issued). Requests go to the
// worker in the order they are issued and are applied in that order; the worker commits
// what has queued up as one transaction and only then hands the completions to the game
// loop, so a completed write is on disk. Passwords are kept as argon2id hashes (libsodium)
// and sign-ins hand out revocable session tokens, kept as hashes too.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/auth_service.hpp"
#include "platform/services/realtime_database.hpp"

struct sqlite3;

namespace pustosh {

struct EmbeddedStoreConfig {
    std::filesystem::path file;  // the SQLite file
    // argon2id cost: at least 19 MiB and two passes in the shipped game (tests use less).
    unsigned long long hashPasses = 2;
    size_t hashMemory = size_t{19} << 20;
};

class EmbeddedStore {
  public:
    EmbeddedStore(EmbeddedStoreConfig config, CompletionQueue& completions);
    // Finishes every request issued so far, then stops the worker.
    ~EmbeddedStore();
    EmbeddedStore(const EmbeddedStore&) = delete;
    EmbeddedStore& operator=(const EmbeddedStore&) = delete;

    const EmbeddedStoreConfig& config() const { return config_; }
    CompletionQueue& completions() { return completions_; }

    // A unit of work for the worker thread: `work` runs there (throwing std::runtime_error on
    // failure), `done` runs on the game loop once the work is committed, with the error text
    // ("" on success). `batched` work shares the worker's open transaction with its neighbours;
    // the other work (password hashing) runs between transactions.
    using Work = std::function<void(sqlite3* db)>;
    using Done = std::function<void(const std::string& error)>;
    void post(Work work, Done done, bool batched = true);
    // Blocks until everything posted so far is committed (tests, benchmarks, shutdown).
    void flush();

  private:
    struct Posted;
    void run();
    void runBatch(std::vector<Posted>& batch);
    void open();
    EmbeddedStoreConfig config_;
    CompletionQueue& completions_;
    sqlite3* db_ = nullptr;
    std::string openError_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    struct Posted {
        Work work;
        Done done;
        bool batched;
    };
    std::deque<Posted> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

class EmbeddedDatabase : public RealtimeDatabase {
  public:
    explicit EmbeddedDatabase(std::shared_ptr<EmbeddedStore> store);
    WriteRequest write(const std::vector<std::string>& path, nlohmann::json value) override;
    Request<Snapshot> read(const std::vector<std::string>& path) override;

  private:
    std::shared_ptr<EmbeddedStore> store_;
};

class EmbeddedAuth : public AuthServiceCommon {
  public:
    explicit EmbeddedAuth(std::shared_ptr<EmbeddedStore> store);
    Request<AuthSession> signIn(const std::string& email, const std::string& password) override;
    Request<AuthSession> signInWithToken(const std::string& email, const std::string& token) override;
    Request<AuthSession> createUser(const std::string& email, const std::string& password) override;
    WriteRequest setDisplayName(const std::string& name) override;
    void signOut() override;

  private:
    void adopt(const AuthSession& s);
    Request<AuthSession> refuse(ServiceError e);
    std::shared_ptr<EmbeddedStore> store_;
    std::string token_;  // of the current sign-in
};

}  // namespace pustosh
