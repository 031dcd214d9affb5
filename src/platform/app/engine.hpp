#pragma once
// Moved to the engine layer's ground floor; include "platform/scene/engine.hpp" instead.
#include "platform/scene/engine.hpp"
