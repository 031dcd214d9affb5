#include "progression/kill_dispatch.hpp"

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

PUSTOSH_REGISTER {
    reflect::staticField("KillDispatch.enemies", &KillDispatch::enemies);
    reflect::staticField("KillDispatch.zombies", &KillDispatch::zombies);
    reflect::staticField("KillDispatch.boars", &KillDispatch::boars);
    reflect::staticField("KillDispatch.bloodsuckers", &KillDispatch::bloodsuckers);
}

}  // namespace pustosh
