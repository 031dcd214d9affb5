// Fuzz target: a scenario script, checked and run against the shipped game with a frame budget
// so a script asking for a long run ends quickly.
#include <sstream>

#include "fuzz_support.hpp"
#include "platform/app/scenario.hpp"
#include "platform/reflect/json_read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pustosh;
    reflect::json doc;
    try {
        doc = reflect::parseJson(fuzz::text(data, size), "fuzz.json");
    } catch (const reflect::DataError&) {
        return 0;
    }
    std::ostringstream out, err;
    ScenarioOptions options;
    options.maxFrames = 300;
    (void)runScenario(doc, out, err, options);
    return 0;
}
