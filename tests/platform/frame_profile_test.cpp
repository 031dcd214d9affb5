// The per-phase frame profile: off by default, every phase named in its summary, and a run with
// it on ends in the same state as one without.
#include <gtest/gtest.h>

#include "platform/app/state_hash.hpp"
#include "platform/scene/frame_profile.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

class FrameProfileTest : public EngineTest {
  protected:
    void TearDown() override {
        FrameProfile::enable(0);
        EngineTest::TearDown();
    }
    std::uint64_t hashAfter(int frames) {
        engine->loadSceneNow("sandbox");
        this->frames(frames);
        return stateHash(scene());
    }
};

TEST_F(FrameProfileTest, SummaryNamesEveryPhaseAndTimingChangesNothing) {
    EXPECT_FALSE(FrameProfile::on());
    const std::uint64_t plain = hashAfter(120);
    FrameProfile::enable(1000000);  // no log line during the run
    (void)FrameProfile::takeSummary();
    const std::uint64_t timed = hashAfter(120);
    EXPECT_EQ(plain, timed);
    const std::string summary = FrameProfile::takeSummary();
    for (int p = 0; p < FrameProfile::kPhases; ++p)
        EXPECT_NE(summary.find(FrameProfile::name(static_cast<FrameProfile::Phase>(p))), std::string::npos)
            << summary;
    EXPECT_NE(summary.find("ms a frame"), std::string::npos);
    EXPECT_EQ(FrameProfile::takeSummary(), "") << "a summary starts the count afresh";
}

}  // namespace
}  // namespace pustosh::test
