#include "account/cloud_connection.hpp"

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/services/services.hpp"

namespace pustosh {

void CloudConnection::bind(Engine& engine) {
    reference = engine.services().database().root();
    AuthorizationPlayer = &engine.services().auth();
}

PUSTOSH_REGISTER {
    reflect::type<CloudConnection>("CloudConnection", "account");
    // Bound to one engine's services: nothing of it outlives a reset of program-wide state.
    reflect::Registry::instance().addResetHook([] {
        CloudConnection::AuthorizationPlayer = nullptr;
        CloudConnection::reference = DatabaseRef();
        CloudConnection::User.reset();
    });
}

}  // namespace pustosh
