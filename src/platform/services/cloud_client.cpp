/*
 * Sends account and database requests to the profile service, one at a time from the queue jobs_.
 * post() queues a job; run() or pump() takes the front one through attempt() and settle(), which
 * either pops it and passes its finish through completions_ to the game loop, or leaves it in
 * front to be tried again. CloudDatabase and CloudAuth build the calls and turn replies into
 * results. mutex_ guards the queue and the journal. The tokens have no lock, so change them only
 * within attempt() or from an `after`.
 */
#include "platform/services/cloud_client.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

namespace pustosh {

using json = nlohmann::json;

// Works byte by byte: '/' (0x2F) becomes %2F and so cannot open a new path level, and a dot is
// encoded too. The bytes are taken unsigned because a negative char would index kHex out of range.
std::string urlKey(const std::string& key) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : key) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

ServiceError cloudError(const CloudClient::Reply& r) {
    if (!r.reached) return {AuthError::NetworkRequestFailed, "the profile service cannot be reached"};
    ServiceError e;
    // A const json must not be indexed with a missing key, hence contains() first. A body that is
    // null or of another shape falls through to the status text below.
    const json* err = r.body.is_object() && r.body.contains("error") ? &r.body["error"] : nullptr;
    if (err && err->contains("code") && (*err)["code"].is_number_integer())
        e.code = (*err)["code"].get<int>();
    if (err && err->contains("message") && (*err)["message"].is_string())
        e.message = (*err)["message"].get<std::string>();
    else
        e.message = "the profile service answered " + std::to_string(r.status);
    // A code given in the body wins over the one derived from the status.
    if (r.status == 429 && !e.hasCode()) e.code = AuthError::TooManyRequests;
    return e;
}

namespace {

bool ok(const CloudClient::Reply& r) {
    return r.reached && r.status >= 200 && r.status < 300;
}
// No answer, or an answer that says to come back later.
bool transient(const CloudClient::Reply& r) {
    // A 4xx answer is final, so a refused write leaves the queue instead of blocking it.
    return !r.reached || r.status >= 500;
}

std::string treePath(const std::vector<std::string>& path) {
    std::string p = "/db";
    for (const auto& k : path) p += "/" + urlKey(k);
    return p;
}

}  // namespace

CloudClient::CloudClient(std::string url, CompletionQueue& completions, std::filesystem::path journal)
    : url_(std::move(url)), completions_(completions), journal_(std::move(journal)) {
    // The journal is read before there is a second thread, so no lock is needed. The worker starts
    // last, once the kept writes and the transport are in place.
    loadJournal();
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
    http_ = std::make_unique<CloudTransport>(url_);
    if (CloudTransport::blocking()) worker_ = std::thread([this] { run(); });
}

