// The tests never touch the player's own profile: unless the caller chose a directory, the
// embedded profile store of every test run lives in a fresh temporary one, and password
// hashing uses the cheapest cost.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
const bool kProfileDirSet = [] {
    if (!std::getenv("PUSTOSH_PROFILE_DIR")) {
        auto dir =
            std::filesystem::temp_directory_path() / ("pustosh_test_profile_" + std::to_string(::getpid()));
        ::setenv("PUSTOSH_PROFILE_DIR", dir.c_str(), 1);
    }
    ::setenv("PUSTOSH_HASH_PASSES", "1", 0);
    ::setenv("PUSTOSH_HASH_MEMORY", "8192", 0);
    return true;
}();
}  // namespace
