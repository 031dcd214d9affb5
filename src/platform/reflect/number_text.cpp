/*
 * Reads and writes floating-point numbers as text, using <charconv> where the library supports it
 * for floating point and strtod with snprintf elsewhere, as chosen at compile time. Both
 * readNumber overloads go through one template.
 */
#include "platform/reflect/number_text.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace pustosh {

// Standard libraries without floating-point <charconv> (the browser build's) use the C
// functions, held to what from_chars accepts.
#if !defined(__cpp_lib_to_chars)
namespace {
// Refuses what strtod would take but from_chars would not: leading spaces, a '+', hexadecimal. One
// leading '-' is allowed, so "-5" passes and "--5" does not.
bool plainForC(std::string_view text) {
    if (text.empty()) return false;
    const std::string_view body = text.front() == '-' ? text.substr(1) : text;
    if (body.empty() || body.front() == '-' || body.front() == '+') return false;
    for (char c : body)
        if (c == ' ' || c == '\t' || c == '\n' || c == 'x' || c == 'X') return false;
    return true;
}
}  // namespace
#endif

template <class T>
static bool readAny(std::string_view text, T& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    // "1.5x" returns false with 1.5 already stored, so `out` counts only when the result is true.
    return ec == std::errc() && end == text.data() + text.size();
#else
    if (!plainForC(text)) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    // ERANGE is also set for tiny results, which are kept; only overflow to infinity fails.
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(v))) return false;
    out = static_cast<T>(v);
    return true;
#endif
}

bool readNumber(std::string_view text, double& out) {
    return readAny(text, out);
}

bool readNumber(std::string_view text, float& out) {
    return readAny(text, out);
}

std::string writeNumber(float value) {
    char buf[48];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#else
    // Nine significant digits identify any finite float; 0.1f already reads back at six, giving
    // "0.1".
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#endif
}

}  // namespace pustosh
