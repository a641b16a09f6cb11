// The account login against the loopback hall server: the proxy and the account module in a
// client of the test's own on a manual clock, boxes answered as a player would.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/events/EventNames.h"
#include "config/local/GameConfig.h"
#include "engine/Application.h"
#include "framework/events/EventManager.h"
#include "net/health/ConnectionProxy.h"
#include "net/health/NetworkStatus.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "net/router/NetMsgRouter.h"
#include "shell/Client.h"
#include "tests/app/account/ScriptedSignIn.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using framework::Body;
using framework::Callback;
using net::EConnection;
using testing::HallTestServer;
using testing::ScriptedSignIn;
using Result = event::EMessageBoxResult;
using Style = event::EMessageBoxStyle;
namespace names = event::names;

// A box asked for without a title shows the message box's default one.
constexpr std::string_view kNoTitle = event::MessageBox::kDefaultTitle;

// A copy of what a box asked for. The event carries just a pointer to the box, so the fields are
// copied to stay readable after the handler has returned, and the callback is kept so that a test
// can answer later.
struct ShownBox {
    std::string title;
    std::string message;
    Style style;
    bool isSystem;
    std::string button;
    event::MessageBox::ResultCallback callback;
    bool endsRun = false;
};

// A full client on a manual clock, talking to a real loopback server. The constructor subscribes
// to the boxes and the account events, which then collect in the vectors below. Time moves only
// when Frame is given seconds, so a time-out happens exactly where a test asks for it, however
// long the network takes.
class AccountProxyTest : public ::testing::Test {
protected:
    AccountProxyTest() {
        network->OnInit();
        network->AddDispatchObserver(net::NetworkManager::DispatchObserver(
            [this](EConnection, const net::NetworkMessage& message) { ++dispatched[message.msgType]; }));
        facade->RegisterProxy(std::make_shared<net::ConnectionProxy>(network.get()));
        // GameConfig is shared by the whole process, so each fixture points it at its own server,
        // and does so before anything connects.
        config::GameConfig::instance()->serverIP = server.Address();
        config::GameConfig::instance()->serverPort = static_cast<std::uint16_t>(server.Port());
        auto& bus = *framework::EventManager::sharedInstance();
        bus.Register(names::MessageBoxEvent::EVENT_SHOW, Callback<const Body&>([this](const Body& body) {
                         // The body holds a pointer to the box. any_cast on the body's address
                         // returns a pointer to that pointer, hence the extra dereference.
                         const auto* box = *std::any_cast<event::MessageBox*>(&body);
                         boxes.push_back({box->title, box->message, box->style, box->isSystem, box->btnOKText,
                                          box->callback, box->endsRun});
                     }));
        for (std::string_view name :
             {names::Account::LOGIN_SUCCEEDED, names::Account::LOGIN_SUCCEEDED_SAME_IP}) {
            bus.Register(
                name, Callback<const Body&>([this, name](const Body& body) {
                    events.emplace_back(name);
                    // The success events carry a pointer to the reply. The message itself is
                    // copied, because the tests look at it long after the handler has returned.
                    if (const auto* reply = std::any_cast<const message::AccountLoginReply*>(&body)) {
                        lastReply = **reply;
                    }
                }));
        }
        bus.Register(names::Network::CONNECTION_CONNECTED, Callback<const Body&>([this](const Body& body) {
                         const auto* status = std::any_cast<net::Network>(&body);
                         // The bool adds 1 for the account connection and 0 for others, so a
                         // gateway coming up does not disturb the count.
                         accountConnectedNotices +=
                             status != nullptr && status->connectionType == EConnection::Account;
                     }));
        for (std::string_view name : {names::Account::BIND_SUCCEEDED, names::Account::BIND_FAILED}) {
            bus.Register(name, Callback<>([this, name] { events.emplace_back(name); }));
        }
    }
    // Static because it runs while the client member is being initialized. It shares the clock
    // with the fixture, which keeps its own pointer to move the time.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        config.device.deviceUniqueIdentifier = "device-1";
        return config;
    }

    // Registers the proxy and the module, as the prepare state does, and connects as the login
    // state does.
    AccountProxy& Start() {
        Register();
        proxy->Connect();
        EXPECT_TRUE(Until([&] { return network->IsConnected(EConnection::Account); }));
        return *proxy;
    }
    void Register() {
        AccountProxy::Settings settings;
        // The functions read the fixture's members when they are called, so the scripted sign-ins
        // are looked up at that time and not copied here.
        settings.gamesService = [this] { return gamesService; };
        settings.socialNetwork = [this] { return socialNetwork; };
        settings.upgradeUrl = "https://store.test/kestrow";
        settings.toLoginState = [this] { ++loginStateChanges; };
        facade->RegisterProxy(std::make_shared<AccountProxy>(prefs(), settings));
        facade->RegisterLogicController(AccountModule::kModuleId, std::make_shared<AccountModule>(), 0);
        // The facade keeps the proxy alive; the fixture just borrows the pointer, which is null
        // until Register has run.
        proxy = facade->GetProxy<AccountProxy>();
    }

    engine::Preferences& prefs() { return client.engine().preferences(); }
    // The clock moves before the update, so a time-out that falls within these seconds is noticed
    // in the same frame.
    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        facade->Update();
    }
    // Waits with frames of zero seconds: messages and tasks are handled while the manual clock
    // stands still. Waiting for the network therefore never sets off a login time-out.
    bool Until(const std::function<bool()>& done) {
        return testing::PumpUntil([&] { Frame(); }, done);
    }
    // Answers the last box shown.
    void Answer(Result result) {
        ASSERT_FALSE(boxes.empty());
        // The callback is copied out first. Answering may show another box, which grows the vector
        // and would invalidate a reference into it.
        auto callback = boxes.back().callback;
        ASSERT_TRUE(callback) << boxes.back().message << " has no answer to give";
        callback(event::MessageBoxResult(0, result));
    }
    // The template argument fixes the type in the event's body to int, whatever type the caller's
    // number had.
    void SendInt(std::string_view name, int value) {
        framework::EventManager::sharedInstance()->SendT<int>(name, value);
    }
    // Logs in with the anonymous account through the module, as the login screen's button does.
    void LoginAnonymously() {
        // Kind 0 is the visitor, whose login waits for a confirming box. Nothing is sent before
        // the OK that follows.
        SendInt(names::Account::LOGIN, 0);
        Answer(Result::OK);
    }

    std::shared_ptr<engine::ManualClock> manualClock = std::make_shared<engine::ManualClock>(50.0);
    // Needs manualClock, so it comes after it; facade points into the client and therefore comes
    // later still. These initializers run in the order of declaration.
    Client client{OnClock(manualClock)};
    engine::ManualClock& clock = *manualClock;
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    HallTestServer server;
    std::shared_ptr<ScriptedSignIn> gamesService = std::make_shared<ScriptedSignIn>("gp-5");
    std::shared_ptr<ScriptedSignIn> socialNetwork = std::make_shared<ScriptedSignIn>("fb-7", "Ada");
    AccountProxy* proxy = nullptr;
    std::vector<ShownBox> boxes;
    std::vector<std::string> events;
    std::optional<message::AccountLoginReply> lastReply;
    int loginStateChanges = 0;
    int accountConnectedNotices = 0;  // handled on the main thread
    std::map<int, int> dispatched;    // messages handled on the main thread, by id
};

