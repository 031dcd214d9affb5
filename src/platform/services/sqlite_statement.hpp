#pragma once
// A prepared SQLite statement, and running a plain SQL text, for the embedded store's worker and
// the cloud service's SQLite storage (internal to them).
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace pustosh {

// Runs statements that take no parameters (schema, pragmas, transaction control); a failure throws
// with SQLite's message.
inline void sqliteExec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "sqlite error";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

struct SqliteStatement {
    sqlite3_stmt* s = nullptr;
    SqliteStatement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~SqliteStatement() { sqlite3_finalize(s); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& bind(int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement& bind(int i, long long v) {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    // Next row (true) or the end (false); a failure throws.
    bool step() {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(s)));
        return false;
    }
    // Runs to the end and makes the statement ready for new bindings.
    void run() {
        while (step()) {
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    std::string text(int col) const {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
    }
};

}  // namespace pustosh
