// The driver of a fuzz target where libFuzzer is not used: replays every file given (folders are
// walked), and with `--mutate SECONDS` also feeds randomly damaged copies of them for that long.
// Exits 0 when every input was handled; a crash or sanitizer report ends the process.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Defined by the target this driver is linked with. The signature is libFuzzer's own, so the same
// target source works with either driver.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened yields an empty
// string, which is still replayed as an input.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void feed(const std::string& s) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Works on its own copy and applies 1 to 8 random edits. It stops early once an erase has emptied
// the string, because the position is taken modulo the size.
std::string damaged(std::string s, std::mt19937_64& rng) {
    static const char* tokens[] = {"1e39",
                                   "-1e38",
                                   "18446744073709551615",
                                   "-9223372036854775809",
                                   "[[[[",
                                   "]]",
                                   "{}",
                                   "null",
                                   "\"\"",
                                   "1e-320",
                                   ",",
                                   "\"name\": ",
                                   "\"children\": [",
                                   "0.5",
                                   "true"};
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = rng() % s.size();
        switch (rng() % 4) {
            case 0:
                s[at] = static_cast<char>(rng() % 256);
                break;
            case 1:
                s.insert(at, tokens[rng() % (sizeof tokens / sizeof *tokens)]);
                break;
            case 2:
                // The count is clipped at the end of the string: in a 5-byte input, erasing 10
                // bytes at position 3 removes 2.
                s.erase(at, 1 + rng() % 16);
                break;
            default:
                s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 64));
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    double mutateSeconds = 0;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // As the last argument, without a number after it, the option is taken for a path. Text
        // that is not a number gives 0, which turns mutation off.
        if (a == "--mutate" && i + 1 < argc) {
            mutateSeconds = std::atof(argv[++i]);
            continue;
        }
        // With the error code, a missing path makes is_directory return false instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(a, ec)) {
            std::vector<std::filesystem::path> files;
            for (auto& f : std::filesystem::recursive_directory_iterator(a, ec))
                if (f.is_regular_file()) files.push_back(f.path());
            // Folder iteration order is unspecified; sorting keeps the replay order, and the
            // indexes picked below, the same between runs.
            std::sort(files.begin(), files.end());
            for (auto& f : files) inputs.push_back(readAll(f));
        } else {
            inputs.push_back(readAll(a));
        }
    }
    for (auto& s : inputs) feed(s);
    std::printf("replayed %zu inputs\n", inputs.size());
    // Also keeps an empty list away from the modulo below.
    if (mutateSeconds <= 0 || inputs.empty()) return 0;
    // The fixed seed repeats the same sequence of damaged inputs for the same files; only how far
    // it gets depends on time.
    std::mt19937_64 rng(20261225);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(mutateSeconds);
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        feed(damaged(inputs[rng() % inputs.size()], rng));
        ++runs;
    }
    std::printf("fed %ld damaged inputs\n", runs);
    return 0;
}
