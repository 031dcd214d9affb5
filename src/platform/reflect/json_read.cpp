/*
 * Parses JSON under a callback that follows the open containers and refuses repeated keys and deep
 * nesting, then offers checked conversions from parsed values to C++ numbers. Each parse has its
 * own KeyCheck, so no state passes from one file to the next. Refusals reach the caller as
 * DataError: those from parsing begin with the file name, those from conversions quote an excerpt
 * of the value.
 */
#include "platform/reflect/json_read.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace pustosh::reflect {

namespace {

// Thrown out of the parser callback for a repeated key and also for nesting that is too deep;
// parseWithChecks catches it and adds the file name.
struct DuplicateKey {
    std::string message;
};

// Keeps the keys seen in each open object, and the path of keys leading to it, while parsing.
class KeyCheck {
  public:
    // The parser calls this for each event. The result is true throughout, since false would drop
    // the value from the parsed document; a refusal is a throw instead.
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The outermost container arrives with depth 0, so depths 0 to 63 pass and a 65th
                // level is refused.
                if (depth >= kMaxJsonDepth)
                    throw DuplicateKey{"nesting deeper than " + std::to_string(kMaxJsonDepth) +
                                       " levels at " + path()};
                open_.push_back({event == json::parse_event_t::object_start, {}, pendingKey_});
                // The key now belongs to the new entry; left here, it would appear a second time
                // at the end of path().
                pendingKey_.clear();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!open_.empty()) open_.pop_back();
                break;
            case json::parse_event_t::key: {
                if (open_.empty()) break;
                std::string key = parsed.get<std::string>();
                // insert() reports false when this object already had the key. Each open object
                // has its own set, so the same key in a parent or sibling is no conflict.
                if (!open_.back().keys.insert(key).second)
                    throw DuplicateKey{"key '" + cut(key) + "' given twice in the object at " + path()};
                pendingKey_ = std::move(key);
                break;
            }
            case json::parse_event_t::value:
                // A plain value ends its key, so a later error in the same object is not reported
                // under a finished member.
                pendingKey_.clear();
                break;
        }
        return true;
    }

  private:
    struct Open {
        bool object;
        std::set<std::string, std::less<>> keys;
        std::string key;  // the key this value stands under in its parent
    };
    std::vector<Open> open_;
    std::string pendingKey_;

    static std::string cut(const std::string& s) {
        return s.size() > kMaxExcerpt ? s.substr(0, kMaxExcerpt) + "…" : s;
    }

    std::string path() const {
        std::string p;
        // Starts at 1 because the outermost container stands under no key. For {"a": [{"b": 1,
        // "b": 2}]} the second "b" is reported in the object at '/a/[]', where "[]" stands for a
        // list element without its index.
        for (size_t i = 1; i < open_.size(); ++i) {
            p += '/';
            p += open_[i].key.empty() ? std::string("[]") : cut(open_[i].key);
        }
        if (!pendingKey_.empty()) p += "/" + cut(pendingKey_);
        return p.empty() ? "the top level" : "'" + p + "'";
    }
};

template <class Input>
json parseWithChecks(Input&& input, const std::string& file) {
    KeyCheck check;
    try {
        return json::parse(std::forward<Input>(input), std::ref(check), /*allow_exceptions=*/true,
                           /*ignore_comments=*/true);
    } catch (const DuplicateKey& e) {
        throw DataError(file + ": " + e.message);
    } catch (const json::parse_error& e) {
        throw DataError(file + ": not valid JSON: " + e.what());
    } catch (const json::exception& e) {
        throw DataError(file + ": not valid JSON: " + e.what());
    }
}

// At most kMaxExcerpt bytes, never half of a UTF-8 sequence, "…" marking a cut.
std::string cutToExcerpt(std::string s) {
    if (s.size() <= kMaxExcerpt) return s;
    // The cut may fall inside a character, so trailing continuation bytes (10xxxxxx) go first and
    // then the lead byte before them. A complete multi-byte character ending exactly at the cut
    // goes too: 78 ASCII bytes and a two-byte "é" leave 78 bytes.
    s.resize(kMaxExcerpt);
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80)) s.pop_back();
    return s + "…";
}

// Being [[noreturn]] lets toInt end in a call to this with no value to return.
[[noreturn]] void bad(const char* expected, const json& j) {
    throw DataError(std::string("expected ") + expected + ", got " + excerpt(j));
}

}  // namespace

json parseJson(std::istream& in, const std::string& file) {
    return parseWithChecks(in, file);
}
json parseJson(std::string_view text, const std::string& file) {
    return parseWithChecks(text, file);
}

std::string excerpt(const json& j) {
    std::string s;
    if (j.is_string()) {
        const auto& v = j.get_ref<const std::string&>();
        // Cut before dumping so that a huge string is not copied and escaped whole. The cut can
        // split a UTF-8 sequence, which dump() would throw on by default; the replace handler
        // writes a replacement character instead.
        s = json(v.size() > kMaxExcerpt ? v.substr(0, kMaxExcerpt) : v)
                .dump(-1, ' ', false, json::error_handler_t::replace);
    } else if (j.is_array() || j.is_object()) {
        // Large containers are summarised rather than printed whole.
        if (j.size() > 16)
            return std::string(j.is_array() ? "a list of " : "an object of ") + std::to_string(j.size()) +
                   (j.is_array() ? " items" : " keys");
        s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return cutToExcerpt(std::move(s));
}

std::string numberText(double v) {
    char buf[32];
    // Whole numbers print in full, so 1500000 stays "1500000" where %g would give "1.5e+06". Below
    // 1e15 the text also fits the buffer easily.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string quote(const std::string& name) { return "'" + cutToExcerpt(name) + "'"; }

int toInt(const json& j) {
    // Must come before the signed case: is_number_integer() is true for unsigned values as well,
    // and one above the int64 range would wrap when read as signed.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) bad("a 32-bit integer", j);
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            bad("a 32-bit integer", j);
        return static_cast<int>(i);
    }
    // A number written with a fraction or exponent is accepted when its value is whole: 3.0 gives
    // 3, while 3.5 is refused.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The range is checked before any conversion; a fraction is refused.
        if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            bad("a 32-bit integer", j);
        if (d != std::trunc(d)) bad("an integer", j);
        return static_cast<int>(d);
    }
    bad("an integer", j);
}

double toDouble(const json& j) {
    if (!j.is_number()) bad("a number", j);
    const double d = j.get<double>();
    if (!std::isfinite(d)) bad("a finite number", j);
    return d;
}

float toFloat(const json& j) {
    // Compared as a double first, because converting a value beyond float range, such as 1e39, is
    // undefined behaviour. Digits beyond float precision are simply rounded.
    const double d = toDouble(j);
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        bad("a number within float range", j);
    return static_cast<float>(d);
}

void checkWithin(const json& j, double lo, double hi) {
    auto one = [&](const json& e) {
        if (!e.is_number()) return;
        const double d = e.get<double>();
        // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(d >= lo && d <= hi))
            throw DataError("must be from " + numberText(lo) + " to " + numberText(hi) + ", got " +
                            excerpt(j));
    };
    if (j.is_array())
        for (const auto& e : j) one(e);
    else
        one(j);
}

}  // namespace pustosh::reflect
