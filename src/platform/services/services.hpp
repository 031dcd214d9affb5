#pragma once
// The engine's hosted services: authentication, the realtime database, the credential store,
// rewarded adverts and the diagnostic log (the settings store is SettingsStore). The embedded defaults are made on first use,
// in the profile directory: $PUSTOSH_PROFILE_DIR, else $XDG_DATA_HOME/pustosh, else
// ~/.local/share/pustosh. Tests put scripted stand-ins in their place (useScripted()).
//
// pump() runs once a frame on the game loop, before the waiting tasks resume: it hands over
// the completions the backends have finished since the last frame.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/ad_service.hpp"
#include "platform/services/auth_service.hpp"
#include "platform/services/credential_store.hpp"
#include "platform/services/diagnostic_log.hpp"
#include "platform/services/realtime_database.hpp"
#include "platform/services/request.hpp"

namespace pustosh {

class CloudClient;
class EmbeddedStore;
class ScriptedAdService;
class ScriptedAuth;
class ScriptedDatabase;

class Services {
  public:
    // `persistent`: the embedded store lives in the profile directory. Otherwise (headless runs
    // and scenarios), unless $PUSTOSH_PROFILE_DIR names a directory, it lives in memory for the
    // run only and never touches the player's own profile.
    explicit Services(bool persistent = false);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    AuthService& auth();
    RealtimeDatabase& database();
    CredentialStore& credentials();
    DiagnosticLog& log();
    // Rewarded adverts: the embedded LocalAdService (an in-game advert screen) by default.
    AdService& ads();

    void setAuth(std::unique_ptr<AuthService> a);
    void setDatabase(std::unique_ptr<RealtimeDatabase> d);
    void setCredentials(std::unique_ptr<CredentialStore> c);
    void setLog(std::unique_ptr<DiagnosticLog> l);
    void setAds(std::unique_ptr<AdService> a);
    // A scripted advert service in place of the default (tests).
    ScriptedAdService& useScriptedAds();

    // Scripted auth and database, a memory credential store and a memory log in place of the defaults.
    struct Scripted {
        ScriptedAuth& auth;
        ScriptedDatabase& database;
        MemoryCredentialStore& credentials;
        MemoryLog& log;
    };
    Scripted useScripted();

    CompletionQueue& completions() { return completions_; }
    size_t pump() { return completions_.drain(); }
    // Waits for the embedded store to commit everything issued so far (tests, shutdown).
    void flush();

    // Where the embedded store keeps its files.
    static std::filesystem::path profileDir();
    // The argon2id cost of new passwords: PUSTOSH_HASH_PASSES and PUSTOSH_HASH_MEMORY (bytes)
    // may lower it for tests; the defaults (two passes, 19 MiB) are the shipped ones.
    static unsigned long long hashPasses();
    static size_t hashMemory();

    bool inMemory() const;

    // The address of a pustosh-cloud service to keep the profile on instead of the embedded
    // store: $PUSTOSH_CLOUD_URL (the game's --cloud), else the setting "cloud_url"; empty for none.
    static std::string cloudUrl();
    // The name under which the credential store keeps the session token (rotated by the
    // network client).
    static constexpr const char* kSessionTokenName = "token";

  private:
    void embedded();
    bool cloud();
    void settle();
    bool persistent_ = false;
    CompletionQueue completions_;  // destroyed last: the backends push into it
    std::shared_ptr<EmbeddedStore> store_;
    std::shared_ptr<CloudClient> cloud_;
    std::unique_ptr<AuthService> auth_;
    std::unique_ptr<RealtimeDatabase> database_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<DiagnosticLog> log_;
    std::unique_ptr<AdService> ads_;
};

}  // namespace pustosh
