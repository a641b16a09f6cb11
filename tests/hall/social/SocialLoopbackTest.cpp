// The social services after a whole login over loopback TCP against the hall test server, on the
// manual clock: the snapshot's mails, the follow-ups' friends and offline lines, the pushed mail
// count, and reading then collecting a reward mail; then the social screens (built in code) over
// the same server: the mail screen, a world and a private line with the chat strip, a refused and
// an accepted rename, two profiles, and a report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/MessageBox.h"
#include "engine/Application.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/Reddot.h"
#include "hall/social/ChangeNameModule.h"
#include "hall/social/ChatHint.h"
#include "hall/social/ChatModule.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/FriendsModule.h"
#include "hall/social/MailModule.h"
#include "hall/social/MailProxy.h"
#include "hall/social/PersonalInfoModule.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
using message::Const;

// Checks the social proxies and screens end to end, with real requests crossing a loopback
// connection to a test server. The fixture's members start the client; the first test then walks
// the login itself, while the others call ReachHall and build their screen with Screen. A test
// acts on a proxy or module, waits with Until for the effect, and then asserts on the proxies, the
// view or the server's transcript. Where nothing visible is meant to happen, it runs a fixed
// number of frames instead. The red-dot counts for mail collect in mailDots, whose last entry is
// the current badge.
class SocialLoopbackTest : public ::testing::Test {
protected:
    // The constructor body runs after the member initialisers, so the client has already been
    // started when the handler is registered. The handler captures this and writes to mailDots.
    SocialLoopbackTest() {
        framework::EventManager::sharedInstance()->Register(
            app::event::names::Reddot::SET,
            ReddotHandler(framework::Callback<const Reddot&>([this](const Reddot& dot) {
                // Dots of other screens travel on the same event, so the key is compared first and
                // mailDots holds mail counts alone, in the order sent.
                if (dot.module == Reddot::Single("Mail", 0).module) {
                    mailDots.push_back(dot.count);
                }
            })));
    }
    // The table is static and would outlive the fixture, so it is emptied here to keep one test's
    // rows out of the next.
    ~SocialLoopbackTest() override { config::TableMessageStatus::Clear(); }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    MailProxy* Mail() { return facade->GetProxy<MailProxy>(); }
    // A failed ASSERT in here returns from this helper, not from the test that called it; the test
    // is marked as failed and its body goes on. The wait for three friends is needed because the
    // friend lists come in after the hall has been entered.
    void ReachHall() {
        ASSERT_TRUE(loopback.EnterHall());
        auto* friends = facade->GetProxy<FriendProxy>();
        ASSERT_TRUE(Until([friends] { return friends->totalFriendCount() == 3; }));
    }
    // How often the server received that request kind so far.
    int Received(std::string_view name) const { return loopback.TranscriptCount("in", name); }
    // A screen's module on a view of its own, registered closed under `id`, off the screen stack.
    template <class M, class V>
    std::pair<std::shared_ptr<M>, V*> Screen(const std::string& id) {
        auto& view = engine::ui::RectTransform::Create(id + "View").gameObject().AddComponent<V>();
        auto module = framework::MediatorBase::Create<M>(&view);
        // The requires test is settled at compile time for each M, so the same helper also serves
        // modules that have no enableUIStack member.
        if constexpr (requires { module->enableUIStack; }) {
            module->enableUIStack = false;
        }
        // Registration under the id is what lets other code open the screen by name, as the chat
        // strip does with "Chat". The view is then switched off, so that a later IsActive shows a
        // real opening.
        facade->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);
        return {module, &view};
    }
    // TeamInfoRequest is the one kind allowed to go unanswered. ADD_FAILURE does not stop the
    // loop, so one run names each of the other unanswered requests.
    void ExpectEverythingAnswered() {
        for (const auto& unhandled : server.Unhandled()) {
            if (unhandled.msgType != ids::TeamInfoRequest) {
                ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
            }
        }
    }
    std::vector<int> mailDots;  // before the client: its tear-down may still send one
    // Members are initialised in the order declared, and the ones below depend on it: client calls
    // Start on loopback, and facade is read from client.
    kestrow::testing::LoopbackHallClient loopback;
    app::Client& client = loopback.Start({.transcript = true});
    kestrow::testing::HallTestServer& server = loopback.server();
    std::shared_ptr<engine::ManualClock> clock = loopback.clock();
    framework::GameFacade* facade = &client.registry();
};

