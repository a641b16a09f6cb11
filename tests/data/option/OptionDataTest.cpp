// The options file: defaults from the constants, members in order, bad files and values.
#include <gtest/gtest.h>

#include "config/rows/SharedRows.h"
#include "data/option/OptionData.h"
#include "engine/Device.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/data/LocalDataFolder.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;

// The 3 in the name is the version text the fixture loads as constant 152; the two must change
// together.
constexpr std::string_view kFile = "Option/Option_3.json";

class OptionDataTest : public ::testing::Test {
protected:
    OptionDataTest() { LoadConstants("3"); }

    // The floats differ from one another, so a default taken from the wrong constant shows up. The
    // version is spliced between the quotes of row 152, so it must not hold a quote or backslash
    // that would break the JSON.
    static void LoadConstants(std::string_view version) {
        DataFixture::Load<config::TableConst>(
            testing::columns::kTableConst,
            std::string(R"([138, "", "float", "0.3"], [139, "", "float", "0.4"],
            [140, "", "float", "0.6"], [153, "", "float", "0.7"], [141, "", "bool", "true"],
            [142, "", "bool", "false"], [143, "", "bool", "true"], [152, "", "string", ")") +
                std::string(version) + R"("])");
    }

    DataFixture m_data;
    // Needs the folder of m_data's engine, so it must stay declared after m_data.
    testing::LocalDataFolder m_files{m_data.engine().persistentDir()};
};

TEST_F(OptionDataTest, DefaultsComeFromTheConstantsAndNoFileIsWrittenUntilAsked) {
    OptionData options;
    options.ReadLocalData();
    EXPECT_FLOAT_EQ(options.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(options.moveSensitivity, 0.3f);
    EXPECT_FLOAT_EQ(options.aimSensitivity, 0.4f);
    EXPECT_FLOAT_EQ(options.sinperSensitivity, 0.6f);
    EXPECT_FLOAT_EQ(options.assistSensitivity, 0.7f);
    EXPECT_TRUE(options.assist);
    EXPECT_FALSE(options.autoFire);
    EXPECT_TRUE(options.quickAim);
    EXPECT_EQ(options.quality, "");
    EXPECT_EQ(options.language, "EN");
    // Reading a file that does not exist must not create it.
    EXPECT_FALSE(m_files.Exists(kFile));
}

TEST_F(OptionDataTest, TheFileHoldsTheElevenMembersInOrderAndReadsBackEqual) {
    OptionData options;
    // Nothing is read before writing, yet the file below holds 0.3 and 0.4 from the constants, so
    // the defaults do not depend on ReadLocalData.
    options.musicVolume = 0.25f;
    options.quality = "High";
    options.language = "FR";
    options.autoFire = true;
    options.WriteLocalData();
    // Floats are widened to double when written, so 0.3f appears as 0.30000001192092896, while
    // 0.25 and 0.5 are exact. Narrowing them again gives the same float, which is why the exact
    // comparison below holds.
    EXPECT_EQ(m_files.ReadFile(kFile),
              R"({"musicVolume":0.25,"sfxVolume":0.5,"moveSensitivity":0.30000001192092896,)"
              R"("aimSensitivity":0.4000000059604645,"sinperSensitivity":0.6000000238418579,)"
              R"("assistSensitivity":0.699999988079071,"quality":"High","language":"FR","assist":true,)"
              R"("autoFire":true,"quickAim":true})");
    OptionData reread;
    reread.ReadLocalData();
    EXPECT_EQ(reread, options);
    EXPECT_TRUE(m_data.log().lines.empty());
}

TEST_F(OptionDataTest, AFileWithOneMemberKeepsTheOtherDefaultsAndUnknownMembersAreDropped) {
    m_files.WriteFile(kFile, R"({"musicVolume":0.2,"legacy":{"x":1}})");
    OptionData options;
    options.ReadLocalData();
    EXPECT_FLOAT_EQ(options.musicVolume, 0.2f);
    // Comparing with a default object changed in one member covers the remaining members too.
    OptionData defaults;
    defaults.musicVolume = 0.2f;
    EXPECT_EQ(options, defaults);
    options.WriteLocalData();
    EXPECT_EQ(m_files.ReadFile(kFile).find("legacy"), std::string::npos);
    EXPECT_TRUE(m_data.log().lines.empty());
}

TEST_F(OptionDataTest, BadFilesAndValuesGiveDefaultsOrClampedValuesWithOneReport) {
    struct Case {
        const char* text;
        float music;
        const char* quality;
    };
    // Broken text or a root that is not an object gives the defaults. Otherwise members are judged
    // one by one: "loud" falls back to 0.5 while "High" beside it is kept, 7.5 is clamped to 1 and
    // -2 to 0. 1e39 does not fit a float and gives the default, not the upper limit.
    for (const Case& c : {Case{"{\"musicVolume\":", 0.5f, ""}, Case{"[0.2]", 0.5f, ""},
                          Case{"{\"quality\":\"\xc3\x28\"}", 0.5f, ""},  // invalid UTF-8
                          Case{R"({"musicVolume":"loud","quality":"High"})", 0.5f, "High"},
                          Case{R"({"musicVolume":[1,2,3],"assist":1})", 0.5f, ""},
                          Case{R"({"musicVolume":7.5,"quality":"Ultra"})", 1.0f, ""},
                          Case{R"({"musicVolume":-2,"sfxVolume":1e39})", 0.0f, ""}}) {
        // Cleared so that the count below belongs to this case alone.
        m_data.log().lines.clear();
        m_files.WriteFile(kFile, c.text);
        OptionData options;
        options.ReadLocalData();
        EXPECT_FLOAT_EQ(options.musicVolume, c.music) << c.text;
        EXPECT_FLOAT_EQ(options.sfxVolume, 0.5f) << c.text;
        EXPECT_TRUE(options.assist) << c.text;
        EXPECT_EQ(options.quality, c.quality) << c.text;
        // There is one report per file, not per value: a case such as "assist":1 beside an array
        // for the volume has two bad members.
        EXPECT_EQ(m_data.log().lines.size(), 1u) << c.text;
        options.WriteLocalData();
        ASSERT_TRUE(OptionData::ParseFile(m_files.ReadFile(kFile))) << c.text;
    }
}

TEST_F(OptionDataTest, TheFileNameTakesOnlyAPlainVersionText) {
    struct Case {
        const char* version;
        const char* file;
    };
    // Letters, digits, dots, underscores and hyphens pass. "1..2" has only such characters and is
    // still refused for its double dot; a refused version leaves that part of the name empty,
    // which keeps the path inside the Option folder.
    for (const Case& c : {Case{"3", "Option/Option_3.json"}, Case{"v1.2_b-c", "Option/Option_v1.2_b-c.json"},
                          Case{"../../x", "Option/Option_.json"}, Case{"a/b", "Option/Option_.json"},
                          Case{"1..2", "Option/Option_.json"}, Case{"x\\y", "Option/Option_.json"}}) {
        EXPECT_EQ(OptionData::RecordFileName(c.version), c.file) << c.version;
    }
    // Four versions were refused above, but the report is not repeated.
    EXPECT_EQ(m_data.log().CountContaining("is not a plain file name part"), 1u);  // reported once
    EXPECT_EQ(OptionData::recordFileName(), kFile);
}

}  // namespace
}  // namespace kestrow::data
