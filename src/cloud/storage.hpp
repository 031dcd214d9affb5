#pragma once
// Where the cloud service keeps accounts, tokens and the profile tree. Every call is one
// committed transaction: when it returns, what it wrote is on disk. Implementations are safe to
// call from several request threads at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pustosh::cloud {

struct AccountRow {
    std::string uid;
    std::string email;
    std::string hash;  // argon2id string
    std::string name;
};

// A token kept by its hash only. Access tokens are short-lived; refresh tokens rotate: each one
// is used once, and its successor shares its family.
struct TokenRow {
    std::string hash;
    char kind = 'a';  // 'a' access, 'r' refresh
    std::string uid;
    std::string family;
    long long expires = 0;  // unix seconds
    bool used = false;
};

class CloudStorage {
  public:
    virtual ~CloudStorage() = default;

    virtual std::optional<AccountRow> accountByEmail(const std::string& email) = 0;
    virtual std::optional<AccountRow> accountById(const std::string& uid) = 0;
    // False when the e-mail is taken.
    virtual bool createAccount(const AccountRow& a) = 0;
    virtual void setHash(const std::string& uid, const std::string& hash) = 0;
    virtual void setName(const std::string& uid, const std::string& name) = 0;
    // Removes the account, its node, its tokens and its entry under "UserNames".
    virtual void deleteAccount(const std::string& uid) = 0;

    virtual void putToken(const TokenRow& t) = 0;
    virtual std::optional<TokenRow> token(const std::string& hash) = 0;
    // Marks a refresh token used; false when it already was (a replay).
    virtual bool useToken(const std::string& hash) = 0;
    // Ends a sign-in: its tokens go, and the family stays revoked so that a successor issued by a
    // refresh racing with the revocation is never accepted either.
    virtual void revokeFamily(const std::string& family) = 0;
    // Drops tokens that expired before `now`, revocation marks older than `keepRevoked` seconds
    // and old sign-in failures.
    virtual void purgeExpired(long long now, long long keepRevoked) = 0;

    // Failed sign-ins under `key` (an account or an address), shared by every instance on the
    // database. Each failure counts one; the `limit`th locks the key until `lockUntil` and starts
    // the count again. lockedUntil() is 0 when the key is not locked at `now`.
    virtual void strike(const std::string& key, int limit, long long now, long long lockUntil) = 0;
    virtual long long lockedUntil(const std::string& key, long long now) = 0;
    virtual void clearStrikes(const std::string& key) = 0;

    // The node at `path` (null when absent) and its replacement (null removes it).
    virtual nlohmann::json read(const std::vector<std::string>& path) = 0;
    virtual void write(const std::vector<std::string>& path, const nlohmann::json& value) = 0;
    // Sets each child of `children` under `path`, all in one transaction.
    virtual void patch(const std::vector<std::string>& path, const nlohmann::json& children) = 0;
};

// One SQLite file in WAL mode with synchronous=FULL.
std::unique_ptr<CloudStorage> openSqliteStorage(const std::string& file);
// A PostgreSQL database (a libpq connection string or postgresql:// URL) shared by any number of
// service instances; at most `connections` connections are open at once.
std::unique_ptr<CloudStorage> openPostgresStorage(const std::string& url, int connections);

struct CloudSettings;
// PostgreSQL when `database_url` is set, otherwise the SQLite file `database`. Throws when the
// database cannot be opened.
std::unique_ptr<CloudStorage> openStorage(const CloudSettings& s);

}  // namespace pustosh::cloud
