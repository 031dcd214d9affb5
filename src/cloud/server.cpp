/*
 * Turns HTTP requests into calls on accounts and storage, and their results into JSON answers. The
 * constructor builds the server and registers the handlers; bind() must succeed before run(),
 * which blocks while worker threads serve and a second thread drops expired rows. A tree handler
 * checks path, token, value and access before it touches storage, and ends early through refuse().
 * stop() ends the listening, after which run() stops the purge thread and returns.
 */
#include "cloud/server.hpp"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "cloud/rules.hpp"

namespace pustosh::cloud {

using json = nlohmann::json;

namespace {

void answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Text that is not valid UTF-8, such as a key cut inside a character by shown(), is replaced
    // here; the library's default would throw.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, const Refusal& r) {
    json e = {{"message", r.message}};
    if (r.code) e["code"] = r.code;
    if (r.retryAfter > 0) res.set_header("Retry-After", std::to_string(r.retryAfter));
    answer(res, r.status, {{"error", e}});
}

json grantJson(const Grant& g) {
    return {{"uid", g.account.uid},   {"email", g.account.email}, {"name", g.account.name},
            {"access", g.access},     {"refresh", g.refresh},     {"expiresIn", g.expiresIn}};
}

// The body as a JSON object with string members `fields`; a refusal otherwise.
std::optional<Refusal> bodyObject(const httplib::Request& req, json& out) {
    // With exceptions turned off, bad JSON comes back as a discarded value, so it answers 400 and
    // not the exception handler's 500.
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded()) return Refusal{400, 0, "malformed JSON in the request body"};
    if (!out.is_object()) return Refusal{400, 0, "the request body must be a JSON object"};
    return std::nullopt;
}

std::string member(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string bearer(const httplib::Request& req) {
    const std::string h = req.get_header_value("Authorization");
    // The match is case-sensitive and the scheme with its space is 7 characters: "Bearer abc"
    // gives "abc", and a header with another start gives an empty string.
    return h.rfind("Bearer ", 0) == 0 ? h.substr(7) : std::string();
}

}  // namespace

// accounts_ is built from the members settings_ and *storage_, since the parameters have been
// moved from by then. This relies on the header declaring both before accounts_, because members
// are initialised in that order.
CloudServer::CloudServer(CloudSettings settings, std::unique_ptr<CloudStorage> storage, CloudLog& log)
    : settings_(std::move(settings)), storage_(std::move(storage)), log_(log), accounts_(settings_, *storage_) {
    if (!settings_.tlsCert.empty() && !settings_.tlsKey.empty())
        http_ = std::make_unique<httplib::SSLServer>(settings_.tlsCert.c_str(), settings_.tlsKey.c_str());
    else
        http_ = std::make_unique<httplib::Server>();
    routes();
}

CloudServer::~CloudServer() {
    stop();
}

bool CloudServer::bind() {
    if (!http_->is_valid()) {
        log_.warn("tls", {{"message", "the certificate or key cannot be loaded"}});
        return false;
    }
    // port_ becomes -1 when binding fails, for a fixed or a free port alike. With port 0 it holds
    // the port the system chose, which port() then reports.
    if (settings_.port == 0)
        port_ = http_->bind_to_any_port(settings_.host);
    else
        port_ = http_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1;
    return port_ > 0;
}

bool CloudServer::run() {
    log_.info("listening", {{"host", settings_.host},
                            {"port", port_},
                            {"tls", !settings_.tlsCert.empty()},
                            {"database", settings_.databaseUrl.empty() ? settings_.database : "postgresql"}});
    {
        std::lock_guard lock(purgeMutex_);
        stopping_ = false;
    }
    std::thread purger([this] { purgeLoop(); });
    const bool served = http_->listen_after_bind();
    {
        // The flag is set under the mutex, so purgeLoop() either sees it in its predicate or is
        // already waiting when the notify comes. Otherwise the wakeup could be lost and join()
        // could last up to purgeSeconds.
        std::lock_guard lock(purgeMutex_);
        stopping_ = true;
    }
    purgeWake_.notify_all();
    purger.join();
    return served;
}