CloudClient::~CloudClient() {
    {
        // Set under the lock, so that the worker cannot test stop_ and then sleep through the
        // notify.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Must come before the journal file is closed: an answer that still arrived would settle its
    // job and write to that file.
    http_.reset();  // answers still on their way are dropped
    if (journalFile_) std::fclose(journalFile_);
}

// --- the journal of writes not yet done ---------------------------------------------
// One JSON object a line: {"w":N,"owner":UID,"path":P,"value":V} when write N is issued,
// {"d":N} when it is done. Rewritten with only the open writes whenever none is in flight.

void CloudClient::loadJournal() {
    if (journal_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(journal_.parent_path(), ec);
    // Replays the file into kept_: a "w" line adds a write, a "d" line removes the one with its
    // number. From w 1, w 2, d 1 only write 2 is kept, lastEntry_ becomes 2 and the next write
    // gets 3. Kept writes count as unsaved from the start.
    if (std::FILE* in = std::fopen(journal_.c_str(), "r")) {
        std::string line;
        for (int c; (c = std::fgetc(in)) != EOF;) {
            // A line is parsed only when its newline is read, so an unfinished last line is left
            // out.
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            const json j = json::parse(line, nullptr, false);
            line.clear();
            // A line cut short by a crash, or anything else unreadable, is passed over.
            if (!j.is_object()) continue;
            if (j.contains("d") && j["d"].is_number_integer()) {
                const long long done = j["d"].get<long long>();
                std::erase_if(kept_, [done](const Kept& k) { return k.entry == done; });
            } else if (j.contains("w") && j["w"].is_number_integer() && j.contains("path") && j["path"].is_string() &&
                       j.contains("value")) {
                kept_.push_back({j["w"].get<long long>(), j.value("owner", ""), j["path"].get<std::string>(),
                                 j["value"]});
            }
        }
        std::fclose(in);
    }
    for (const auto& k : kept_) lastEntry_ = std::max(lastEntry_, k.entry);
    unsaved_ = kept_.size();
    compactJournal();
}

void CloudClient::journalLine(const json& line) {
    if (!journalFile_) return;
    // Without an indent dump() gives a single line, with newlines inside strings escaped, which
    // the line-by-line reading relies on. Bytes that are not UTF-8 are replaced, where the default
    // handler would throw.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), journalFile_);
    // Flushed at once, so the line is with the system even if the game crashes next.
    std::fflush(journalFile_);
}

void CloudClient::compactJournal() {
    if (journal_.empty()) return;
    if (journalFile_) std::fclose(journalFile_);
    // Opening with "w" empties the file and only kept_ is written back, so a write still in the
    // queue would lose its line. Call this only when there is none.
    journalFile_ = std::fopen(journal_.c_str(), "w");
    if (!journalFile_) return;  // the writes still go out; only a restart would lose them
    ::chmod(journal_.c_str(), 0600);
    for (const auto& k : kept_) journalLine({{"w", k.entry}, {"owner", k.owner}, {"path", k.path}, {"value", k.value}});
}

// The kept writes of the player who just signed in go to the front, in their order.
void CloudClient::takeKept() {
    // settle() calls this after popping the sign-in, so the front is free. Walking backwards while
    // pushing to the front keeps the order: of writes 4 and 5, 5 goes in first and 4 before it. An
    // entry with no owner goes to the first player who signs in. unsaved_ is left alone, since
    // kept writes are already counted in it.
    const std::string uid = std::move(resumeFor_);
    resumeFor_.clear();
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
        if (it->owner == uid || it->owner.empty())
            jobs_.push_front({{"PUT", it->path, std::move(it->value), true}, {}, {}, true, it->entry});
    std::erase_if(kept_, [&uid](const Kept& k) { return k.owner == uid || k.owner.empty(); });
}

// The owner is stamped on a write when it is posted; journal lines already written keep theirs.
void CloudClient::setOwner(const std::string& uid) {
    std::lock_guard lock(mutex_);
    owner_ = uid;
}

void CloudClient::resumeWrites(const std::string& uid) {
    std::lock_guard lock(mutex_);
    resumeFor_ = uid;  // taken when the sign-in in front is settled
}

void CloudClient::post(Call call, After after, std::function<void(const Reply&)> finish, bool retry) {
    {
        // The journal line and the queue entry are made under one lock, so the file has the writes
        // in the order of issue, each before it can be sent. Without an open journal, entry stays
        // 0 and settle() writes no done line.
        std::lock_guard lock(mutex_);
        long long entry = 0;
        if (retry && journalFile_) {
            entry = ++lastEntry_;
            journalLine({{"w", entry}, {"owner", owner_}, {"path", call.path}, {"value", call.body ? *call.body : json()}});
        }
        jobs_.push_back({std::move(call), std::move(after), std::move(finish), retry, entry});
        if (retry) ++unsaved_;
    }
    if (CloudTransport::blocking())
        wake_.notify_one();
    else
        pump();
}

size_t CloudClient::unsavedWrites() const {
    std::lock_guard lock(mutex_);
    return unsaved_;
}

bool CloudClient::reachable() const {
    std::lock_guard lock(mutex_);
    return reachable_;
}

void CloudClient::flush() {
    if (!CloudTransport::blocking()) return;
    // busy_ drops only when the worker comes round to an empty queue, after settle() has pushed
    // the last finish. A return with the queue empty thus means the completions are handed over,
    // though not necessarily run.
    std::unique_lock lock(mutex_);
    // Not forever: a write waiting for an unreachable service ends the wait too.
    idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stop_ || !reachable_; });
}

