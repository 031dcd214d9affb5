#pragma once
// The diagnostic log: plain lines nothing reads back, at the ordinary or the error level.
#include <string>
#include <string_view>
#include <vector>

namespace pustosh {

class DiagnosticLog {
  public:
    virtual ~DiagnosticLog() = default;
    virtual void info(std::string_view line) = 0;
    virtual void error(std::string_view line) = 0;
};

// To the program's log output.
class ConsoleLog : public DiagnosticLog {
  public:
    void info(std::string_view line) override;
    void error(std::string_view line) override;
};

// Kept in memory (tests read the lines back).
class MemoryLog : public DiagnosticLog {
  public:
    struct Line {
        bool error;
        std::string text;
    };
    void info(std::string_view line) override { lines.push_back({false, std::string(line)}); }
    void error(std::string_view line) override { lines.push_back({true, std::string(line)}); }
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : lines) n += l.text == text;
        return n;
    }
    std::vector<Line> lines;
};

}  // namespace pustosh