TEST_F(AccountProxyTest, FirstLoginConfirmsTheVisitorAndSendsTheDeviceAccount) {
    Start();
    EXPECT_TRUE(proxy->FirstLogin());
    // Kinds run from 0 to 2. A number on either side of that range gives the visitor instead of
    // failing.
    EXPECT_EQ(&proxy->GetAccount(-1), &proxy->anonymousAccount());
    EXPECT_EQ(&proxy->GetAccount(3), &proxy->anonymousAccount());

    SendInt(names::Account::LOGIN, 3);  // out of range: the visitor
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "MSGBOX_TITLE_NOTICE_VISITOR_LOGIN");
    EXPECT_EQ(boxes[0].message, "MSGBOX_PROMPT_MESSAGE_VISITOR_LOGIN");
    EXPECT_EQ(boxes[0].style, Style::OKCancelClose);
    Answer(Result::Cancel);
    Frame();
    EXPECT_TRUE(proxy->FirstLogin()) << "declining stores nothing";
    EXPECT_TRUE(server.LoginRequests().empty()) << "and sends nothing";

    LoginAnonymously();
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    const auto request = server.LoginRequests().at(0);
    EXPECT_EQ(request.pv(), 11);
    EXPECT_EQ(request.uuid(), "device-1");
    // For a visitor the device id doubles as the account id, so both fields of the request hold
    // the same text.
    EXPECT_EQ(request.socialuuid(), "device-1");
    EXPECT_EQ(request.accounttype(), message::ANONYMOUS);
    EXPECT_EQ(request.channelid(), "com.kestrow.client");
    // rfind with position 0 finds the text only at the very start. The rest of the key is a
    // creation time and is left unchecked.
    EXPECT_EQ(request.installkey().rfind("device-1_", 0), 0u);
    EXPECT_EQ(request.deviceinfo().screen_resolution(), "1920 x 1080 @ 60Hz");
    // The choice is stored by now, so a later start can skip the login screen.
    EXPECT_EQ(prefs().GetInt("SOCIAL_TYPE", -1), 0);
    EXPECT_EQ(prefs().GetString("SOCIAL_UUID"), "device-1");
    EXPECT_EQ(prefs().GetInt("NoticedSocialBinding"), 1);

    // The server is its own gateway: the connection stays for the gateway session.
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::LOGIN_SUCCEEDED_SAME_IP)});
    ASSERT_TRUE(lastReply);
    EXPECT_EQ(lastReply->playeruid(), 1001);
    EXPECT_TRUE(network->IsConnected(EConnection::Account));
}

