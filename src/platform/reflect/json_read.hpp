#pragma once
// Reading JSON that comes from outside the program (data files, scenario scripts, bindings):
// comments allowed, duplicate keys and over-deep nesting refused, and error messages that quote
// only a short excerpt of a bad value.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "platform/reflect/registry.hpp"

namespace pustosh::reflect {

// Deepest nesting of arrays and objects a file may have (a scene's objects and children count).
inline constexpr int kMaxJsonDepth = 64;
// Longest excerpt of a value quoted in a message, in bytes.
inline constexpr std::size_t kMaxExcerpt = 80;

// Parses `in`; throws DataError starting with `file` for bad syntax (with line and column), a
// key given twice in one object (naming the key and where), or nesting past kMaxJsonDepth.
json parseJson(std::istream& in, const std::string& file);
json parseJson(std::string_view text, const std::string& file);

// The value as compact JSON text, cut to at most kMaxExcerpt bytes ("…" marks a cut).
std::string excerpt(const json& j);

// A name or key quoted for a message, 'like this', cut to at most kMaxExcerpt bytes.
std::string quote(const std::string& name);

// A number as a message shows it: whole numbers without a fraction ("10000"), others short ("0.0001").
std::string numberText(double v);

// Range-checked numbers: each throws DataError("expected ..., got <excerpt>") when `j` is not a
// number that fits, instead of wrapping, rounding to infinity or casting out of range.
int toInt(const json& j);
float toFloat(const json& j);    // finite and within float range
double toDouble(const json& j);  // finite

// Throws DataError unless every number in `j` (itself, or the elements of a list) lies in
// [lo, hi]; values that are not numbers are left to the field's own type check.
void checkWithin(const json& j, double lo, double hi);

}  // namespace pustosh::reflect
