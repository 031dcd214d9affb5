#include "progression/booster.hpp"

#include "platform/reflect/type_builder.hpp"

namespace pustosh {

PUSTOSH_REGISTER {
    reflect::staticField("Booster.expbooster", &Booster::expbooster);
    reflect::staticField("Booster.createdtrue", &Booster::createdtrue);
}

}  // namespace pustosh
