#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::PlayerPrefs;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogSink([this](engine::LogSeverity s, std::string_view m) {
            if (s == engine::LogSeverity::Error) {
                errors.emplace_back(m);
            }
        });
    }
    void TearDown() override { engine::SetLogSink({}); }

    std::filesystem::path File() const { return harness.persistentDir() / "PlayerPrefs.json"; }
    void WriteFile(const std::filesystem::path& path, std::string_view text) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::vector<std::string> errors;
    EngineHarness harness;
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    PlayerPrefs::SetInt("level", -7);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "K\xC3\xA9strow");
    PlayerPrefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    harness.Restart();  // shutdown saves

    EXPECT_EQ(PlayerPrefs::GetInt("level"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);  // exact, not approximately
    EXPECT_EQ(PlayerPrefs::GetString("name"), "K\xC3\xA9strow");
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_THAT(errors, ::testing::IsEmpty());
}

TEST_F(PreferencesTest, WrongTypeOrMissingKeyGivesTheDefault) {
    PlayerPrefs::SetString("s", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::DeleteKey("s");
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
}

TEST_F(PreferencesTest, CrashMidWriteLeavesThePreviousFile) {
    PlayerPrefs::SetInt("coins", 100);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A crash during the next save leaves a half-written temporary file behind.
    WriteFile(File().string() + ".tmp", "{\"format\":1,\"values\":{\"coins\":{\"int\":");
    harness.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
    EXPECT_THAT(errors, ::testing::IsEmpty());

    PlayerPrefs::SetInt("coins", 101);  // and the next save replaces the leftover
    ASSERT_TRUE(PlayerPrefs::Save());
    harness.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 101);
}

// An unreadable entry costs only itself; a file that does not load whole is renamed aside before
// the first save writes over it, so nothing of it is lost.
TEST_F(PreferencesTest, UnreadableEntriesAreDroppedAloneAndTheFileIsKeptAside) {
    struct Case {
        const char* text;
        bool keepsGood;  // the well-formed entry "good" still loads
        const char* error;
    };
    const Case cases[] = {
        {"", false, "not a preferences file"},
        {"\x01\x02garbage", false, "not a preferences file"},
        {"[1,2,3]", false, "not a preferences file"},
        {"{\"format\":9,\"values\":{\"good\":{\"int\":7}}}", false, "not a preferences file"},
        {"{\"format\":\"1\",\"values\":{\"good\":{\"int\":7}}}", false, "not a preferences file"},
        {"{\"format\":1,\"values\":{\"good\":{\"int\":7},\"k\":{\"int\":\"x\"}}}", true,
         "1 unreadable entry"},
        {"{\"format\":1,\"values\":{\"good\":{\"int\":7},\"k\":{\"int\":1e20}}}", true, "1 unreadable entry"},
        {"{\"format\":1,\"values\":{\"good\":{\"int\":7},\"k\":{\"int\":4294967296}}}", true, "entry"},
        {"{\"format\":1,\"values\":{\"k\":{\"float\":1e300},\"good\":{\"int\":7},\"j\":[]}}", true,
         "2 unreadable entries"},
        {"{\"format\":1,\"values\":{\"good\":{\"int\":7},\"k\":{\"bool\":true}}}", true, "entry"},
    };
    const auto aside = std::filesystem::path(File().string() + ".unreadable");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        errors.clear();
        harness.engine().Shutdown();
        std::filesystem::remove(aside);
        WriteFile(File(), c.text);
        harness.Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("k"));
        EXPECT_EQ(PlayerPrefs::GetInt("good", -1), c.keepsGood ? 7 : -1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
        EXPECT_FALSE(std::filesystem::exists(aside));  // nothing moves until a save

        PlayerPrefs::SetInt("new", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        std::ifstream kept(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);
        engine::Preferences reread(File());
        EXPECT_EQ(reread.GetInt("new"), 1);
        EXPECT_EQ(reread.GetInt("good", -1), c.keepsGood ? 7 : -1);
    }
    // A second bad file does not replace the first one kept.
    harness.engine().Shutdown();
    WriteFile(File(), "second");
    harness.Restart();
    PlayerPrefs::SetInt("new", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".unreadable.1"));
    // A file that loaded whole is simply saved over.
    harness.Restart();
    PlayerPrefs::SetInt("new", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".unreadable.2"));
}

TEST_F(PreferencesTest, FailedSaveReportsFalseAndKeepsTheOldFile) {
    // A name of 250 bytes is a valid file, but no temporary beside it fits the folder's name
    // limit, so every save fails (even for root).
    const auto file = harness.persistentDir() / std::string(250, 'p');
    engine::Preferences first(file);
    first.SetInt("a", 1);
    std::ofstream(file) << "{\"format\":1,\"values\":{\"a\":{\"int\":1}}}";
    first.SetInt("a", 2);
    EXPECT_FALSE(first.Save());
    EXPECT_EQ(errors.size(), 1u);
    engine::Preferences reread(file);
    EXPECT_EQ(reread.GetInt("a"), 1);
    EXPECT_EQ(first.GetInt("a"), 2);  // still held, saved on a later try
}

TEST_F(PreferencesTest, InvalidUtf8StringDoesNotStopLaterSaves) {
    PlayerPrefs::SetString("bad",
                           "a\xFF"
                           "b");
    PlayerPrefs::SetInt("level", 3);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(errors.empty());  // the replacement is reported

    PlayerPrefs::SetInt("level", 4);  // a later change is still written
    EXPECT_TRUE(PlayerPrefs::Save());
    harness.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("bad"),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace kestrow::testing
