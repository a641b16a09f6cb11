// Account kinds, the device id and the social sign-ins, over scripted providers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/account/Accounts.h"
#include "app/util/PlatformManager.h"
#include "engine/Engine.h"
#include "tests/app/account/ScriptedSignIn.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using testing::ScriptedSignIn;

// Kept inside an optional, this tells a login that was never answered (empty) from one answered
// with failure (success is false). The account pointer is not owned and serves to check by address
// which account answered.
struct LoginAnswer {
    bool success = false;
    AccountBase* account = nullptr;
};

// The returned callback holds a reference to the caller's optional, so that optional must outlive
// any login still waiting for its answer. A second answer overwrites the first, which is why tests
// reset the optional between logins.
AccountBase::LoginCallback Record(std::optional<LoginAnswer>& into) {
    return [&into](bool success, AccountBase& account) { into = LoginAnswer{success, &account}; };
}

// The engine is declared before the device so that an engine with a known device id already exists
// when the DeviceID is constructed; swapping the two members would change that order.
class AccountKindsTest : public ::testing::Test {
protected:
    AccountKindsTest() : engine(Config()) {}
    // Static because it runs in the constructor's initializer list, before any member of the
    // fixture exists.
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.device.deviceUniqueIdentifier = "engine-device-id";
        return config;
    }
    // Every call of the returned function hands out the same scripted object, so a test can change
    // its mode or read its counters while an account is using it.
    SocialAccountBase::SignInProvider Provides(std::shared_ptr<ScriptedSignIn> signIn) {
        return [signIn] { return signIn; };
    }

    engine::Engine engine;
    DeviceID device;
    std::shared_ptr<ScriptedSignIn> provider = std::make_shared<ScriptedSignIn>("user-42", "Ada");
};

TEST_F(AccountKindsTest, EachKindHasItsTypeAndWords) {
    AnonymousAccount anonymous(device);
    GooglePlayAccount games(Provides(provider));
    FacebookAccount social(Provides(provider));
    struct Row {
        const AccountBase& account;
        AccountType type;
        const char* language;
        const char* image;
    };
    for (const Row& row : {Row{anonymous, message::ANONYMOUS, "VISITOR", "visitor"},
                           Row{games, message::GOOGLEPLAY, "GOOGLEPLAY", "googleplay"},
                           Row{social, message::FACEBOOK, "FACEBOOK", "facebook"}}) {
        EXPECT_EQ(row.account.GetAccountType(), row.type);
        EXPECT_EQ(row.account.LanguageID(), row.language);
        EXPECT_EQ(row.account.imageStr(), row.image);
        EXPECT_TRUE(row.account.IsAvailable());
        EXPECT_TRUE(row.account.IsReady());
        EXPECT_FALSE(row.account.NeedToInit());
    }
}

TEST_F(AccountKindsTest, AnonymousAccountIsTheDeviceAndAlwaysSignedIn) {
    AnonymousAccount anonymous(device);
    EXPECT_TRUE(anonymous.IsLoggedIn());
    EXPECT_EQ(anonymous.ID(), "engine-device-id");
    // The account was built before this id arrived, yet reports it afterwards: it reads the id
    // through the DeviceID and keeps no copy of its own.
    device.ReciveUUID("activity-id");
    EXPECT_EQ(anonymous.ID(), "activity-id");

    std::optional<LoginAnswer> answer;
    anonymous.Login(Record(answer));
    ASSERT_TRUE(answer);
    // The visitor's Login calls back at once with false although IsLoggedIn is true. Callers must
    // not take this false to mean that the visitor account is unusable.
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->account, &anonymous);
    anonymous.Login(nullptr);  // no callback: nothing to call
}

TEST_F(AccountKindsTest, DeviceIdIsTheEngineIdUntilTheActivityAnswers) {
    EXPECT_EQ(device.UUID(), "engine-device-id");
    // An empty answer from the activity counts as no answer and leaves the engine's id in place.
    device.ReciveUUID("");
    EXPECT_EQ(device.UUID(), "engine-device-id");
    device.ReciveUUID("activity-id");
    EXPECT_EQ(device.UUID(), "activity-id");
}

