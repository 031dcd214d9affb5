// Accounts of the embedded store: argon2id password hashes, session tokens kept as hashes.
#include <sodium.h>
#include <sqlite3.h>

#include <ctime>
#include <stdexcept>

#include "platform/services/embedded_store.hpp"
#include "platform/services/secrets.hpp"
#include "platform/services/sqlite_statement.hpp"

namespace pustosh {

namespace {

// Carries an AuthError code out of a job, which the store would otherwise reduce to its message
// text.
struct AuthFailure : std::runtime_error {
    int code;
    AuthFailure(int c, const char* what) : std::runtime_error(what), code(c) {}
};

// sodium_init() may be called repeatedly: it returns 1 when the library is already running and a
// negative value only on failure.
void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

using secrets::newUserId;
using secrets::randomHex;
using secrets::tokenHash;

// Only the hash goes into the table, so the returned string is the one place the plain token
// exists; the caller must pass it on.
std::string newSession(sqlite3* db, const std::string& uid) {
    std::string token = randomHex(32);
    SqliteStatement(db, "INSERT INTO sessions(token_hash, uid, created) VALUES(?1, ?2, ?3)")
        .bind(1, tokenHash(token))
        .bind(2, uid)
        .bind(3, static_cast<long long>(std::time(nullptr)))
        .step();
    return token;
}

// Filled by the job and read by its completion. The code stays kNoCode for failures that are not
// an AuthFailure, such as an SQL error.
struct Outcome {
    AuthSession session;
    int code = ServiceError::kNoCode;
};

// Runs `work` on the worker, turning AuthFailure into its code, and completes `r` on the loop.
void postAuth(EmbeddedStore& store, Request<AuthSession> r, std::function<void(sqlite3*, Outcome&)> work,
              std::function<void(const AuthSession&)> onSuccess) {
    // Shared by both lambdas, because the store hands the completion nothing but an error string.
    auto out = std::make_shared<Outcome>();
    store.post(
        [out, work = std::move(work)](sqlite3* db) {
            try {
                ensureSodium();
                work(db, *out);
            } catch (const AuthFailure& f) {
                // The code is saved first, then the message is thrown again as a plain error so
                // that the store marks the job as failed.
                out->code = f.code;
                throw std::runtime_error(f.what());
            }
        },
        [r, out, onSuccess = std::move(onSuccess)](const std::string& error) mutable {
            if (!error.empty()) {
                r.fail(ServiceError{out->code, error});
                return;
            }
            // Runs before the request completes, so whoever waits on the request already finds the
            // user signed in.
            onSuccess(out->session);
            r.complete(out->session);
        },
        false);
}

}  // namespace

EmbeddedAuth::EmbeddedAuth(std::shared_ptr<EmbeddedStore> store) : store_(std::move(store)) {}

void EmbeddedAuth::adopt(const AuthSession& s) {
    token_ = s.token;
    setUser(s.user);
}

// Fails a request through the completion queue instead of at once, so the caller holds the request
// before the failure arrives, just as with a posted job.
Request<AuthSession> EmbeddedAuth::refuse(ServiceError e) {
    Request<AuthSession> r;
    store_->completions().push([r, e]() mutable { r.fail(e); });
    return r;
}

Request<AuthSession> EmbeddedAuth::signIn(const std::string& email, const std::string& password) {
    // A problem found here ends the request without posting any work to the store.
    if (auto bad = checkCredentials(email, password, false)) return refuse(*bad);
    Request<AuthSession> r;
    postAuth(
        *store_, r,
        [email, password](sqlite3* db, Outcome& out) {
            // The email column is declared NOCASE, so ASCII letter case does not matter here, and
            // the session gets the address as it was stored.
            SqliteStatement q(db, "SELECT uid, email, hash, name FROM accounts WHERE email = ?1");
            q.bind(1, email);
            if (!q.step()) throw AuthFailure(AuthError::UserNotFound, "no account with this e-mail");
            const std::string hash = q.text(2);
            // The stored string holds the algorithm, salt and cost settings as well as the hash,
            // so accounts made with other hashPasses or hashMemory values still verify.
            if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0)
                throw AuthFailure(AuthError::WrongPassword, "wrong password");
            out.session.user = {q.text(0), q.text(1), q.text(3)};
            out.session.token = newSession(db, out.session.user.userId);
        },
        [this](const AuthSession& s) { adopt(s); });
    return r;
}

