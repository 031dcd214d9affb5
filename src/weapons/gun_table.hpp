#pragma once
// Everything that identifies one of the twenty carried guns to the selector, the pickups and
// the buttons, one row per gun. Rows are in the order WeaponChange declares its fields.
#include <array>
#include <string_view>

namespace pustosh {

struct FirearmKind;

struct GunRow {
    const char* firearm;     // the firearm class on the gun object ("AK")
    const char* select;      // selection operation of WeaponChange ("AK")
    const char* flag;        // carried flag ("akb")
    const char* object;      // gun object field ("ak")
    const char* pickup;      // pickup template field ("aki")
    const char* drop;        // drop operation ("AKsp")
    int code;                // loadout gun code, or kNoCode
    const char* pickupClass; // the pickup component class ("GunpickupAK")
    const char* buttonTag;   // tag of the take button the pickup shows ("AKbutton")
};

constexpr int kGunCount = 20;
constexpr int kNoCode = -1;
extern const GunRow kGuns[kGunCount];
// Gun indices in the order the carried gun is looked for.
extern const std::array<int, kGunCount> kGunPriority;

// Index of the row whose firearm class, selection operation or loadout code matches; -1 if none.
int gunByFirearm(std::string_view firearmClass);
int gunBySelect(std::string_view selectOp);
int gunByCode(int code);
const FirearmKind& firearmKindOf(int gun);

}  // namespace pustosh