TEST_F(SocialLoopbackTest, AfterLoginTheMailboxCountsPushesAndAReadThenCollectedMailSettles) {
    client.entry().ChangeGameState<app::LoginState>();
    // The end of the login is recognised by the type of the current state; the cast gives null
    // while any other state is current.
    ASSERT_TRUE(Until(
        [this] { return dynamic_cast<app::MainUIState*>(client.entry().currentGameState()) != nullptr; }));
    ASSERT_NE(Mail(), nullptr);
    // The snapshot's three mails: two unread.
    ASSERT_EQ(Mail()->GetAll().size(), 3u);
    EXPECT_EQ(Mail()->notReadMailCount(), 2);
    // The follow-ups: the friend lists, then the two offline lines of friend 2002.
    auto* friends = facade->GetProxy<FriendProxy>();
    ASSERT_TRUE(Until([friends] { return friends->totalFriendCount() == 3; }));
    EXPECT_EQ(friends->addRequestList().size(), 1u);
    EXPECT_EQ(friends->blackList().size(), 1u);
    auto* chat = facade->GetProxy<ChatProxy>();
    ASSERT_TRUE(Until([chat] { return chat->GetPrivateChat(2002).notReadMessageCount() == 2; }));

    // Two more announced: the badge is the unread mails plus the pushed count.
    server.PushReddot(Const::REDDOT_TYPE_MAIL, 2);
    // The badge is 2 unread plus 2 announced, which makes 4, while the total below is 3 held plus
    // 2 announced, which makes 5. The empty check comes first because back() on an empty vector is
    // undefined.
    ASSERT_TRUE(Until([this] { return !mailDots.empty() && mailDots.back() == 4; }));
    EXPECT_EQ(Mail()->totalMailCount(), 5);

    // Taken before the mail is touched, since the reward is checked as a difference of 100 and not
    // as an absolute sum.
    const std::int64_t funds = facade->GetProxy<MainPlayerProxy>()->data().fund();
    Mail()->SendMailRead(2);
    // Mail 2 carries a reward, so reading it leads to NOT_RECEIVE_REWARD and not to a final state.
    // One unread mail and the 2 announced remain, hence the badge of 3.
    ASSERT_TRUE(
        Until([this] { return Mail()->GetMail(2)->status() == data::MailStatus::NOT_RECEIVE_REWARD; }));
    EXPECT_EQ(mailDots.back(), 3);
    Mail()->SendReceiveReward(2);
    ASSERT_TRUE(Until([this] { return Mail()->GetMail(2)->status() == data::MailStatus::RECEIVE_REWARD; }));
    EXPECT_TRUE(Mail()->GetMail(2)->isRead());
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), funds + 100);
    // The applied list cleared the pushed count: only the unread notice is left.
    EXPECT_EQ(mailDots.back(), 1);
    EXPECT_EQ(Mail()->notReceiveRewardMailCount(), 1);
    for (const auto& unhandled : server.Unhandled()) {
        if (unhandled.msgType != ids::TeamInfoRequest) {
            ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
        }
    }
}

TEST_F(SocialLoopbackTest, TheMailScreenReadsOnceThenCollectsAndTheDotDrops) {
    ReachHall();
    auto [module, view] = Screen<MailModule, MailView>("Mail");
    const std::int64_t funds = facade->GetProxy<MainPlayerProxy>()->data().fund();
    module->Open(framework::Body());
    // Newest first: the unread reward mail 2 is shown and read once, whatever the redraws.
    view->SetContent(2);
    // Five redraws give the screen five chances to repeat the read request; the count of 1 below
    // shows that it did not.
    for (int i = 0; i < 5; ++i) {
        view->Invalidate();
        client.engine().Frame();
    }
    ASSERT_TRUE(Until([this] { return Mail()->GetMail(2)->isRead(); }));
    EXPECT_EQ(Received("MailReadRequest"), 1);
    const int dotBefore = mailDots.back();
    // The click names no mail: it works on the one shown, so SetContent(2) has to come before it.
    module->OnClickReceive();
    ASSERT_TRUE(Until([this] { return Mail()->GetMail(2)->status() == data::MailStatus::RECEIVE_REWARD; }));
    EXPECT_EQ(Received("MailRewardReceiveRequest"), 1);
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), funds + 100);
    // On whole numbers this means dotBefore or less. Reading had already taken mail 2 off the
    // unread count, so collecting must not raise the badge but need not lower it.
    EXPECT_LT(mailDots.back(), dotBefore + 1);
    EXPECT_FALSE(view->curMail()->isRewardNotReceived());
    ExpectEverythingAnswered();
}