Request<AuthSession> EmbeddedAuth::signInWithToken(const std::string& email, const std::string& token) {
    Request<AuthSession> r;
    if (email.empty() || token.empty()) {
        store_->completions().push([r]() mutable {
            r.fail(ServiceError{AuthError::InvalidUserToken, "no session token"});
        });
        return r;
    }
    postAuth(
        *store_, r,
        [email, token](sqlite3* db, Outcome& out) {
            // Both the token and the e-mail must match: a valid token given with another account's
            // address finds no row.
            SqliteStatement q(
                db,
                "SELECT a.uid, a.email, a.name FROM sessions s JOIN accounts a ON a.uid = s.uid "
                "WHERE s.token_hash = ?1 AND a.email = ?2");
            q.bind(1, tokenHash(token)).bind(2, email);
            if (!q.step()) throw AuthFailure(AuthError::InvalidUserToken, "the session token is not valid");
            out.session.user = {q.text(0), q.text(1), q.text(2)};
            // The session row is reused, so the same token goes on working and no new one is made.
            out.session.token = token;
        },
        [this](const AuthSession& s) { adopt(s); });
    return r;
}

Request<AuthSession> EmbeddedAuth::createUser(const std::string& email, const std::string& password) {
    if (auto bad = checkCredentials(email, password, true)) return refuse(*bad);
    Request<AuthSession> r;
    // Copied on the calling thread, so the job carries its own values and does not touch the
    // config.
    const auto passes = store_->config().hashPasses;
    const auto memory = store_->config().hashMemory;
    postAuth(
        *store_, r,
        [email, password, passes, memory](sqlite3* db, Outcome& out) {
            {
                // Looking the address up first gives a taken one its own error code and spares the
                // costly hash.
                SqliteStatement q(db, "SELECT 1 FROM accounts WHERE email = ?1");
                q.bind(1, email);
                if (q.step()) throw AuthFailure(AuthError::EmailAlreadyInUse, "e-mail already in use");
            }
            char hash[crypto_pwhash_STRBYTES];
            if (crypto_pwhash_str_alg(hash, password.data(), password.size(), passes, memory,
                                      crypto_pwhash_ALG_ARGON2ID13) != 0)
                throw std::runtime_error("out of memory while hashing the password");
            const std::string uid = newUserId();
            SqliteStatement(db, "INSERT INTO accounts(uid, email, hash) VALUES(?1, ?2, ?3)")
                .bind(1, uid)
                .bind(2, email)
                .bind(3, std::string(hash))
                .step();
            // The name is empty because the insert leaves that column at its default, until
            // setDisplayName() fills it.
            out.session.user = {uid, email, ""};
            out.session.token = newSession(db, uid);
        },
        [this](const AuthSession& s) { adopt(s); });
    return r;
}

WriteRequest EmbeddedAuth::setDisplayName(const std::string& name) {
    WriteRequest r;
    auto user = currentUser();
    if (!user) {
        store_->completions().push([r]() mutable {
            r.fail(ServiceError{AuthError::NoSignedInUser, "nobody is signed in"});
        });
        return r;
    }
    // The uid is fixed now, so the update goes to this account even if someone else signs in
    // before the job runs.
    store_->post(
        [uid = user->userId, name](sqlite3* db) {
            SqliteStatement(db, "UPDATE accounts SET name = ?1 WHERE uid = ?2")
                .bind(1, name)
                .bind(2, uid)
                .step();
        },
        [this, r, name, uid = user->userId](const std::string& error) mutable {
            if (!error.empty()) {
                r.fail(ServiceError{ServiceError::kNoCode, error});
                return;
            }
            // The user may have signed out or changed since the post; the local name changes only
            // if the same account is still current.
            if (auto u = currentUser(); u && u->userId == uid) setDisplayNameLocally(name);
            r.complete({});
        });
    return r;
}

// Signs out locally at once, without waiting for the session row to be deleted.
void EmbeddedAuth::signOut() {
    if (!token_.empty()) {
        store_->post(
            [h = tokenHash(token_)](sqlite3* db) {
                SqliteStatement(db, "DELETE FROM sessions WHERE token_hash = ?1").bind(1, h).step();
            },
            [](const std::string&) {});
        token_.clear();
    }
    // Skipped when nobody is signed in, so a repeated sign-out does not set the user again.
    if (currentUser()) setUser(std::nullopt);
}

}  // namespace pustosh
