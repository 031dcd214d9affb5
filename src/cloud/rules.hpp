#pragma once
// Who may read and write which nodes of the tree:
// - a signed-in player reads and writes its own node (the first key is its user id);
// - "UserNames/<name>": anyone may ask whether one name exists; a signed-in player may add a
//   name (the value true), never change or remove one;
// - "users/<key>": a signed-in player reads and writes records;
// - "Versions/...": everyone reads; only the operator tool writes;
// - the root and every other node are closed.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/accounts.hpp"

namespace pustosh::cloud {

enum class Access { Read, Write };

// `value` is the value a write would leave at `path`.
std::optional<Refusal> checkAccess(const std::vector<std::string>& path, Access access, const Caller* caller,
                                   const nlohmann::json* value);

// Splits "/a/b" into checked keys; a refusal names the bad key.
std::optional<Refusal> parsePath(const std::string& text, std::vector<std::string>& out);
// Checks every key and the depth of a value written at a path of `depth` keys.
std::optional<Refusal> checkValue(const nlohmann::json& value, size_t depth);

}  // namespace pustosh::cloud
