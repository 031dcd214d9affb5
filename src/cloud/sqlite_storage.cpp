// The cloud service's storage in one SQLite file (WAL, synchronous=FULL).
#include <sqlite3.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <stdexcept>

#include "cloud/storage.hpp"
#include "platform/services/sqlite_statement.hpp"
#include "platform/services/tree_rows.hpp"

namespace pustosh::cloud {

using json = nlohmann::json;

namespace {

// Reads columns by position, so each SELECT passed here must list uid, email, hash, name in this
// order.
AccountRow accountOf(SqliteStatement& q) {
    return {q.text(0), q.text(1), q.text(2), q.text(3)};
}

// Shares one connection between threads. It is opened with NOMUTEX, so SQLite does no locking of
// its own for it, and a method must hold mutex_ for as long as its statements live. The mutex is
// not recursive, so methods that lock it must not call one another. Changes that span several
// statements and must land together run in a Transaction.
class SqliteStorage : public CloudStorage {
  public:
    explicit SqliteStorage(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite may hand back a handle even when opening fails, and the destructor does not
            // run after a throwing constructor, so the handle is closed here, after its message
            // has been copied.
            std::string m = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + file + ": " + m);
        }
        sqlite3_busy_timeout(db_, 5000);
        if (file != ":memory:") sqliteExec(db_, "PRAGMA journal_mode=WAL");
        sqliteExec(db_, "PRAGMA synchronous=FULL");
        // Existing tables are left as they are, so a column added here does not reach a file that
        // already has the table. NOCASE makes an email unique, and found by accountByEmail(),
        // whatever the case of its ASCII letters.
        sqliteExec(db_,
             "CREATE TABLE IF NOT EXISTS tree(path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
             "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
             " hash TEXT NOT NULL, name TEXT NOT NULL DEFAULT '');"
             "CREATE TABLE IF NOT EXISTS tokens(hash TEXT PRIMARY KEY, kind TEXT NOT NULL, uid TEXT NOT NULL,"
             " family TEXT NOT NULL, expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);"
             "CREATE INDEX IF NOT EXISTS tokens_family ON tokens(family);"
             "CREATE INDEX IF NOT EXISTS tokens_uid ON tokens(uid);"
             "CREATE INDEX IF NOT EXISTS tokens_expires ON tokens(expires);"
             "CREATE TABLE IF NOT EXISTS revoked(family TEXT PRIMARY KEY, at INTEGER NOT NULL) WITHOUT ROWID;"
             "CREATE TABLE IF NOT EXISTS strikes(key TEXT PRIMARY KEY, failures INTEGER NOT NULL,"
             " until INTEGER NOT NULL, seen INTEGER NOT NULL) WITHOUT ROWID;");
        if (file != ":memory:") ::chmod(file.c_str(), 0600);
    }
    ~SqliteStorage() override { sqlite3_close(db_); }

