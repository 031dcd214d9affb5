#pragma once
// The experience booster, an account property kept program-wide: while set, kills give the
// larger experience.
#include "platform/scene/component.hpp"

namespace pustosh {

class Booster : public Component {
  public:
    inline static bool expbooster = false;   // the account owns the booster
    inline static bool createdtrue = false;  // the profile's booster marker exists or was written this run
};

}  // namespace pustosh