TEST_F(SocialLoopbackTest, AWorldAndAPrivateLineAndAPushedReplyTheStripOpens) {
    // The row is loaded before the login and sets chatMaxChars to 100; both lines typed below stay
    // well under that.
    data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst,
                                                         R"([84, "chatMaxChars", "int", "100"])");
    ReachHall();
    auto [module, view] = Screen<ChatModule, ChatView>("Chat");
    auto& input =
        engine::ui::RectTransform::Create("Input").gameObject().AddComponent<engine::ui::InputField>();
    // A view built in code has no input wired to it, and OnClickSend takes the line from this
    // field.
    view->input = &input;
    module->Open(framework::Body());
    input.SetText("hello hall");
    module->OnClickSend();
    auto* chat = facade->GetProxy<ChatProxy>();
    // Two waits, because the request reaching the server does not yet mean that the line is in the
    // world chat. Once the second has passed, back() has an element to return.
    ASSERT_TRUE(Until([this] { return Received("ChatRequest") == 1; }));
    ASSERT_TRUE(Until([chat] { return !chat->worldChatData().messages().empty(); }));
    EXPECT_EQ(chat->worldChatData().messages().back().senderUID,
              facade->GetProxy<MainPlayerProxy>()->data().id());  // the own bubble
    // The channel and the partner come with the data given to Open, so the screen is closed and
    // opened again to switch from world to private chat.
    module->Close();
    module->Open(framework::Body(ChatModule::OpenData{Const::P2PChat, 2001}));
    input.SetText("just you");
    module->OnClickSend();
    ASSERT_TRUE(Until([this] { return Received("ChatRequest") == 2; }));
    module->Close();

    // The offline lines of 2002 were read; the reply of 2001 is the one unread conversation.
    chat->SetRead(2002);
    auto& hint = engine::ui::RectTransform::Create("Strip").gameObject().AddComponent<ChatHint>();
    server.PushChatLine(Const::P2PChat, 2001, 0, "<b>back at you</b>");
    ASSERT_TRUE(Until([chat] { return chat->GetPrivateChat(2001).notReadMessageCount() == 1; }));
    // The screen was closed above, so its being active afterwards is the strip's doing. The strip
    // is given no player id and has to find 2001 by its unread line.
    hint.OnClickPrivate();
    EXPECT_TRUE(module->IsActive());
    EXPECT_EQ(view->privateChatTargetUID, 2001);
    ExpectEverythingAnswered();
}

