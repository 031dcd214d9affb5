#pragma once
// The message label of the sign-in and registration screens, and the Russian message for each
// error code of the authentication service.
#include <string>
#include <string_view>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"
#include "platform/services/request.hpp"

namespace pustosh {

class Text;

class ErrorManager : public Component {
  public:
    Ref<Text> error;  // the message label (scene value)

    // Shows the message of the error's code ("Ошибка авторизации!" for any other code, or
    // for a failure that carries none).
    void WhatErrorOut(const ServiceError& e);
    void WhatErrorCode(int code);
    void UpdateTextError(const std::string& text);

    // The message shown for a code.
    static std::string_view message(int code);
    static std::string_view messageFor(const ServiceError& e);
};

}  // namespace pustosh
