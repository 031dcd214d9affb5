#pragma once
// The cloud service's settings: built-in defaults, then a `key = value` file, then the
// environment (PUSTOSH_CLOUD_<KEY in capitals>). No key or password is built in: the service
// needs none but the TLS certificate and key, which are files named here.
#include <string>
#include <vector>

namespace pustosh::cloud {

struct CloudSettings {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string database = "pustosh-cloud.sqlite";
    // A PostgreSQL connection string or postgresql:// URL; set, it is used instead of `database`.
    // It may hold a password: it is never logged (libpq's PGPASSFILE keeps it out of the setting).
    std::string databaseUrl;
    int databaseConnections = 0;  // PostgreSQL connections per instance (0: one per request thread)
    long long purgeSeconds = 3600;  // how often expired tokens are dropped
    // The web origin (or "*") whose pages may call the service from a browser; empty: none.
    std::string corsOrigin;
    std::string tlsCert;  // both set: HTTPS
    std::string tlsKey;
    size_t bodyLimit = 64 * 1024;       // bytes of a request body
    long long accessTtl = 900;          // seconds an access token lives
    long long refreshTtl = 30 * 86400;  // seconds a refresh token lives
    int accountFailures = 5;            // failed sign-ins before an account is locked
    int addressFailures = 20;           // failed sign-ins before an address is locked
    long long lockSeconds = 60;         // how long a lock lasts
    size_t hashMemory = size_t{19} << 20;
    unsigned long long hashPasses = 2;
    int threads = 16;
};

// Reads `file` (when not empty) and the environment over the defaults. Problems (an unknown
// key, a bad number, an unreadable file) are returned, each naming where it was.
std::vector<std::string> loadSettings(CloudSettings& s, const std::string& file);

}  // namespace pustosh::cloud
