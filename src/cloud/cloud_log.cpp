/*
 * Builds each entry as a JSON object stamped with UTC time to the millisecond, then passes the
 * text to line(), which writes and flushes it under a lock so that entries of different threads do
 * not mix.
 */
#include "cloud/cloud_log.hpp"

#include <chrono>
#include <ctime>

namespace pustosh::cloud {

void CloudLog::write(const char* level, const std::string& event, nlohmann::json fields) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char ts[32];
    std::strftime(ts, sizeof ts, "%Y-%m-%dT%H:%M:%S", &tm);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char full[40];
    std::snprintf(full, sizeof full, "%s.%03dZ", ts, static_cast<int>(ms));
    nlohmann::json j = {{"ts", full}, {"level", level}, {"event", event}};
    // A field called ts, level or event replaces the standard value.
    for (auto& [k, v] : fields.items()) j[k] = std::move(v);
    // Invalid UTF-8 is replaced, where strict dumping would throw.
    line(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void CloudLog::line(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

}  // namespace pustosh::cloud
