#pragma once
// Health the player loses per projectile contact: by the area (open world or laboratories), the
// protection class of the worn suit and the projectile's calibre tag. All amounts live here.
#include <optional>
#include <string_view>

#include "items/armor_table.hpp"

namespace pustosh {

enum class DamageArea { OpenWorld, Laboratories };

// The seven calibres of the tables, in the order they are tested, and the Gauss round beyond them.
constexpr int kTableCalibres = 7;
extern const char* const kCalibreTags[kTableCalibres];  // "9bullet" ... "939bullet"
constexpr const char* kGaussTag = "gaussbullet";
constexpr float kGaussDamage = 3.0f;

// The area whose table applies: the open world first, then the laboratories; none with neither flag.
std::optional<DamageArea> damageArea(bool mainworld, bool laboratories);

// The amount subtracted from Healthfill for a contact with a collider of that tag, or nothing
// when the tag is not a projectile's.
std::optional<float> projectileDamage(DamageArea area, SuitGroup group, std::string_view tag);

}  // namespace pustosh
