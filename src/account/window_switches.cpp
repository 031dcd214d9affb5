/*
 * Switches windows by setting their objects active or inactive through showWindow, which passes
 * over an unset reference. The fields and operations are registered by name, which is how scene
 * data reaches them.
 */
#include "account/window_switches.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"

namespace pustosh {

void LoginRegister::Login() {
    showWindow(login, true);
    showWindow(register_, false);
    showWindow(loginregister, false);
}

void LoginRegister::Register() {
    showWindow(register_, true);
    showWindow(login, false);
    showWindow(loginregister, false);
}

void UIManager::ChangeWindows(int window) {
    for (const auto& w : windows) showWindow(w, false);
    // The list is already hidden here, so a number outside it, such as -1 or 3 with three windows,
    // leaves them all hidden.
    if (window >= 0 && window < static_cast<int>(windows.size()))
        showWindow(windows[static_cast<size_t>(window)], true);
}

PUSTOSH_REGISTER {
    reflect::type<LoginRegister>("LoginRegister", "account")
        .field("login", &LoginRegister::login)
        .field("register", &LoginRegister::register_)
        .field("loginregister", &LoginRegister::loginregister)
        .op("Login", &LoginRegister::Login)
        .op("Register", &LoginRegister::Register);
    reflect::type<UIManager>("UIManager", "account")
        .field("windows", &UIManager::windows)
        .op("ChangeWindows", &UIManager::ChangeWindows);
}

}  // namespace pustosh
