/*
 * Runs jobs against one SQLite connection and hands their results back through a completion queue.
 * post() queues a work function with its done function; run(), on the worker, takes all that is
 * queued and gives it to runBatch(), which groups neighbouring batched jobs into one transaction.
 * Without worker threads post() calls runBatch() itself. writeTree() and readTree() map a JSON
 * tree to rows, and EmbeddedDatabase wraps them in requests. mutex_ guards the queue and the stop_
 * and busy_ flags, but not the connection, which one thread uses at a time.
 */
#include "platform/services/embedded_store.hpp"

#include "platform/services/sqlite_statement.hpp"
#include "platform/services/tree_rows.hpp"
#include "platform/services/worker_threads.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace pustosh {

using json = nlohmann::json;

// The queue is held by reference and must outlive the store. With a worker, the file is opened on
// that thread, so a failed open shows up only as the error of each job.
EmbeddedStore::EmbeddedStore(EmbeddedStoreConfig config, CompletionQueue& completions)
    : config_(std::move(config)), completions_(completions) {
    if (kWorkerThreads)
        worker_ = std::thread([this] { run(); });
    else
        open();
}

EmbeddedStore::~EmbeddedStore() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The worker first finishes the jobs still queued, so accepted writes are not dropped; the
    // connection may be closed only after that.
    if (worker_.joinable()) worker_.join();
    if (db_) sqlite3_close(db_);
}

void EmbeddedStore::post(Work work, Done done, bool batched) {
    if (!kWorkerThreads) {
        // No worker: the work is done (and committed) here; its completion still waits for
        // the game loop like any other.
        std::vector<Posted> one;
        one.push_back({std::move(work), std::move(done), batched});
        runBatch(one);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(done), batched});
    }
    wake_.notify_one();
}

