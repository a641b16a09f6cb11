// The stored account keys, the account server route and the device description.

#include <chrono>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "app/account/AccountKeys.h"
#include "app/account/AccountServerRoute.h"
#include "app/util/Utility.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using namespace std::chrono_literals;

// The keys object works on the store it is given, so the store is declared first and outlives it.
// Tests also read and write the store directly, to check the raw entries or to plant bad ones.
class AccountKeysTest : public ::testing::Test {
protected:
    engine::Preferences store;
    AccountKeys keys{store};
};

TEST_F(AccountKeysTest, FirstLoginUntilAnAccountIsStoredAndAfterLogout) {
    EXPECT_TRUE(keys.FirstLogin());
    EXPECT_FALSE(keys.Load());
    keys.Store(message::FACEBOOK, "fb-7");
    EXPECT_FALSE(keys.FirstLogin());
    const auto stored = keys.Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, message::FACEBOOK);
    EXPECT_EQ(stored->socialUuid, "fb-7");

    // These two belong to the installation and not to the chosen account. They are set before
    // Clear so that the checks below can show they survive a logout.
    keys.SetNoticedSocialBinding();
    const std::string installKey = keys.GetInstallKey("dev", std::chrono::system_clock::now());
    keys.Clear();
    EXPECT_TRUE(keys.FirstLogin());
    EXPECT_FALSE(store.HasKey(kSocialUuidKey));
    EXPECT_TRUE(keys.NoticedSocialBinding());
    // Asking with a different device id still gives the earlier key, which proves it was read back
    // from the store and not made again.
    EXPECT_EQ(keys.GetInstallKey("other", std::chrono::system_clock::now()), installKey);
}

TEST_F(AccountKeysTest, OldInstallationMigratesToTheAnonymousAccount) {
    store.SetString(kOldInstallKeyKey, "dev_2020-01-01 01:00:00");
    keys.MigrateOldInstallKey();
    EXPECT_FALSE(store.HasKey(kOldInstallKeyKey));
    EXPECT_EQ(store.GetString(kInstallKeyKey), "dev_2020-01-01 01:00:00");
    const auto stored = keys.Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, message::ANONYMOUS);
    // Migration records a choice of account without an id. An empty id is therefore a valid stored
    // account, different from having no stored account at all.
    EXPECT_EQ(stored->socialUuid, "");
    keys.MigrateOldInstallKey();  // once only
    EXPECT_EQ(store.GetString(kInstallKeyKey), "dev_2020-01-01 01:00:00");
}

TEST_F(AccountKeysTest, BadStoredKeysReadAsNoChoice) {
    testing::LogCapture log;
    // The value has the right type but names no account kind. Load reports it in the log and
    // answers as if nothing had been chosen.
    store.SetInt(kSocialTypeKey, 7);
    EXPECT_FALSE(keys.Load());
    EXPECT_TRUE(log.Contains("unknown stored account kind 7"));
    // 2 would be a valid kind as a number. Stored as text it is refused, because the type of the
    // entry is checked and the text is not converted.
    store.SetString(kSocialTypeKey, "2");
    EXPECT_FALSE(keys.Load());
    EXPECT_TRUE(log.Contains("account kind is not a number"));
    // The kind is made valid again so that Load gets as far as the id, which now has the wrong
    // type. One bad entry is enough to reject the pair.
    store.SetInt(kSocialTypeKey, 1);
    store.SetInt(kSocialUuidKey, 5);
    EXPECT_FALSE(keys.Load());
    EXPECT_TRUE(log.Contains("account id is not a text"));
}

TEST_F(AccountKeysTest, InstallKeyIsMadeOnceWithTwelveHourClock) {
    // 2026-03-04 13:05:09 UTC: the 12-hour hours read 01.
    const auto afternoon = std::chrono::sys_days(2026y / 3 / 4) + 13h + 5min + 9s + 250ms;
    // Hour 13 becomes 01 and the 250 ms are dropped, since the key ends at whole seconds.
    EXPECT_EQ(AccountKeys::MakeInstallKey("dev-1", afternoon), "dev-1_2026-03-04 01:05:09");
    // Half past midnight is written as 12:30:00, because the 12-hour clock has no hour 0.
    EXPECT_EQ(AccountKeys::MakeInstallKey("dev-1", std::chrono::sys_days(2026y / 3 / 4) + 0h + 30min),
              "dev-1_2026-03-04 12:30:00");
    EXPECT_EQ(keys.GetInstallKey("dev-1", afternoon), "dev-1_2026-03-04 01:05:09");
    // Neither another device id nor a time one day later changes the key once it is stored.
    EXPECT_EQ(keys.GetInstallKey("dev-2", afternoon + 24h), "dev-1_2026-03-04 01:05:09");
}

