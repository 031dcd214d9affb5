#include "platform/services/cloud_client.hpp"

#include <httplib.h>

#include <chrono>

namespace pustosh {

using json = nlohmann::json;

std::string urlKey(const std::string& key) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : key) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '~') {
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
    const json* err = r.body.is_object() && r.body.contains("error") ? &r.body["error"] : nullptr;
    if (err && err->contains("code") && (*err)["code"].is_number_integer()) e.code = (*err)["code"].get<int>();
    if (err && err->contains("message") && (*err)["message"].is_string())
        e.message = (*err)["message"].get<std::string>();
    else
        e.message = "the profile service answered " + std::to_string(r.status);
    if (r.status == 429 && !e.hasCode()) e.code = AuthError::TooManyRequests;
    return e;
}

namespace {

bool ok(const CloudClient::Reply& r) {
    return r.reached && r.status >= 200 && r.status < 300;
}
// No answer, or an answer that says to come back later.
bool transient(const CloudClient::Reply& r) {
    return !r.reached || r.status >= 500;
}

std::string treePath(const std::vector<std::string>& path) {
    std::string p = "/db";
    for (const auto& k : path) p += "/" + urlKey(k);
    return p;
}

}  // namespace

CloudClient::CloudClient(std::string url, CompletionQueue& completions)
    : url_(std::move(url)), completions_(completions) {
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
    http_ = std::make_unique<httplib::Client>(url_);
    http_->set_connection_timeout(2, 0);
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);
    worker_ = std::thread([this] { run(); });
}

CloudClient::~CloudClient() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CloudClient::post(Send send, std::function<void(const Reply&)> finish, bool retry) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(send), std::move(finish), retry});
        if (retry) ++unsaved_;
    }
    wake_.notify_one();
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

CloudClient::Reply CloudClient::raw(const std::string& method, const std::string& path, const json* body,
                                    const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    const std::string text = body ? body->dump() : std::string();
    httplib::Result res = method == "GET"   ? http_->Get(path.c_str(), headers)
                          : method == "PUT" ? http_->Put(path.c_str(), headers, text, "application/json")
                                            : http_->Post(path.c_str(), headers, text, "application/json");
    Reply r;
    if (!res) return r;
    r.reached = true;
    r.status = res->status;
    r.body = json::parse(res->body, nullptr, false);
    if (r.body.is_discarded()) r.body = json();
    return r;
}

CloudClient::Reply CloudClient::call(const std::string& method, const std::string& path, const json* body,
                                     bool withToken) {
    Reply r = raw(method, path, body, withToken ? access_ : std::string());
    const bool expired = r.reached && r.status == 401 && cloudError(r).code == AuthError::UserTokenExpired;
    if (!withToken || !expired || refresh_.empty()) return r;
    const json rb = {{"refresh", refresh_}};
    Reply g = raw("POST", "/auth/refresh", &rb, {});
    if (!ok(g)) return g.reached ? r : g;
    const std::string old = refresh_;
    setTokens(g.body.value("access", ""), g.body.value("refresh", ""));
    completions_.push([this, old, fresh = refresh_] {
        if (tokenRotated) tokenRotated(old, fresh);
    });
    return raw(method, path, body, access_);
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
            if (stop_) break;
            busy_ = true;
            job = &jobs_.front();  // only this thread pops
        }
        Reply r = job->send(*this);
        if (job->retry && transient(r)) {
            // Keep the write (and everything after it) until the service answers.
            std::unique_lock lock(mutex_);
            reachable_ = false;
            idle_.notify_all();
            wake_.wait_for(lock, pause, [this] { return stop_; });
            pause = std::min(pause * 2, std::chrono::milliseconds(2000));
            continue;
        }
        pause = std::chrono::milliseconds(100);
        std::function<void(const Reply&)> finish;
        {
            std::lock_guard lock(mutex_);
            reachable_ = r.reached;
            finish = std::move(jobs_.front().finish);
            if (jobs_.front().retry) --unsaved_;
            jobs_.pop_front();
        }
        completions_.push([finish = std::move(finish), r = std::move(r)] { finish(r); });
    }
}

// --- the tree ---------------------------------------------------------------------

CloudDatabase::CloudDatabase(std::shared_ptr<CloudClient> client)
    : RealtimeDatabase(client->completions()), client_(std::move(client)) {}

WriteRequest CloudDatabase::write(const std::vector<std::string>& path, json value) {
    WriteRequest r;
    client_->post([p = treePath(path), v = std::move(value)](CloudClient& c) { return c.call("PUT", p, &v, true); },
                  [r](const CloudClient::Reply& reply) mutable {
                      if (ok(reply))
                          r.complete({});
                      else
                          r.fail(cloudError(reply));
                  },
                  true);
    return r;
}

Request<Snapshot> CloudDatabase::read(const std::vector<std::string>& path) {
    Request<Snapshot> r;
    client_->post([p = treePath(path)](CloudClient& c) { return c.call("GET", p, nullptr, true); },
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

Request<AuthSession> CloudAuth::grant(const std::string& path, json body, const std::string& email) {
    Request<AuthSession> r;
    auto session = std::make_shared<AuthSession>();
    client_->post(
        [path, body = std::move(body), email, session](CloudClient& c) {
            CloudClient::Reply reply = c.call("POST", path, &body, false);
            if (!ok(reply)) return reply;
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
                reply.body = {{"error", {{"code", AuthError::InvalidUserToken}, {"message", "the token is not valid"}}}};
                return reply;
            }
            c.setTokens(g.value("access", ""), session->token);
            return reply;
        },
        [this, r, session](const CloudClient::Reply& reply) mutable {
            if (!ok(reply)) {
                r.fail(cloudError(reply));
                return;
            }
            setUser(session->user);
            r.complete(*session);
        },
        false);
    return r;
}

Request<AuthSession> CloudAuth::signIn(const std::string& email, const std::string& password) {
    if (auto bad = checkCredentials(email, password, false)) {
        Request<AuthSession> r;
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
    return grant("/auth/refresh", {{"refresh", token}}, email);
}

Request<AuthSession> CloudAuth::createUser(const std::string& email, const std::string& password) {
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
    client_->post([body = json{{"name", name}}](CloudClient& c) { return c.call("POST", "/auth/name", &body, true); },
                  [this, r, name, uid = user->userId](const CloudClient::Reply& reply) mutable {
                      if (!ok(reply)) {
                          r.fail(cloudError(reply));
                          return;
                      }
                      if (auto u = currentUser(); u && u->userId == uid) setDisplayNameLocally(name);
                      r.complete({});
                  },
                  false);
    return r;
}

void CloudAuth::signOut() {
    if (currentUser()) {
        client_->post(
            [](CloudClient& c) {
                CloudClient::Reply reply = c.call("POST", "/auth/signout", nullptr, true);
                c.clearTokens();
                return reply;
            },
            [](const CloudClient::Reply&) {}, false);
        setUser(std::nullopt);
    }
}

}  // namespace pustosh
