#pragma once
// Structured log lines of the cloud service: one JSON object a line. Callers pass only what
// may be logged: never a password, a token or a request body.
#include <cstdio>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace pustosh::cloud {

class CloudLog {
  public:
    explicit CloudLog(std::FILE* out = stderr) : out_(out) {}
    virtual ~CloudLog() = default;
    void write(const char* level, const std::string& event, nlohmann::json fields = nlohmann::json::object());
    void info(const std::string& event, nlohmann::json fields = nlohmann::json::object()) {
        write("info", event, std::move(fields));
    }
    void warn(const std::string& event, nlohmann::json fields = nlohmann::json::object()) {
        write("warn", event, std::move(fields));
    }

  protected:
    virtual void line(const std::string& text);

  private:
    std::mutex mutex_;
    std::FILE* out_;
};

}  // namespace pustosh::cloud
