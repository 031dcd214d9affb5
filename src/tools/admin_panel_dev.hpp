#pragma once
// The admin spawn panel of development builds (never in a release): one button per gun, suit
// and artifact template, each creating its template at the point tagged "adminspawnpoint", with
// that point's rotation, as often as it is pressed. What it creates is the same template the
// world uses, so it behaves as any other pickup or artifact of its kind.
// AdminPanelToggle opens and closes the panel's window (its button, and the development key F9).
#include <array>

#include "platform/reflect/codec.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

struct AdminEntry {
    const char* field;  // the template field
    const char* op;     // the button operation that creates it
};
inline constexpr int kAdminEntries = 51;
// In the panel's field order: 18 guns, 24 suits, the nine artifacts.
extern const AdminEntry kAdminTable[kAdminEntries];

class adminpanel : public Component {
  public:
    std::array<TemplateRef, kAdminEntries> templates;  // indexed like kAdminTable
    Ref<GameObject> spawnpoint;                        // found at creation

    // Creation step: the point tagged "adminspawnpoint".
    void start() override;
    // A button operation: the entry's template at the spawn point.
    void spawn(int entry);
};

class AdminPanelToggle : public Component {
  public:
    Ref<GameObject> window;  // the panel's buttons
    void Toggle();
};

}  // namespace pustosh
