#pragma once
// A separate writer of `User` records under "users" (name, experience as "lvl", money), with
// its own sign-in buttons and a state label; `CloudButtonController` drives it from a text input.
#include <string>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/scene/task.hpp"
#include "platform/services/realtime_database.hpp"

namespace pustosh {

class TextInput;
class Text;
class AuthService;

// The record's stored form: a JSON object with the members in this order.
struct User {
    std::string name;
    int lvl = 0;
    int money = 0;
    User(std::string name_, int lvl_, int money_) : name(std::move(name_)), lvl(lvl_), money(money_) {}
    std::string json() const;
};

class CloudDB : public Component {
  public:
    DatabaseRef dbRef;
    AuthService* auth = nullptr;
    Ref<TextInput> email, password, nickname;
    Ref<Text> textInfo;
    Ref<GameObject> loginwindow;
    int exp = 0, money = 0;
    std::string name;

    void start() override;
    void onDestroy() override;
    void Auth_StateChanged();
    void SignOut();
    void SaveData(const std::string& str);
    void LoadData();
    void ButtonLogin();
    void ButtonRegister();

  private:
    Task LoadDataTask();
    int subscription_ = 0;
};

class CloudButtonController : public Component {
  public:
    Ref<TextInput> input;
    Ref<CloudDB> db;
    void start() override;
    void SaveButton();
    void LoadData();
};

}  // namespace pustosh
