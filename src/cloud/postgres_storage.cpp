// The cloud service's storage in PostgreSQL, shared by any number of service instances.
//
// The tree has the SQLite layout: one row per leaf keyed by its "/"-joined path, compared byte by
// byte (COLLATE "C"), so a node is its path plus [path + "/", path + "0"). A write runs in one
// server-side function call (one round trip, one transaction) that first takes advisory locks
// in the manner of intention locks: shared on the root and on every node above the path,
// exclusive on the path itself. Writes of one node and of anything inside it therefore follow one
// another, across instances; writes of unrelated nodes run side by side. Every value reaches the
// server as a query parameter; no text from a request is ever put into SQL.
#include <libpq-fe.h>

#include <condition_variable>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "cloud/settings.hpp"
#include "cloud/storage.hpp"

namespace pustosh::cloud {

using json = nlohmann::json;

namespace {

// Any number of instances may start at once: the schema is set up under one advisory lock.
constexpr const char* kSchema = R"SQL(
SET client_min_messages TO warning;
SELECT pg_advisory_lock(20231, 0);
CREATE TABLE IF NOT EXISTS tree(path TEXT COLLATE "C" PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL, hash TEXT NOT NULL,
                                    name TEXT NOT NULL DEFAULT '');
CREATE UNIQUE INDEX IF NOT EXISTS accounts_email ON accounts(lower(email));
CREATE TABLE IF NOT EXISTS tokens(hash TEXT PRIMARY KEY, kind TEXT NOT NULL, uid TEXT NOT NULL,
                                  family TEXT NOT NULL, expires BIGINT NOT NULL, used BOOLEAN NOT NULL DEFAULT FALSE);
CREATE INDEX IF NOT EXISTS tokens_family ON tokens(family);
CREATE INDEX IF NOT EXISTS tokens_uid ON tokens(uid);
CREATE INDEX IF NOT EXISTS tokens_expires ON tokens(expires);
CREATE TABLE IF NOT EXISTS revoked(family TEXT PRIMARY KEY, at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS strikes(key TEXT PRIMARY KEY, failures INT NOT NULL, until BIGINT NOT NULL,
                                   seen BIGINT NOT NULL);
CREATE OR REPLACE FUNCTION pustosh_write_tree(p TEXT[], paths TEXT[], vals TEXT[]) RETURNS void
LANGUAGE plpgsql AS $fn$
DECLARE
    node TEXT := array_to_string(p, '/');
    above TEXT := '';
    depth INT := coalesce(array_length(p, 1), 0);
BEGIN
    IF depth = 0 THEN
        PERFORM pg_advisory_xact_lock(20231, hashtext(''));
        DELETE FROM tree;
    ELSE
        PERFORM pg_advisory_xact_lock_shared(20231, hashtext(''));
        FOR i IN 1 .. depth - 1 LOOP
            above := CASE WHEN i = 1 THEN p[1] ELSE above || '/' || p[i] END;
            PERFORM pg_advisory_xact_lock_shared(20231, hashtext(above));
            -- A leaf above the path turns into the node that holds the new value.
            DELETE FROM tree WHERE path = above;
        END LOOP;
        PERFORM pg_advisory_xact_lock(20231, hashtext(node));
        DELETE FROM tree WHERE path = node OR (path >= node || '/' AND path < node || '0');
    END IF;
    INSERT INTO tree(path, value) SELECT * FROM unnest(paths, vals);
END
$fn$;
SELECT pg_advisory_unlock(20231, 0);
)SQL";

// Conflicts another transaction caused: the work is simply done again.
bool retryable(const char* state) {
    if (!state) return false;
    const std::string s = state;
    // 40001 is a serialization failure and 40P01 a detected deadlock.
    return s == "40001" || s == "40P01";
}

// Owns one libpq result. Moving leaves null behind, which PQclear accepts, so the result is freed
// exactly once. Copying is off because two owners would free it twice.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result(Result&& o) noexcept : r(o.r) { o.r = nullptr; }
    int rows() const { return PQntuples(r); }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r, row, col), static_cast<size_t>(PQgetlength(r, row, col)));
    }
    long long number(int row, int col) const { return std::stoll(text(row, col)); }
    long long affected() const {
        // libpq gives the count as text, and as an empty string for commands that touch no rows,
        // such as BEGIN; that reads as 0.
        const char* n = PQcmdTuples(r);
        return n && *n ? std::stoll(n) : 0;
    }
};

