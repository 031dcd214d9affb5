/*
 * Polls the database's count of unsaved writes on update and switches the notice object only when
 * its active state differs from the answer.
 */
#include "account/unsaved_notice.hpp"

#include "platform/reflect/type_builder.hpp"
#include "platform/scene/engine.hpp"
#include "platform/services/services.hpp"

namespace pustosh {

void UnsavedNotice::update(float) {
    GameObject* o = notice.get();
    if (!o) return;
    const bool waiting = engine().services().database().unsavedWrites() > 0;
    if (o->activeSelf() != waiting) o->setActive(waiting);
}

PUSTOSH_REGISTER {
    reflect::type<UnsavedNotice>("UnsavedNotice", "account").field("notice", &UnsavedNotice::notice);
}

}  // namespace pustosh
