// Sound: the synthesised bank and sound sources in headless mode (no device is ever opened).
#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/synth.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh {
namespace {

TEST(SynthBank, EveryClipIsAudibleDeterministicAndAsLongAsItSays) {
    // The bank holds at least the clips the game's data names (the check of the data holds the rest).
    for (const char* clip : {"gunshot", "reload", "footstep", "hit", "impact", "death", "casing", "pickup", "rain"})
        EXPECT_TRUE(synth::hasClip(clip)) << clip;
    for (const std::string& name : synth::clipNames()) {
        SCOPED_TRACE(name);
        const auto pcm = synth::render(name);
        EXPECT_EQ(pcm.size(), static_cast<size_t>(synth::clipLength(name) * synth::kSampleRate));
        int peak = 0;
        for (auto s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        if (name != "rain") {
            EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 1500) << "ends with a click";
        }
        EXPECT_EQ(pcm, synth::render(name)) << "not the same samples twice";
        const auto wav = synth::wavFile(pcm);
        EXPECT_EQ(wav.size(), 44 + pcm.size() * 2);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    }
    // The rain loop joins its end to its start without a jump.
    const auto rain = synth::render("rain");
    EXPECT_LT(std::abs(static_cast<int>(rain.back()) - static_cast<int>(rain.front())), 4000);
    EXPECT_TRUE(synth::render("no_such_clip").empty());
}

class AudioTest : public test::EngineTest {};

TEST_F(AudioTest, HeadlessSourcesCountPlaysAndOpenNoDevice) {
    load(nlohmann::json::parse(R"({"objects": [
        {"name": "Gun", "components": [{"type": "AudioSource", "clip": "gunshot", "volume": 0.8}]},
        {"name": "Rain", "components": [{"type": "AudioSource", "clip": "rain", "loop": true, "playOnAwake": true}]}
    ]})"));
    Audio& audio = engine->audio();
    EXPECT_FALSE(audio.enabled());
    auto* gun = scene().find("Gun")->getComponent<AudioSource>();
    auto* rain = scene().find("Rain")->getComponent<AudioSource>();
    EXPECT_EQ(rain->plays(), 1);  // played on awake
    EXPECT_EQ(gun->plays(), 0);
    EXPECT_FALSE(gun->isPlaying());

    gun->play();
    EXPECT_TRUE(gun->isPlaying());
    reflect::callOperation(*gun, "play");  // starts anew
    EXPECT_EQ(gun->plays(), 2);
    EXPECT_EQ(reflect::getField(*gun, "plays"), 2);
    EXPECT_EQ(audio.plays(), 3);
    seconds(0.6f);  // longer than the shot
    EXPECT_FALSE(gun->isPlaying());
    EXPECT_TRUE(rain->isPlaying());  // a loop plays on

    rain->stop();
    EXPECT_FALSE(rain->isPlaying());
    rain->play();
    scene().find("Rain")->setActive(false);  // hiding stops it
    EXPECT_FALSE(rain->isPlaying());
    scene().find("Rain")->setActive(true);  // and showing plays it again (playOnAwake)
    EXPECT_EQ(rain->plays(), 3);

    // The master volume is a program-wide setting, kept even with no device.
    audio.setMasterVolume(1.7f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    reflect::Registry::instance().findStatic("Audio.masterVolume")->set(0.25);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f);
    // Unknown clips are refused by play() at run time and by the loader in data.
    EXPECT_EQ(audio.plays(), 5);  // 1 + 2 gunshots + 2 more rain
    audio.play("kazoo");
    EXPECT_EQ(audio.plays(), 5);
    EXPECT_THROW(load(nlohmann::json::parse(R"({"objects": [
        {"name": "X", "components": [{"type": "AudioSource", "clip": "kazoo"}]}]})")),
                 reflect::DataError);
}

}  // namespace
}  // namespace pustosh
