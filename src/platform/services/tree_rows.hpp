#pragma once
// The tree kept in SQLite rows (internal to the services and the cloud service): one row per
// leaf in table tree(path TEXT PRIMARY KEY, value TEXT), keyed by its "/"-joined path. A node is
// its path plus the range [path + "/", path + "0"): '0' follows '/' in byte order and no key
// holds '/'. Both run inside the caller's transaction and throw std::runtime_error on failure.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace pustosh {

// Replaces the node at `path` (the root when empty) with `value`; null removes it.
void writeTree(sqlite3* db, const std::vector<std::string>& path, const nlohmann::json& value);
// The node at `path`, null when absent.
nlohmann::json readTree(sqlite3* db, const std::vector<std::string>& path);

}  // namespace pustosh
