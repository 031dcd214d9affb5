#pragma once
// The game's client of pustosh-cloud: AuthService and RealtimeDatabase over HTTP(S), with the
// same behaviour as the embedded store. The requests go one at a time in the order they were
// issued (on the desktop from one worker thread, in a browser from the page's fetch), so a fetch sees every
// write issued before it. While the service cannot be reached, writes wait in order and are sent when it
// answers again (unsavedWrites() counts them, so the game can tell the player the profile is not yet saved);
// other requests fail at once with the network error code. An expired access token is refreshed and the
// request sent again; the refresh token rotates and tokenRotated() reports the new one.
//
// With a journal file, writes not yet confirmed survive the game quitting: each write is added
// to the file when issued and marked done when the service took it (or refused it for good). At
// the next start the writes left in the file wait until their player signs in again, then go out
// first, in their order, before anything issued after the sign-in.
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/auth_service.hpp"
#include "platform/services/cloud_transport.hpp"
#include "platform/services/realtime_database.hpp"

namespace pustosh {

class CloudClient {
  public:
    // `journal` empty: writes not yet sent are lost when the game quits.
    CloudClient(std::string url, CompletionQueue& completions, std::filesystem::path journal = {});
    // Stops the worker; writes not yet sent stay in the journal.
    ~CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    // What one attempt of a request gives: the service's answer, or no answer at all.
    struct Reply {
        bool reached = false;
        int status = 0;
        nlohmann::json body;
    };
    // One request: the method, the path, the JSON body (none for GET) and whether it carries
    // the access token (refreshed once when it has expired).
    struct Call {
        std::string method, path;
        std::optional<nlohmann::json> body;
        bool withToken = true;
    };
    // Runs on the client's side with the reply before it is final (keeps tokens; may turn it
    // into a refusal).
    using After = std::function<void(CloudClient&, Reply&)>;
    // `finish` runs on the game loop with the final reply. Writes (`retry`) are tried until the
    // service answers; the others fail with an unreached reply when it does not.
    void post(Call call, After after, std::function<void(const Reply&)> finish, bool retry);

    // The player whose writes are issued from now on (game loop; empty: nobody signed in).
    void setOwner(const std::string& uid);

    void setTokens(std::string access, std::string refresh);
    // Client side, when `uid` has signed in: that player's journalled writes go right after.
    void resumeWrites(const std::string& uid);
    void clearTokens();

    size_t unsavedWrites() const;
    bool reachable() const;
    CompletionQueue& completions() { return completions_; }
    // Called on the game loop with (old, new) refresh token after a rotation.
    std::function<void(const std::string&, const std::string&)> tokenRotated;
    // Blocks until every request posted so far is finished (tests). Where the page's event
    // loop answers the requests (a browser) it cannot wait and returns at once.
    void flush();

  private:
    struct Job {
        Call call;
        After after;
        std::function<void(const Reply&)> finish;
        bool retry;
        long long entry = 0;  // its journal line (0: not journalled)
    };
    // A write read back from the journal, waiting for its player.
    struct Kept {
        long long entry;
        std::string owner, path;
        nlohmann::json value;
    };
    void loadJournal();
    void journalLine(const nlohmann::json& line);  // these with mutex_ held
    void compactJournal();
    void takeKept();
    void send(const std::string& method, const std::string& path, const nlohmann::json* body,
              const std::string& token, std::function<void(Reply)> done);
    // One attempt of a job (with the token refresh); `done` gets the reply (after `after`).
    void attempt(Job& job, std::function<void(Reply)> done);
    // Ends the job in front with its reply; false when it is a write that must wait and retry.
    bool settle(Reply r);
    void run();   // the worker thread (a blocking transport)
    void pump();  // the next job, from the page's event loop (a transport that does not block)
    void busy(bool on);
    std::string url_;
    CompletionQueue& completions_;
    std::unique_ptr<CloudTransport> http_;
    std::string access_, refresh_;  // worker only
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::filesystem::path journal_;
    std::FILE* journalFile_ = nullptr;
    long long lastEntry_ = 0;
    std::vector<Kept> kept_;
    std::string owner_, resumeFor_;
    size_t unsaved_ = 0;
    bool busy_ = false, stop_ = false, reachable_ = true;
    int pauseMs_ = 100;
    std::thread worker_;
};

// Percent-encodes a key for a URL path.
std::string urlKey(const std::string& key);

class CloudDatabase : public RealtimeDatabase {
  public:
    explicit CloudDatabase(std::shared_ptr<CloudClient> client);
    WriteRequest write(const std::vector<std::string>& path, nlohmann::json value) override;
    Request<Snapshot> read(const std::vector<std::string>& path) override;
    size_t unsavedWrites() const override { return client_->unsavedWrites(); }

  private:
    std::shared_ptr<CloudClient> client_;
};

class CloudAuth : public AuthServiceCommon {
  public:
    explicit CloudAuth(std::shared_ptr<CloudClient> client);
    Request<AuthSession> signIn(const std::string& email, const std::string& password) override;
    Request<AuthSession> signInWithToken(const std::string& email, const std::string& token) override;
    Request<AuthSession> createUser(const std::string& email, const std::string& password) override;
    WriteRequest setDisplayName(const std::string& name) override;
    void signOut() override;

  private:
    Request<AuthSession> grant(const std::string& path, nlohmann::json body, const std::string& email);
    std::shared_ptr<CloudClient> client_;
};

// The service's error of a reply (the network error when it was not reached).
ServiceError cloudError(const CloudClient::Reply& r);

}  // namespace pustosh
