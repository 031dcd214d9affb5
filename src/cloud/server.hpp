#pragma once
// The cloud service over HTTP (HTTPS when a certificate and key are set). JSON in and out:
//   GET  /health                              {"status":"ok"}
//   POST /auth/signup {email,password}         a grant: uid, email, name, access, refresh, expiresIn
//   POST /auth/signin {email,password}         a grant
//   POST /auth/refresh {refresh}               a new grant (the old refresh token is spent)
//   POST /auth/signout          (bearer)       ends the sign-in: its tokens are revoked
//   POST /auth/name {name}      (bearer)       sets the display name
//   GET|PUT|PATCH /db/<key>/<key>...           a node or leaf: read, replace, set children
// Failures answer {"error":{"code":N,"message":"..."}} with a 4xx status; `code` is the
// authentication error code where there is one.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "cloud/accounts.hpp"
#include "cloud/cloud_log.hpp"
#include "cloud/settings.hpp"
#include "cloud/storage.hpp"

namespace httplib {
class Server;
}

namespace pustosh::cloud {

class CloudServer {
  public:
    CloudServer(CloudSettings settings, std::unique_ptr<CloudStorage> storage, CloudLog& log);
    ~CloudServer();

    // Binds the address (port 0: a free one); false when it cannot.
    bool bind();
    int port() const { return port_; }
    // Serves until stop(); returns false when it could not serve.
    bool run();
    void stop();
    bool running() const;

    CloudStorage& storage() { return *storage_; }
    const CloudSettings& settings() const { return settings_; }

  private:
    void routes();
    // Drops expired tokens now and every `purge_seconds` until stop().
    void purgeLoop();
    CloudSettings settings_;
    std::unique_ptr<CloudStorage> storage_;
    CloudLog& log_;
    Accounts accounts_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    std::mutex purgeMutex_;
    std::condition_variable purgeWake_;
    bool stopping_ = false;
};

}  // namespace pustosh::cloud