// A reply with nothing but a return code: no gateways and no redirect. The helpers below build on
// it with code 0, so their outcome depends on the addresses they add.
message::AccountLoginReply Reply(int retCode) {
    message::AccountLoginReply reply;
    reply.set_retcode(retCode);
    return reply;
}
// The port is a plain int, so tests can also add ports no socket could use, such as 70000.
void AddGateway(message::AccountLoginReply& reply, const std::string& ip, int port) {
    auto* gateway = reply.add_gatewayserver();
    gateway->set_ip(ip);
    gateway->set_port(port);
}
message::AccountLoginReply Gateways(std::initializer_list<std::pair<const char*, int>> gateways) {
    auto reply = Reply(0);
    for (const auto& [ip, port] : gateways) {
        AddGateway(reply, ip, port);
    }
    return reply;
}
// mutable_loginserver creates the submessage, so the reply carries a login server even when the
// address is empty or the port is 0. The route has to judge the values and not mere presence.
message::AccountLoginReply Redirect(const std::string& ip, int port) {
    auto reply = Reply(0);
    reply.mutable_loginserver()->set_ip(ip);
    reply.mutable_loginserver()->set_port(port);
    return reply;
}

// A route to the configured account server at the start of an attempt.
class AccountServerRouteTest : public ::testing::Test {
protected:
    // The configured address comes first, because an attempt starts from it.
    AccountServerRouteTest() {
        route.SetConfigured({"127.0.0.1", 9000});
        route.StartAttempt();
    }
    AccountServerRoute route;
};

TEST(LoginFailureBoxTest, RefusalsShowTheirBoxes) {
    struct Row {
        int retCode;
        const char* textKey;
        event::EMessageBoxStyle style;
        bool storePage;
    };
    for (const Row& row :
         {Row{-1, "MSGBOX_MSG_PROTOCOL_NUMBER_WRONG", event::EMessageBoxStyle::OK, true},
          Row{-2, "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", event::EMessageBoxStyle::OKClose, false},
          Row{-3, "MSGBOX_SERVER_DOWN", event::EMessageBoxStyle::OKClose, false},
          Row{-4, "MSGBOX_SERVER_MAINTENANCE", event::EMessageBoxStyle::OKClose, false},
          // Codes the table does not know get the default failure box.
          Row{-5, "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", event::EMessageBoxStyle::OKClose, false},
          Row{-1000, "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", event::EMessageBoxStyle::OKClose, false}}) {
        const LoginFailureBox& box = FailureBoxFor(row.retCode);
        SCOPED_TRACE(row.retCode);
        EXPECT_EQ(box.textKey, row.textKey);
        EXPECT_EQ(box.style, row.style);
        EXPECT_EQ(box.openStorePage, row.storePage);
    }
    // Maintenance has no title of its own; the empty key leaves the message box to show its
    // default title.
    EXPECT_EQ(FailureBoxFor(-4).titleKey, "");
}

TEST_F(AccountServerRouteTest, RefusedAndSucceeded) {
    for (int code : {-1, -5}) {
        EXPECT_EQ(route.OnReply(Reply(code)).action, LoginReplyAction::Refused);
    }
    // A code of zero or above is a success. Without a gateway list the login stays on the server
    // it is talking to.
    for (int code : {0, 3}) {
        EXPECT_EQ(route.OnReply(Reply(code)).action, LoginReplyAction::SameAddress) << code;
    }
}

TEST_F(AccountServerRouteTest, GatewayChoiceComparesTheExactAddress) {
    // The match is the second entry, so the whole list is searched for the address in use and its
    // first entry gets no preference.
    EXPECT_EQ(route.OnReply(Gateways({{"10.0.0.9", 9100}, {"127.0.0.1", 9000}})).action,
              LoginReplyAction::SameAddress);
    // Addresses are compared as text without trimming. A leading blank makes another gateway of
    // the same host, and so does a port that differs by one.
    EXPECT_EQ(route.OnReply(Gateways({{" 127.0.0.1", 9000}})).action, LoginReplyAction::OtherGateway);
    EXPECT_EQ(route.OnReply(Gateways({{"127.0.0.1", 9001}})).action, LoginReplyAction::OtherGateway);
}

