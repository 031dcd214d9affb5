/*
 * Signs accounts up and in and turns tokens back into callers. Each grant is a pair of random
 * tokens, of which the storage receives only the hashes. Sign-up and sign-in start a new token
 * family, and a refresh spends its token and issues the next pair in the same family, so revoking
 * the family ends the whole chain. The methods that fill a grant return an empty optional on
 * success, while caller() returns its result and fills `why` on failure.
 */
#include "cloud/accounts.hpp"

#include <sodium.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "platform/services/auth_service.hpp"
#include "platform/services/secrets.hpp"

namespace pustosh::cloud {

namespace {

// The typed e-mail and password checks the game's own service makes.
struct CredentialCheck : AuthServiceCommon {
    using AuthServiceCommon::checkCredentials;
};

using secrets::newUserId;
using secrets::randomHex;

long long now() {
    return static_cast<long long>(std::time(nullptr));
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of other
// characters stay as they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

Refusal badCredentials() {
    return {400, AuthError::InvalidCredential, "invalid e-mail or password"};
}

}  // namespace

Accounts::Accounts(const CloudSettings& settings, CloudStorage& storage) : settings_(settings), storage_(storage) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    dummyHash_ = hashPassword(randomHex(16));
}

std::string Accounts::tokenHash(const std::string& token) {
    return secrets::tokenHash(token);
}

std::string Accounts::hashPassword(const std::string& password) const {
    // The string holds the algorithm, salt and cost beside the hash and ends in a null byte, so
    // verifying needs nothing else stored.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), settings_.hashPasses, settings_.hashMemory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return hash;
}

Grant Accounts::issue(const AccountRow& a, std::string family) {
    Grant g{a, randomHex(32), randomHex(32), settings_.accessTtl};
    storage_.putToken({tokenHash(g.access), 'a', a.uid, family, now() + settings_.accessTtl, false});
    storage_.putToken({tokenHash(g.refresh), 'r', a.uid, family, now() + settings_.refreshTtl, false});
    return g;
}

std::optional<Refusal> Accounts::signUp(const std::string& email, const std::string& password, Grant& out) {
    if (auto bad = CredentialCheck::checkCredentials(email, password, true))
        return Refusal{400, bad->code, bad->message};
    AccountRow a{newUserId(), email, hashPassword(password), ""};
    // No lookup comes first: createAccount reports the clash itself, so the storage settles two
    // sign-ups racing for one e-mail.
    if (!storage_.createAccount(a)) return Refusal{400, AuthError::EmailAlreadyInUse, "e-mail already in use"};
    out = issue(a, randomHex(16));
    return std::nullopt;
}

// The strike keys of an account and of an address.
std::string Accounts::accountKey(const std::string& email) {
    return "account:" + lower(email);
}
std::string Accounts::addressKey(const std::string& address) {
    return "address:" + address;
}

std::optional<Refusal> Accounts::locked(const std::string& email, const std::string& address) {
    const long long t = now();
    // The later of the two locks counts. With t = 1000, an account lock until 1060 and an address
    // lock until 1030, the caller is told to retry after 61 seconds.
    const long long until = std::max(storage_.lockedUntil(accountKey(email), t), storage_.lockedUntil(addressKey(address), t));
    if (!until) return std::nullopt;
    return Refusal{429, AuthError::TooManyRequests, "too many failed sign-ins; try again later", until - t + 1};
}

void Accounts::failed(const std::string& email, const std::string& address) {
    const long long t = now();
    storage_.strike(accountKey(email), settings_.accountFailures, t, t + settings_.lockSeconds);
    // An address trying many e-mails gathers strikes here even when each account gets only one.
    storage_.strike(addressKey(address), settings_.addressFailures, t, t + settings_.lockSeconds);
}

std::optional<Refusal> Accounts::signIn(const std::string& email, const std::string& password,
                                        const std::string& address, Grant& out) {
    if (auto bad = CredentialCheck::checkCredentials(email, password, false))
        return Refusal{400, bad->code, bad->message};
    // Tested before the password is verified, so during a lock even the right password is refused
    // and no hashing time is spent.
    if (auto l = locked(email, address)) return l;
    auto a = storage_.accountByEmail(email);
    // An unknown e-mail costs one verification too, and answers as a wrong password does.
    const std::string& hash = a ? a->hash : dummyHash_;
    const bool ok = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    if (!a || !ok) {
        failed(email, address);
        return badCredentials();
    }
    // Only the account's strikes go. Those of the address stay, so signing in to one account does
    // not reset the count for guesses at others.
    storage_.clearStrikes(accountKey(email));
    // The plain password is at hand only during a sign-in, so this is where a hash with another
    // cost can be replaced.
    if (crypto_pwhash_str_needs_rehash(a->hash.c_str(), settings_.hashPasses, settings_.hashMemory) != 0) {
        a->hash = hashPassword(password);
        storage_.setHash(a->uid, a->hash);
    }
    out = issue(*a, randomHex(16));
    return std::nullopt;
}

std::optional<Refusal> Accounts::refresh(const std::string& token, Grant& out) {
    auto t = token.empty() ? std::nullopt : storage_.token(tokenHash(token));
    if (!t || t->kind != 'r') return Refusal{401, AuthError::InvalidUserToken, "the refresh token is not valid"};
    // Spending the token comes before the expiry test, so an expired token is used up too, and
    // showing it again ends the family.
    if (!storage_.useToken(t->hash)) {
        // Used before: someone holds a copy. End every session of this sign-in.
        storage_.revokeFamily(t->family);
        return Refusal{401, AuthError::InvalidUserToken, "the refresh token was already used; signed out"};
    }
    if (t->expires < now()) return Refusal{401, AuthError::UserTokenExpired, "the refresh token has expired"};
    auto a = storage_.accountById(t->uid);
    if (!a) return Refusal{401, AuthError::InvalidUserToken, "the account no longer exists"};
    out = issue(*a, t->family);
    return std::nullopt;
}

std::optional<Caller> Accounts::caller(const std::string& accessToken, Refusal& why) {
    auto t = accessToken.empty() ? std::nullopt : storage_.token(tokenHash(accessToken));
    if (!t || t->kind != 'a') {
        why = {401, AuthError::InvalidUserToken, "the access token is not valid"};
        return std::nullopt;
    }
    // A token still counts during the second in which it expires.
    if (t->expires < now()) {
        why = {401, AuthError::UserTokenExpired, "the access token has expired"};
        return std::nullopt;
    }
    return Caller{t->uid, t->family};
}

}  // namespace pustosh::cloud
