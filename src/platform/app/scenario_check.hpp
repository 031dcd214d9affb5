#pragma once
// Internal to the scenario runner: the shape check of each step kind's argument (run for the
// whole file before anything runs) and the comparisons of "expect".
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reflect/json_read.hpp"

namespace pustosh::scenario {

using nlohmann::json;

// Most frames one "frames", "fixed" or "seconds" step may run.
inline constexpr long long kMaxStepFrames = 1000000;
// Shortest frame length a scenario may ask for, in seconds.
inline constexpr double kMinFrameLength = 1.0e-4;

// A step that cannot run; the message says what was wrong, the caller adds where.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void bad(const std::string& message);

// Each throws StepError naming the first thing wrong with the step's argument.
void checkLoad(const json& j);
void checkCreate(const json& j);
void checkSet(const json& j);
void checkCall(const json& j);
void checkInstantiate(const json& j);
void checkSelector(const json& j);
void checkPress(const json& j);
void checkRelease(const json& j);
void checkJoystick(const json& j);
void checkTouch(const json& j);
void checkAction(const json& j);
void checkAxis(const json& j);
void checkCount(const json& j);
void checkSeconds(const json& j);
void checkTimeScale(const json& j);
void checkPrint(const json& j);
void checkExpect(const json& j);
void checkHash(const json& j);
void checkComment(const json& j);

// Numbers are equal when they are equal as doubles or as single-precision floats (most fields
// are floats, and 0.1 written in a file is not the float 0.1 read back as a double); lists item
// by item; anything else as JSON values.
bool sameValue(const json& a, const json& b);
// Numbers, or lists of numbers of the same length, within `tolerance`.
bool nearValue(const json& value, const json& target, double tolerance);

}  // namespace pustosh::scenario