// Returns once the queue is empty and the last batch is done. By then the completions have been
// pushed, but they may not have run yet.
void EmbeddedStore::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void EmbeddedStore::open() {
    std::error_code ec;
    if (!config_.file.parent_path().empty())
        std::filesystem::create_directories(config_.file.parent_path(), ec);
    const bool memory = config_.file == ":memory:";
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use db_ at
    // the same time.
    if (sqlite3_open_v2(config_.file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and has to be closed.
        openError_ = "cannot open the profile store " + config_.file.string() + ": " +
                     (db_ ? sqlite3_errmsg(db_) : "out of memory");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    try {
        // Waits up to five seconds for a lock held by another connection before a statement fails
        // as busy.
        sqlite3_busy_timeout(db_, 5000);
        // Without worker threads (the browser) nothing reads while another writes: no WAL.
        if (!memory) sqliteExec(db_, kWorkerThreads ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
        sqliteExec(db_, "PRAGMA synchronous=FULL");
        sqliteExec(db_,
             "CREATE TABLE IF NOT EXISTS tree(path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
             "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE "
             "NOCASE,"
             " hash TEXT NOT NULL, name TEXT NOT NULL DEFAULT '');"
             "CREATE TABLE IF NOT EXISTS sessions(token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL,"
             " created INTEGER NOT NULL);");
        if (!memory) ::chmod(config_.file.c_str(), 0600);
    } catch (const std::exception& e) {
        openError_ = "cannot prepare the profile store " + config_.file.string() + ": " + e.what();
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void EmbeddedStore::run() {
    open();
    std::vector<Posted> batch;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            if (jobs_.empty()) {
                // Cleared under the same lock that finds the queue empty, so flush() cannot see an
                // idle store while a batch is running.
                busy_ = false;
                idle_.notify_all();
            }
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // A stop request ends the loop only here, when the queue is empty; otherwise the
            // remaining jobs run first.
            if (jobs_.empty()) break;  // stopping with nothing left
            busy_ = true;
            while (!jobs_.empty()) {
                batch.push_back(std::move(jobs_.front()));
                jobs_.pop_front();
            }
        }
        // Runs without the lock, so post() can queue more jobs in the meantime; they form the next
        // batch.
        runBatch(batch);
    }
}

// Splits the batch into runs. With jobs batched, batched, unbatched, batched, the first two share
// a transaction, the third runs alone and the fourth gets a transaction of its own. Without an
// open database each job is passed over singly and fails with openError_.
void EmbeddedStore::runBatch(std::vector<Posted>& batch) {
    std::vector<std::pair<Done, std::string>> finished;
    size_t i = 0;
    while (i < batch.size()) {
        const bool inTransaction = db_ && batch[i].batched;
        // Marks where this run's entries start in finished, so a failed commit touches only those.
        size_t first = finished.size();
        std::string commitError;
        if (inTransaction) {
            try {
                sqliteExec(db_, "BEGIN IMMEDIATE");
            } catch (const std::exception& e) {
                commitError = e.what();
            }
        }
        do {
            Posted& p = batch[i];
            std::string error = openError_;
            if (error.empty() && commitError.empty()) {
                try {
                    // The savepoint lets one failing job be undone by itself while its neighbours
                    // in the transaction still commit.
                    if (inTransaction) sqliteExec(db_, "SAVEPOINT job");
                    p.work(db_);
                    if (inTransaction) sqliteExec(db_, "RELEASE job");
                } catch (const std::exception& e) {
                    error = e.what();
                    if (inTransaction) {
                        sqlite3_exec(db_, "ROLLBACK TO job", nullptr, nullptr, nullptr);
                        sqlite3_exec(db_, "RELEASE job", nullptr, nullptr, nullptr);
                    }
                }
            }
            // The result is only held back here, since a job that worked can still be lost if the
            // commit fails.
            finished.emplace_back(std::move(p.done), std::move(error));
            ++i;
        } while (inTransaction && i < batch.size() && batch[i].batched);
        if (inTransaction && commitError.empty()) {
            try {
                sqliteExec(db_, "COMMIT");
            } catch (const std::exception& e) {
                commitError = e.what();
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        // A failed BEGIN or COMMIT means nothing in this run was stored. Jobs with an error of
        // their own keep it, and the rest get this one.
        if (!commitError.empty())
            for (size_t k = first; k < finished.size(); ++k)
                if (finished[k].second.empty()) finished[k].second = "not stored: " + commitError;
    }
    batch.clear();
    for (auto& [done, error] : finished)
        completions_.push([d = std::move(done), e = std::move(error)] { d(e); });
}

// --- the tree ---------------------------------------------------------------------
// Every leaf is one row keyed by its "/"-joined path. A node's rows are the path itself and
// the range [path + "/", path + "0"): '0' follows '/' in byte order and no key holds '/'.

namespace {

// {"a", "b"} becomes "a/b"; an empty path becomes the empty string, which stands for the whole
// tree.
std::string joinPath(const std::vector<std::string>& path) {
    std::string s;
    for (const auto& k : path) {
        if (!s.empty()) s += '/';
        s += k;
    }
    return s;
}

// Writes one row per leaf: {"a": {"b": 1, "c": null}} at "p" gives the single row "p/a/b" = 1.
// Nulls and empty objects leave no row, and an array is kept whole as one leaf.
void flatten(const json& v, const std::string& path, SqliteStatement& insert) {
    if (v.is_object()) {
        for (const auto& [k, c] : v.items()) flatten(c, path.empty() ? k : path + "/" + k, insert);
    } else if (!v.is_null()) {
        insert.bind(1, path).bind(2, v.dump()).run();
    }
}

}  // namespace

// Replaces all that is stored at the path. The old rows go first, so writing null amounts to
// deleting, and the plain INSERT below meets no old row with the same key.
void writeTree(sqlite3* db, const std::vector<std::string>& path, const json& value) {
    const std::string p = joinPath(path);
    if (p.empty()) {
        SqliteStatement(db, "DELETE FROM tree").run();
    } else {
        // For "ab" this removes "ab" and "ab/c" but spares "abc", "ab-x" and "ab0", which lie
        // outside the range.
        SqliteStatement(db, "DELETE FROM tree WHERE path = ?1 OR (path >= ?1 || '/' AND path < ?1 || '0')")
            .bind(1, p)
            .run();
        // A leaf above the path turns into the node that holds the new value.
        SqliteStatement up(db, "DELETE FROM tree WHERE path = ?1");
        std::string prefix;
        // Stops before the last key: for a/b/c it clears leaves at "a" and "a/b".
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            prefix += (i ? "/" : "") + path[i];
            up.bind(1, prefix).run();
        }
    }
    SqliteStatement insert(db, "INSERT INTO tree(path, value) VALUES(?1, ?2)");
    flatten(value, p, insert);
}

// Rebuilds the node from its rows; when there are none the result is null.
json readTree(sqlite3* db, const std::vector<std::string>& path) {
    const std::string p = joinPath(path);
    json node;
    // Puts one leaf at its path relative to the node being read. An empty relative path means the
    // node is itself a leaf.
    auto place = [&node](const std::string& rel, json value) {
        if (rel.empty()) {
            node = std::move(value);
            return;
        }
        std::vector<std::string> keys;
        size_t start = 0;
        while (true) {
            size_t slash = rel.find('/', start);
            keys.push_back(rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        setInTree(node, keys, std::move(value));
    };
    if (p.empty()) {
        SqliteStatement q(db, "SELECT path, value FROM tree");
        while (q.step()) place(q.text(0), json::parse(q.text(1), nullptr, false));
    } else {
        SqliteStatement q(
            db, "SELECT path, value FROM tree WHERE path = ?1 OR (path >= ?1 || '/' AND path < ?1 || '0')");
        q.bind(1, p);
        while (q.step()) {
            std::string full = q.text(0);
            // Cuts off the path and its slash: with "ab" asked for, the row "ab/c/d" is placed at
            // "c/d".
            place(full.size() > p.size() ? full.substr(p.size() + 1) : std::string(),
                  json::parse(q.text(1), nullptr, false));
        }
    }
    return node;
}

// The base is initialised before the member, so store is still valid when completions() is called.
EmbeddedDatabase::EmbeddedDatabase(std::shared_ptr<EmbeddedStore> store)
    : RealtimeDatabase(store->completions()), store_(std::move(store)) {}

WriteRequest EmbeddedDatabase::write(const std::vector<std::string>& path, json value) {
    WriteRequest r;
    store_->post([path, v = std::move(value)](sqlite3* db) { writeTree(db, path, v); },
                 [r](const std::string& error) mutable {
                     if (error.empty())
                         r.complete({});
                     else
                         r.fail(ServiceError{ServiceError::kNoCode, error});
                 });
    return r;
}

Request<Snapshot> EmbeddedDatabase::read(const std::vector<std::string>& path) {
    Request<Snapshot> r;
    // Filled by the job and moved out by the completion, which runs after the job has finished; on
    // an error it is left unused.
    auto result = std::make_shared<json>();
    store_->post([path, result](sqlite3* db) { *result = readTree(db, path); },
                 [r, result](const std::string& error) mutable {
                     if (error.empty())
                         r.complete(Snapshot(std::move(*result)));
                     else
                         r.fail(ServiceError{ServiceError::kNoCode, error});
                 });
    return r;
}

}  // namespace pustosh
