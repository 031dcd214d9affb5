/*
 * Passes lines to spdlog through a fixed "{}" format, so braces in a line print as they are.
 */
#include "platform/services/diagnostic_log.hpp"

#include <spdlog/spdlog.h>

namespace pustosh {

void ConsoleLog::info(std::string_view line) {
    spdlog::info("{}", line);
}
void ConsoleLog::error(std::string_view line) {
    spdlog::error("{}", line);
}

}  // namespace pustosh
