// The settings store: values survive a reopen, bad lines and keys are refused with a message,
// memory mode touches no file.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/settings_store.hpp"

namespace pustosh::test {
namespace {

namespace fs = std::filesystem;

// Tests drive the process-wide SettingsStore singleton against a folder named after the running
// test, so two tests do not share files. SetUp only removes leftovers and does not create the
// folder, leaving each test to begin with none. Values are then set, reloaded through open and
// compared.
class SettingsStoreTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pustosh_settings_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        // The singleton outlives the test, so it leaves the file before the folder is deleted.
        SettingsStore::instance().useMemory();
        fs::remove_all(dir);
    }
    static std::string read(const fs::path& f) {
        std::ifstream in(f);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(SettingsStoreTest, ValuesAreWrittenAtOnceAndReadBack) {
    SettingsStore& s = SettingsStore::instance();
    const fs::path file = dir / "nested" / "settings.txt";
    s.open(file);  // a missing file (and folder) is an empty store
    EXPECT_FALSE(s.get("volume"));
    const auto v0 = s.version();
    EXPECT_TRUE(s.setFloat("volume", 0.3f));
    EXPECT_TRUE(s.setBool("fullscreen", true));
    // The line break does not survive: after the reopen below the two halves read back joined.
    EXPECT_TRUE(s.set("name", "Сталкер\nс переносом"));
    EXPECT_GT(s.version(), v0);
    const auto v1 = s.version();
    EXPECT_TRUE(s.setFloat("volume", 0.3f));
    EXPECT_EQ(s.version(), v1) << "writing the same value is no change";

    // Dropping the loaded values first means the reads after open must come from the file.
    s.useMemory();
    EXPECT_FALSE(s.get("volume"));
    s.open(file);
    EXPECT_FLOAT_EQ(s.getFloat("volume", 1.0f), 0.3f);
    EXPECT_TRUE(s.getBool("fullscreen", false));
    EXPECT_EQ(s.getString("name"), "Сталкерс переносом");
    s.erase("fullscreen");
    s.open(file);
    // The stored value was true, so false here is the fallback and shows the erase reached the
    // file.
    EXPECT_FALSE(s.getBool("fullscreen", false));
    s.clear();
    s.open(file);
    EXPECT_FALSE(s.get("volume"));
}

TEST_F(SettingsStoreTest, BadLinesKeysAndValuesAreReportedAndTheRestKept) {
    fs::create_directories(dir);
    const fs::path file = dir / "settings.txt";
    std::ofstream(file)
        << "# comment\nvolume=0.5\nnot a setting\nwhat ever=1\n\nfullscreen=maybe\njoystick_size=big\n";
    SettingsStore& s = SettingsStore::instance();
    s.open(file);
    EXPECT_NE(s.lastError().find("settings.txt:4"), std::string::npos) << s.lastError();
    EXPECT_FLOAT_EQ(s.getFloat("volume", 1.0f), 0.5f);
    EXPECT_TRUE(s.getBool("fullscreen", true)) << "an unreadable value gives the fallback";
    EXPECT_FLOAT_EQ(s.getFloat("joystick_size", 1.0f), 1.0f);
    for (const char* key : {"", "a=b", "with space", "../up", "ключ"}) {
        EXPECT_FALSE(s.set(key, "1")) << key;
        EXPECT_NE(s.lastError().find("refused"), std::string::npos);
    }
    // A refused key must not reach the file either.
    EXPECT_EQ(read(file).find("ключ"), std::string::npos);
}

TEST_F(SettingsStoreTest, MemoryModeWritesNoFile) {
    SettingsStore& s = SettingsStore::instance();
    s.useMemory();
    s.setBool("terms_accepted", true);
    EXPECT_TRUE(s.getBool("terms_accepted", false));
    EXPECT_TRUE(s.file().empty());
    // SetUp removed the folder, so finding it here would mean something had been written.
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
}  // namespace pustosh::test
