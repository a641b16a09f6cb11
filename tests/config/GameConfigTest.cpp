// The local key=value configuration file.
#include <gtest/gtest.h>

#include "config/local/GameConfig.h"
#include "framework/base/Errors.h"
#include "tests/config/LogCapture.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::config {
namespace {

using testing::LogCapture;

// Holds a plain GameConfig object, new for each test. It needs no registry, unlike
// CreateInstance(), which throws without one.
class GameConfigTest : public ::testing::Test {
protected:
    GameConfig config;
};

TEST_F(GameConfigTest, DefaultsBeforeTheFileIsReadAndAfterAReset) {
    // Checks the same seven settings that the text below changes, so a reset that forgot one of
    // them would fail on the second call.
    const auto expectDefaults = [this] {
        // An address that was not set is an empty optional, which callers can tell apart from an
        // empty string.
        EXPECT_FALSE(config.serverIP.has_value());
        EXPECT_EQ(config.serverPort, 0);
        EXPECT_EQ(config.logLevel, 0xFFFFu);
        EXPECT_EQ(config.abServer, "none");
        EXPECT_TRUE(config.enableShield);
        // The hidden mirror player is a developer switch: off unless the file sets it.
        EXPECT_FALSE(config.enableServerPlayer);
        EXPECT_EQ(config.webUrlHosts, "");
    };
    expectDefaults();
    EXPECT_EQ(GameConfig::hallReconnectTimeout, 10.0f);
    config.Apply(
        "serverIP=10.0.0.2\nserverPort=9000\nlogLevel=15\nabServer=\nenableShield=false\n"
        "enableServerPlayer=true\nwebUrlHosts=a.example");
    config.ResetToDefaults();
    expectDefaults();
}

// The settings are the registry's: a new registry starts from the built-in ones.
TEST(GameConfigInstance, OnePerRegistryAndNoneWithout) {
    // Without a registry, looking up the instance gives null, while creating one is an error.
    EXPECT_EQ(GameConfig::instance(), nullptr);
    EXPECT_THROW(GameConfig::CreateInstance(), framework::InvalidOperationError);
    {
        kestrow::testing::RegistryScope registry;
        GameConfig& config = GameConfig::CreateInstance();
        EXPECT_EQ(GameConfig::instance(), &config);
        config.SetValue("serverPort", "9000");
    }
    EXPECT_EQ(GameConfig::instance(), nullptr);
    kestrow::testing::RegistryScope registry;
    // The port set to 9000 under the first registry does not carry over: the second one starts
    // from 0.
    EXPECT_EQ(GameConfig::CreateInstance().serverPort, 0);
}

// Trimming has to cover the carriage return as well as spaces, on both sides of the equals sign.
// Otherwise "9000\r" would not parse as a port, and the empty abServer would hold a stray
// character. Blank lines are skipped without a warning, and True with a capital is accepted.
TEST_F(GameConfigTest, CrLfBlankLinesAndSpacesApplyLikeACleanFile) {
    LogCapture log;
    config.Apply(
        "\r\n  serverIP = 10.0.0.2 "
        "\r\n\r\nserverPort=9000\r\nlogLevel=15\r\nshowLog=True\r\nabServer=\r\n\r\n");
    EXPECT_EQ(config.serverIP, "10.0.0.2");
    EXPECT_EQ(config.serverPort, 9000);
    EXPECT_EQ(config.logLevel, 15u);
    EXPECT_TRUE(config.showLog);
    EXPECT_EQ(config.abServer, "");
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
        // Set again before each case, so a refused text shows as 1234 and not as the result of the
        // case before. Narrowing 70000 to 16 bits without a range check would give 4464.
        config.serverPort = 1234;
        config.SetValue("serverPort", c.text);
        EXPECT_EQ(config.serverPort, c.expected) << c.text;
    }
}

// A bad value of a known key changes nothing and is said once; unknown keys pass silently.
TEST_F(GameConfigTest, BadValuesChangeNothingAndAreLoggedUnknownKeysAreSilent) {
    // Declared before Apply so that the warnings it writes are captured.
    LogCapture log;
    config.Apply(
        "maxLogCount=many\nshowLog=1\nlogLevel=-1\nnoSuchKey=5\nServerPort=80\nenableServerPlayer=yes\n"
        "serverPort=70000");
    EXPECT_EQ(config.maxLogCount, 20);
    EXPECT_FALSE(config.showLog);
    EXPECT_EQ(config.logLevel, 0xFFFFu);
    // Zero covers two lines of the text: ServerPort=80 is not taken for serverPort, and 70000 is
    // refused for being out of range.
    EXPECT_EQ(config.serverPort, 0);  // keys are case-sensitive
    EXPECT_FALSE(config.enableServerPlayer);
    const char* expected[] = {
        "config: maxLogCount cannot be \"many\"; it keeps its value",
        "config: logLevel cannot be \"-1\"; it keeps its value",
        "config: enableServerPlayer cannot be \"yes\"; it keeps its value",
        "config: serverPort cannot be \"70000\"; it keeps its value",
    };
    for (const char* line : expected) {
        EXPECT_EQ(log.CountContaining(line), 1u) << line;
    }
    EXPECT_EQ(log.CountContaining("noSuchKey"), 0u);
    // The search is case-sensitive, so the warning about serverPort=70000 does not count here.
    EXPECT_EQ(log.CountContaining("ServerPort"), 0u);
}

