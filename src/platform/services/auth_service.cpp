/*
 * Keeps the signed-in user, tells subscribers when it is set, and checks typed credentials so that
 * a backend can refuse them without a request.
 */
#include "platform/services/auth_service.hpp"

#include <algorithm>

namespace pustosh {

int AuthServiceCommon::subscribe(std::function<void()> stateChanged) {
    subscribers_.emplace_back(nextId_, std::move(stateChanged));
    return nextId_++;
}

void AuthServiceCommon::unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

// user_ is replaced first, so a subscriber that asks currentUser() gets the new one. One
// unsubscribed by another during the round is still called.
void AuthServiceCommon::setUser(std::optional<AuthUser> user) {
    user_ = std::move(user);
    auto copy = subscribers_;  // a subscriber may unsubscribe itself
    for (auto& [id, f] : copy) f();
}

std::optional<ServiceError> AuthServiceCommon::checkCredentials(const std::string& email,
                                                                const std::string& password, bool creating) {
    auto err = [](int code, const char* text) {
        return std::optional<ServiceError>(ServiceError{code, text});
    };
    if (email.empty()) return err(AuthError::MissingEmail, "missing e-mail");
    if (password.empty()) return err(AuthError::MissingPassword, "missing password");
    const auto at = email.find('@');
    const bool shaped =
        at != std::string::npos && at > 0 && email.find('@', at + 1) == std::string::npos &&
        email.find('.', at + 2) != std::string::npos && email.back() != '.' && email.size() <= 254 &&
        std::none_of(email.begin(), email.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
    if (!shaped) return err(AuthError::InvalidEmail, "badly formed e-mail");
    // Asked only of new accounts; at sign-in a short password is left to the service.
    if (creating && password.size() < 6)
        return err(AuthError::WeakPassword, "password shorter than 6 characters");
    if (password.size() > 4096) return err(AuthError::InvalidCredential, "password too long");
    return std::nullopt;
}

}  // namespace pustosh