    std::optional<AccountRow> accountByEmail(const std::string& email) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q(db_, "SELECT uid, email, hash, name FROM accounts WHERE email = ?1");
        q.bind(1, email);
        if (!q.step()) return std::nullopt;
        return accountOf(q);
    }
    std::optional<AccountRow> accountById(const std::string& uid) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q(db_, "SELECT uid, email, hash, name FROM accounts WHERE uid = ?1");
        q.bind(1, uid);
        if (!q.step()) return std::nullopt;
        return accountOf(q);
    }
    bool createAccount(const AccountRow& a) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q(db_, "INSERT OR IGNORE INTO accounts(uid, email, hash, name) VALUES(?1, ?2, ?3, ?4)");
        q.bind(1, a.uid).bind(2, a.email).bind(3, a.hash).bind(4, a.name).run();
        // A taken uid or email inserts nothing, and the change count of 0 gives false. The count
        // belongs to the connection, so it is read before another thread can take the lock.
        return sqlite3_changes(db_) == 1;
    }
    void setHash(const std::string& uid, const std::string& hash) override {
        std::lock_guard lock(mutex_);
        SqliteStatement(db_, "UPDATE accounts SET hash = ?1 WHERE uid = ?2").bind(1, hash).bind(2, uid).run();
    }
    void setName(const std::string& uid, const std::string& name) override {
        std::lock_guard lock(mutex_);
        SqliteStatement(db_, "UPDATE accounts SET name = ?1 WHERE uid = ?2").bind(1, name).bind(2, uid).run();
    }
    void deleteAccount(const std::string& uid) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        std::string name;
        {
            // The name must be read before the account row goes. The inner scope ends the query
            // before the writes and the commit.
            SqliteStatement q(db_, "SELECT name FROM accounts WHERE uid = ?1");
            q.bind(1, uid);
            if (q.step()) name = q.text(0);
        }
        if (!uid.empty()) writeTree(db_, {uid}, json());
        if (!name.empty() && name.find('/') == std::string::npos) writeTree(db_, {"UserNames", name}, json());
        SqliteStatement(db_, "DELETE FROM tokens WHERE uid = ?1").bind(1, uid).run();
        SqliteStatement(db_, "DELETE FROM accounts WHERE uid = ?1").bind(1, uid).run();
        t.commit();
    }

    // No check for a revoked family is made here; token() hides such a row even if it is added
    // after revokeFamily() ran.
    void putToken(const TokenRow& r) override {
        std::lock_guard lock(mutex_);
        SqliteStatement(db_, "INSERT INTO tokens(hash, kind, uid, family, expires, used) VALUES(?1,?2,?3,?4,?5,?6)")
            .bind(1, r.hash)
            .bind(2, std::string(1, r.kind))
            .bind(3, r.uid)
            .bind(4, r.family)
            .bind(5, r.expires)
            .bind(6, static_cast<long long>(r.used))
            .run();
    }
    // Expired and used tokens are still returned, so the caller has to look at `expires` and
    // `used`.
    std::optional<TokenRow> token(const std::string& hash) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q(db_,
                          "SELECT hash, kind, uid, family, expires, used FROM tokens WHERE hash = ?1"
                          " AND NOT EXISTS (SELECT 1 FROM revoked WHERE revoked.family = tokens.family)");
        q.bind(1, hash);
        if (!q.step()) return std::nullopt;
        TokenRow r{q.text(0), q.text(1).empty() ? 'a' : q.text(1)[0], q.text(2), q.text(3),
                   sqlite3_column_int64(q.s, 4), sqlite3_column_int64(q.s, 5) != 0};
        return r;
    }
    // Spends a token once: of two requests with the same hash, the first changes the row and gets
    // true; the second matches no unused row and gets false, as does an unknown hash.
    bool useToken(const std::string& hash) override {
        std::lock_guard lock(mutex_);
        SqliteStatement(db_, "UPDATE tokens SET used = 1 WHERE hash = ?1 AND used = 0").bind(1, hash).run();
        return sqlite3_changes(db_) == 1;
    }
    void revokeFamily(const std::string& family) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        // The mark stays after the rows are deleted, so a token put into the family later is still
        // hidden by token(). A second call keeps the first time.
        SqliteStatement(db_, "INSERT OR IGNORE INTO revoked(family, at) VALUES(?1, ?2)")
            .bind(1, family)
            .bind(2, static_cast<long long>(std::time(nullptr)))
            .run();
        SqliteStatement(db_, "DELETE FROM tokens WHERE family = ?1").bind(1, family).run();
        t.commit();
    }
    void purgeExpired(long long now, long long keepRevoked) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        SqliteStatement(db_, "DELETE FROM tokens WHERE expires < ?1").bind(1, now).run();
        // With the default refreshTtl, keepRevoked is 2592000 + 86400 = 2678400 seconds, so a mark
        // stays for 31 days.
        SqliteStatement(db_, "DELETE FROM revoked WHERE at < ?1").bind(1, now - keepRevoked).run();
        SqliteStatement(db_, "DELETE FROM strikes WHERE until < ?1 AND seen < ?1 - 86400").bind(1, now).run();
        t.commit();
    }

    void strike(const std::string& key, int limit, long long now, long long lockUntil) override {
        std::lock_guard lock(mutex_);
        SqliteStatement(db_,
                        "INSERT INTO strikes(key, failures, until, seen) VALUES(?1, 1, 0, ?3)"
                        " ON CONFLICT(key) DO UPDATE SET failures = failures + 1, seen = ?3")
            .bind(1, key)
            .bind(3, now)
            .run();
        // Reaching the limit turns the count into a lock. With a limit of 5, four failures on a
        // new key leave `until` at 0; the fifth sets failures back to 0 and `until` to lockUntil,
        // so counting starts anew.
        SqliteStatement(db_, "UPDATE strikes SET failures = 0, until = ?3 WHERE key = ?1 AND failures >= ?2")
            .bind(1, key)
            .bind(2, static_cast<long long>(limit))
            .bind(3, lockUntil)
            .run();
    }
    // Gives 0 when there is no lock; one that ends exactly at `now` counts as over.
    long long lockedUntil(const std::string& key, long long now) override {
        std::lock_guard lock(mutex_);
        SqliteStatement q(db_, "SELECT until FROM strikes WHERE key = ?1 AND until > ?2");
        q.bind(1, key).bind(2, now);
        return q.step() ? sqlite3_column_int64(q.s, 0) : 0;
    }
    void clearStrikes(const std::string& key) override {
        std::lock_guard lock(mutex_);
        SqliteStatement(db_, "DELETE FROM strikes WHERE key = ?1").bind(1, key).run();
    }

    json read(const std::vector<std::string>& path) override {
        std::lock_guard lock(mutex_);
        return readTree(db_, path);
    }
    void write(const std::vector<std::string>& path, const json& value) override {
        std::lock_guard lock(mutex_);
        Transaction t(db_);
        writeTree(db_, path, value);
        t.commit();
    }
    void patch(const std::vector<std::string>& path, const json& children) override {
        std::lock_guard lock(mutex_);
        // One transaction covers all the children: if one fails, the earlier ones are rolled back
        // too.
        Transaction t(db_);
        for (const auto& [k, v] : children.items()) {
            std::vector<std::string> p = path;
            p.push_back(k);
            writeTree(db_, p, v);
        }
        t.commit();
    }

  private:
    // Rolls back on destruction unless commit() succeeded. Declare it after the lock_guard, so
    // that the rollback runs before mutex_ is released. IMMEDIATE takes the write lock at the
    // start, so waiting for another connection happens there and not halfway through.
    struct Transaction {
        sqlite3* db;
        bool done = false;
        explicit Transaction(sqlite3* d) : db(d) { sqliteExec(db, "BEGIN IMMEDIATE"); }
        void commit() {
            sqliteExec(db, "COMMIT");
            done = true;
        }
        ~Transaction() {
            // The plain call ignores errors, since throwing from a destructor while another
            // exception unwinds would end the process.
            if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    };
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<CloudStorage> openSqliteStorage(const std::string& file) {
    return std::make_unique<SqliteStorage>(file);
}

}  // namespace pustosh::cloud
