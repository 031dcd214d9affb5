/*
 * Checks keys and values for a JSON tree, turns calls on a reference into backend requests, and
 * supplies the tree edits and lookups that work on the JSON itself. A reference made from a bad
 * path carries its error through further child calls, and the error surfaces as a failed request
 * when the reference is read or written. Bad input is therefore reported the same way as a backend
 * failure, and the backend receives only what passed the checks made here.
 */
#include "platform/services/realtime_database.hpp"

#include <charconv>
#include <climits>

namespace pustosh {

using json = nlohmann::json;

std::string invalidKeyReason(std::string_view key) {
    if (key.empty()) return "an empty key";
    if (key.size() > 768) return "a key longer than 768 bytes";
    // Unsigned, because bytes of multi-byte UTF-8 characters could be negative as plain char and
    // be taken for control characters.
    for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f) return "a control character in a key";
        switch (c) {
            case '.':
            case '$':
            case '#':
            case '[':
            case ']':
            case '/':
                return std::string("the character '") + static_cast<char>(c) + "' in a key";
            default:
                break;
        }
    }
    return {};
}

namespace {

// Splits a "/"-joined path; empty steps (a leading, trailing or doubled "/") are an error.
std::string splitPath(std::string_view path, std::vector<std::string>& out) {
    // Keys are appended as they pass, so after an error `out` still holds the ones before it and
    // the callers discard it. In "a//b" the second step is empty and fails.
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        std::string_view key =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (std::string why = invalidKeyReason(key); !why.empty()) return why;
        out.emplace_back(key);
        if (slash == std::string_view::npos) return {};
        start = slash + 1;
    }
}

}  // namespace

Snapshot Snapshot::child(std::string_view path) const {
    std::vector<std::string> keys;
    // A malformed path gives an absent snapshot, not an error. A found child is a copy of its
    // subtree, independent of this snapshot.
    if (!splitPath(path, keys).empty()) return Snapshot();
    const json* v = findInTree(value_, keys);
    return v ? Snapshot(*v) : Snapshot();
}

std::optional<std::string> Snapshot::text() const {
    if (value_.is_boolean()) return value_.get<bool>() ? "true" : "false";
    // A floating-point 3.0 gives "3.0", which asInt then refuses.
    if (value_.is_number()) return value_.dump();
    if (value_.is_string()) return value_.get<std::string>();
    return std::nullopt;
}

std::optional<int> Snapshot::asInt() const {
    auto t = text();
    if (!t || t->empty()) return std::nullopt;
    std::string_view s = *t;
    // from_chars accepts a leading minus but not a plus.
    if (s.front() == '+') s.remove_prefix(1);
    // Parsed wider than the result, so 2147483648 is read in full and then refused by the range
    // test. The `end` test refuses text with a tail, such as "12a" or "3.5".
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> Snapshot::asBool() const {
    auto t = text();
    if (!t) return std::nullopt;
    std::string w;
    // Lowers ASCII letters only, independent of the locale.
    for (char c : *t) w += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (w == "true") return true;
    if (w == "false") return false;
    return std::nullopt;
}

DatabaseRef DatabaseRef::child(std::string_view path) const {
    // The first error sticks, so a chain of child calls reports the step that went wrong.
    if (!error_.empty()) return *this;
    std::vector<std::string> p = path_;
    std::string why = splitPath(path, p);
    // The failed reference keeps its parent's path, not the half-built one, and quotes at most 80
    // bytes of the bad text.
    if (!why.empty()) return DatabaseRef(db_, path_, why + " (\"" + std::string(path.substr(0, 80)) + "\")");
    // Counts the whole path from the root: a reference 30 keys deep refuses "a/b/c".
    if (p.size() > 32) return DatabaseRef(db_, path_, "a path deeper than 32 keys");
    return DatabaseRef(db_, std::move(p));
}

DatabaseRef DatabaseRef::childKey(std::string_view key) const {
    if (!error_.empty()) return *this;
    if (std::string why = invalidKeyReason(key); !why.empty())
        return DatabaseRef(db_, path_, why + " (\"" + std::string(key.substr(0, 80)) + "\")");
    std::vector<std::string> p = path_;
    p.emplace_back(key);
    return DatabaseRef(db_, std::move(p));
}

std::string DatabaseRef::pathText() const {
    std::string s;
    for (const auto& k : path_) {
        if (!s.empty()) s += '/';
        s += k;
    }
    return s;
}

WriteRequest DatabaseRef::set(const json& value) const {
    if (!db_) return WriteRequest();  // never completes: there is no database
    if (!error_.empty()) return db_->failed<NoValue>("bad database path: " + error_);
    // A null passes this check and goes to the backend, where it removes the node.
    if (std::string why = invalidValueReason(value); !why.empty())
        return db_->failed<NoValue>("bad value: " + why);
    return db_->write(path_, value);
}

WriteRequest DatabaseRef::setInt(int value) const {
    return set(json(value));
}
WriteRequest DatabaseRef::setBool(bool value) const {
    return set(json(value));
}
WriteRequest DatabaseRef::setString(const std::string& value) const {
    return set(json(value));
}

WriteRequest DatabaseRef::setRawJson(const std::string& text) const {
    // With exceptions turned off, bad text yields a discarded value to test for. The text "null"
    // is valid and removes the node.
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) {
        if (!db_) return WriteRequest();
        return db_->failed<NoValue>("bad JSON text");
    }
    return set(v);
}

