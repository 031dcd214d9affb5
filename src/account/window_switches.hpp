#pragma once
// The small window switches of the sign-in screens.
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

// Window numbers of UIManager's list.
enum WindowsApp { Authorization = 0, Registration = 1, Menu = 2 };

// Between the choice window and the sign-in or registration window.
class LoginRegister : public Component {
  public:
    Ref<GameObject> login, register_, loginregister;  // windows (scene values; "register" in data)
    void Login();                                     // shows login, hides register and loginregister
    void Register();                                  // shows register, hides login and loginregister
};

class UIManager : public Component {
  public:
    std::vector<Ref<GameObject>> windows;
    // Hides every window of the list, then shows the one at `window` (WindowsApp numbering).
    void ChangeWindows(int window);
};

// Shows or hides a window object when it is set.
inline void showWindow(const Ref<GameObject>& w, bool on) {
    if (GameObject* o = w.get()) o->setActive(on);
}

}  // namespace pustosh