TEST_F(AccountProxyTest, ALaterStartSendsTheStoredAccountWithoutSigningIn) {
    // Written before Start, as an earlier run would have left them: kind 2 is the Facebook
    // account, here with its user id.
    prefs().SetInt("SOCIAL_TYPE", 2);
    prefs().SetString("SOCIAL_UUID", "fb-7");
    Start();
    EXPECT_FALSE(proxy->FirstLogin());
    EXPECT_EQ(proxy->account(), &proxy->GetAccount(2));

    // -1 picks no kind. With an account in the store, the login goes out for that one.
    proxy->Login(-1);
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    const auto request = server.LoginRequests().at(0);
    EXPECT_EQ(request.socialuuid(), "fb-7");
    EXPECT_EQ(request.accounttype(), message::FACEBOOK);
    // The stored id is enough for the server; the provider is not asked at all, and no box
    // interrupts the login.
    EXPECT_EQ(socialNetwork->signIns, 0);
    EXPECT_EQ(proxy->serverAccountType(), message::FACEBOOK);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AccountProxyTest, AnOldInstallationIsMigratedAndLogsInWithoutAChosenId) {
    prefs().SetString("DeviceInstallKey", "device-1_2020-01-01 01:02:03");
    Start();
    EXPECT_FALSE(proxy->FirstLogin());
    proxy->Login(-1);
    ASSERT_TRUE(server.WaitForLogins(1));
    const auto request = server.LoginRequests().at(0);
    // Migration stores the visitor without an id, and the request sends it that way. The device id
    // is not filled in as it is at a first login.
    EXPECT_EQ(request.socialuuid(), "");
    EXPECT_EQ(request.accounttype(), message::ANONYMOUS);
    EXPECT_EQ(request.installkey(), "device-1_2020-01-01 01:02:03");
}

TEST_F(AccountProxyTest, UnusableStoredKeysShowTheLoginScreen) {
    // 9 is no account kind, so the stored choice is ignored. The proxy starts without an account
    // and behaves as on a first login.
    prefs().SetInt("SOCIAL_TYPE", 9);
    testing::LogCapture log;
    Start();
    EXPECT_TRUE(proxy->FirstLogin());
    EXPECT_EQ(proxy->account(), nullptr);
}