TEST_F(AccountServerRouteTest, GatewayListWithoutUsableEntryFailsTheAttempt) {
    // The four entries fail for different reasons: an empty address, port 0, a port above 65535
    // and a blank inside the host. One usable entry would have been enough to go on.
    const auto decision =
        route.OnReply(Gateways({{"", 9100}, {"10.0.0.9", 0}, {"10.0.0.9", 70000}, {"a b", 9100}}));
    EXPECT_EQ(decision.action, LoginReplyAction::Unusable);
    EXPECT_NE(decision.error.find("no usable gateway"), std::string::npos);
}

TEST_F(AccountServerRouteTest, RedirectIsFollowedAndTheFinalGatewaysMatchItsAddress) {
    auto redirect = Redirect("127.0.0.2", 9200);
    AddGateway(redirect, "127.0.0.1", 9000);  // ignored with a redirect
    const auto decision = route.OnReply(redirect);
    EXPECT_EQ(decision.action, LoginReplyAction::Redirect);
    EXPECT_EQ(decision.redirect, (ServerEndpoint{"127.0.0.2", 9200}));
    EXPECT_EQ(route.Target(), decision.redirect);

    EXPECT_EQ(route.OnReply(Gateways({{"127.0.0.2", 9200}})).action, LoginReplyAction::SameAddress);
    EXPECT_EQ(route.InUse(), (ServerEndpoint{"127.0.0.2", 9200}));

    // An empty address or port 0 is no redirect.
    for (const auto& notRedirect : {Redirect("", 9200), Redirect("127.0.0.3", 0)}) {
        // With code 0 and no gateway list, a reply whose redirect does not count is an ordinary
        // success.
        EXPECT_EQ(route.OnReply(notRedirect).action, LoginReplyAction::SameAddress);
    }
}

TEST_F(AccountServerRouteTest, RedirectLoopIsCutAndTheNextAttemptStartsFromTheConfiguredServer) {
    // The redirect points at the server already in use and is still counted, so a server that
    // names itself cannot keep the login going for ever. Three are followed and the fourth is
    // refused below.
    for (int i = 0; i < AccountServerRoute::kMaxRedirectsPerAttempt; ++i) {
        EXPECT_EQ(route.OnReply(Redirect("127.0.0.1", 9000)).action, LoginReplyAction::Redirect);
    }
    const auto cut = route.OnReply(Redirect("127.0.0.1", 9000));
    EXPECT_EQ(cut.action, LoginReplyAction::Unusable);
    EXPECT_NE(cut.error.find("redirected more than 3 times"), std::string::npos);
    // Cutting the loop also forgets the redirect that was followed last, so it cannot leak into a
    // later attempt.
    EXPECT_FALSE(route.HasRedirect());

    // A new attempt starts the count again. Were the old count kept, the single redirect below
    // would be refused as one too many.
    route.SetConfigured({"127.0.0.1", 9000});
    route.StartAttempt();
    EXPECT_EQ(route.Target(), (ServerEndpoint{"127.0.0.1", 9000}));
    EXPECT_EQ(route.OnReply(Redirect("127.0.0.5", 9500)).action, LoginReplyAction::Redirect);
}

TEST_F(AccountServerRouteTest, RedirectToAnUnusableAddressFailsTheAttempt) {
    // Unlike an empty address or port 0, which mean that no redirect was given, these name a
    // server that cannot be reached. The attempt fails instead of carrying on where it is.
    for (const auto& bad : {Redirect("127.0.0.2", 70000), Redirect("bad host", 9000)}) {
        EXPECT_EQ(route.OnReply(bad).action, LoginReplyAction::Unusable);
        EXPECT_FALSE(route.HasRedirect());
    }
}

// Every value differs from its type's default or is easy to recognise, so a field written to the
// wrong place or left out shows in the checks.
DeviceFacts FixedFacts() {
    DeviceFacts facts;
    // The device facts are given by position. A member added or moved in that struct shifts the
    // values after it, so this list has to change along with it.
    facts.device = {"dev-uid", "Pixel of Ada", "Model X", "Handheld", "Android OS 13", "Cortex", 2400,
                    8,         7800,           2048,      "Mali-G78", "ARM",           "Vulkan", "Vulkan 1.1",
                    50,        false,          false,     false,      "English"};
    facts.screen.width = 1920;
    facts.screen.height = 1080;
    facts.screen.refreshRate = 60;
    facts.screen.dpi = 401.5f;
    facts.platform = engine::RuntimePlatform::Android;
    facts.zoneOffset = -(9h + 30min);
    return facts;
}

