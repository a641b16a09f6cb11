// The whole road over loopback TCP against the hall test server: the stored account's login on
// the account server, the same connection turned into the gateway, the player login, the
// snapshot and the hall state; then a kick-out and a refused request shown once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "MsgTypeEnumProto.pb.h"
#include "app/assets/ResourceManager.h"
#include "app/events/MessageBox.h"
#include "app/ui/Toast.h"
#include "app/ui/UIWaitForResponse.h"
#include "config/rows/SharedRows.h"
#include "engine/Application.h"
#include "framework/events/EventManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "net/manager/NetworkManager.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;
using net::EConnection;

class LoopbackLoginTest : public ::testing::Test {
protected:
    LoopbackLoginTest() {
        message::AnnouncementReply announcements;
        announcements.add_announcements()->set_title("hello");
        server.ServeAnnouncements(announcements);
        net::UrlPolicy policy;
        policy.hosts = {"127.0.0.1"};
        network->SetUrlPolicy(policy);
        framework::EventManager::sharedInstance()->Register(
            event::MessageBox::EVENT_SHOW,
            framework::Callback<const framework::Body&>([this](const framework::Body& b) {
                const auto* box = std::any_cast<event::MessageBox*>(b);
                boxes.push_back(box->title + "|" + box->message);
                callbacks.push_back(box->callback);
            }));
    }
    ~LoopbackLoginTest() override { config::TableMessageStatus::Clear(); }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    template <class S>
    bool In() {
        return dynamic_cast<S*>(client.entry().currentGameState()) != nullptr;
    }

    std::vector<std::string> boxes;  // before the client: its tear-down may still show one
    std::vector<event::MessageBox::ResultCallback> callbacks;
    ::kestrow::testing::LoopbackHallClient loopback;
    Client& client = loopback.Start({});
    ::kestrow::testing::HallTestServer& server = loopback.server();
    std::shared_ptr<engine::ManualClock> clock = loopback.clock();
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
};

TEST_F(LoopbackLoginTest, AStoredAccountReachesTheHallThenAKickOutQuits) {
    client.entry().ChangeGameState<LoginState>();
    ASSERT_TRUE(Until([this] { return In<MainUIState>(); })) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(network->IsConnected(EConnection::Gateway));
    EXPECT_FALSE(network->IsConnected(EConnection::Account)) << "the account socket became the gateway";

    // The announcements were fetched from the address the gateway handed out.
    EXPECT_TRUE(Until([this] { return server.AnnouncementPosts() == 1; }));
    const auto logins = server.peer().ReceivedMessages();
    int playerLogins = 0;
    for (const auto& received : logins) {
        playerLogins += received.msgType == ids::PlayerLoginRequest ? 1 : 0;
    }
    EXPECT_EQ(playerLogins, 1);

    // The account shows the snapshot's record, and the battle record followed the snapshot.
    const auto& account = facade->GetProxy<hall::MainPlayerProxy>()->data();
    EXPECT_EQ(account.name(), "Loopback");
    EXPECT_EQ(account.level(), 3);
    EXPECT_EQ(account.fund(), 1200);
    EXPECT_EQ(account.diamond(), 80);
    EXPECT_EQ(account.missionStar(), 6);
    EXPECT_EQ(facade->GetProxy<hall::MainPlayerProxy>()->avatar().selectedID(), 9);
    EXPECT_TRUE(Until([this] {
        for (const auto& received : server.peer().ReceivedMessages()) {
            if (received.msgType == ids::BattleRecordRequest) {
                return true;
            }
        }
        return false;
    }));
    // A purchase push reaches the purse.
    message::GainModel funds;
    funds.set_gainstype(message::Const::CURRENCY);
    funds.set_smalltype(1);
    funds.set_amount(50);
    server.PushGains(message::Const::PURCHASE, {funds});
    EXPECT_TRUE(Until([&account] { return account.fund() == 1250; }));
    boxes.clear();
    callbacks.clear();
    // Nothing the client asked went unanswered.
    for (const auto& unhandled : server.Unhandled()) {
        ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
    }

    server.KickOut();
    ASSERT_TRUE(Until([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes.back(), "MSGBOX_PLAYER_BE_KICKED_OUT_TITLE|MSGBOX_PLAYER_BE_KICKED_OUT_REPLY");
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
    callbacks.back()(event::MessageBoxResult(0, event::EMessageBoxResult::OK));
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(LoopbackLoginTest, ARefusedSnapshotIsShownOnceThenTheLoginFailureReturnsToLogin) {
    config::TableManager::LoadOneTableByContent<config::TableMessageStatus>(tools::WriteTableText(
        R"({"columns": ["id:int", "nameID:string", "titleID:string", "displayType:int", "triggerEvent:string"],
            "rows": [[3, "SERVER_BUSY", "TITLE_BUSY", 2, ""]]})",
        "TableMessageStatus"));
    server.RefuseRequests(ids::SyncInfoRequest, 3);
    client.entry().ChangeGameState<LoginState>();
    ASSERT_TRUE(Until([this] { return !boxes.empty(); }));
    clock->Advance(0);
    for (int i = 0; i < 600; ++i) {  // 12 s of frames: past the snapshot's time-out
        clock->Advance(0.02);
        client.engine().Frame();
    }
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"TITLE_BUSY|SERVER_BUSY",
                                        "MSGBOX_MSG_LOGIN_FAILED|MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION"}))
        << "the status once, then the way back; no time-out box";
    EXPECT_TRUE(In<LoginState>());
    server.ServeGateway();
    callbacks.back()(event::MessageBoxResult(0, event::EMessageBoxResult::OK));
    EXPECT_TRUE(Until([this] { return In<MainUIState>(); })) << "the return logs in again";
}