TEST_F(AccountProxyTest, ReturnCodesShowTheirBoxesOrSucceed) {
    struct Case {
        int retCode;
        std::string title;  // empty: no box
        std::string message;
        bool succeeds;
    };
    const Case cases[] = {
        {-1, "MSGBOX_TITLE_CONNECT_FAILED", "MSGBOX_MSG_PROTOCOL_NUMBER_WRONG", false},
        {-2, "MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", false},
        {-3, "ERROR_MESSAGE_TITLE", "MSGBOX_SERVER_DOWN", false},
        {-4, "", "MSGBOX_SERVER_MAINTENANCE", false},
        {-5, "MSGBOX_MSG_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION", false},
        {0, "", "", true},
        {4, "", "", true},
    };
    // The kind alone makes this a later start. No id is stored, yet the logins below go out
    // without a box to confirm.
    prefs().SetInt("SOCIAL_TYPE", 0);
    testing::LogCapture log;
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retCode);
        boxes.clear();
        events.clear();
        if (c.succeeds) {
            // Without a gateway list the return code alone decides. 0 and 4 both succeed, so any
            // special meaning a positive code may have does not stop the login.
            server.AcceptLogins({.retCode = c.retCode, .gateways = std::nullopt});
        } else {
            server.RefuseLogins(c.retCode);
        }
        // The server keeps the requests of the earlier cases, so the wait below has to count from
        // here and not from zero.
        const std::size_t sent = server.LoginRequests().size();
        proxy->Login(-1);
        ASSERT_TRUE(server.WaitForLogins(sent + 1));
        if (c.succeeds) {
            ASSERT_TRUE(Until([&] { return !events.empty(); }));
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        if (!c.message.empty()) {
            ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
            EXPECT_EQ(boxes[0].title, c.title.empty() ? kNoTitle : c.title);
            EXPECT_EQ(boxes[0].message, c.message);
            EXPECT_TRUE(boxes[0].endsRun) << "nothing goes on after a refusal by itself";
        } else {
            const int handled = dispatched[protocol::ids::AccountLoginReply];
            ASSERT_TRUE(Until([&] { return dispatched[protocol::ids::AccountLoginReply] > handled; }));
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_TRUE(events.empty());
        // Keeping the connection is also what lets the next case log in without connecting again.
        EXPECT_TRUE(network->IsConnected(EConnection::Account)) << "a refusal keeps the connection";
    }
    // The capture spans all the cases, so this also shows that the later logins do not repeat the
    // line of the first refusal.
    EXPECT_EQ(
        log.CountContaining(fmt::format("login: attempt 1 at {}:{} failed: the server refused the login "
                                        "(code -1)",
                                        server.Address(), server.Port())),
        1u)
        << "the attempt that was refused, once";
}

TEST_F(AccountProxyTest, TooOldAClientOpensTheStorePage) {
    prefs().SetInt("SOCIAL_TYPE", 0);
    Start();
    server.RefuseLogins(-1);
    proxy->Login(-1);
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    // Closing the box is enough to open the store page; the player does not have to choose OK.
    Answer(Result::Close);
    EXPECT_EQ(client.engine().application().openedURLs,
              std::vector<std::string>{"https://store.test/kestrow"});
}

TEST_F(AccountProxyTest, AnotherGatewayClosesTheAccountConnection) {
    prefs().SetInt("SOCIAL_TYPE", 0);
    Start();
    // The server's own address with a blank is another address.
    server.AcceptLogins({.gateways = std::vector<HallTestServer::Endpoint>{{" 127.0.0.1", server.Port()}}});
    proxy->Login(-1);
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::LOGIN_SUCCEEDED)});
    // The game goes on at the other gateway, so the account server's connection is given up. With
    // the same address it would be kept for the gateway session.
    EXPECT_FALSE(network->IsConnected(EConnection::Account));
}

TEST_F(AccountProxyTest, ARedirectIsFollowedOnceAndTheNewServerIsTheOneInUse) {
    HallTestServer other;
    server.RedirectLogins(other.Self());
    prefs().SetInt("SOCIAL_TYPE", 0);
    Start();
    proxy->Login(-1);
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(server.LoginRequests().size(), 1u);
    EXPECT_EQ(other.LoginRequests().size(), 1u) << "the login is sent again at the redirect";
    // The other server names itself as gateway: compared with the redirect address, it matches.
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::LOGIN_SUCCEEDED_SAME_IP)});
    // The ports tell the two servers apart, as both run on the loopback address.
    EXPECT_EQ(proxy->route().InUse().port, other.Port());
}

TEST_F(AccountProxyTest, ARedirectLoopIsCutAndTheNextAttemptStartsAtTheConfiguredServer) {
    HallTestServer looping;
    // This server sends each login back to itself, so without a limit the attempt would never end.
    looping.RedirectLogins(looping.Self());
    server.RedirectLogins(looping.Self());
    prefs().SetInt("SOCIAL_TYPE", 0);
    testing::LogCapture log;
    Start();
    proxy->Login(-1);
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].title, "MSGBOX_MSG_LOGIN_FAILED");
    EXPECT_FALSE(boxes[0].isSystem) << "the attempt's box, not the reconnect box";
    // The loop is cut after exactly three redirects: the first login, then one at each
    // redirect followed; the fourth redirect is refused.
    static_assert(AccountServerRoute::kMaxRedirectsPerAttempt == 3);
    EXPECT_EQ(server.LoginRequests().size(), 1u) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(looping.LoginRequests().size(), 3u) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(events.empty());

    // Back at the configured server, which now lets the player in.
    server.AcceptLogins();
    // Nobody answers the box: the proxy returns to the configured server by itself. The second
    // accepted connection is that return, the first being the one from Start.
    ASSERT_TRUE(Until([&] { return network->IsConnected(EConnection::Account) && server.Accepted() == 2; }));
    proxy->Login(-1);
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    // One login from before the loop and one from the new attempt.
    EXPECT_EQ(server.LoginRequests().size(), 2u);
}

