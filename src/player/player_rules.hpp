#pragma once
// The player's thresholds and rates, as pure functions of the values they read. Fills are
// single-precision; where the rules compare against a decimal bound in double precision
// (the drain bands, the ±0.7 run threshold) the float is widened first, so a fill set to 0.2
// (stored as 0.2000000030) lies above 0.2 and a stick at 0.7 (stored as 0.6999999881) lies below 0.7.
#include <cmath>

namespace pustosh::player_rules {

// Health lost per frame for one radiation or contamination fill (bands with strict bounds).
inline float drainPerFrame(float fill) {
    const double f = fill;
    if (f > 0.0 && f < 0.2) return 0.0001f;
    if (f > 0.2 && f < 0.4) return 0.0003f;
    if (f > 0.4 && f < 0.6) return 0.0005f;
    if (f > 0.6 && f < 0.8) return 0.0008f;
    if (f > 0.8) return 0.001f;
    return 0.0f;
}

// Health at or below which the character is injured (compared in single precision).
constexpr float kInjured = 0.3f;
constexpr double kRun = 0.7;
constexpr float kHungerWarning = 0.1f;
constexpr float kStarvePerFrame = 0.0001f;
constexpr float kHungerPerStep = 0.00005f;
constexpr float kThirstPerStep = 0.00008f;
constexpr float kJumpAxis = 0.6f;
constexpr float kFullSpeed = 14.0f;
constexpr float kLimpSpeed = 4.0f;

// Side of the aim marker against the reference point: +1 right, -1 left, 0 exactly above.
inline int aimSide(float markerX, float possX) { return markerX > possX ? 1 : (markerX < possX ? -1 : 0); }

enum class Heading { Toward, Away, None };
// Movement toward the aim side has the side's sign; away has the other; no side, no heading.
inline Heading heading(float moveInput, int side) {
    if (side == 0 || moveInput == 0.0f) return Heading::None;
    return (moveInput > 0.0f) == (side > 0) ? Heading::Toward : Heading::Away;
}

inline bool walks(float moveInput, float health) {
    const double m = std::fabs(static_cast<double>(moveInput));
    return m > 0.0 && m < kRun && health >= kInjured;
}
inline bool runs(float moveInput, float health) {
    return std::fabs(static_cast<double>(moveInput)) > kRun && health > kInjured;
}
inline bool limps(float moveInput, float health) { return moveInput != 0.0f && health <= kInjured; }

}  // namespace pustosh::player_rules
