/*
 * Creates each service on first use and keeps it until it is replaced or this object ends. auth()
 * and database() first try the network client and otherwise fall back to the embedded store,
 * sharing whichever one was made. Backends report through completions_, which pump() drains, so
 * replacing the account or database service first goes through settle(). Environment variables and
 * the constructor flag decide between files and memory.
 */
#include "platform/services/services.hpp"

#include <cstdlib>
#include <string>

#include "platform/services/cloud_client.hpp"
#include "platform/services/embedded_store.hpp"
#include "platform/services/local_ads.hpp"
#include "platform/services/scripted_ads.hpp"
#include "platform/services/scripted_services.hpp"
#include "platform/services/settings_store.hpp"

namespace pustosh {

Services::Services(bool persistent) : persistent_(persistent) {}

bool Services::inMemory() const {
    const char* d = std::getenv("PUSTOSH_PROFILE_DIR");
    // An empty PUSTOSH_PROFILE_DIR counts as unset; a non-empty one selects files even when
    // persistent_ is false.
    return !persistent_ && !(d && *d);
}

Services::~Services() {
    // The backends first (the store finishes what was issued), then the completion queue.
    auth_.reset();
    database_.reset();
    ads_.reset();
    // Dropped after auth_ and database_, which were built on the store or the client.
    store_.reset();
    cloud_.reset();
}

std::filesystem::path Services::profileDir() {
    if (const char* d = std::getenv("PUSTOSH_PROFILE_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "pustosh";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local" / "share" / "pustosh";
    return std::filesystem::path(".pustosh");
}

namespace {
// Gives the fallback when the variable is unset, empty, followed by other text or below min; a low
// value is not raised to min. With min 8192, "65536" is used, while "64k" and "100" both give the
// fallback.
unsigned long long envNumber(const char* name, unsigned long long fallback, unsigned long long min) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    unsigned long long n = std::strtoull(v, &end, 10);
    return (end && *end == '\0' && n >= min) ? n : fallback;
}
}  // namespace

unsigned long long Services::hashPasses() {
    return envNumber("PUSTOSH_HASH_PASSES", 2, 1);
}
size_t Services::hashMemory() {
    // The default is 19 * 1048576 = 19922944 bytes; size_t{19} makes the shift happen in size_t
    // rather than int.
    return static_cast<size_t>(envNumber("PUSTOSH_HASH_MEMORY", size_t{19} << 20, 8192));
}

void Services::embedded() {
    // auth() and database() both come here, and the early return makes them share one store. The
    // hash costs are therefore read once, when the store is made.
    if (store_) return;
    EmbeddedStoreConfig c;
    // ":memory:" is SQLite's own name for a database that has no file and vanishes when closed.
    c.file = inMemory() ? std::filesystem::path(":memory:") : profileDir() / "profile.sqlite";
    c.hashPasses = hashPasses();
    c.hashMemory = hashMemory();
    store_ = std::make_shared<EmbeddedStore>(c, completions_);
}

std::string Services::cloudUrl() {
    if (const char* u = std::getenv("PUSTOSH_CLOUD_URL"); u && *u) return u;
    return SettingsStore::instance().getString("cloud_url");
}

bool Services::cloud() {
    // Once made, the client stays, so a later change of address has no effect on it. While there
    // is no address, each call looks again.
    if (cloud_) return true;
    const std::string url = cloudUrl();
    if (url.empty()) return false;
    // Writes the service has not confirmed yet are kept in the profile directory across restarts.
    cloud_ = std::make_shared<CloudClient>(url, completions_,
                                           inMemory() ? std::filesystem::path() : profileDir() / "cloud_queue.jsonl");
    cloud_->tokenRotated = [this](const std::string& old, const std::string& fresh) {
        CredentialStore& c = credentials();
        // The kept token is replaced only if it is still the old one, so a rotation that arrives
        // after another sign-in does not overwrite the newer token. credentials() is asked at that
        // moment, so a store put in by setCredentials() is the one updated.
        if (c.get(kSessionTokenName) == old) c.set(kSessionTokenName, fresh);
    };
    return true;
}

AuthService& Services::auth() {
    // A service that is already set, by setAuth() or an earlier call, is returned without asking
    // cloud().
    if (!auth_ && cloud()) auth_ = std::make_unique<CloudAuth>(cloud_);
    if (!auth_) {
        embedded();
        auth_ = std::make_unique<EmbeddedAuth>(store_);
    }
    return *auth_;
}

RealtimeDatabase& Services::database() {
    if (!database_ && cloud()) database_ = std::make_unique<CloudDatabase>(cloud_);
    if (!database_) {
        embedded();
        database_ = std::make_unique<EmbeddedDatabase>(store_);
    }
    return *database_;
}

CredentialStore& Services::credentials() {
    // Runs that keep the profile in memory (headless, scenarios, tests) keep the kept sign-in
    // there too, so they never read or write the player's own.
    if (!credentials_) {
        if (inMemory())
            credentials_ = std::make_unique<MemoryCredentialStore>();
        else
            credentials_ = std::make_unique<FileCredentialStore>(profileDir() / "credentials.json");
    }
    return *credentials_;
}

DiagnosticLog& Services::log() {
    if (!log_) log_ = std::make_unique<ConsoleLog>();
    return *log_;
}

AdService& Services::ads() {
    if (!ads_) ads_ = std::make_unique<LocalAdService>(completions_);
    return *ads_;
}

void Services::setAds(std::unique_ptr<AdService> a) {
    ads_ = std::move(a);
}

ScriptedAdService& Services::useScriptedAds() {
    auto a = std::make_unique<ScriptedAdService>(completions_);
    // Moving the unique_ptr does not move the object, so this reference holds until the advert
    // service is replaced or Services ends.
    ScriptedAdService& out = *a;
    ads_ = std::move(a);
    return out;
}

// Before a backend is replaced, what it has already finished is handed over while it still exists.
void Services::settle() {
    // Flushing comes before drain(), so results finished by the flush are handed over too; the
    // other way round they would wait until after the replacement.
    if (store_) store_->flush();
    if (cloud_) cloud_->flush();
    completions_.drain();
}

void Services::setAuth(std::unique_ptr<AuthService> a) {
    settle();
    auth_ = std::move(a);
}
void Services::setDatabase(std::unique_ptr<RealtimeDatabase> d) {
    settle();
    database_ = std::move(d);
}
void Services::setCredentials(std::unique_ptr<CredentialStore> c) {
    credentials_ = std::move(c);
}
void Services::setLog(std::unique_ptr<DiagnosticLog> l) {
    log_ = std::move(l);
}

Services::Scripted Services::useScripted() {
    // Must come before the assignments below, which destroy the old services.
    settle();
    auto a = std::make_unique<ScriptedAuth>(completions_);
    auto d = std::make_unique<ScriptedDatabase>(completions_);
    auto c = std::make_unique<MemoryCredentialStore>();
    auto l = std::make_unique<MemoryLog>();
    // The references are taken while the local pointers still own the objects; each holds until
    // its service is replaced.
    Scripted out{*a, *d, *c, *l};
    auth_ = std::move(a);
    database_ = std::move(d);
    credentials_ = std::move(c);
    log_ = std::move(l);
    return out;
}

void Services::flush() {
    // Unlike settle(), this does not drain the queue, so callbacks still wait for pump().
    if (store_) store_->flush();
    if (cloud_) cloud_->flush();
}

}  // namespace pustosh
