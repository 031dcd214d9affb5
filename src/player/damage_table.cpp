/*
 * Looks up how much health a hit costs. damageArea turns the two location flags into an area,
 * which selects a table; projectileDamage then takes the suit group as the row and the tag's
 * position as the column.
 */
#include "player/damage_table.hpp"

namespace pustosh {

// A tag's index is its column in both tables, so reordering tags means reordering every row too.
const char* const kCalibreTags[kTableCalibres] = {"9bullet",    "12bullet",    "545bullet", "556bullet",
                                                  "762bullet", "762bbbullet", "939bullet"};

namespace {

using Row = float[kTableCalibres];

// Rows A, B, C, D, E, F, none; columns 9, 12, 5.45, 5.56, 7.62, 7.62 belt, 9x39.
// The ME suit (F) against the belt 7.62 in the open world loses 0.013.
constexpr Row kOpenWorld[kSuitGroupCount] = {
    {0.10f, 0.16f, 0.12f, 0.15f, 0.20f, 0.23f, 0.17f},  //
    {0.11f, 0.13f, 0.10f, 0.13f, 0.18f, 0.20f, 0.15f},  //
    {0.09f, 0.11f, 0.08f, 0.10f, 0.15f, 0.18f, 0.14f},  //
    {0.07f, 0.08f, 0.06f, 0.08f, 0.11f, 0.17f, 0.12f},  //
    {0.05f, 0.06f, 0.05f, 0.06f, 0.09f, 0.15f, 0.10f},  //
    {0.05f, 0.06f, 0.05f, 0.05f, 0.08f, 0.013f, 0.08f},  //
    {0.12f, 0.20f, 0.15f, 0.17f, 0.22f, 0.22f, 0.20f},  //
};

// Same row and column order as the open-world table, since one pair of indices serves both.
constexpr Row kLaboratories[kSuitGroupCount] = {
    {0.20f, 0.32f, 0.24f, 0.31f, 0.40f, 0.47f, 0.35f},  //
    {0.23f, 0.27f, 0.20f, 0.26f, 0.36f, 0.40f, 0.30f},  //
    {0.19f, 0.22f, 0.17f, 0.20f, 0.30f, 0.37f, 0.28f},  //
    {0.15f, 0.17f, 0.12f, 0.17f, 0.23f, 0.34f, 0.25f},  //
    {0.10f, 0.12f, 0.10f, 0.12f, 0.18f, 0.30f, 0.21f},  //
    {0.09f, 0.10f, 0.08f, 0.10f, 0.15f, 0.20f, 0.18f},  //
    {0.25f, 0.40f, 0.30f, 0.35f, 0.45f, 0.55f, 0.40f},  //
};

}  // namespace

std::optional<DamageArea> damageArea(bool mainworld, bool laboratories) {
    if (mainworld) return DamageArea::OpenWorld;
    if (laboratories) return DamageArea::Laboratories;
    return std::nullopt;
}

// The group's numeric value picks the row, so the enum and the rows must keep the same order. In
// the laboratories "556bullet" is column 3, which costs 0.35 in the last row.
std::optional<float> projectileDamage(DamageArea area, SuitGroup group, std::string_view tag) {
    const Row* table = area == DamageArea::OpenWorld ? kOpenWorld : kLaboratories;
    for (int c = 0; c < kTableCalibres; ++c)
        if (tag == kCalibreTags[c]) return table[static_cast<int>(group)][c];
    // The Gauss round costs the same in either area and with every suit.
    if (tag == kGaussTag) return kGaussDamage;
    return std::nullopt;
}

}  // namespace pustosh