// A failed statement; `state` is its SQLSTATE.
struct PgError : std::runtime_error {
    // Empty when the error came from the client side, such as a lost link; such an error is not
    // retried.
    std::string state;
    PgError(const std::string& m, std::string s) : std::runtime_error(m), state(std::move(s)) {}
};

// A text[] literal: each element quoted, quotes and backslashes escaped. It travels as a
// parameter like any other value.
std::string textArray(const std::vector<std::string>& items) {
    // The items a"b and c\d become {"a\"b","c\\d"}. Quoting each element also keeps an empty
    // string, a comma or the word NULL from being read as array syntax.
    std::string s = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ',';
        s += '"';
        for (char c : items[i]) {
            if (c == '"' || c == '\\') s += '\\';
            s += c;
        }
        s += '"';
    }
    return s + "}";
}

// Turns a JSON value into leaf rows: {"a":1,"b":{"c":true}} at "u1" gives u1/a = 1 and u1/b/c =
// true. Nulls and empty objects give no row, so writing null amounts to deleting the node. An
// array is one leaf, kept whole as its JSON text.
void flatten(const json& v, const std::string& path, std::vector<std::string>& paths, std::vector<std::string>& vals) {
    if (v.is_object()) {
        for (const auto& [k, c] : v.items()) flatten(c, path.empty() ? k : path + "/" + k, paths, vals);
    } else if (!v.is_null()) {
        paths.push_back(path);
        vals.push_back(v.dump());
    }
}