void CloudClient::setTokens(std::string access, std::string refresh) {
    access_ = std::move(access);
    refresh_ = std::move(refresh);
}

void CloudClient::clearTokens() {
    access_.clear();
    refresh_.clear();
}

void CloudClient::send(const std::string& method, const std::string& path, const json* body,
                       const std::string& token, std::function<void(Reply)> done) {
    // The body is turned into text before this call returns, so the caller's json need not outlive
    // it.
    http_->send(method, path, body ? body->dump() : std::string(), token,
                [done = std::move(done)](HttpAnswer a) {
                    Reply r;
                    if (a.reached) {
                        r.reached = true;
                        r.status = a.status;
                        r.body = json::parse(a.body, nullptr, false);
                        // An answer that is not JSON becomes null, and its status alone decides.
                        if (r.body.is_discarded()) r.body = json();
                    }
                    done(std::move(r));
                });
}

// The job is held by reference through all the steps. This works because jobs_ is a deque, where
// pushing at either end leaves references to elements valid, and because only settle() pops.
void CloudClient::attempt(Job& job, std::function<void(Reply)> done) {
    // The job stays at the front of the queue (and in place) until settle() takes it.
    auto end = [this, &job, done](Reply r) {
        // `after` comes before `done`, so it can still change the reply that settle() and finish
        // see, as grant() does for another account's token. It runs without mutex_ held, which
        // lets it call resumeWrites().
        if (job.after) job.after(*this, r);
        done(std::move(r));
    };
    const json* body = job.call.body ? &*job.call.body : nullptr;
    send(job.call.method, job.call.path, body, job.call.withToken ? access_ : std::string(),
         [this, &job, body, end](Reply r) {
             // Only a 401 with the expired code starts a refresh; a 401 for another reason goes
             // straight to the end.
             const bool expired =
                 r.reached && r.status == 401 && cloudError(r).code == AuthError::UserTokenExpired;
             if (!job.call.withToken || !expired || refresh_.empty()) return end(std::move(r));
             const json rb = {{"refresh", refresh_}};
             send("POST", "/auth/refresh", &rb, {}, [this, &job, body, end, first = std::move(r)](Reply g) {
                 // With no answer to the refresh, the unreached reply is passed on and a write
                 // stays queued. When the refresh is answered but not granted, the first 401
                 // stands and ends the job.
                 if (!ok(g)) return end(g.reached ? first : g);
                 const std::string old = refresh_;
                 setTokens(g.body.value("access", ""), g.body.value("refresh", ""));
                 // The game loop gets copies, because refresh_ belongs to the client's side and
                 // may change again before this runs.
                 completions_.push([this, old, fresh = refresh_] {
                     if (tokenRotated) tokenRotated(old, fresh);
                 });
                 // Goes straight to `end`, so the token is refreshed at most once in an attempt.
                 send(job.call.method, job.call.path, body, access_, end);
             });
         });
}

bool CloudClient::settle(Reply r) {
    std::function<void(const Reply&)> finish;
    {
        std::lock_guard lock(mutex_);
        // A waiting write keeps its place and its finish untouched; a request without retry goes
        // on below and fails.
        if (jobs_.front().retry && transient(r)) {
            // Keep the write (and everything after it) until the service answers.
            reachable_ = false;
            idle_.notify_all();
            return false;
        }
        reachable_ = r.reached;
        const Job& done = jobs_.front();
        finish = std::move(jobs_.front().finish);
        if (done.retry) --unsaved_;
        // Marked done whether taken or refused, so a refused write is not sent again at the next
        // start.
        if (done.entry) journalLine({{"d", done.entry}});
        jobs_.pop_front();
        if (!resumeFor_.empty()) takeKept();
        // Equal counts mean that no write is queued and the unsaved ones are those kept for other
        // players. With 3 kept, 2 of them this player's, takeKept() leaves unsaved_ at 3 and kept_
        // at 1, so the file stays; once both are done it is 1 and 1, and the file is rewritten.
        if (journalFile_ && unsaved_ == kept_.size()) compactJournal();
    }
    if (finish) completions_.push([finish = std::move(finish), r = std::move(r)] { finish(r); });
    return true;
}

