#pragma once
// E-mail and password accounts. Every operation answers through a Request completed between
// frames; failures carry the service's integer error code (AuthError). The signed-in user is
// known on the game-loop thread once the sign-in's completion has been handed over.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/request.hpp"

namespace pustosh {

// Error codes of the authentication service (the game shows a message for each).
namespace AuthError {
constexpr int Failure = 1;
constexpr int InvalidCustomToken = 2;
constexpr int InvalidCredential = 4;
constexpr int UserDisabled = 5;
constexpr int EmailAlreadyInUse = 8;
constexpr int InvalidEmail = 11;
constexpr int WrongPassword = 12;
constexpr int TooManyRequests = 13;
constexpr int UserNotFound = 14;
constexpr int InvalidUserToken = 17;
constexpr int UserTokenExpired = 18;
constexpr int NetworkRequestFailed = 19;
constexpr int WeakPassword = 23;
constexpr int NoSignedInUser = 24;
constexpr int MissingEmail = 37;
constexpr int MissingPassword = 38;
}  // namespace AuthError

struct AuthUser {
    std::string userId;
    std::string email;
    std::string displayName;
};

// What a successful sign-in or account creation gives: the user and a session token that
// signs the same user in again (until signed out) without the password.
struct AuthSession {
    AuthUser user;
    std::string token;
};

class AuthService {
  public:
    virtual ~AuthService() = default;

    virtual Request<AuthSession> signIn(const std::string& email, const std::string& password) = 0;
    // Signs in with a token a previous sign-in gave for this e-mail.
    virtual Request<AuthSession> signInWithToken(const std::string& email, const std::string& token) = 0;
    virtual Request<AuthSession> createUser(const std::string& email, const std::string& password) = 0;
    // Sets the signed-in user's display name.
    virtual WriteRequest setDisplayName(const std::string& name) = 0;
    // Signs out at once and revokes the session token of this sign-in.
    virtual void signOut() = 0;

    // The signed-in user, or none.
    virtual std::optional<AuthUser> currentUser() const = 0;
    // Called on the game-loop thread whenever the signed-in user changes. Returns an id for
    // unsubscribe().
    virtual int subscribe(std::function<void()> stateChanged) = 0;
    virtual void unsubscribe(int id) = 0;
};

}  // namespace pustosh

namespace pustosh {

// The signed-in user and the state-change subscribers, shared by the service backends.
class AuthServiceCommon : public AuthService {
  public:
    std::optional<AuthUser> currentUser() const override { return user_; }
    int subscribe(std::function<void()> stateChanged) override;
    void unsubscribe(int id) override;

  protected:
    // On the game-loop thread: replaces the signed-in user and tells the subscribers.
    void setUser(std::optional<AuthUser> user);
    void setDisplayNameLocally(const std::string& name) {
        if (user_) user_->displayName = name;
    }
    // Checks typed e-mail and password before a request: the error a service gives for them.
    static std::optional<ServiceError> checkCredentials(const std::string& email, const std::string& password,
                                                        bool creating);

  private:
    std::optional<AuthUser> user_;
    std::vector<std::pair<int, std::function<void()>>> subscribers_;
    int nextId_ = 1;
};

}  // namespace pustosh
