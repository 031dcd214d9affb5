// UTF-8 helpers for text fields: counting, cleaning and trimming by characters (code points).
#include <string>
#include <string_view>

#include "platform/ui/widgets.hpp"

namespace pustosh::utf8 {

namespace {
bool cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the valid sequence starting at s[i], or 0 when it is not valid UTF-8
// (overlong forms, surrogates and code points past U+10FFFF are not).
size_t sequenceAt(std::string_view s, size_t i) {
    auto at = [&](size_t k) -> unsigned char { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    unsigned char c = at(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned char c1 = at(1);
        unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return (c1 >= lo && c1 <= hi && cont(at(2))) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned char c1 = at(1);
        unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return (c1 >= lo && c1 <= hi && cont(at(2)) && cont(at(3))) ? 4 : 0;
    }
    return 0;
}
}  // namespace

int length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if (!cont(c)) ++n;
    return n;
}

std::string sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = sequenceAt(s, i);
        if (n == 0) {
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

void popBack(std::string& s) {
    while (!s.empty() && cont(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

std::string prefix(std::string_view s, int characters) {
    if (characters <= 0) return {};
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!cont(static_cast<unsigned char>(s[i])) && n++ == characters) return std::string(s.substr(0, i));
    }
    return std::string(s);
}

}  // namespace pustosh::utf8
