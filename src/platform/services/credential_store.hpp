#pragma once
// Small named strings kept between program runs: the protected credential storage (the
// e-mail and the session token of the last sign-in) and the plain settings store. The
// default keeps each in a JSON file readable and writable only by the user (mode 0600),
// replaced whole on every change so a crash never leaves half a file.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace pustosh {

class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> get(const std::string& name) const = 0;
    virtual void set(const std::string& name, const std::string& value) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual void clear() = 0;
};

// Kept in memory only (tests).
class MemoryCredentialStore : public CredentialStore {
  public:
    std::optional<std::string> get(const std::string& name) const override;
    void set(const std::string& name, const std::string& value) override { values_[name] = value; }
    void remove(const std::string& name) override { values_.erase(name); }
    void clear() override { values_.clear(); }
    const std::map<std::string, std::string>& values() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

class FileCredentialStore : public CredentialStore {
  public:
    explicit FileCredentialStore(std::filesystem::path file);
    std::optional<std::string> get(const std::string& name) const override;
    void set(const std::string& name, const std::string& value) override;
    void remove(const std::string& name) override;
    void clear() override;
    const std::filesystem::path& file() const { return file_; }

  private:
    void load() const;
    void save();
    std::filesystem::path file_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, std::string> values_;
};

}  // namespace pustosh
