#pragma once
// A realtime JSON tree: references to nodes by key or "/"-joined path, leaf writes (integer,
// boolean, string, raw JSON text) and node fetches. Writes apply in the order they were issued
// and a fetch sees every write issued before it. Requests complete between frames.
//
// Keys are checked as the tree stores them: non-empty, at most 768 bytes of UTF-8, none of
// . $ # [ ] / and no control characters. A reference built from a bad key is invalid: its
// requests fail and nothing is written, so typed text can never reach outside its node.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/request.hpp"

namespace pustosh {

// Why `key` cannot be a key of the tree, or empty when it can.
std::string invalidKeyReason(std::string_view key);
inline bool validKey(std::string_view key) {
    return invalidKeyReason(key).empty();
}

// A fetched node: its value (absent when null) and its children.
class Snapshot {
  public:
    Snapshot() = default;
    explicit Snapshot(nlohmann::json value) : value_(std::move(value)) {}

    bool exists() const { return !value_.is_null(); }
    // A child by key or by "/"-joined path (absent when any step is missing).
    Snapshot child(std::string_view path) const;
    const nlohmann::json& value() const { return value_; }
    // The value's text form: a number's decimal digits, "true"/"false", a string itself;
    // none for an absent node or a node with children.
    std::optional<std::string> text() const;
    // Conversions through the text form: a 32-bit signed integer written in decimal, or the
    // words true / false (in any letter case). None when the value does not convert.
    std::optional<int> asInt() const;
    std::optional<bool> asBool() const;

  private:
    nlohmann::json value_;
};

class RealtimeDatabase;

class DatabaseRef {
  public:
    DatabaseRef() = default;
    DatabaseRef(RealtimeDatabase* db, std::vector<std::string> path, std::string error = {})
        : db_(db), path_(std::move(path)), error_(std::move(error)) {}

    // A child by one key, or by a "/"-joined path of keys.
    DatabaseRef child(std::string_view path) const;
    // A child by exactly one key: a "/" in it is refused like every other bad character (for
    // keys made of typed text or of ids).
    DatabaseRef childKey(std::string_view key) const;
    bool valid() const { return db_ && error_.empty(); }
    const std::string& error() const { return error_; }
    const std::vector<std::string>& path() const { return path_; }
    std::string pathText() const;  // "a/b/c"; "" for the root

    WriteRequest setInt(int value) const;
    WriteRequest setBool(bool value) const;
    WriteRequest setString(const std::string& value) const;
    // Raw JSON text (an object's keys are checked like every key).
    WriteRequest setRawJson(const std::string& text) const;
    WriteRequest set(const nlohmann::json& value) const;
    Request<Snapshot> get() const;

  private:
    RealtimeDatabase* db_ = nullptr;
    std::vector<std::string> path_;
    std::string error_;
};

class RealtimeDatabase {
  public:
    explicit RealtimeDatabase(CompletionQueue& completions) : completions_(completions) {}
    virtual ~RealtimeDatabase() = default;

    DatabaseRef root() { return DatabaseRef(this, {}); }

    // Backend operations on checked paths. A null value removes the node.
    virtual WriteRequest write(const std::vector<std::string>& path, nlohmann::json value) = 0;
    virtual Request<Snapshot> read(const std::vector<std::string>& path) = 0;
    // Writes issued but not yet stored (a network backend waiting for its service).
    virtual size_t unsavedWrites() const { return 0; }

    // A request that fails (at the next hand-over) without reaching the backend.
    template <class T>
    Request<T> failed(std::string message) {
        Request<T> r;
        completions_.push([r, m = std::move(message)]() mutable {
            r.fail(ServiceError{ServiceError::kNoCode, m});
        });
        return r;
    }

  protected:
    CompletionQueue& completions_;
};

// Tree helpers shared by the backends: a value's leaves with their paths relative to it, and
// the check of every key inside a value.
std::string invalidValueReason(const nlohmann::json& value);
// Puts `value` at `path` inside `tree` (creating objects on the way; null removes the node and
// empty objects left behind).
void setInTree(nlohmann::json& tree, const std::vector<std::string>& path, nlohmann::json value);
const nlohmann::json* findInTree(const nlohmann::json& tree, const std::vector<std::string>& path);

}  // namespace pustosh