TEST(DeviceInfoTest, AllFieldsFromTheDeviceFacts) {
    message::DeviceInfo info;
    Utility::WriteDeviceInfo(info, FixedFacts());
    EXPECT_EQ(info.category(), "Android");
    EXPECT_EQ(info.device_unique_identifier(), "dev-uid");
    // The offset of minus nine and a half hours becomes -9. Rounding down would give -10.
    EXPECT_EQ(info.system_time_zone(), -9);
    EXPECT_EQ(info.system_language(), "English");
    EXPECT_EQ(info.device_name(), "Pixel of Ada");
    EXPECT_EQ(info.device_model(), "Model X");
    EXPECT_EQ(info.operating_system(), "Android OS 13");
    EXPECT_EQ(info.processor_type(), "Cortex");
    EXPECT_EQ(info.processor_frequency(), 2400);
    EXPECT_EQ(info.processor_count(), 8);
    EXPECT_EQ(info.system_memory_size(), 7800);
    EXPECT_EQ(info.graphics_memory_size(), 2048);
    EXPECT_EQ(info.graphics_device_name(), "Mali-G78");
    EXPECT_EQ(info.graphics_device_vendor(), "ARM");
    EXPECT_EQ(info.graphics_device_type(), "Vulkan");
    EXPECT_EQ(info.graphics_device_version(), "Vulkan 1.1");
    EXPECT_EQ(info.graphics_shader_level(), 50);
    EXPECT_EQ(info.screen_resolution(), "1920 x 1080 @ 60Hz");
    EXPECT_FLOAT_EQ(info.screen_dpi(), 401.5f);
}

TEST(DeviceInfoTest, ZoneIsTruncatedTowardZeroAndDefaultsStayOffTheWire) {
    auto facts = FixedFacts();
    message::DeviceInfo info;
    for (const auto& [offset, hours] :
         {std::pair{5h + 30min, 5}, std::pair{-(3h + 30min), -3}, std::pair{std::chrono::minutes(-59), 0}}) {
        facts.zoneOffset = offset;
        // The same message is written again on each pass, so a new value has to replace the one
        // from the pass before: 5, then -3, then 0.
        Utility::WriteDeviceInfo(info, facts);
        EXPECT_EQ(info.system_time_zone(), hours);
    }
    facts.zoneOffset = 0s;
    facts.screen.dpi = 0.0f;
    Utility::WriteDeviceInfo(info, facts);
    message::DeviceInfo decoded;
    // Serializing and parsing shows what a receiver sees. A zone of 0 and a dpi of 0 come back as
    // fields that are not set, so the receiver cannot tell them from values never given.
    ASSERT_TRUE(decoded.ParseFromString(info.SerializeAsString()));
    const auto* reflection = decoded.GetReflection();
    EXPECT_FALSE(reflection->HasField(decoded, decoded.GetDescriptor()->FindFieldByName("system_time_zone")));
    EXPECT_FALSE(reflection->HasField(decoded, decoded.GetDescriptor()->FindFieldByName("screen_dpi")));
}

TEST(DeviceInfoTest, CurrentEngineGivesTheFacts) {
    auto clock = std::make_shared<engine::ManualClock>();
    // -570 minutes are minus nine and a half hours, which again read as -9, this time taken from
    // the engine's clock instead of prepared facts.
    clock->SetZoneOffset(std::chrono::minutes(-570));
    engine::EngineConfig config;
    config.clock = clock;
    config.device.deviceUniqueIdentifier = "engine-dev";
    config.screen.width = 1280;
    config.screen.height = 720;
    config.screen.refreshRate = 90;
    engine::Engine engine(config);
    message::DeviceInfo info;
    Utility::WriteDeviceInfo(info, engine);
    EXPECT_EQ(info.device_unique_identifier(), "engine-dev");
    EXPECT_EQ(info.system_time_zone(), -9);
    EXPECT_EQ(info.screen_resolution(), "1280 x 720 @ 90Hz");
    // The config above names no platform, so the category comes from what the engine reports by
    // itself.
    EXPECT_EQ(info.category(), "LinuxPlayer");
}

}  // namespace
}  // namespace kestrow::app