// The connected notice reaches the main thread as a task, behind what the connections' updates do
// meanwhile. Here no task runs while the first connection comes up, its login is answered with a
// redirect and the redirect's connection comes up: the first connection's notice, handled with
// the second's, must not send the login there a second time.
TEST_F(AccountProxyTest, AConnectedNoticeOfAReplacedConnectionSendsNoSecondLogin) {
    HallTestServer other;
    server.RedirectLogins(other.Self());
    prefs().SetInt("SOCIAL_TYPE", 0);
    Register();
    // Waits without running any frame, so a received message stays in the queue until the test
    // lets it be handled.
    const auto unattended = [](const std::function<bool()>& done) { return testing::PumpUntil([] {}, done); };
    // The connections' updates alone, which take a link up and queue its notice's task.
    const auto linksOnly = [&](const std::function<bool()>& done) {
        return testing::PumpUntil([&] { network->Connections().OnUpdate(); }, done);
    };
    proxy->Connect();
    ASSERT_TRUE(linksOnly([&] { return network->IsConnected(EConnection::Account); }));
    const auto router = network->Connections().GetRouter(net::Kind(EConnection::Account));
    proxy->Login(-1);
    // Taken after the first login has used its id. The difference checked at the end then counts
    // just the requests made since.
    const int afterFirstLogin = router->NextRequestId();
    // The redirect has arrived but is not handled yet, so the single connection update that
    // follows is certain to find it.
    ASSERT_TRUE(unattended([&] { return router->PendingReceived() > 0; }));
    network->Connections().OnUpdate();  // the redirect only: the notices stay queued
    ASSERT_TRUE(
        linksOnly([&] { return other.Accepted() == 1 && network->IsConnected(EConnection::Account); }));
    // Confirms the setup: both connections have come up and neither notice has been handled.
    // Otherwise the frames below would not test the late notice.
    EXPECT_EQ(accountConnectedNotices, 0);

    // Waiting for both notices matters. Stopping at the login's success alone could end the test
    // before the stale notice had its chance to send a login.
    ASSERT_TRUE(Until([&] { return !events.empty() && accountConnectedNotices == 2; }));
    // The ids are compared as well as the server's count, because a second request could have been
    // sent without having reached the server yet.
    EXPECT_EQ(router->NextRequestId() - afterFirstLogin, 1) << "one login on the redirect's connection";
    EXPECT_EQ(other.LoginRequests().size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::LOGIN_SUCCEEDED_SAME_IP)});
}

