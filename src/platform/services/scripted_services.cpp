/*
 * Answers database and account requests from an in-memory JSON tree and maps, delivering each
 * result through the completion queue. Database calls record their path and settle whether they
 * fail at once, then give issue() a step that touches the tree only when it runs. Sign-in calls
 * use up a scripted failure first, then check what they were given, and end in succeed(), which
 * creates the session at once but changes the current user only when its completion runs.
 */
#include "platform/services/scripted_services.hpp"

namespace pustosh {

using json = nlohmann::json;

namespace {
std::string joined(const std::vector<std::string>& path) {
    std::string s;
    // The separator is added only once there is text before it: {"a", "b"} gives "a/b" and an
    // empty path gives "".
    for (const auto& k : path) s += (s.empty() ? "" : "/") + k;
    return s;
}
}  // namespace

void ScriptedDatabase::issue(std::function<void()> step) {
    if (holding)
        held_.push_back(std::move(step));
    else
        completions_.push(std::move(step));
}

void ScriptedDatabase::release() {
    // Holding ends here, so later requests go straight to the queue, behind the held ones pushed
    // below oldest first.
    holding = false;
    heldWrites_ = 0;
    while (!held_.empty()) {
        completions_.push(std::move(held_.front()));
        held_.pop_front();
    }
}

WriteRequest ScriptedDatabase::write(const std::vector<std::string>& path, json value) {
    WriteRequest r;
    writePaths.push_back(joined(path));
    if (holding) ++heldWrites_;
    // The && stops at zero, so the count never goes negative: with failNext at 2, two requests
    // fail and the third goes through. Reads and writes share the count, and a held request keeps
    // the outcome chosen here even if failNext changes before release().
    const bool fail = failNext > 0 && failNext--;
    issue([this, r, path, v = std::move(value), fail]() mutable {
        if (fail) return r.fail(ServiceError{ServiceError::kNoCode, "scripted failure"});
        setInTree(tree, path, std::move(v));
        r.complete({});
    });
    return r;
}

Request<Snapshot> ScriptedDatabase::read(const std::vector<std::string>& path) {
    Request<Snapshot> r;
    readPaths.push_back(joined(path));
    const bool fail = failNext > 0 && failNext--;
    issue([this, r, path, fail]() mutable {
        if (fail) return r.fail(ServiceError{ServiceError::kNoCode, "scripted failure"});
        // The lookup waits for the step, so the read sees writes that ran before it, even ones
        // issued after other reads. A path with no node completes with an empty Snapshot rather
        // than failing.
        const json* v = findInTree(tree, path);
        r.complete(v ? Snapshot(*v) : Snapshot());
    });
    return r;
}

void ScriptedAuth::addAccount(const std::string& email, const std::string& password, const std::string& name,
                              const std::string& userId) {
    accounts[email] = {userId, password, name};
}

bool ScriptedAuth::scriptedFailure(Request<AuthSession>& r) {
    // Only an empty deque means "carry on"; an entry without a code is still a failure and is
    // reported as kNoCode. A true result tells the caller to return r at once, since its failure
    // is already queued.
    if (failures.empty()) return false;
    std::optional<int> code = failures.front();
    failures.pop_front();
    completions_.push([r, code]() mutable {
        r.fail(ServiceError{code.value_or(ServiceError::kNoCode), "scripted failure"});
    });
    return true;
}

Request<AuthSession> ScriptedAuth::succeed(const std::string& email) {
    Request<AuthSession> r;
    // at() throws for an unknown e-mail, so each caller makes sure the account exists before
    // coming here.
    const Account& a = accounts.at(email);
    AuthSession s{{a.userId, email, a.displayName}, "token-" + std::to_string(nextToken_++)};
    sessions[s.token] = email;
    completions_.push([this, r, s]() mutable {
        token_ = s.token;
        setUser(s.user);
        r.complete(s);
    });
    return r;
}

Request<AuthSession> ScriptedAuth::signIn(const std::string& email, const std::string& password) {
    Request<AuthSession> r;
    if (scriptedFailure(r)) return r;
    std::optional<ServiceError> bad = checkCredentials(email, password, false);
    if (!bad) {
        auto it = accounts.find(email);
        if (it == accounts.end())
            bad = ServiceError{AuthError::UserNotFound, "no such account"};
        else if (it->second.password != password)
            bad = ServiceError{AuthError::WrongPassword, "wrong password"};
    }
    if (bad) {
        completions_.push([r, e = *bad]() mutable { r.fail(e); });
        return r;
    }
    return succeed(email);
}

Request<AuthSession> ScriptedAuth::signInWithToken(const std::string& email, const std::string& token) {
    Request<AuthSession> r;
    if (scriptedFailure(r)) return r;
    auto it = sessions.find(token);
    // The token must be known, belong to this e-mail and still have an account; all three
    // mismatches give the same error.
    if (it == sessions.end() || it->second != email || !accounts.count(email)) {
        completions_.push([r]() mutable { r.fail(ServiceError{AuthError::InvalidUserToken, "bad token"}); });
        return r;
    }
    // A token works for one sign-in: after token-1 is used, succeed() issues the next number and
    // token-1 is refused.
    sessions.erase(it);
    return succeed(email);
}

Request<AuthSession> ScriptedAuth::createUser(const std::string& email, const std::string& password) {
    Request<AuthSession> r;
    if (scriptedFailure(r)) return r;
    std::optional<ServiceError> bad = checkCredentials(email, password, true);
    if (!bad && accounts.count(email)) bad = ServiceError{AuthError::EmailAlreadyInUse, "e-mail in use"};
    if (bad) {
        completions_.push([r, e = *bad]() mutable { r.fail(e); });
        return r;
    }
    addAccount(email, password, "", "user" + std::to_string(nextUser_++));
    return succeed(email);
}

WriteRequest ScriptedAuth::setDisplayName(const std::string& name) {
    WriteRequest r;
    auto u = currentUser();
    if (!u || failDisplayName) {
        completions_.push([r]() mutable { r.fail(ServiceError{ServiceError::kNoCode, "scripted failure"}); });
        return r;
    }
    // The stored account changes at the call, but the signed-in user's name changes only when the
    // completion runs.
    accounts[u->email].displayName = name;
    completions_.push([this, r, name]() mutable {
        setDisplayNameLocally(name);
        r.complete({});
    });
    return r;
}

void ScriptedAuth::signOut() {
    sessions.erase(token_);
    token_.clear();
    // Checked so that signing out twice does not set the user a second time.
    if (currentUser()) setUser(std::nullopt);
}

}  // namespace pustosh
