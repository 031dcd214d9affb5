// Fuzz target: a scene file (objects, children, templates, components, fields, overrides) read
// by the checked loader, brought to life and run for a few frames.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.hpp"
#include "platform/reflect/json_read.hpp"
#include "platform/scene/scene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pustosh;
    Engine& e = fuzz::engine();
    reflect::Registry::instance().resetStatics();
    try {
        const reflect::json doc = reflect::parseJson(fuzz::text(data, size), "fuzz.json");
        Scene& s = e.newScene("fuzz");
        auto roots = e.data().buildSceneFromJson(s, doc, "fuzz.json");
        s.bringToLife(roots);
        for (int i = 0; i < 3; ++i) e.frame(0.02f);
    } catch (const reflect::DataError& err) {
        // The expected outcome for bad data; anything else escapes and is a finding.
        if (std::getenv("PUSTOSH_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", err.what());
    }
    return 0;
}
