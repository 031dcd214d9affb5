/*
 * Decides whether a request may touch a node of the JSON tree, and whether its path and value are
 * well formed. Each check returns an empty optional to let the request go on, or a Refusal with
 * the HTTP status and message to answer. A handler splits the path first, then checks the value of
 * a write, then asks for access with the resulting keys. No state is kept between calls.
 */
#include "cloud/rules.hpp"

#include <cmath>

#include "platform/services/realtime_database.hpp"

namespace pustosh::cloud {

using json = nlohmann::json;

namespace {

constexpr size_t kMaxDepth = 32;

Refusal forbidden(std::string m) {
    return {403, 0, std::move(m)};
}
Refusal signInFirst() {
    return {401, 24, "sign in first"};
}
std::string shown(const std::string& key) {
    return "\"" + json(key.substr(0, 80)).get<std::string>() + "\"";
}

}  // namespace

// Runs of slashes and a trailing one make no empty keys: "//a/b/" gives a and b, and "" or "/"
// gives no keys, which is the root. Keys are appended, so pass an empty `out`.
std::optional<Refusal> parsePath(const std::string& text, std::vector<std::string>& out) {
    size_t start = 0;
    while (start < text.size()) {
        if (text[start] == '/') {
            ++start;
            continue;
        }
        size_t slash = text.find('/', start);
        std::string key = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (std::string why = invalidKeyReason(key); !why.empty())
            return Refusal{400, 0, "bad key " + json(key.substr(0, 80)).dump() + ": " + why};
        out.push_back(std::move(key));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (out.size() > kMaxDepth) return Refusal{400, 0, "a path deeper than 32 keys"};
    return std::nullopt;
}

std::optional<Refusal> checkValue(const json& value, size_t depth) {
    // The path's keys count too: under a path of 31 keys, {"a":1} passes with its leaf at 32,
    // while {"a":{"b":1}} is refused at 33.
    if (depth > kMaxDepth) return Refusal{400, 0, "a value nested deeper than 32 keys"};
    if (value.is_array()) return Refusal{400, 0, "a list (the tree keeps objects and leaves)"};
    if (value.is_number_float() && !std::isfinite(value.get<double>()))
        return Refusal{400, 0, "a number that is not finite"};
    if (!value.is_object()) return std::nullopt;
    for (const auto& [k, v] : value.items()) {
        if (std::string why = invalidKeyReason(k); !why.empty())
            return Refusal{400, 0, "bad key " + json(k.substr(0, 80)).dump() + ": " + why};
        if (auto r = checkValue(v, depth + 1)) return r;
    }
    return std::nullopt;
}

std::optional<Refusal> checkAccess(const std::vector<std::string>& path, Access access, const Caller* caller,
                                   const json* value) {
    if (path.empty()) return forbidden("the root is closed");
    const std::string& top = path[0];
    if (top == "Versions") {
        if (access == Access::Read) return std::nullopt;
        return forbidden("\"Versions\" is written by the operator only");
    }
    if (top == "UserNames") {
        if (path.size() != 2) return forbidden("\"UserNames\" answers for one name at a time");
        if (access == Access::Read) return std::nullopt;
        if (!caller) return signInFirst();
        // JSON null fails this test as well, so a signed-in player cannot clear a name by writing
        // null.
        if (!value || !value->is_boolean() || !value->get<bool>())
            return forbidden("a name under \"UserNames\" " + shown(path[1]) + " can only be set to true");
        return std::nullopt;
    }
    if (!caller) return signInFirst();
    if (top == "users") {
        if (path.size() < 2) return forbidden("\"users\" is open one record at a time");
        return std::nullopt;
    }
    if (top == caller->uid) return std::nullopt;
    return forbidden("the node " + shown(top) + " is not yours");
}

}  // namespace pustosh::cloud
