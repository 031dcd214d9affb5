#include "platform/ui/ui_system.hpp"

namespace pustosh {

void UiSystem::process(Engine&) {}

}  // namespace pustosh