TEST_F(AccountProxyTest, UnusableRepliesEndTheAttemptWithABox) {
    struct Case {
        const char* name;
        std::function<void(HallTestServer&)> script;
    };
    const Case cases[] = {
        {"redirect to port 70000",
         [](HallTestServer& s) {
             // Above 65535, so the redirect can be read but not followed.
             s.RedirectLogins({"127.0.0.1", 70000});
         }},
        {"gateways without a usable entry",
         [](HallTestServer& s) {
             // The first entry has neither address nor port, the second has a blank in its host
             // name. No gateway is left to choose.
             s.AcceptLogins({.gateways = std::vector<HallTestServer::Endpoint>{{"", 0}, {"bad host", 9}}});
         }},
    };
    prefs().SetInt("SOCIAL_TYPE", 0);
    testing::LogCapture log;
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        c.script(server);
        // An unusable reply ends the attempt, and the next one starts at the configured server
        // again. The second case has to wait for that connection before it can log in.
        ASSERT_TRUE(Until([&] { return network->IsConnected(EConnection::Account); }));
        proxy->Login(-1);
        ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
        EXPECT_EQ(boxes[0].message, "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION");
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(AccountProxyTest, SilenceEndsInTheTimeOutBoxWhoseOkRetries) {
    prefs().SetInt("SOCIAL_TYPE", 0);
    Start();
    server.IgnoreLogins();
    proxy->Login(-1);
    ASSERT_TRUE(server.WaitForLogins(1));
    // The login waits 30 seconds. At 29 there is no box yet; the next step brings the total to
    // 30.5 and shows it.
    Frame(29.0);
    EXPECT_TRUE(boxes.empty());
    Frame(1.5);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, Style::OKCancelClose);
    // OK sends the login a second time, with its own 30 seconds; the 31 seconds below run out the
    // new wait.
    Answer(Result::OK);
    ASSERT_TRUE(server.WaitForLogins(2));

    Frame(31.0);
    ASSERT_EQ(boxes.size(), 2u);
    Answer(Result::Cancel);
    // Giving up on the time-out box asks the application to quit instead of going back to the
    // login screen.
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(AccountProxyTest, TheSocialAccountSignsInIsConfirmedAndSent) {
    Start();
    SendInt(names::Account::LOGIN, 2);
    // The scripted sign-in answers within the call, so the box is there before any frame has run.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, kNoTitle);
    EXPECT_EQ(boxes[0].message, "PROMPT_MESSAGE_FACEBOOK_AUTHORIZATION_SUCCESS");
    // A social login that has succeeded can only be confirmed. The visitor login and the binding
    // offer a way to decline.
    EXPECT_EQ(boxes[0].style, Style::OK);
    Answer(Result::OK);
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(server.LoginRequests().at(0).socialuuid(), "fb-7");
    EXPECT_EQ(prefs().GetInt("SOCIAL_TYPE"), 2);
    EXPECT_EQ(proxy->serverAccountType(), message::FACEBOOK);
}

TEST_F(AccountProxyTest, AFailedSignInShowsTheFailureAndStoresNothing) {
    Start();
    gamesService->mode = ScriptedSignIn::Mode::Fail;
    SendInt(names::Account::LOGIN, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "PROMPT_MESSAGE_AUTHORIZATION_FAILURE");
    // The kind is stored after a successful sign-in, so a failed one leaves the next start on the
    // login screen.
    EXPECT_TRUE(proxy->FirstLogin());
    EXPECT_FALSE(proxy->isLoginning()) << "the player may choose again";

    // The hanging sign-in never answers, which keeps the first login busy while the second one is
    // tried.
    gamesService->mode = ScriptedSignIn::Mode::Hang;
    SendInt(names::Account::LOGIN, 1);
    SendInt(names::Account::LOGIN, 0);
    // The one box is still the failure from before. The visitor's confirmation, which kind 0 would
    // otherwise show at once, does not appear.
    EXPECT_EQ(boxes.size(), 1u) << "a second login while the first is busy does nothing";
}

// The shared wait indicator, hidden by hand when its deadline would pass.
struct CountingIndicator : net::INetworkWaitIndicator {
    int count = 0;
    bool showing = false;
    // The token is the running count, starting at 1, so no caller is handed 0.
    Token Show(float) override {
        ++count;
        showing = true;
        return static_cast<Token>(count);
    }
    // Tokens are not compared; the number of open waits decides. Once a test has cleared showing
    // by hand, a Hide changes nothing, just as hiding a wait that has already expired has no
    // effect.
    void Hide(Token, bool) override {
        if (showing && --count == 0) {
            showing = false;
        }
    }
    bool IsShowing() const override { return showing; }
};

TEST_F(AccountProxyTest, ASignInThatOutlastsTheWaitIndicatorIsDroppedUnlessItFailed) {
    auto indicator = std::make_shared<CountingIndicator>();
    // Installed before Start, so that the sign-in's wait goes through this indicator and the test
    // can end it by hand.
    network->SetWaitIndicator(indicator);
    Start();
    socialNetwork->mode = ScriptedSignIn::Mode::Hang;
    SendInt(names::Account::LOGIN, 2);
    EXPECT_TRUE(indicator->showing);
    indicator->showing = false;  // the deadline passed
    socialNetwork->Answer(socialNetwork->held, SignInResult::Success);
    EXPECT_TRUE(boxes.empty()) << "a late success is dropped";
    // The late success is thrown away, but the busy mark is still taken back. Otherwise the player
    // could not try another account, as the next lines do.
    EXPECT_FALSE(proxy->isLoginning());

    gamesService->mode = ScriptedSignIn::Mode::Hang;
    SendInt(names::Account::LOGIN, 1);
    indicator->showing = false;
    // Same lateness, other result: the failure is reported because the player would otherwise wait
    // for a sign-in that has already ended.
    gamesService->Answer(gamesService->held, SignInResult::Failed);
    ASSERT_EQ(boxes.size(), 1u) << "a late failure still says so";
    EXPECT_EQ(boxes[0].message, "PROMPT_MESSAGE_AUTHORIZATION_FAILURE");
    EXPECT_TRUE(proxy->FirstLogin());
}

TEST_F(AccountProxyTest, TheSocialSignInScreensPauseTheGatewayHeartbeat) {
    Start();
    // The hall server also accepts gateway connections, so the gateway's record can be watched
    // without a second server.
    network->Connect(EConnection::Gateway, server.Address(), server.Port());
    ASSERT_TRUE(Until([&] { return network->IsConnected(EConnection::Gateway); }));
    const auto* gateway = facade->GetProxy<net::ConnectionProxy>()->Record(EConnection::Gateway);
    ASSERT_NE(gateway, nullptr);
    socialNetwork->mode = ScriptedSignIn::Mode::Hang;
    SendInt(names::Account::LOGIN, 2);
    // The proxy has connected the provider's visibility to the gateway by the time the sign-in is
    // under way.
    ASSERT_TRUE(socialNetwork->visibility);
    socialNetwork->visibility(false);
    // A hidden game stops the gateway's record and a visible one starts it again. Nothing else in
    // this test touches the flag.
    EXPECT_TRUE(gateway->stopped);
    socialNetwork->visibility(true);
    EXPECT_FALSE(gateway->stopped);
}

// Binding moves a visitor to a social account during a running session, so these tests need the
// login behind them and a gateway connection to send on.
class AccountBindingTest : public AccountProxyTest {
protected:
    // Logged in anonymously; the gateway session runs on the same server.
    void LogIn() {
        Start();
        LoginAnonymously();
        ASSERT_TRUE(Until([&] { return !events.empty(); }));
        // The live account connection becomes the gateway connection without reconnecting, as when
        // the server names itself as the gateway.
        network->ChangeType(EConnection::Account, EConnection::Gateway);
        // Clears what the login left behind, so the tests can count the events and boxes of the
        // binding alone.
        events.clear();
        boxes.clear();
    }
};

TEST_F(AccountBindingTest, ASuccessfulBindingStoresTheAccountAndSaysSo) {
    LogIn();
    SendInt(names::Account::BIND, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "PROMPT_MESSAGE_FACEBOOK_AUTHORIZATION_SUCCESS");
    // Unlike the social login, a binding can still be declined after the sign-in has succeeded.
    EXPECT_EQ(boxes[0].style, Style::OKCancelClose);
    Answer(Result::OK);
    ASSERT_TRUE(Until([&] { return !events.empty(); }))
        << server.BindingRequests().size() << " bindings sent";
    ASSERT_EQ(server.BindingRequests().size(), 1u);
    EXPECT_EQ(server.BindingRequests()[0].socialuuid(), "fb-7");
    EXPECT_EQ(server.BindingRequests()[0].accounttype(), message::FACEBOOK);
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::BIND_SUCCEEDED)});
    EXPECT_EQ(boxes.back().message, "PROMPT_MESSAGE_BIND_ROLE_SUCCES");
    // The stored account changes with the server's consent. From now on a later start logs in with
    // the social account and no longer as the visitor.
    EXPECT_EQ(prefs().GetInt("SOCIAL_TYPE"), 2);
    EXPECT_EQ(prefs().GetString("SOCIAL_UUID"), "fb-7");
    EXPECT_EQ(proxy->serverAccountType(), message::FACEBOOK);
}

