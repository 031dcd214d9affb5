#pragma once
// The binding to the hosted services, shared by every part that talks to them: made at the
// early creation step of the sign-in scene, before the other components start.
#include <optional>

#include "platform/scene/component.hpp"
#include "platform/services/auth_service.hpp"
#include "platform/services/realtime_database.hpp"

namespace pustosh {

class CloudConnection : public Component {
  public:
    inline static AuthService* AuthorizationPlayer = nullptr;  // the authentication service
    inline static DatabaseRef reference;                       // the database root
    // The signed-in user, set by sign-in and by registration; stays for the program run until
    // the next sign-in or registration replaces it.
    inline static std::optional<AuthUser> User;

    // Binds both services of the running engine (also used by tests and by Account when no
    // sign-in scene has run).
    static void bind(Engine& engine);
    void awake() override { bind(engine()); }
};

}  // namespace pustosh