// The reverse of flatten for one row: walks `rel` key by key from `node`, making objects on the
// way, and sets the value at the end. With "b/c" it enters b, then c. An empty `rel` means the row
// is the node itself.
void place(json& node, const std::string& rel, json value) {
    if (rel.empty()) {
        node = std::move(value);
        return;
    }
    json* at = &node;
    size_t start = 0;
    while (true) {
        const size_t slash = rel.find('/', start);
        const std::string key = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Indexing by key throws on a number, string, boolean or array, so such a value gives way
        // to an object first.
        if (!at->is_object()) *at = json::object();
        at = &(*at)[key];
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    *at = std::move(value);
}

// Owns one server connection. It has no lock of its own: the pool lends it to one borrower at a
// time.
class Connection {
  public:
    explicit Connection(const std::string& url) : c_(PQconnectdb(url.c_str())) {
        if (PQstatus(c_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish frees it. The
            // cleanup has to happen here because the destructor does not run when a constructor
            // throws.
            std::string m = c_ ? PQerrorMessage(c_) : "out of memory";
            PQfinish(c_);
            c_ = nullptr;
            throw std::runtime_error("cannot connect to PostgreSQL: " + m);
        }
    }
    ~Connection() { PQfinish(c_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reconnects a connection the server dropped (a restart, a failover).
    void revive() {
        // PQreset connects again with the same parameters. The status is what libpq last saw; no
        // query is sent to test a link that looks intact.
        if (PQstatus(c_) != CONNECTION_OK) PQreset(c_);
        if (PQstatus(c_) != CONNECTION_OK) throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(c_));
    }

    Result run(const char* sql, const std::vector<std::string>& params = {}) {
        // These pointers lead into `params`, which must stay unchanged until the call returns.
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        // Values go as text and without types, which the server infers; hence the casts such as
        // $2::bigint in the statements.
        Result r(PQexecParams(c_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        const auto status = PQresultStatus(r.r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
            throw PgError(std::string("PostgreSQL: ") + PQerrorMessage(c_), state ? state : "");
        }
        return r;
    }
    // Several statements without parameters (the schema).
    void script(const char* sql) {
        // PQexec accepts several statements in one string, while PQexecParams takes only one. An
        // error stops the rest of the script.
        Result r(PQexec(c_, sql));
        const auto status = PQresultStatus(r.r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(std::string("PostgreSQL: ") + PQerrorMessage(c_));
    }
    // False inside an open or failed transaction, and also when the link is broken, since the
    // status is then unknown.
    bool idle() const { return PQtransactionStatus(c_) == PQTRANS_IDLE; }

  private:
    PGconn* c_ = nullptr;
};

class PostgresStorage : public CloudStorage {
  public:
    // Connects and sets up the schema at once, so an unreachable server or a failing script throws
    // from the constructor and not from the first request. That connection becomes the first of
    // the pool. A limit below 1 is raised to 1, as borrow() could otherwise wait forever.
    PostgresStorage(std::string url, int connections) : url_(std::move(url)), limit_(connections < 1 ? 1 : connections) {
        auto c = std::make_unique<Connection>(url_);
        c->script(kSchema);
        idle_.push_back(std::move(c));
        open_ = 1;
    }

    std::optional<AccountRow> accountByEmail(const std::string& email) override {
        // The lookup uses the same lower(email) expression as the unique index, so the index can
        // serve it and letter case makes no second account.
        return account("SELECT uid, email, hash, name FROM accounts WHERE lower(email) = lower($1)", email);
    }
    std::optional<AccountRow> accountById(const std::string& uid) override {
        return account("SELECT uid, email, hash, name FROM accounts WHERE uid = $1", uid);
    }
    bool createAccount(const AccountRow& a) override {
        // A taken e-mail or uid inserts no row and raises no error, so the affected count tells
        // the caller. The unique index decides between two sign-ups at the same moment.
        return with([&](Connection& c) {
            return c
                       .run("INSERT INTO accounts(uid, email, hash, name) VALUES($1, $2, $3, $4) ON CONFLICT DO NOTHING",
                            {a.uid, a.email, a.hash, a.name})
                       .affected() == 1;
        });
    }
    void setHash(const std::string& uid, const std::string& hash) override {
        with([&](Connection& c) { c.run("UPDATE accounts SET hash = $1 WHERE uid = $2", {hash, uid}); });
    }
    void setName(const std::string& uid, const std::string& name) override {
        with([&](Connection& c) { c.run("UPDATE accounts SET name = $1 WHERE uid = $2", {name, uid}); });
    }
    void deleteAccount(const std::string& uid) override {
        // One transaction, so the account, its node, its name entry and its tokens disappear
        // together or not at all.
        transaction([&](Connection& c) {
            // FOR UPDATE holds the account row until the commit, so the name read here cannot
            // change before its entry is removed.
            Result r = c.run("SELECT name FROM accounts WHERE uid = $1 FOR UPDATE", {uid});
            const std::string name = r.rows() ? r.text(0, 0) : std::string();
            if (!uid.empty()) writeTree(c, {uid}, json());
            // A name containing "/" would address a deeper node than a single entry under
            // UserNames, so it is passed over.
            if (!name.empty() && name.find('/') == std::string::npos) writeTree(c, {"UserNames", name}, json());
            // The families are read from the token rows, so this must run before those rows are
            // deleted.
            c.run("INSERT INTO revoked(family, at) SELECT DISTINCT family, $2::bigint FROM tokens WHERE uid = $1"
                  " ON CONFLICT DO NOTHING",
                  {uid, std::to_string(std::time(nullptr))});
            c.run("DELETE FROM tokens WHERE uid = $1", {uid});
            c.run("DELETE FROM accounts WHERE uid = $1", {uid});
        });
    }

    void putToken(const TokenRow& t) override {
        with([&](Connection& c) {
            c.run("INSERT INTO tokens(hash, kind, uid, family, expires, used) VALUES($1, $2, $3, $4, $5::bigint, $6::boolean)",
                  {t.hash, std::string(1, t.kind), t.uid, t.family, std::to_string(t.expires), t.used ? "true" : "false"});
        });
    }
    std::optional<TokenRow> token(const std::string& hash) override {
        return with([&](Connection& c) -> std::optional<TokenRow> {
            // A token of a revoked family counts as unknown even if its row exists. This covers a
            // refresh that stores its new pair just after another request has revoked the family.
            Result r = c.run(
                "SELECT hash, kind, uid, family, expires, used FROM tokens WHERE hash = $1"
                " AND NOT EXISTS (SELECT 1 FROM revoked WHERE revoked.family = tokens.family)",
                {hash});
            if (!r.rows()) return std::nullopt;
            const std::string kind = r.text(0, 1);
            return TokenRow{r.text(0, 0), kind.empty() ? 'a' : kind[0], r.text(0, 2), r.text(0, 3), r.number(0, 4),
                            r.text(0, 5) == "t"};
        });
    }
    bool useToken(const std::string& hash) override {
        // The row lock makes exactly one of two racing uses succeed, whichever instance runs them.
        return with([&](Connection& c) {
            // The spent row stays in the table, so a second use finds it and changes nothing,
            // which Accounts::refresh takes as the sign of a copied token.
            return c.run("UPDATE tokens SET used = TRUE WHERE hash = $1 AND NOT used", {hash}).affected() == 1;
        });
    }
    void revokeFamily(const std::string& family) override {
        transaction([&](Connection& c) {
            // The family is recorded as well as its tokens deleted, because a token stored later
            // must be refused too.
            c.run("INSERT INTO revoked(family, at) VALUES($1, $2::bigint) ON CONFLICT DO NOTHING",
                  {family, std::to_string(std::time(nullptr))});
            c.run("DELETE FROM tokens WHERE family = $1", {family});
        });
    }
    void purgeExpired(long long now, long long keepRevoked) override {
        const std::string t = std::to_string(now);
        // Each statement commits by itself, so a run that stops halfway keeps what it has deleted,
        // and the next one continues.
        with([&](Connection& c) {
            c.run("DELETE FROM tokens WHERE expires < $1::bigint", {t});
            // With now = 1000000 and keepRevoked = 3600, records made before 996400 go. Keeping
            // them for a while lets them still cover tokens stored late.
            c.run("DELETE FROM revoked WHERE at < $1::bigint", {std::to_string(now - keepRevoked)});
            // A strike row goes only when its lock is over and its last failure is more than 86400
            // seconds old, so a count still in progress survives.
            c.run("DELETE FROM strikes WHERE until < $1::bigint AND seen < $1::bigint - 86400", {t});
        });
    }

    void strike(const std::string& key, int limit, long long now, long long lockUntil) override {
        // One statement: concurrent failures on several instances each count.
        with([&](Connection& c) {
            // With a limit of 3, the first failure inserts a count of 1, the second makes it 2,
            // and the third sets the lock and puts the count back to 0, so a further lock takes
            // three more failures. A limit of 1 or less locks at the first failure.
            c.run("INSERT INTO strikes AS s(key, failures, until, seen)"
                  " VALUES($1, CASE WHEN $2::int <= 1 THEN 0 ELSE 1 END,"
                  "        CASE WHEN $2::int <= 1 THEN $4::bigint ELSE 0 END, $3::bigint)"
                  " ON CONFLICT(key) DO UPDATE SET"
                  "  failures = CASE WHEN s.failures + 1 >= $2::int THEN 0 ELSE s.failures + 1 END,"
                  "  until = CASE WHEN s.failures + 1 >= $2::int THEN $4::bigint ELSE s.until END, seen = $3::bigint",
                  {key, std::to_string(limit), std::to_string(now), std::to_string(lockUntil)});
        });
    }
    long long lockedUntil(const std::string& key, long long now) override {
        return with([&](Connection& c) {
            // The comparison is strict, so the lock is over in the second named by `until`. No
            // lock gives 0, which Accounts::locked relies on.
            Result r = c.run("SELECT until FROM strikes WHERE key = $1 AND until > $2::bigint", {key, std::to_string(now)});
            return r.rows() ? r.number(0, 0) : 0LL;
        });
    }
    void clearStrikes(const std::string& key) override {
        with([&](Connection& c) { c.run("DELETE FROM strikes WHERE key = $1", {key}); });
    }

    json read(const std::vector<std::string>& path) override {
        return with([&](Connection& c) {
            const std::string p = joined(path);
            json node;
            // "0" is the character right after "/" in byte order, so for u1 the range holds u1/a
            // and u1/b/c but neither u10 nor u1x. An empty path reads the whole tree.
            Result r = p.empty() ? c.run("SELECT path, value FROM tree")
                                 : c.run("SELECT path, value FROM tree WHERE path = $1 OR"
                                         " (path >= $1 || '/' AND path < $1 || '0')",
                                         {p});
            // With no rows the node stays null, so a missing node reads as null.
            for (int i = 0; i < r.rows(); ++i) {
                const std::string full = r.text(i, 0);
                // Cuts the node's own path and the slash: for p = "u1", "u1/b/c" becomes "b/c" and
                // "u1" becomes empty. At the root nothing is cut. Text that does not parse gives a
                // discarded value and no exception.
                place(node, full.size() > p.size() ? full.substr(p.empty() ? 0 : p.size() + 1) : std::string(),
                      json::parse(r.text(i, 1), nullptr, false));
            }
            return node;
        });
    }
    void write(const std::vector<std::string>& path, const json& value) override {
        with([&](Connection& c) { writeTree(c, path, value); });
    }
    void patch(const std::vector<std::string>& path, const json& children) override {
        // Children in key order, so two patches of one node take their locks in the same order.
        transaction([&](Connection& c) {
            for (const auto& [k, v] : children.items()) {
                std::vector<std::string> p = path;
                p.push_back(k);
                // Replaces this child completely, and a null removes it. Children the patch does
                // not name stay as they are.
                writeTree(c, p, v);
            }
        });
    }

  private:
    // Gives "u1/b" for {"u1", "b"} and an empty string for the root. A key containing "/" would be
    // read back as two levels.
    static std::string joined(const std::vector<std::string>& path) {
        std::string s;
        for (const auto& k : path) s += (s.empty() ? "" : "/") + k;
        return s;
    }
    static void writeTree(Connection& c, const std::vector<std::string>& path, const json& value) {
        std::vector<std::string> paths, vals;
        flatten(value, joined(path), paths, vals);
        // The path goes as an array so that the function can lock each level, while the leaf rows
        // already carry their full paths. Outside BEGIN this one statement is a transaction of its
        // own; inside, its locks last until the commit.
        c.run("SELECT pustosh_write_tree($1::text[], $2::text[], $3::text[])",
              {textArray(path), textArray(paths), textArray(vals)});
    }

    std::optional<AccountRow> account(const char* sql, const std::string& key) {
        return with([&](Connection& c) -> std::optional<AccountRow> {
            Result r = c.run(sql, {key});
            if (!r.rows()) return std::nullopt;
            // Filled by column position, so both account queries must select uid, email, hash and
            // name in this order.
            return AccountRow{r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3)};
        });
    }

    // Runs `f` on a pooled connection, again when a conflict with another transaction (a
    // deadlock between lock orders, a serialization failure) stopped it.
    template <class F>
    std::invoke_result_t<F&, Connection&> with(F&& f) {
        // The connection is kept for all attempts. `f` must use only the one it is given: calling
        // a public method from inside would borrow a second, and with a limit of 1 that waits
        // forever.
        Lease lease(*this);
        // Up to five attempts, 0 to 4. Since `f` may run again from its start, it must not leave
        // effects outside the database.
        for (int attempt = 0;; ++attempt) {
            try {
                return f(*lease.c);
            } catch (const PgError& e) {
                // After an error inside BEGIN the server refuses further statements until
                // ROLLBACK, so a retry needs it. A single statement has already been undone and
                // leaves the connection idle.
                if (!lease.c->idle()) lease.c->run("ROLLBACK");
                if (!retryable(e.state.c_str()) || attempt >= 4) throw;
            }
        }
    }
    template <class F>
    void transaction(F&& f) {
        // BEGIN and COMMIT are part of the repeated work, so a conflict, even one found at COMMIT,
        // starts the whole transaction over. An exception other than PgError leaves it open;
        // giveBack then closes the connection, and the server rolls back.
        with([&](Connection& c) {
            c.run("BEGIN");
            f(c);
            c.run("COMMIT");
        });
    }

    // Ties a borrowed connection to a scope, so it returns to the pool even when the work throws.
    struct Lease {
        PostgresStorage& s;
        std::unique_ptr<Connection> c;
        explicit Lease(PostgresStorage& st) : s(st), c(st.borrow()) {}
        ~Lease() { s.giveBack(std::move(c)); }
    };
    std::unique_ptr<Connection> borrow() {
        std::unique_lock lock(mutex_);
        // Waits until a connection is idle or another may still be opened.
        freed_.wait(lock, [this] { return !idle_.empty() || open_ < limit_; });
        std::unique_ptr<Connection> c;
        if (!idle_.empty()) {
            c = std::move(idle_.back());
            idle_.pop_back();
            // Reconnecting can take long, so it runs without the lock and other threads can go on
            // using the pool.
            lock.unlock();
            try {
                c->revive();
            } catch (...) {
                // A connection that could not be revived is not idle, so giveBack drops it and
                // frees its place for a new one.
                giveBack(std::move(c));
                throw;
            }
            return c;
        }
        // The place is taken before the lock is released, so threads arriving while this one
        // connects cannot exceed the limit.
        ++open_;
        lock.unlock();
        try {
            return std::make_unique<Connection>(url_);
        } catch (...) {
            std::lock_guard again(mutex_);
            // No connection came of it, so the place is returned and one waiting thread is woken
            // to try for itself.
            --open_;
            freed_.notify_one();
            throw;
        }
    }
    void giveBack(std::unique_ptr<Connection> c) {
        if (!c) return;
        {
            std::lock_guard lock(mutex_);
            if (!c->idle()) {
                --open_;  // left inside a transaction by a broken link: dropped
                c.reset();
            } else {
                idle_.push_back(std::move(c));
            }
        }
        // Needed in both cases: a dropped connection leaves room to open another, just as a
        // returned one can be lent.
        freed_.notify_one();
    }

    const std::string url_;
    const int limit_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // Counts idle connections, lent ones and those still being opened, and never exceeds limit_.
    // Like idle_, it is guarded by mutex_ once the constructor is done.
    int open_ = 0;
};

}  // namespace

std::unique_ptr<CloudStorage> openPostgresStorage(const std::string& url, int connections) {
    return std::make_unique<PostgresStorage>(url, connections);
}

std::unique_ptr<CloudStorage> openStorage(const CloudSettings& s) {
    // A database URL selects PostgreSQL, otherwise SQLite is used. Without a set connection count,
    // 8 threads give a pool of 9.
    if (!s.databaseUrl.empty())
        return openPostgresStorage(s.databaseUrl, s.databaseConnections > 0 ? s.databaseConnections : s.threads + 1);
    return openSqliteStorage(s.database);
}

}  // namespace pustosh::cloud