void CloudClient::run() {
    auto pause = std::chrono::milliseconds(100);
    while (true) {
        Job* job = nullptr;
        {
            std::unique_lock lock(mutex_);
            if (jobs_.empty()) {
                busy_ = false;
                idle_.notify_all();
            }
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            // Stopping leaves queued jobs unsent; the journalled writes among them are read back
            // at the next start.
            if (stop_) break;
            busy_ = true;
            job = &jobs_.front();  // only this thread pops
        }
        Reply r;
        attempt(*job, [&r](Reply got) { r = std::move(got); });  // a blocking transport answers at once
        if (!settle(std::move(r))) {
            std::unique_lock lock(mutex_);
            // The waits run 100, 200, 400, 800, 1600 and then 2000 ms, until a job is settled.
            // Only stop_ cuts one short; a new post does not.
            wake_.wait_for(lock, pause, [this] { return stop_; });
            pause = std::min(pause * 2, std::chrono::milliseconds(2000));
            continue;
        }
        pause = std::chrono::milliseconds(100);
    }
}

void CloudClient::busy(bool on) {
    std::lock_guard lock(mutex_);
    busy_ = on;
}

// busy_ keeps a single job out at a time: it is set here and cleared from the callback, which then
// pumps the next job itself. A post() made in between only adds to the queue.
void CloudClient::pump() {
    Job* job = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (busy_ || stop_ || jobs_.empty()) return;
        busy_ = true;
        job = &jobs_.front();
    }
    attempt(*job, [this](Reply r) {
        if (!settle(std::move(r))) {
            // Still busy while it waits: nothing overtakes the write.
            http_->later(pauseMs_, [this] {
                busy(false);
                pump();
            });
            // later() has already been given the old value, so the first wait is 100 ms and the
            // second 200.
            pauseMs_ = std::min(pauseMs_ * 2, 2000);
            return;
        }
        pauseMs_ = 100;
        busy(false);
        pump();
    });
}

// --- the tree ---------------------------------------------------------------------

CloudDatabase::CloudDatabase(std::shared_ptr<CloudClient> client)
    : RealtimeDatabase(client->completions()), client_(std::move(client)) {}

// The request stays pending while the service cannot be reached, and fails only when the service
// refuses the write.
WriteRequest CloudDatabase::write(const std::vector<std::string>& path, json value) {
    WriteRequest r;
    client_->post(
        {"PUT", treePath(path), std::move(value), true}, {},
        [r](const CloudClient::Reply& reply) mutable {
            if (ok(reply))
                r.complete({});
            else
                r.fail(cloudError(reply));
        },
        true);
    return r;
}

// With retry off, a read that gets no answer fails instead of being kept. A successful answer that
// is not JSON gives a snapshot of null.
Request<Snapshot> CloudDatabase::read(const std::vector<std::string>& path) {
    Request<Snapshot> r;
    client_->post(
        {"GET", treePath(path), std::nullopt, true}, {},
        [r](const CloudClient::Reply& reply) mutable {
            if (ok(reply))
                r.complete(Snapshot(reply.body));
            else
                r.fail(cloudError(reply));
        },
        false);
    return r;
}

// --- accounts ---------------------------------------------------------------------

CloudAuth::CloudAuth(std::shared_ptr<CloudClient> client) : client_(std::move(client)) {}

