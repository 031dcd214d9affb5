#pragma once
// The sign-in screen: signs in automatically with what the credential store kept from the last
// sign-in (the e-mail and a session token, never the password), or shows the choice between
// signing in and registering; the sign-in button, and sign-out.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/task.hpp"
#include "platform/services/auth_service.hpp"

namespace pustosh {

class TextInput;
class ErrorManager;
class Account;

class CloudAuthorization : public Component {
  public:
    Ref<TextInput> inputFieldEmail, inputFieldPassword;
    Ref<ErrorManager> errorManager;
    Ref<GameObject> registerwindow, loginwindow, menuwindow, loginregisterwindow, loadingwindow;
    Ref<GameObject> shopdispatcher, leveldispatcher;
    Ref<GameObject> pd;  // the object carrying PlayerDispatch
    AuthService* auth = nullptr;
    Ref<Account> _account;

    void start() override;
    void LoginButton();
    void LogoutButton();
    void LoadingClose();
    void ShopNLevelEnable();

    // Names in the credential store.
    static constexpr const char* kEmail = "email";
    static constexpr const char* kToken = "token";

  private:
    Task SignIn(std::string email, std::string password);
    Task SignInWithToken(std::string email, std::string token);
    void signedIn(const AuthSession& s);
};

}  // namespace pustosh