TEST_F(SocialLoopbackTest, ARefusedRenameKeepsTheNameAndTheScreenAnAcceptedOneChangesBoth) {
    ReachHall();
    int renames = 0;
    server.Handle(
        ids::ChangeNameRequest, [&renames](const kestrow::testing::HallTestServer::Received& received) {
            message::ChangeNameRequest request;
            request.ParseFromArray(received.body.data(), static_cast<int>(received.body.size()));
            message::ChangeNameReply reply;
            // The postfix increment refuses the first request with 7 and accepts later ones with
            // 0. The reply carries the requested name in both cases, so a client that ignored the
            // result would be caught taking it.
            reply.set_result(renames++ == 0 ? 7 : 0);
            reply.set_name(request.name());
            reply.set_changenametimes(1);
            return std::vector{kestrow::testing::HallTestServer::Answer::Of(ids::ChangeNameReply, reply)};
        });
    auto [module, view] = Screen<ChangeNameModule, ChangeNameView>("ChangeName");
    auto& input =
        engine::ui::RectTransform::Create("Input").gameObject().AddComponent<engine::ui::InputField>();
    view->nameInputField = &input;
    module->Open(framework::Body());
    auto* account = facade->GetProxy<MainPlayerProxy>();
    const std::string before = account->data().name();
    input.SetText("Nova");
    module->OnClickConfirm();
    ASSERT_TRUE(Until([this] { return Received("ChangeNameRequest") == 1; }));
    // A refusal leaves no change to wait for, so 30 frames of 0.02 s, 0.6 s on the manual clock,
    // give the reply time to arrive before the name and the screen are checked.
    for (int i = 0; i < 30; ++i) {
        clock->Advance(0.02);
        client.engine().Frame();
    }
    EXPECT_EQ(account->data().name(), before);
    EXPECT_TRUE(module->IsActive());
    // The field still holds "Nova", so the same name is sent again and this time accepted.
    module->OnClickConfirm();
    ASSERT_TRUE(Until([account] { return account->data().name() == "Nova"; }));
    EXPECT_FALSE(module->IsActive());
    ExpectEverythingAnswered();
}

TEST_F(SocialLoopbackTest, TwoProfilesKeepTheirOwnPlayerAcrossALookUpForAnotherScreen) {
    ReachHall();
    auto [first, firstView] = Screen<PersonalInfoModule, PersonalInfoView>("PersonalInfo");
    auto [second, secondView] = Screen<PersonalInfoModule, PersonalInfoView>("PersonalInfoSecond");
    first->Open(framework::Body(PersonalInfoModule::OpenData{2001, "loopback-gs"}));
    // The init-capture copies the view pointer, since a structured binding cannot be captured by
    // name under the C++17 rules.
    ASSERT_TRUE(Until([view = firstView] { return view->shownData.has_value(); }));
    // This look-up belongs to neither screen. Its reply, for 2002, comes through the proxy that
    // both screens use and must not replace the player of either.
    facade->GetProxy<FriendProxy>()->SendLookUpPlayerInfo(2002, "loopback-gs");
    second->Open(framework::Body(PersonalInfoModule::OpenData{2003, "loopback-gs"}));
    ASSERT_TRUE(Until([view = secondView] { return view->shownData.has_value(); }));
    // Three requests are the two openings and the look-up between them. The 20 frames after it,
    // 0.4 s in all, let a late reply do its work before the players are compared.
    ASSERT_TRUE(Until([this] { return Received("LookUpPlayerInfoRequest") == 3; }));
    for (int i = 0; i < 20; ++i) {
        clock->Advance(0.02);
        client.engine().Frame();
    }
    EXPECT_EQ(firstView->shownData->playerUID, 2001);
    EXPECT_EQ(secondView->shownData->playerUID, 2003);
    ExpectEverythingAnswered();
}

TEST_F(SocialLoopbackTest, AReportToastsOnlyOnTheReplyWithATextKey) {
    ReachHall();
    auto [report, view] = Screen<ReportModule, ReportView>("Report");
    std::vector<std::string> toasts;
    // The recorder has to be in place before the click. It copies the key into a string, because a
    // string_view need not outlive the call.
    report->showToast = [&toasts](std::string_view key, std::span<const framework::FormatArg>, bool) {
        toasts.emplace_back(key);
    };
    report->Open(framework::Body(ReportModule::OpenData{2002, "loopback-gs"}));
    report->OnClickReport();
    // No frame has run since the click, so a toast found here would have come from the click and
    // not from the reply.
    EXPECT_TRUE(toasts.empty());
    auto* friends = facade->GetProxy<FriendProxy>();
    ASSERT_TRUE(Until([friends] { return friends->blackList().count(2002) != 0; }));
    EXPECT_EQ(toasts, (std::vector<std::string>{std::string(ReportModule::kBlockedKey)}));
    // The name is matched against the transcript as text, so its spelling has to stay as it is.
    EXPECT_EQ(Received("AddToBlackListRequeset"), 1);
    ExpectEverythingAnswered();
}

}  // namespace
}  // namespace kestrow::hall