TEST_F(AccountKindsTest, DeviceIdAsksTheActivityForTheIdOnly) {
    std::vector<std::string> calls;
    PlatformManager platform([&calls] {
        auto activity = std::make_unique<DesktopActivity>();
        for (const char* name : {"getUUID", "getMacAddress"}) {
            // The name is captured by value because the loop variable changes. getMacAddress is
            // registered too, so that asking for it would show up in the recorded calls instead of
            // going unseen.
            activity->Register(name, [&calls, name](auto) { calls.emplace_back(name); });
        }
        return activity;
    });
    platform.OnInit();
    device.Init(platform);
    device.LoadUUID(platform);
    // Init and LoadUUID together make two requests, both for the UUID.
    EXPECT_EQ(calls, (std::vector<std::string>{"getUUID", "getUUID"}));
    platform.OnDestroy();
}

TEST_F(AccountKindsTest, AddressFamilyIsAlwaysIPv4) {
    // The port plays no part in the result: the host is passed through and the fixed family mark
    // is appended.
    EXPECT_EQ(DeviceID::GetIPv6("10.0.0.1", "9000"), "10.0.0.1&&ipv4");
    // The host is not parsed, so a name, an empty text and even the IPv6 literal ::1 come back
    // unchanged with the IPv4 family.
    for (const char* host : {"10.0.0.1", "login.example", "", "::1"}) {
        const auto address = DeviceID::getIPType(host, "9000");
        EXPECT_EQ(address.ip, host);
        EXPECT_EQ(address.family, DeviceID::AddressFamily::InterNetwork);
    }
}

TEST_F(AccountKindsTest, SocialSignInOutcomesReachTheCaller) {
    struct Row {
        ScriptedSignIn::Mode mode;
        std::optional<bool> answer;  // nullopt: no answer (the provider hangs)
    };
    for (const Row& row : {Row{ScriptedSignIn::Mode::Succeed, true}, Row{ScriptedSignIn::Mode::Fail, false},
                           Row{ScriptedSignIn::Mode::Cancel, false}, Row{ScriptedSignIn::Mode::Hang, {}}}) {
        auto signIn = std::make_shared<ScriptedSignIn>("user-42");
        signIn->mode = row.mode;
        GooglePlayAccount games(Provides(signIn));
        FacebookAccount social(Provides(signIn));
        for (AccountBase* account : {static_cast<AccountBase*>(&games), static_cast<AccountBase*>(&social)}) {
            // Both accounts share one provider. Without this reset, the games account's success
            // would leave the user signed in, and the social login would answer at once without
            // going through the scripted mode.
            signIn->signedIn = false;
            std::optional<LoginAnswer> answer;
            account->Login(Record(answer));
            // Checked with ASSERT because the lines below dereference the answer. For Hang both
            // sides are empty and the row ends here.
            ASSERT_EQ(answer.has_value(), row.answer.has_value()) << account->LanguageID();
            if (row.answer) {
                EXPECT_EQ(answer->success, *row.answer);
                EXPECT_EQ(answer->account, account);
                EXPECT_EQ(account->IsLoggedIn(), *row.answer);
                EXPECT_EQ(account->ID(), *row.answer ? "user-42" : "");
            }
        }
    }
}

TEST_F(AccountKindsTest, GamesServiceNameIsItsIdAndSignOutReachesTheProvider) {
    GooglePlayAccount games(Provides(provider));
    EXPECT_EQ(games.ID(), "");  // no user before the first sign-in
    EXPECT_FALSE(games.IsLoggedIn());
    // A null callback drops the answer but not the sign-in: the user id is available afterwards.
    games.Login(nullptr);
    EXPECT_EQ(games.Name(), "user-42");
    EXPECT_EQ(games.Name(), games.ID());
    games.LogOut();
    EXPECT_EQ(provider->signOuts, 1);
    EXPECT_FALSE(games.IsLoggedIn());
}

