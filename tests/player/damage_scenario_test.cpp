// The shipped game scenes under the scenario runner: projectiles of every calibre fired at the
// player hurt it by the suit worn and the scene's area (tests/fixtures/hazards/bullets_by_suit.json).
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/scenario.hpp"
#include "platform/reflect/registry.hpp"

namespace pustosh::test {
namespace {

TEST(DamageScenario, BulletsOfEveryCalibreHurtThePlayerBySuitInBothScenes) {
    reflect::Registry::instance().resetStatics();
    std::ostringstream out, err;
    const int status =
        runScenarioFile(std::string(PUSTOSH_FIXTURES_DIR) + "/hazards/bullets_by_suit.json", out, err);
    reflect::Registry::instance().resetStatics();
    EXPECT_EQ(status, 0) << err.str();
    size_t checks = 0;
    for (size_t at = out.str().find("\"ok\":true"); at != std::string::npos; at = out.str().find("\"ok\":true", at + 1))
        ++checks;
    EXPECT_EQ(checks, 13u) << out.str();
}

}  // namespace
}  // namespace pustosh::test