TEST_F(AccountBindingTest, ARefusedBindingStoresNothing) {
    LogIn();
    server.RefuseBindings(1007);
    SendInt(names::Account::BIND, 1);
    Answer(Result::OK);
    // The refusal comes as a status message and raises no binding event. Counting the handled
    // messages is the way to know that it has been dealt with.
    ASSERT_TRUE(Until([&] { return dispatched[protocol::ids::SCP_Status] == 1; }));
    EXPECT_TRUE(events.empty());
    // Still the visitor from the login: the provider's success alone must not replace the stored
    // account, or the next start would send an account the server never bound.
    EXPECT_EQ(prefs().GetInt("SOCIAL_TYPE"), 0);
    EXPECT_EQ(proxy->serverAccountType(), message::ANONYMOUS);
}

TEST_F(AccountBindingTest, DecliningOrABoundAccountFailsOnTheClient) {
    LogIn();
    SendInt(names::Account::BIND, 2);
    Answer(Result::Close);
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::BIND_FAILED)});
    // The sign-in made for the binding is undone as well, so the provider does not stay signed in
    // to an account the player declined.
    EXPECT_EQ(socialNetwork->signOuts, 1);
    EXPECT_EQ(boxes.size(), 1u) << "declining shows no failure box";

    // Makes the current account a social one without a server. A binding starts from the visitor,
    // so the next request must fail before any sign-in.
    proxy->SetAccount(&proxy->GetAccount(2));
    events.clear();
    SendInt(names::Account::BIND, 1);
    EXPECT_EQ(events, std::vector<std::string>{std::string(names::Account::BIND_FAILED)});
    EXPECT_EQ(boxes.size(), 1u) << "no box when the account is not anonymous";
    EXPECT_TRUE(server.BindingRequests().empty());
}

