// Fuzz target: the keyboard and gamepad bindings file (input.json).
#include "fuzz_support.hpp"
#include "platform/input/sdl_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pustosh;
    const auto file = fuzz::scratch() / "input.json";
    fuzz::writeFile(file, fuzz::text(data, size));
    try {
        loadInputBindings(file);
    } catch (const reflect::DataError&) {
    }
    return 0;
}
