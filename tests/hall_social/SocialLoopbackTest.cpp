// The social services after a whole login over loopback TCP against the hall test server, on the
// manual clock: the snapshot's mails, the follow-ups' friends and offline lines, the pushed mail
// count, and reading then collecting a reward mail.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "MsgTypeEnumProto.pb.h"
#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/login/ErrorProxy.h"
#include "app/login/HallLoginModule.h"
#include "app/login/LoginProxy.h"
#include "app/shell/Client.h"
#include "app/shell/GameManager.h"
#include "app/shell/HallStates.h"
#include "config/local/GameConfig.h"
#include "engine/Application.h"
#include "framework/events/EventManager.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/Reddot.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/MailProxy.h"
#include "net/health/ConnectionProxy.h"
#include "tests/hall/HallTestServer.h"
#include "tests/support/TableScope.h"
#include "tests/support/TempFolder.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
using message::Const;

// An empty state to wait in while the fixture is still registering services; the login begins when
// the test leaves it.
struct Idle : app::AbstractState {
    void Enter(std::span<const std::any>) override {}
};

// Every member the callbacks touch is reached through the fixture's pointer, so the declaration
// order below also decides what is still alive when the client is torn down.
class SocialLoopbackTest : public ::testing::Test {
protected:
    SocialLoopbackTest() {
        server.ServeGateway();
        config::GameConfig::instance()->serverIP = server.Address();
        config::GameConfig::instance()->serverPort = static_cast<std::uint16_t>(server.Port());
        network->OnInit();
        client.entry().ChangeGameState<Idle>();
        // Local data goes into the fixture's own temporary folder, so data saved by an earlier run
        // cannot change the counts the test expects. It is set before the login starts.
        framework::IO::LocalDataUtil::SetHandler(
            std::make_unique<framework::IO::LocalDataSerializer>(folder.path() / "LocalData"));
        prefs().SetInt("SOCIAL_TYPE", 0);
        prefs().SetString("SOCIAL_UUID", "device-1");
        facade->RegisterProxy(std::make_shared<net::ConnectionProxy>(network.get()));
        facade->RegisterProxy(std::make_shared<app::ErrorProxy>());
        auto login = std::make_shared<app::LoginProxy>();
        login->SetGameStates(client.entry().states());
        facade->RegisterProxy(std::move(login));
        facade->RegisterProxy(std::make_shared<MainPlayerProxy>(client.entry().states()));
        app::AccountProxy::Settings settings;
        // Runs only when the account proxy asks for the login screen; it uses the fixture's
        // client, which must still exist then.
        settings.toLoginState = [this] { client.entry().ChangeGameState<app::LoginState>(); };
        facade->RegisterProxy(std::make_shared<app::AccountProxy>(prefs(), settings));
        facade->RegisterLogicController(app::AccountModule::kModuleId, std::make_shared<app::AccountModule>(),
                                        -1);
        facade->RegisterLogicController("HallLoginModule", std::make_shared<app::HallLoginModule>(), -1);
        auto& bus = *framework::EventManager::sharedInstance();
        // Completes loading bars at once so that the login can go on. Emptying the callback before
        // calling it keeps a nested progress event from running it again.
        bus.Register(app::event::GameState::LOADING_PROGRESS,
                     framework::Callback<const framework::Body&>([](const framework::Body& b) {
                         auto* bar = std::any_cast<app::event::GameState*>(b);
                         if (!bar->immediately && bar->onFinishedCallBack) {
                             std::exchange(bar->onFinishedCallBack, {})();
                         }
                     }));
        // Records the count of every mail badge notice in order, so back() is the badge as last
        // announced.
        bus.RegisterT<Reddot>(app::event::names::Reddot::SET,
                              framework::Callback<const Reddot&>([this](const Reddot& dot) {
                                  // The key to compare with is taken from a badge built for "Mail"
                                  // instead of being spelled out here, so notices of other modules
                                  // are left out however the key is formed.
                                  if (dot.module == Reddot::Single("Mail", 0).module) {
                                      mailDots.push_back(dot.count);
                                  }
                              }));
    }
    // Empties a static table that would otherwise keep its rows for the next test in the same
    // process.
    ~SocialLoopbackTest() override { config::TableMessageStatus::Clear(); }
    // Static, since it runs while the client member is being initialized.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        config.device.deviceUniqueIdentifier = "device-1";
        return config;
    }
    engine::Preferences& prefs() { return client.engine().preferences(); }
    // Each step moves the manual clock by 0.02 s and runs one frame. Server answers are handled in
    // these frames, so nothing changes in the client between two waits.
    bool Until(const std::function<bool()>& done) {
        return kestrow::testing::PumpUntil(
            [this] {
                clock->Advance(0.02);
                client.engine().Frame();
            },
            done);
    }
    // Null until the login has made the proxy, so the test checks it once before using it freely.
    MailProxy* Mail() { return facade->GetProxy<MailProxy>(); }

    std::vector<int> mailDots;  // before the client: its tear-down may still send one
    kestrow::testing::TempFolder folder{"kestrow-social-loopback"};
    kestrow::testing::HallTestServer server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(10.0);
    app::Client client{OnClock(clock)};
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    kestrow::testing::TableScope tables;
};

