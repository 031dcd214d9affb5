#pragma once
// Scripted stand-ins for the profile services, for tests: everything in memory, every request
// completing at the next hand-over to the loop (or when released), and failures on demand.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/auth_service.hpp"
#include "platform/services/realtime_database.hpp"

namespace pustosh {

class ScriptedDatabase : public RealtimeDatabase {
  public:
    using RealtimeDatabase::RealtimeDatabase;
    WriteRequest write(const std::vector<std::string>& path, nlohmann::json value) override;
    Request<Snapshot> read(const std::vector<std::string>& path) override;

    nlohmann::json tree;                  // what is stored (seed it, read it)
    int failNext = 0;                     // the next N requests fail and change nothing
    bool holding = false;                 // requests wait for release()
    void release();                       // hands the held requests over, in order
    size_t unsavedWrites() const override { return heldWrites_; }  // writes held back
    std::vector<std::string> readPaths;   // "/"-joined path of every fetch ("" the root)
    std::vector<std::string> writePaths;  // and of every write

  private:
    std::deque<std::function<void()>> held_;
    size_t heldWrites_ = 0;
    void issue(std::function<void()> step);
};

class ScriptedAuth : public AuthServiceCommon {
  public:
    explicit ScriptedAuth(CompletionQueue& completions) : completions_(completions) {}
    Request<AuthSession> signIn(const std::string& email, const std::string& password) override;
    Request<AuthSession> signInWithToken(const std::string& email, const std::string& token) override;
    Request<AuthSession> createUser(const std::string& email, const std::string& password) override;
    WriteRequest setDisplayName(const std::string& name) override;
    void signOut() override;

    struct Account {
        std::string userId, password, displayName;
    };
    std::map<std::string, Account> accounts;      // by e-mail
    std::map<std::string, std::string> sessions;  // token -> e-mail (revoked ones removed)
    // Failures for the next requests, in order: a code, or none for a failure without a code.
    std::deque<std::optional<int>> failures;
    bool failDisplayName = false;
    void addAccount(const std::string& email, const std::string& password, const std::string& name,
                    const std::string& userId);

  private:
    bool scriptedFailure(Request<AuthSession>& r);
    Request<AuthSession> succeed(const std::string& email);
    CompletionQueue& completions_;
    std::string token_;
    int nextUser_ = 1, nextToken_ = 1;
};

}  // namespace pustosh
