// The local key=value configuration file.
#include <gtest/gtest.h>

#include "config/local/GameConfig.h"
#include "tests/config/LogCapture.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::config {
namespace {

using testing::LogCapture;

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override { GameConfig::ResetToDefaults(); }
    void TearDown() override { GameConfig::ResetToDefaults(); }
};

TEST_F(GameConfigTest, DefaultsBeforeTheFileIsRead) {
    EXPECT_FALSE(GameConfig::serverIP.has_value());
    EXPECT_EQ(GameConfig::serverPort, 0);
    EXPECT_EQ(GameConfig::logLevel, 0xFFFFu);
    EXPECT_EQ(GameConfig::abServer, "none");
    EXPECT_TRUE(GameConfig::enableShield);
    // The hidden mirror player is a developer switch: off unless the file sets it.
    EXPECT_FALSE(GameConfig::enableServerPlayer);
    EXPECT_EQ(GameConfig::hallReconnectTimeout, 10.0f);
}

TEST_F(GameConfigTest, CrLfBlankLinesAndSpacesApplyLikeACleanFile) {
    LogCapture log;
    GameConfig::Apply(
        "\r\n  serverIP = 10.0.0.2 "
        "\r\n\r\nserverPort=9000\r\nlogLevel=15\r\nshowLog=True\r\nabServer=\r\n\r\n");
    EXPECT_EQ(GameConfig::serverIP, "10.0.0.2");
    EXPECT_EQ(GameConfig::serverPort, 9000);
    EXPECT_EQ(GameConfig::logLevel, 15u);
    EXPECT_TRUE(GameConfig::showLog);
    EXPECT_EQ(GameConfig::abServer, "");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GameConfigTest, PortsAcceptTheWholeUnsignedRange) {
    struct Case {
        const char* text;
        std::uint16_t expected;
    };
    // 32768 and up used to be rejected by a signed 16-bit parse.
    const Case cases[] = {
        {"40000", 40000}, {"65535", 65535}, {"1", 1},
        {"70000", 1234},  {"0", 1234},      {"-5", 1234},
        {"80a", 1234},    {"", 1234},       {"9999999999999999999", 1234}};  // past the 64-bit range
    for (const Case& c : cases) {
        GameConfig::serverPort = 1234;
        GameConfig::SetValue("serverPort", c.text);
        EXPECT_EQ(GameConfig::serverPort, c.expected) << c.text;
    }
}

TEST_F(GameConfigTest, BadValuesAndUnknownKeysChangeNothingSilently) {
    LogCapture log;
    GameConfig::Apply(
        "maxLogCount=many\nshowLog=1\nlogLevel=-1\nnoSuchKey=5\nServerPort=80\nenableServerPlayer=yes");
    EXPECT_EQ(GameConfig::maxLogCount, 20);
    EXPECT_FALSE(GameConfig::showLog);
    EXPECT_EQ(GameConfig::logLevel, 0xFFFFu);
    EXPECT_EQ(GameConfig::serverPort, 0);  // keys are case-sensitive
    EXPECT_FALSE(GameConfig::enableServerPlayer);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GameConfigTest, MalformedLinesAreLoggedAndSkipped) {
    LogCapture log;
    GameConfig::Apply("a=b=c\nserverPort=9000\n   \nnoequals\nabVersion=3");
    EXPECT_EQ(log.CountContaining("config 格式错误，错误信息："), 3u);
    EXPECT_EQ(log.CountContaining("a=b=c"), 1u);
    EXPECT_EQ(GameConfig::serverPort, 9000);
    EXPECT_EQ(GameConfig::abVersion, "3");
}

TEST_F(GameConfigTest, EmptyTextChangesNothingAndLogsNothing) {
    LogCapture log;
    GameConfig::Apply(" \r\n\n \t ");
    GameConfig::Apply("");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(GameConfig::serverIP.has_value());
}

TEST_F(GameConfigTest, LaterLinesWinAndFixedConstantsCannotBeSet) {
    LogCapture log;
    GameConfig::Apply("abVersion=1\nabVersion=2\nhallReconnectTimeout=99");
    EXPECT_EQ(GameConfig::abVersion, "2");
    EXPECT_EQ(GameConfig::hallReconnectTimeout, 10.0f);
    EXPECT_EQ(log.CountContaining("hallReconnectTimeout is fixed"), 1u);
}

TEST_F(GameConfigTest, CreateReadsTheFileFromTheContentFolder) {
    kestrow::testing::EngineHarness harness;
    LogCapture log;
    GameConfig::Create();  // no file yet: the built-in settings stay
    EXPECT_EQ(log.CountContaining("ClientLocalConfig.txt is missing"), 1u);
    EXPECT_EQ(GameConfig::serverPort, 0);

    harness.WriteContent("ClientLocalConfig.txt", "serverIP=192.168.1.20\r\nserverPort=40000\r\n");
    GameConfig::Create();
    EXPECT_EQ(GameConfig::serverIP, "192.168.1.20");
    EXPECT_EQ(GameConfig::serverPort, 40000);
}

}  // namespace
}  // namespace kestrow::config
