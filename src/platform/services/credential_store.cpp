/*
 * Keeps named strings in memory, and for the file-backed store mirrors them to a JSON object on
 * disk. The file is read once, on the first call that needs the values; after that the map in
 * memory is what get() answers from. Each change updates the map first and then rewrites the whole
 * file through a temporary one.
 */
#include "platform/services/credential_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace pustosh {

std::optional<std::string> MemoryCredentialStore::get(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

FileCredentialStore::FileCredentialStore(std::filesystem::path file) : file_(std::move(file)) {}

void FileCredentialStore::load() const {
    if (loaded_) return;
    // Set before reading, so a missing or malformed file counts as empty and is not tried again.
    loaded_ = true;
    std::ifstream in(file_);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object check
    // below.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) {
        spdlog::warn("{}: not a JSON object; starting with no stored values", file_.string());
        return;
    }
    // Values that are not strings are skipped, so the next save() writes the file without them.
    for (auto& [k, v] : j.items())
        if (v.is_string()) values_[k] = v.get<std::string>();
}

std::optional<std::string> FileCredentialStore::get(const std::string& name) const {
    load();
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FileCredentialStore::set(const std::string& name, const std::string& value) {
    load();
    values_[name] = value;
    save();
}

void FileCredentialStore::remove(const std::string& name) {
    load();
    // Removing an unknown name leaves the file untouched.
    if (values_.erase(name)) save();
}

void FileCredentialStore::clear() {
    load();
    values_.clear();
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

void FileCredentialStore::save() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const std::string text = nlohmann::json(values_).dump();
    const std::string tmp = file_.string() + ".tmp";
    // Created 0600 from the start: the token is never readable by others, not even briefly.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        spdlog::warn("cannot write {}", tmp);
        return;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close() stands first so that the descriptor is released even when the write fell short.
    ok = ::close(fd) == 0 && ok;
    // On failure the old file stays in place, while values_ already holds the new state.
    if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
        spdlog::warn("cannot replace {}", file_.string());
        ::unlink(tmp.c_str());
    }
}

}  // namespace pustosh
