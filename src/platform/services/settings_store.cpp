/*
 * Keeps settings as text in a sorted map and writes the whole map out after a change. open() loads
 * a file and makes it the target of save(); while the path is empty, save() does nothing. The
 * typed getters and setters convert to and from text on top of get() and set(). Failures to read a
 * line, accept a key or write the file are logged and left in error_.
 */
#include "platform/services/settings_store.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/reflect/number_text.hpp"

namespace pustosh {

SettingsStore& SettingsStore::instance() {
    static SettingsStore store;
    return store;
}

std::filesystem::path SettingsStore::defaultDir() {
    if (const char* d = std::getenv("PUSTOSH_CONFIG_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::filesystem::path(x) / "pustosh";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config" / "pustosh";
    return std::filesystem::current_path() / ".pustosh";
}

bool SettingsStore::validKey(std::string_view key) {
    // Keys have 1 to 64 characters. Because '=', '#' and spaces are refused below, a key cannot
    // split its line wrongly or turn it into a comment.
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void SettingsStore::useMemory() {
    values_.clear();
    // The empty path is what keeps save() from writing, so the file used before stays as it was.
    file_.clear();
    error_.clear();
    ++version_;
}

void SettingsStore::open(const std::filesystem::path& file) {
    values_.clear();
    error_.clear();
    // Set before the file is read, so when it does not exist yet the first change creates it.
    file_ = file;
    ++version_;
    std::ifstream in(file);
    if (!in) return;  // no settings yet
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // getline leaves the '\r' of a CRLF line ending, which would otherwise become part of the
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' splits the line: "a=b=c" gives key "a" and value "b=c". Nothing is
        // trimmed, so "a = 1" has the key "a " and is skipped.
        const auto eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        if (eq == std::string::npos || !validKey(key)) {
            error_ = file.string() + ":" + std::to_string(n) + ": not a `key=value` line, skipped";
            spdlog::warn("settings {}", error_);
            continue;
        }
        // When a key appears twice, the later line wins.
        values_[key] = line.substr(eq + 1);
    }
}

std::optional<std::string> SettingsStore::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto v = get(key);
    return v ? *v : std::string(fallback);
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    auto v = get(key);
    if (!v) return fallback;
    float out = 0.0f;
    // Text that is not a number gives the fallback, whatever readNumber left in out.
    return readNumber(*v, out) ? out : fallback;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    auto v = get(key);
    if (!v) return fallback;
    // Only these exact spellings count; "TRUE" or "yes" gives the fallback.
    if (*v == "1" || *v == "true") return true;
    if (*v == "0" || *v == "false") return false;
    return fallback;
}

bool SettingsStore::set(std::string_view key, std::string_view value) {
    if (!validKey(key)) {
        error_ = "settings key '" + std::string(key) + "' refused (letters, digits and _ . - only)";
        spdlog::warn("{}", error_);
        return false;
    }
    // Dropping line breaks keeps each setting on one line: "x\ny=1" is stored as "xy=1" and cannot
    // come back as a second setting.
    std::string clean;
    for (char c : value)
        if (c != '\n' && c != '\r') clean += c;
    auto it = values_.find(key);
    // Setting the same value again succeeds without raising version_ or writing the file.
    if (it != values_.end() && it->second == clean) return true;
    values_[std::string(key)] = std::move(clean);
    ++version_;
    save();
    // True means the value was accepted in memory; a failed write shows only in error_ and the
    // log.
    return true;
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    const std::string text = writeNumber(value);
    // Empty text from writeNumber is taken as a refusal, and the old setting stays.
    if (text.empty()) return false;
    return set(key, text);
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return set(key, value ? "1" : "0");
}

void SettingsStore::erase(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    ++version_;
    save();
}

void SettingsStore::clear() {
    values_.clear();
    ++version_;
    save();
}

void SettingsStore::save() {
    if (file_.empty()) return;
    std::error_code ec;
    // An error here is not checked by itself; if the folder is missing, opening the temporary file
    // fails and is reported.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Placed beside the real file so that the rename stays within one folder.
    const std::filesystem::path tmp = file_.string() + ".tmp";
    {
        // The inner block closes this stream before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            error_ = "cannot write settings file " + tmp.string();
            spdlog::warn("{}", error_);
            return;
        }
        out << "# Пустошь settings\n";
        for (auto& [k, v] : values_) out << k << '=' << v << '\n';
        // Flushing brings out write errors still hidden in the buffer; returning here leaves the
        // old file untouched.
        if (!out.flush()) {
            error_ = "cannot write settings file " + tmp.string();
            spdlog::warn("{}", error_);
            return;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        error_ = "cannot replace settings file " + file_.string() + ": " + ec.message();
        spdlog::warn("{}", error_);
    }
}

}  // namespace pustosh
