#pragma once
// The registration screen: checks that the chosen display name is free under "UserNames",
// records it, creates the account, names it, keeps the credentials and restarts the scene
// (whose sign-in screen then signs in with them). `takenName` records the signed-in player's
// name when its object is enabled.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/task.hpp"

namespace pustosh {

class TextInput;
class ErrorManager;
class Account;

class CloudRegistration : public Component {
  public:
    Ref<TextInput> inputFieldName, inputFieldEmail, inputFieldPassword;
    Ref<ErrorManager> errorManager;
    Ref<GameObject> registerwindow, loginwindow, menuwindow;
    Ref<GameObject> menu;  // the menu (its UpdateData saves the profile)
    Ref<Account> _account;
    bool isthenamealreadyexists = false;
    Ref<GameObject> thenameoccuped;  // the taken-name notice

    void RegisterButton();
    void Registration();
    void ErrorFalse() { isthenamealreadyexists = false; }
    void ErrorClose();
    void Restart();
    void UpdateData();

    // Shown when the typed name cannot be a key of the name list.
    static constexpr const char* kBadName = "Недопустимое имя! Нельзя . $ # [ ] / и пустое имя";

  private:
    Task GetNameFromCloud(std::string name);
    Task UpdateUserNames(std::string name);
    Task RegisterPlayer(std::string name, std::string email, std::string password);
};

class takenName : public Component {
  public:
    Ref<CloudRegistration> _registration;
    void onEnable() override;
};

}  // namespace pustosh
