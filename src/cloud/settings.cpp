/*
 * Fills a CloudSettings from a file and then from the environment, through one table that maps
 * each key to a setter bound to its field. A setter returns false and leaves the field as it was
 * when the text does not fit. Both sources use the same setters, so the environment wins, and
 * problems are gathered rather than ending the load.
 */
#include "cloud/settings.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace pustosh::cloud {

namespace {

// The whole text must be a number of at least `min`: "8080" passes for the port, while "", "64k",
// "+5" and a value too large for T fail. The closure refers to `out`, so it must not outlive the
// settings.
template <class T>
std::function<bool(const std::string&)> number(T& out, T min) {
    return [&out, min](const std::string& v) {
        T n{};
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec != std::errc() || end != v.data() + v.size() || n < min) return false;
        out = n;
        return true;
    };
}

std::function<bool(const std::string&)> text(std::string& out) {
    return [&out](const std::string& v) {
        out = v;
        return true;
    };
}

std::string trim(const std::string& s) {
    // Carriage returns count as blanks, so files with CRLF line ends load too.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

std::vector<std::string> loadSettings(CloudSettings& s, const std::string& file) {
    const std::map<std::string, std::function<bool(const std::string&)>> keys = {
        {"host", text(s.host)},
        {"port", number(s.port, 0)},
        {"database", text(s.database)},
        {"database_url", text(s.databaseUrl)},
        {"database_connections", number(s.databaseConnections, 0)},
        {"purge_seconds", number(s.purgeSeconds, 1LL)},
        {"cors_origin", text(s.corsOrigin)},
        {"tls_cert", text(s.tlsCert)},
        {"tls_key", text(s.tlsKey)},
        {"body_limit", number(s.bodyLimit, size_t{1024})},
        {"access_ttl", number(s.accessTtl, 1LL)},
        {"refresh_ttl", number(s.refreshTtl, 60LL)},
        {"account_failures", number(s.accountFailures, 1)},
        {"address_failures", number(s.addressFailures, 1)},
        {"lock_seconds", number(s.lockSeconds, 1LL)},
        {"hash_memory", number(s.hashMemory, size_t{8192})},
        {"hash_passes", number(s.hashPasses, 1ULL)},
        {"threads", number(s.threads, 1)},
    };
    std::vector<std::string> problems;
    if (!file.empty()) {
        std::ifstream in(file);
        // An unreadable file only adds a problem; the loop then reads nothing and the environment
        // still applies.
        if (!in) problems.push_back(file + ": cannot be read");
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            line = trim(line);
            if (line.empty() || line[0] == '#') continue;
            // The first = splits the line, so "k = a=b" gives the value "a=b".
            const size_t eq = line.find('=');
            const std::string where = file + ":" + std::to_string(n);
            if (eq == std::string::npos) {
                problems.push_back(where + ": expected key = value");
                continue;
            }
            const std::string k = trim(line.substr(0, eq)), v = trim(line.substr(eq + 1));
            auto it = keys.find(k);
            if (it == keys.end())
                problems.push_back(where + ": unknown setting \"" + k + "\"");
            else if (!it->second(v))
                problems.push_back(where + ": bad value for \"" + k + "\"");
        }
    }
    for (const auto& [k, set] : keys) {
        std::string env = "PUSTOSH_CLOUD_";
        for (char c : k) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // An empty variable counts as unset, so the environment cannot blank a setting, though a
        // file line "host =" can.
        if (const char* v = std::getenv(env.c_str()); v && *v && !set(v))
            problems.push_back(env + ": bad value");
    }
    return problems;
}

}  // namespace pustosh::cloud