TEST_F(AccountKindsTest, NoProviderOnThePlatform) {
    testing::LogCapture log;
    GooglePlayAccount games([] { return std::shared_ptr<ISocialSignIn>(); });
    std::optional<LoginAnswer> answer;
    games.Login(Record(answer));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);

    // The social login leaves it unanswered; the login's wait indicator ends the wait.
    FacebookAccount social([] { return std::shared_ptr<ISocialSignIn>(); });
    // The games account has just filled this optional; left set, it would look like an answer from
    // the social login.
    answer.reset();
    social.Login(Record(answer));
    EXPECT_FALSE(answer);
    EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
}

// The provider's screens hide the game: the gateway's heartbeat pauses meanwhile, and the switch
// stays the provider's after the account is gone.
TEST_F(AccountKindsTest, TheSocialSignInsScreensSwitchTheGatewayHeartbeat) {
    std::vector<bool> switched;
    {
        FacebookAccount social(Provides(provider), [&switched](bool on) { switched.push_back(on); });
        social.Init();
        ASSERT_TRUE(provider->visibility);
        provider->visibility(false);
        provider->visibility(true);
    }
    // The block above destroyed the account, but the provider still holds the callback. The
    // recorded list is declared outside the block so that this call has something valid to write
    // to.
    provider->visibility(false);
    EXPECT_EQ(switched, (std::vector<bool>{false, true, false}));

    // Without a switch nothing is installed.
    auto other = std::make_shared<ScriptedSignIn>("user-7");
    FacebookAccount plain(Provides(other));
    plain.Init();
    EXPECT_FALSE(other->visibility);
}

TEST_F(AccountKindsTest, SocialLoginAnswersAtOnceWhenSignedIn) {
    provider->signedIn = true;
    FacebookAccount social(Provides(provider));
    social.Init();
    std::optional<LoginAnswer> answer;
    social.Login(Record(answer));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->success);
    // Being signed in already, the account answers without asking the provider to sign in again.
    EXPECT_EQ(provider->signIns, 0);
}

TEST_F(AccountKindsTest, SocialLoginKeepsTheProfileNameAndLogsOnlyTheOutcome) {
    testing::LogCapture log;
    FacebookAccount social(Provides(provider));
    std::optional<LoginAnswer> answer;
    social.Login(Record(answer));
    ASSERT_TRUE(answer && answer->success);
    EXPECT_EQ(social.Name(), "Ada");
    EXPECT_EQ(social.ID(), "user-42");
    EXPECT_EQ(log.CountContaining("user-42"), 0u);

    // Logging out first makes the next login go through the provider; while signed in it would
    // succeed at once and never meet the Cancel mode.
    social.LogOut();
    provider->mode = ScriptedSignIn::Mode::Cancel;
    answer.reset();
    social.Login(Record(answer));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(social.Name(), "Ada");  // a cancelled login keeps the profile
    EXPECT_TRUE(log.Contains("User cancelled login"));
}

TEST_F(AccountKindsTest, LateAnswerAfterTheAccountIsGoneIsDropped) {
    provider->mode = ScriptedSignIn::Mode::Hang;
    std::optional<LoginAnswer> answer;
    {
        GooglePlayAccount games(Provides(provider));
        games.Login(Record(answer));
        FacebookAccount social(Provides(provider));
        // The provider keeps a waiting answer in the single member held. The games account's
        // answer is moved out before the social login puts its own there.
        auto first = std::move(provider->held);
        social.Login(Record(answer));
        // The games account is still alive here, so its delayed answer must arrive. That shows the
        // later silence comes from the destroyed accounts and not from the delay.
        provider->Answer(first, SignInResult::Success);
        ASSERT_TRUE(answer);
        answer.reset();
    }
    // This answer belongs to the social login, whose account was destroyed with the block. It must
    // neither reach the callback nor touch the dead account.
    provider->Answer(provider->held, SignInResult::Success);
    EXPECT_FALSE(answer);
}

}  // namespace
}  // namespace kestrow::app
