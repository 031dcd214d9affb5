#pragma once
// Accounts of the cloud service: argon2id password hashes (re-hashed at sign-in when the cost
// has risen), short-lived access tokens and rotating refresh tokens (a refresh token used a
// second time revokes its whole family), and sign-in lockout per account and per address.
// An unknown e-mail and a wrong password get the same answer and cost the same time. Failures
// are counted in the storage, so every instance on one database sees the same lock.
#include <optional>
#include <string>

#include "cloud/settings.hpp"
#include "cloud/storage.hpp"

namespace pustosh::cloud {

// A refused request: the HTTP status, the authentication error code (or none) and the text.
struct Refusal {
    int status = 400;
    int code = 0;
    std::string message;
    long long retryAfter = 0;  // seconds, for 429
};

struct Grant {
    AccountRow account;
    std::string access;
    std::string refresh;
    long long expiresIn = 0;
};

struct Caller {
    std::string uid;
    std::string family;
};

class Accounts {
  public:
    Accounts(const CloudSettings& settings, CloudStorage& storage);

    // Each returns the grant or the refusal.
    std::optional<Refusal> signUp(const std::string& email, const std::string& password, Grant& out);
    std::optional<Refusal> signIn(const std::string& email, const std::string& password, const std::string& address,
                                  Grant& out);
    std::optional<Refusal> refresh(const std::string& token, Grant& out);
    // The caller of an access token (none when it is missing, unknown or expired: `why` says which).
    std::optional<Caller> caller(const std::string& accessToken, Refusal& why);
    void signOut(const Caller& c) { storage_.revokeFamily(c.family); }

    static std::string tokenHash(const std::string& token);
    std::string hashPassword(const std::string& password) const;

  private:
    Grant issue(const AccountRow& a, std::string family);
    std::optional<Refusal> locked(const std::string& email, const std::string& address);
    void failed(const std::string& email, const std::string& address);

    static std::string accountKey(const std::string& email);
    static std::string addressKey(const std::string& address);
    const CloudSettings& settings_;
    CloudStorage& storage_;
    std::string dummyHash_;  // verified against for unknown e-mails
};

}  // namespace pustosh::cloud