void CloudServer::purgeLoop() {
    std::unique_lock lock(purgeMutex_);
    while (!stopping_) {
        // The lock is dropped during the purge so run() can set the flag without waiting for the
        // database. The predicate is tested before sleeping, so a stop that came meanwhile ends
        // the loop at once.
        lock.unlock();
        // An exception leaving a thread function ends the process; a failed purge is logged
        // instead and tried again after the wait.
        try {
            // Revocation marks outlive every token a racing refresh could have issued.
            storage_->purgeExpired(static_cast<long long>(std::time(nullptr)), settings_.refreshTtl + 86400);
        } catch (const std::exception& e) {
            log_.warn("purge", {{"message", e.what()}});
        }
        lock.lock();
        purgeWake_.wait_for(lock, std::chrono::seconds(settings_.purgeSeconds), [this] { return stopping_; });
    }
}

void CloudServer::stop() {
    if (http_) http_->stop();
}

bool CloudServer::running() const {
    return http_->is_running();
}

void CloudServer::routes() {
    auto& h = *http_;
    const int threads = settings_.threads;
    h.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    h.set_payload_max_length(settings_.bodyLimit);
    h.set_keep_alive_max_count(100000);
    h.set_tcp_nodelay(true);  // small answers go out at once, not after the peer's delayed ACK
    h.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // The path only: never the body, the query or the headers (they carry tokens).
        log_.info("request", {{"method", req.method}, {"path", req.path}, {"status", res.status},
                              {"addr", req.remote_addr}});
    });
    h.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also comes here for error answers that refuse() already filled, and their body
        // must stay. An empty one marks an error raised by httplib itself, such as an unmatched
        // route.
        if (!res.body.empty()) return;
        const char* m = res.status == 413 ? "the request body is too large"
                        : res.status == 404 ? "no such endpoint"
                                            : "the request cannot be served";
        json e = {{"message", m}};
        res.set_content(json{{"error", e}}.dump(), "application/json");
    });
    h.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log_.warn("failure", {{"message", what}});
        answer(res, 500, {{"error", {{"message", "the service failed; nothing was changed"}}}});
    });

    // Pages of the browser build on another origin: tokens travel in the Authorization header,
    // never in cookies, so the answers carry no credentials permission.
    if (!settings_.corsOrigin.empty()) {
        const std::string origin = settings_.corsOrigin;
        h.set_post_routing_handler([origin](const httplib::Request&, httplib::Response& res) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Access-Control-Expose-Headers", "Retry-After");
            if (origin != "*") res.set_header("Vary", "Origin");
        });
        // Browsers send the preflight without the Authorization header, so it is answered with no
        // token check.
        h.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.status = 204;
            res.set_header("Access-Control-Allow-Methods", "GET, PUT, PATCH, POST, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
            res.set_header("Access-Control-Max-Age", "86400");
        });
    }

    h.Get("/health", [](const httplib::Request&, httplib::Response& res) { answer(res, 200, {{"status", "ok"}}); });

    // One builder makes both handlers, with `creating` fixed when the route is registered. The
    // client address goes to signIn() only, and a 429 refusal is logged with the address but not
    // the email.
    auto credentials = [this](bool creating) {
        return [this, creating](const httplib::Request& req, httplib::Response& res) {
            json body;
            if (auto bad = bodyObject(req, body)) return refuse(res, *bad);
            const std::string email = member(body, "email"), password = member(body, "password");
            Grant g;
            auto r = creating ? accounts_.signUp(email, password, g)
                              : accounts_.signIn(email, password, req.remote_addr, g);
            if (r) {
                if (r->status == 429) log_.warn("lockout", {{"addr", req.remote_addr}});
                return refuse(res, *r);
            }
            log_.info(creating ? "signup" : "signin", {{"uid", g.account.uid}});
            answer(res, 200, grantJson(g));
        };
    };
    h.Post("/auth/signup", credentials(true));
    h.Post("/auth/signin", credentials(false));
    h.Post("/auth/refresh", [this](const httplib::Request& req, httplib::Response& res) {
        json body;
        if (auto bad = bodyObject(req, body)) return refuse(res, *bad);
        Grant g;
        if (auto r = accounts_.refresh(member(body, "refresh"), g)) return refuse(res, *r);
        answer(res, 200, grantJson(g));
    });

    // Handlers that need a signed-in caller.
    auto signedIn = [this](auto f) {
        // Runs `f` only when the token yields a caller; otherwise the Refusal filled in by
        // accounts_.caller() is sent. `f` is copied into the handler, which outlives routes().
        return [this, f](const httplib::Request& req, httplib::Response& res) {
            Refusal why;
            auto c = accounts_.caller(bearer(req), why);
            if (!c) return refuse(res, why);
            f(*c, req, res);
        };
    };
    h.Post("/auth/signout", signedIn([this](const Caller& c, const httplib::Request&, httplib::Response& res) {
        accounts_.signOut(c);
        answer(res, 200, {{"ok", true}});
    }));
    h.Post("/auth/name", signedIn([this](const Caller& c, const httplib::Request& req, httplib::Response& res) {
        json body;
        if (auto bad = bodyObject(req, body)) return refuse(res, *bad);
        auto it = body.find("name");
        // The limit counts bytes, not letters: 128 two-byte letters fit, 129 do not. An empty
        // string is accepted.
        if (it == body.end() || !it->is_string() || it->get<std::string>().size() > 256)
            return refuse(res, {400, 0, "\"name\" must be a string of at most 256 bytes"});
        storage_->setName(c.uid, it->get<std::string>());
        answer(res, 200, {{"ok", true}});
    }));

    // The tree. An absent or bad token reads as no caller: the rules decide what is open.
    auto tree = [this](const char* method) {
        const std::string m = method;
        return [this, m](const httplib::Request& req, httplib::Response& res) {
            std::vector<std::string> path;
            // Drops the "/db" that the route pattern guarantees: "/db/users/k1" becomes
            // "/users/k1" and then two keys, and plain "/db" leaves no keys, the root.
            if (auto bad = parsePath(req.path.substr(3), path)) return refuse(res, *bad);
            std::optional<Caller> caller;
            // Only a request without a bearer token goes on with no caller. One whose token
            // accounts_ does not accept is refused here, even when it reads a node open to
            // everyone, such as "Versions".
            if (std::string t = bearer(req); !t.empty()) {
                Refusal why;
                caller = accounts_.caller(t, why);
                if (!caller) return refuse(res, why);
            }
            const Caller* c = caller ? &*caller : nullptr;
            if (m == "GET") {
                if (auto r = checkAccess(path, Access::Read, c, nullptr)) return refuse(res, *r);
                return answer(res, 200, storage_->read(path));
            }
            json value = json::parse(req.body, nullptr, false);
            if (value.is_discarded()) return refuse(res, {400, 0, "malformed JSON in the request body"});
            if (auto bad = checkValue(value, path.size())) return refuse(res, *bad);
            if (m == "PUT") {
                if (auto r = checkAccess(path, Access::Write, c, &value)) return refuse(res, *r);
                storage_->write(path, value);
            } else {
                if (!value.is_object()) return refuse(res, {400, 0, "PATCH takes an object of children"});
                // Each child is checked as if written alone at its own path: PATCH /db/UserNames
                // with {"k1":true} passes as UserNames/k1, though the node itself cannot be
                // written. The checks all come before patch(), so one refusal leaves the tree
                // unchanged.
                for (const auto& [k, v] : value.items()) {
                    std::vector<std::string> p = path;
                    p.push_back(k);
                    if (auto r = checkAccess(p, Access::Write, c, &v)) return refuse(res, *r);
                }
                storage_->patch(path, value);
            }
            answer(res, 200, {{"ok", true}});
        };
    };
    h.Get(R"(/db(/.*)?)", tree("GET"));
    h.Put(R"(/db(/.*)?)", tree("PUT"));
    h.Patch(R"(/db(/.*)?)", tree("PATCH"));
}

}  // namespace pustosh::cloud
