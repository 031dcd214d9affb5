// Fuzz target: an animation controller file, checked and parsed.
#include "fuzz_support.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/reflect/json_read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pustosh;
    // A DataError means the bad input was rejected properly; any other exception escapes and stops
    // the run. The parsed controller is dropped, since only surviving matters.
    try {
        const reflect::json doc = reflect::parseJson(fuzz::text(data, size), "animations/fuzz.json");
        (void)AnimatorController::parse(doc, "fuzz", "animations/fuzz.json");
    } catch (const reflect::DataError&) {
    }
    return 0;
}