// `after` fills the session on the client's side and finish reads it on the game loop. settle()
// queues finish only when `after` is through, so the shared object needs no lock.
Request<AuthSession> CloudAuth::grant(const std::string& path, json body, const std::string& email) {
    Request<AuthSession> r;
    auto session = std::make_shared<AuthSession>();
    client_->post(
        {"POST", path, std::move(body), false},
        [email, session](CloudClient& c, CloudClient::Reply& reply) {
            if (!ok(reply)) return;
            const json& g = reply.body;
            session->user = {g.value("uid", ""), g.value("email", ""), g.value("name", "")};
            session->token = g.value("refresh", "");
            auto lower = [](std::string s) {
                for (char& ch : s)
                    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
                return s;
            };
            if (!email.empty() && lower(email) != lower(session->user.email)) {
                // A token of another account: refuse it as the embedded store does.
                reply.status = 401;
                reply.body = {
                    {"error",
                     {{"code", AuthError::InvalidUserToken}, {"message", "the token is not valid"}}}};
                return;
            }
            // Done here and not in finish, so that a request already queued behind the sign-in
            // goes out with the new token.
            c.setTokens(g.value("access", ""), session->token);
            c.resumeWrites(session->user.userId);
        },
        [this, r, session](const CloudClient::Reply& reply) mutable {
            if (!ok(reply)) {
                r.fail(cloudError(reply));
                return;
            }
            setUser(session->user);
            client_->setOwner(session->user.userId);
            r.complete(*session);
        },
        false);
    return r;
}

Request<AuthSession> CloudAuth::signIn(const std::string& email, const std::string& password) {
    if (auto bad = checkCredentials(email, password, false)) {
        Request<AuthSession> r;
        // A local refusal also goes through the completion queue, so it reaches the caller on the
        // same path as an answer from the service.
        client_->completions().push([r, e = *bad]() mutable { r.fail(e); });
        return r;
    }
    return grant("/auth/signin", {{"email", email}, {"password", password}}, {});
}

Request<AuthSession> CloudAuth::signInWithToken(const std::string& email, const std::string& token) {
    if (email.empty() || token.empty()) {
        Request<AuthSession> r;
        client_->completions().push([r]() mutable {
            r.fail(ServiceError{AuthError::InvalidUserToken, "no session token"});
        });
        return r;
    }
    // The reply brings a new refresh token, so the caller must keep the session's token in place
    // of the one passed in.
    return grant("/auth/refresh", {{"refresh", token}}, email);
}

Request<AuthSession> CloudAuth::createUser(const std::string& email, const std::string& password) {
    // Unlike signIn(), this check also asks for the minimum password length.
    if (auto bad = checkCredentials(email, password, true)) {
        Request<AuthSession> r;
        client_->completions().push([r, e = *bad]() mutable { r.fail(e); });
        return r;
    }
    return grant("/auth/signup", {{"email", email}, {"password", password}}, {});
}

WriteRequest CloudAuth::setDisplayName(const std::string& name) {
    WriteRequest r;
    auto user = currentUser();
    if (!user) {
        client_->completions().push([r]() mutable {
            r.fail(ServiceError{AuthError::NoSignedInUser, "nobody is signed in"});
        });
        return r;
    }
    client_->post(
        {"POST", "/auth/name", json{{"name", name}}, true}, {},
        [this, r, name, uid = user->userId](const CloudClient::Reply& reply) mutable {
            if (!ok(reply)) {
                r.fail(cloudError(reply));
                return;
            }
            // The answer may come after a sign-out or another sign-in, so the local name changes
            // only while the same user is in. Subscribers are not told of it.
            if (auto u = currentUser(); u && u->userId == uid) setDisplayNameLocally(name);
            r.complete({});
        },
        false);
    return r;
}

void CloudAuth::signOut() {
    if (currentUser()) {
        // Queued behind the earlier requests, which still need the token; `after` then clears it
        // whatever the reply. The user is gone locally at once, without waiting for the service.
        client_->post(
            {"POST", "/auth/signout", std::nullopt, true},
            [](CloudClient& c, CloudClient::Reply&) { c.clearTokens(); }, [](const CloudClient::Reply&) {},
            false);
        setUser(std::nullopt);
        client_->setOwner({});
    }
}

}  // namespace pustosh
