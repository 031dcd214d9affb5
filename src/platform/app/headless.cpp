/*
 * Runs one scene for a set number of frames without a window and writes a JSON summary line that
 * ends in a hash of the final state. Static values are reset before the engine is built, then come
 * the manifest, the scene and the frames. A failure while loading goes to the error stream and
 * gives exit code 1.
 */
#include "platform/app/headless.hpp"

#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/scene/engine.hpp"
#include "platform/app/state_hash.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    reflect::Registry::instance().resetStatics();
    Engine engine({.dataDir = options.dataDir, .seed = options.seed, .headless = true});
    std::string scene = options.scene;
    try {
        // The Engine constructor only stores a manifest error; loading again here throws it, so it
        // reaches the catch below.
        engine.data().loadManifest();
        if (scene.empty()) {
            if (engine.data().sceneList().empty()) {
                err << "pustosh --headless: scenes/list.json names no scene; give --scene NAME\n";
                return 1;
            }
            scene = engine.data().sceneList().front();
        }
        engine.loadSceneNow(scene);
    } catch (const std::exception& e) {
        err << "pustosh --headless: " << e.what() << '\n';
        return 1;
    }
    const float dt = static_cast<float>(options.dt);
    long long ran = 0;
    // Quit is tested before each frame, so `ran` counts the frames really stepped.
    for (; ran < options.frames && !engine.quitRequested(); ++ran) engine.frame(dt);

    nlohmann::ordered_json line{{"scene", engine.scene().name()},
                                {"frames", ran},
                                {"seed", options.seed},
                                {"dt", options.dt},
                                {"time", engine.scene().time()},
                                {"objects", engine.scene().objectCount()},
                                {"hash", hashHex(stateHash(engine.scene()))}};
    out << line.dump() << '\n';
    return 0;
}

}  // namespace pustosh