// The steps build on each other: every expected badge count follows from the mails and pushes
// before it, so they cannot be reordered without working out the numbers again.
TEST_F(SocialLoopbackTest, AfterLoginTheMailboxCountsPushesAndAReadThenCollectedMailSettles) {
    client.entry().ChangeGameState<app::LoginState>();
    // The cast gives null for any other state, and also when there is no current state, so the
    // wait covers the whole login.
    ASSERT_TRUE(Until(
        [this] { return dynamic_cast<app::MainUIState*>(client.entry().currentGameState()) != nullptr; }));
    ASSERT_NE(Mail(), nullptr);
    // The snapshot's three mails: two unread.
    ASSERT_EQ(Mail()->GetAll().size(), 3u);
    EXPECT_EQ(Mail()->notReadMailCount(), 2);
    // The follow-ups: the friend lists, then the two offline lines of friend 2002.
    auto* friends = facade->GetProxy<FriendProxy>();
    // Waited for and not just checked, because the friend lists may come after the hall state is
    // reached. The two list checks below rely on this wait.
    ASSERT_TRUE(Until([friends] { return friends->totalFriendCount() == 3; }));
    EXPECT_EQ(friends->addRequestList().size(), 1u);
    EXPECT_EQ(friends->blackList().size(), 1u);
    auto* chat = facade->GetProxy<ChatProxy>();
    // The offline lines are waited for separately, as they may arrive later than the friend lists.
    ASSERT_TRUE(Until([chat] { return chat->GetPrivateChat(2002).notReadMessageCount() == 2; }));

    // Two more announced: the badge is the unread mails plus the pushed count.
    server.PushReddot(Const::REDDOT_TYPE_MAIL, 2);
    // 2 unread mails and 2 pushed make 4. The empty check has to come first, because back() on an
    // empty vector is undefined.
    ASSERT_TRUE(Until([this] { return !mailDots.empty() && mailDots.back() == 4; }));
    // The 3 mails in the list plus the 2 announced ones, whose contents have not been fetched yet.
    EXPECT_EQ(Mail()->totalMailCount(), 5);

    // Taken before the reward is collected, so the later check measures only the change and does
    // not depend on the starting amount.
    const std::int64_t funds = facade->GetProxy<MainPlayerProxy>()->data().fund();
    // Mail 2 carries a reward, so reading it does not finish it: it moves to NOT_RECEIVE_REWARD
    // and waits to be collected.
    Mail()->SendMailRead(2);
    ASSERT_TRUE(
        Until([this] { return Mail()->GetMail(2)->status() == data::MailStatus::NOT_RECEIVE_REWARD; }));
    // 1 mail still unread plus the 2 pushed. The push count survives the reading of a mail.
    EXPECT_EQ(mailDots.back(), 3);
    // Sent only after the read was confirmed, so the two status changes are seen one after the
    // other.
    Mail()->SendReceiveReward(2);
    ASSERT_TRUE(Until([this] { return Mail()->GetMail(2)->status() == data::MailStatus::RECEIVE_REWARD; }));
    EXPECT_TRUE(Mail()->GetMail(2)->isRead());
    // The reward must have reached the account by the time the mail's status changes, since there
    // is no further wait in between.
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), funds + 100);
    // The applied list cleared the pushed count: only the unread notice is left.
    EXPECT_EQ(mailDots.back(), 1);
    // Mail 2 is settled, which leaves one other mail with a reward to collect.
    EXPECT_EQ(Mail()->notReceiveRewardMailCount(), 1);
    // Goes through all messages the server could not handle, with TeamInfoRequest as the one
    // exception. ADD_FAILURE does not stop the loop, so a single run lists every missing handler.
    for (const auto& unhandled : server.Unhandled()) {
        if (unhandled.msgType != ids::TeamInfoRequest) {
            ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
        }
    }
}

}  // namespace
}  // namespace kestrow::hall
