#pragma once
// The player's settings: a small key-value file (one `key=value` a line) in the user's config
// folder — $PUSTOSH_CONFIG_DIR if set, else $XDG_CONFIG_HOME/pustosh or ~/.config/pustosh.
// Until a file is opened the store lives in memory only: headless runs, scenarios and tests
// never read or write the real user's settings. Every change is written at once (to a temporary
// file renamed over the old one, so a crash loses nothing already stored).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pustosh {

class SettingsStore {
  public:
    static SettingsStore& instance();

    // The folder the window-mode game keeps its settings in.
    static std::filesystem::path defaultDir();
    // Reads `file` (a missing file is an empty store) and writes every later change to it.
    // Lines that cannot be read are skipped and reported (lastError() names file and line).
    void open(const std::filesystem::path& file);
    // Memory only, empty (the state at program start).
    void useMemory();
    const std::filesystem::path& file() const { return file_; }

    std::optional<std::string> get(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    float getFloat(std::string_view key, float fallback) const;
    bool getBool(std::string_view key, bool fallback) const;

    // Keys are letters, digits and `_ . -`; anything else is refused (false, lastError()).
    // Line breaks in a value are dropped.
    bool set(std::string_view key, std::string_view value);
    bool setFloat(std::string_view key, float value);
    bool setBool(std::string_view key, bool value);
    void erase(std::string_view key);
    // Forgets every setting (sign-out).
    void clear();

    // Grows by one at every change, so readers can notice changes without comparing values.
    std::uint64_t version() const { return version_; }
    const std::string& lastError() const { return error_; }

    static bool validKey(std::string_view key);

  private:
    void save();
    std::map<std::string, std::string, std::less<>> values_;
    std::filesystem::path file_;
    std::uint64_t version_ = 0;
    std::string error_;
};

}  // namespace pustosh