Request<Snapshot> DatabaseRef::get() const {
    if (!db_) return Request<Snapshot>();
    if (!error_.empty()) return db_->failed<Snapshot>("bad database path: " + error_);
    return db_->read(path_);
}

std::string invalidValueReason(const json& value) {
    // Checked at each level of the recursion, so a list nested deep inside an object is refused
    // too.
    if (value.is_array()) return "a list (the tree keeps objects and leaves)";
    if (!value.is_object()) return {};
    for (const auto& [k, v] : value.items()) {
        if (std::string why = invalidKeyReason(k); !why.empty()) return why;
        if (std::string why = invalidValueReason(v); !why.empty()) return why;
    }
    return {};
}

namespace {

// Drops empty objects and nulls inside a value (they are not stored).
json pruned(json v) {
    if (!v.is_object()) return v;
    json out = json::object();
    for (auto& [k, c] : v.items()) {
        // Children are pruned before they are judged, so emptiness travels upward:
        // {"a":{"b":null}} turns "a" into null, then the whole value.
        json p = pruned(c);
        if (!p.is_null() && !(p.is_object() && p.empty())) out[k] = std::move(p);
    }
    return out.empty() ? json() : out;
}

// Returns true when `node` ends up empty, which tells the level above to erase it. Removing a/b
// from {"a":{"b":1}} erases "b", then the emptied "a", and reports the root as empty.
bool setAt(json& node, const std::vector<std::string>& path, size_t i, json& value) {
    if (i == path.size()) {
        node = std::move(value);
        return node.is_null();
    }
    if (!node.is_object()) {
        // Removing something beneath a leaf changes nothing, whereas storing something there
        // replaces the leaf with an object.
        if (value.is_null()) return node.is_null();
        node = json::object();
    }
    auto it = node.find(path[i]);
    if (it == node.end()) {
        // A removal must not create the missing steps on its way down.
        if (value.is_null()) return node.empty();
        it = node.emplace(path[i], json()).first;
    }
    if (setAt(*it, path, i + 1, value)) node.erase(it);
    return node.empty();
}

}  // namespace

void setInTree(json& tree, const std::vector<std::string>& path, json value) {
    // Pruned first, so writing an empty object acts like writing null.
    value = pruned(std::move(value));
    // An emptied tree becomes null, not {}, so the root counts as absent too.
    if (setAt(tree, path, 0, value)) tree = json();
}

// The result points into `tree` and is good only while that node stays in place. An empty path
// gives the root, a leaf met before the path ends gives nullptr, and a stored null counts as
// absent.
const json* findInTree(const json& tree, const std::vector<std::string>& path) {
    const json* n = &tree;
    for (const auto& k : path) {
        if (!n->is_object()) return nullptr;
        auto it = n->find(k);
        if (it == n->end()) return nullptr;
        n = &*it;
    }
    return n->is_null() ? nullptr : n;
}

}  // namespace pustosh