// What a warning shows of the file is printable: control and stray bytes as \xNN, long lines cut.
TEST_F(GameConfigTest, WarningsNeverEchoRawBytes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // All cases but the last hold two equals signs, which makes the line malformed and gets it
    // echoed. The second passes its length, 5, because a string built from the bare literal would
    // stop at the zero byte. The long one is cut after 80 characters.
    const Case cases[] = {
        {std::string("a\x1b[2Jb=c=d"), "a\\x1b[2Jb=c=d"},
        {std::string("\xff\xfe=\x00=", 5), "\\xff\\xfe=\\x00="},
        {"né=x=y", "né=x=y"},  // well-formed UTF-8 stays readable
        {std::string(200, 'k') + "==", std::string(80, 'k') + "..."},
        {"logLevel=\x07", ""},  // a bad value: shown escaped in the value warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        LogCapture log;
        config.Apply(c.text);
        ASSERT_EQ(log.lines.size(), 1u);
        // The cast matters where char is signed: the bytes of "é" would be negative there and fail
        // the comparison, although they are allowed. A line break inside the message would fail
        // too.
        for (const char ch : log.lines[0]) {
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20) << "a control byte reached the log";
        }
        // An empty expectation would be found in every string, so the bad-value case looks for its
        // escape by name.
        if (!c.shown.empty()) {
            EXPECT_NE(log.lines[0].find(c.shown), std::string::npos) << log.lines[0];
        } else {
            EXPECT_NE(log.lines[0].find("\\x07"), std::string::npos) << log.lines[0];
        }
    }
}

TEST_F(GameConfigTest, MalformedLinesAreLoggedAndSkipped) {
    LogCapture log;
    config.Apply("a=b=c\nserverPort=9000\n   \nnoequals\nabVersion=3");
    // Three of the five lines count: a=b=c has two equals signs, while the line of spaces and
    // noequals have none. The good lines between and after them still apply.
    EXPECT_EQ(log.CountContaining("config 格式错误，错误信息："), 3u);
    EXPECT_EQ(log.CountContaining("a=b=c"), 1u);
    EXPECT_EQ(config.serverPort, 9000);
    EXPECT_EQ(config.abVersion, "3");
}

TEST_F(GameConfigTest, EmptyTextChangesNothingAndLogsNothing) {
    LogCapture log;
    // Text that is blank throughout is passed over in silence, unlike the line of spaces among
    // other lines in the test above.
    config.Apply(" \r\n\n \t ");
    config.Apply("");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(config.serverIP.has_value());
}

TEST_F(GameConfigTest, LaterLinesWinAndFixedConstantsCannotBeSet) {
    LogCapture log;
    config.Apply("abVersion=1\nabVersion=2\nhallReconnectTimeout=99");
    EXPECT_EQ(config.abVersion, "2");
    EXPECT_EQ(GameConfig::hallReconnectTimeout, 10.0f);
    // A fixed constant is a known key, so trying to set it is reported, whereas an unknown key is
    // ignored without a word.
    EXPECT_EQ(log.CountContaining("hallReconnectTimeout is fixed"), 1u);
}

TEST_F(GameConfigTest, CreateReadsTheFileFromTheContentFolder) {
    kestrow::testing::EngineHarness harness;
    LogCapture log;
    // A missing file is logged and does not throw, so the same object can call Create() again once
    // the file exists.
    config.Create();  // no file yet: the built-in settings stay
    EXPECT_EQ(log.CountContaining("ClientLocalConfig.txt is missing"), 1u);
    EXPECT_EQ(config.serverPort, 0);

    harness.WriteContent("ClientLocalConfig.txt", "serverIP=192.168.1.20\r\nserverPort=40000\r\n");
    config.Create();
    EXPECT_EQ(config.serverIP, "192.168.1.20");
    EXPECT_EQ(config.serverPort, 40000);
}

}  // namespace
}  // namespace kestrow::config