TEST_F(AccountBindingTest, LogoutForgetsTheAccountAndThePlayer) {
    LogIn();
    const std::string installKey = prefs().GetString("DeviceInstallKey_");
    // Set to something other than the visitor, so that the reset by the logout can be seen.
    proxy->SetServerAccountType(message::GOOGLEPLAY);
    network->Connections().SetRoleId(1001);
    framework::EventManager::sharedInstance()->Send(names::Account::LOGOUT);
    EXPECT_FALSE(prefs().HasKey("SOCIAL_TYPE"));
    EXPECT_FALSE(prefs().HasKey("SOCIAL_UUID"));
    // The install key and the notice flag belong to the installation. A logout leaves them, so the
    // next login comes from the same installation.
    EXPECT_EQ(prefs().GetString("DeviceInstallKey_"), installKey);
    EXPECT_EQ(prefs().GetInt("NoticedSocialBinding"), 1);
    EXPECT_EQ(proxy->serverAccountType(), message::ANONYMOUS);
    EXPECT_EQ(proxy->account(), nullptr);
    // -1 stands for no role. Without this reset, the old player's id would stay on the connections
    // for whoever logs in next.
    EXPECT_EQ(network->Connections().roleid(), -1);
    EXPECT_EQ(loginStateChanges, 1);
    EXPECT_TRUE(proxy->FirstLogin());
}

// Each connection of the login that the server drops is one attempt, logged once with why; once
// the attempts have lasted the login's time-out, the box ends a run nobody attends.
TEST_F(AccountProxyTest, DroppedAttemptsAreLoggedOnceEachAndGiveUpAfterTheLoginTimeOut) {
    prefs().SetInt("SOCIAL_TYPE", 0);
    testing::LogCapture log;
    Start();
    // Builds the expected log line for attempt k. The address is the same for both attempts, since
    // both go to the configured server.
    const auto attempt = [this](int k) {
        return fmt::format("login: attempt {} at {}:{} failed: the server closed the connection", k,
                           server.Address(), server.Port());
    };
    // The client can see its connection before the server side has taken it up. Resetting any
    // earlier would have no peer to reset.
    ASSERT_TRUE(server.peer().WaitForClient());
    server.peer().ResetConnection();
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    EXPECT_EQ(log.CountContaining(attempt(1)), 1u);
    EXPECT_EQ(log.CountContaining("refused"), 0u) << "a dropped connection is no refusal";
    EXPECT_FALSE(boxes[0].endsRun) << "the login still has time";
    // The answer starts the next connection, which the server counts as its second.
    Answer(Result::Close);
    ASSERT_TRUE(Until([&] { return server.Accepted() == 2 && network->IsConnected(EConnection::Account); }));
    // Uses up the whole time the login has, measured on the manual clock. The drop that follows
    // comes too late for another try.
    Frame(AccountProxy::kLoginTimeoutSeconds);
    server.peer().ResetConnection();
    ASSERT_TRUE(Until([&] { return boxes.size() == 2; }));
    // Still one: the second loss must not write the first attempt's line again.
    EXPECT_EQ(log.CountContaining(attempt(1)), 1u);
    EXPECT_EQ(log.CountContaining(attempt(2)), 1u);
    EXPECT_EQ(boxes[1].message, "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION");
    EXPECT_TRUE(boxes[1].endsRun) << "lost for good";
}

TEST_F(AccountProxyTest, ALostAccountConnectionOffersToReconnect) {
    prefs().SetInt("SOCIAL_TYPE", 0);
    Start();
    ASSERT_TRUE(server.peer().WaitForClient());
    server.peer().ResetConnection();
    ASSERT_TRUE(Until([&] { return !boxes.empty(); }));
    // The system flag sets the reconnect box apart from the box of a failed login attempt.
    EXPECT_TRUE(boxes[0].isSystem);
    EXPECT_EQ(boxes[0].button, "MSGBOX_BTN_RECONNECT");
    // Closing this box reconnects too, so the player does not have to press its reconnect button.
    Answer(Result::Close);
    ASSERT_TRUE(Until([&] { return server.Accepted() == 2 && network->IsConnected(EConnection::Account); }));
}

}  // namespace
}  // namespace kestrow::app