// The reply wait shows the indicator; the refusal ends it, so the player sees the toast and
// never the indicator's time-out box.
TEST_F(LoopbackLoginTest, ARefusedRequestWhoseRowAsksForAToastShowsOneToastAndNoTimeoutBox) {
    config::TableManager::LoadOneTableByContent<config::TableMessageStatus>(tools::WriteTableText(
        R"({"columns": ["id:int", "nameID:string", "titleID:string", "displayType:int", "triggerEvent:string"],
            "rows": [[3, "SERVER_BUSY", "TITLE_BUSY", 1, ""]]})",
        "TableMessageStatus"));
    engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
    ResourceManager loader(nullptr, content, clock);
    loader.Init();
    auto& toast = engine::GameObject::Create("Toast").AddComponent<Toast>();
    toast.Init(loader);
    auto& indicator = engine::GameObject::Create("WaitForResponse").AddComponent<UIWaitForResponse>();
    bool waitShown = false;
    server.RefuseRequests(ids::SyncInfoRequest, 3);
    client.entry().ChangeGameState<LoginState>();
    auto* standalone = [&]() -> ToastItemStandalone* {
        ToastItemStandalone* found = nullptr;
        Until([&] {
            loader.Update();
            waitShown = waitShown || indicator.IsShowing();
            found = toast.GetComponentInChildren<ToastItemStandalone>(true);
            return found != nullptr && found->isShow();
        });
        return found;
    }();
    ASSERT_NE(standalone, nullptr);
    EXPECT_TRUE(waitShown) << "the reply wait showed the indicator";
    int shownAgain = 0;
    bool wasShown = true;
    for (int i = 0; i < 600; ++i) {  // 12 s of frames: past every time-out
        clock->Advance(0.02);
        client.engine().Frame();
        shownAgain += standalone->isShow() && !wasShown ? 1 : 0;
        wasShown = standalone->isShow();
    }
    EXPECT_FALSE(indicator.IsShowing());
    EXPECT_EQ(shownAgain, 0) << "one toast";
    EXPECT_FALSE(standalone->gameObject().activeSelf());
    for (const std::string& box : boxes) {
        EXPECT_NE(box, "MSGBOX_TITLE_OPERATION_FAILURE|MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT");
        EXPECT_NE(box, "TITLE_BUSY|SERVER_BUSY") << "a toast row shows no box";
    }
}

}  // namespace
}  // namespace kestrow::app
