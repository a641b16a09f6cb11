// The friends screen and the report pop-up over the friends service of a login rig, their views
// built in code: the tabs' rows and hints, answers to a black-listed requester, the search reply,
// a delete that asks first, and a report that toasts only on the server's answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle.pb.h"
#include "Friend.pb.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/social/FriendsModule.h"
#include "hall/social/PersonalInfoModule.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall::testing {
namespace {

using engine::ui::RectTransform;

// The name carries markup on purpose, so that a label showing it unescaped can be noticed.
message::FriendInfo Person(std::int64_t uid, bool online = true) {
    message::FriendInfo info;
    info.set_playeruid(uid);
    info.set_name("<b>P" + std::to_string(uid) + "</b>");
    info.set_isonline(online);
    info.set_gameserveraddr("gs-" + std::to_string(uid));
    return info;
}

// Lets a component serve as the parent of a Part, which takes a rect and not a component.
RectTransform* Rect(const engine::Component& component) {
    return component.gameObject().GetComponent<RectTransform>();
}

// Makes an object with a rect under the given parent and returns the component T added to it.
template <class T>
T& Part(const std::string& name, RectTransform* parent = nullptr) {
    return RectTransform::Create(name, parent).gameObject().AddComponent<T>();
}

class FriendsScreenTest : public ::testing::Test, protected SocialRig {
protected:
    FriendsScreenTest() {
        auto& root = RectTransform::Create("FriendsView");
        view = &root.gameObject().AddComponent<FriendsView>();
        module = framework::MediatorBase::Create<FriendsModule>(view);
        // Toasts are written to the rig's list as one line of key and arguments, so the tests
        // compare them as plain strings.
        module->showToast = [this](std::string_view key, std::span<const framework::FormatArg> args, bool) {
            toasts.push_back(ToastLine(key, args));
        };
        facade->RegisterLogicController("Friends", module, 0);
        // The screen starts hidden, and only opening it through the module shows it.
        view->gameObject().SetActive(false);
        bottom = &Part<FriendsBottomPanel>("Bottom", &root);
        bottom->input = &Part<engine::ui::InputField>("Input", Rect(*bottom));
        // Walks over the addresses of the three handles, so that each one gets a button object of
        // its own.
        for (auto* button : {&bottom->searchBtn, &bottom->refuseBtn, &bottom->agreeBtn}) {
            *button = &RectTransform::Create("Button", Rect(*bottom)).gameObject();
        }
        view->bottomPanel = bottom;
        view->noFriendHint = &RectTransform::Create("NoFriend", &root).gameObject();
        view->noFriend = &Part<engine::ui::Text>("NoFriendText", &root);
        view->tipsText = &Part<engine::ui::Text>("Tips", &root);
        panel = &Part<FriendsMessagePanel>("Confirm", &root);
        // The confirm pop-up reads this toggle to decide whether the agreed player is also taken
        // off the black list.
        panel->agreeToggle = &Part<engine::ui::Toggle>("Toggle", Rect(*panel));
        view->messageBoxFriends = panel;

        auto& profileRoot = RectTransform::Create("PersonalInfoView");
        profileView = &profileRoot.gameObject().AddComponent<PersonalInfoView>();
        // The profile screen is registered as well, because a successful search opens it.
        profile = framework::MediatorBase::Create<PersonalInfoModule>(profileView);
        profile->enableUIStack = false;
        facade->RegisterLogicController("PersonalInfo", profile, 0);
        profileView->gameObject().SetActive(false);
    }
    // Replaces the three lists and the limit in the proxy. A test may call it again halfway to
    // change the situation.
    void Lists(std::initializer_list<message::FriendInfo> friends,
               std::initializer_list<message::FriendInfo> requests,
               std::initializer_list<message::FriendInfo> blocked, int max = 10) {
        message::FriendInfoReply reply;
        for (const auto& f : friends) {
            *reply.add_friends() = f;
        }
        for (const auto& r : requests) {
            *reply.add_addrequestlist() = r;
        }
        for (const auto& b : blocked) {
            *reply.add_blacklist() = b;
        }
        reply.set_maxfriendcount(max);
        Friends().FriendSystemRequest();
        Answer(ids::FriendInfoRequest, ids::FriendInfoReply, reply);
    }
    void Open() {
        module->enableUIStack = false;
        module->Open(framework::Body());
        Step(0.1);
    }
    // An empty handle counts as not shown. Only the object's own active flag is read.
    static bool Shown(const engine::Handle<engine::GameObject>& object) {
        return object.Get() != nullptr && object->activeSelf();
    }
    // The uid of the latest profile look-up, or 0 when none was sent.
    std::int64_t LookedUp() {
        const auto sent = Gateway().Last(ids::LookUpPlayerInfoRequest);
        return sent ? BodyOf<message::LookUpPlayerInfoRequest>(*sent).playeruid() : 0;
    }

    FriendsView* view = nullptr;
    std::shared_ptr<FriendsModule> module;
    std::shared_ptr<PersonalInfoModule> profile;
    PersonalInfoView* profileView = nullptr;
    FriendsBottomPanel* bottom = nullptr;
    FriendsMessagePanel* panel = nullptr;
};

TEST_F(FriendsScreenTest, EachTabShowsItsListItsButtonsAndItsEmptyHint) {
    // One friend is offline and still gets a row, and the blocked player 9 is not among the
    // friends' rows.
    Lists({Person(1), Person(2, false)}, {}, {Person(9)});
    Open();
    ASSERT_EQ(view->shownRows().size(), 2u);
    EXPECT_FALSE(Shown(view->noFriendHint));
    EXPECT_FALSE(view->tipsText->gameObject().activeSelf());

    // No requests: only the search button, the empty text and its visible tips.
    module->OnClickApplication();
    EXPECT_TRUE(view->shownRows().empty());
    EXPECT_TRUE(Shown(bottom->searchBtn));
    EXPECT_FALSE(Shown(bottom->agreeBtn));
    EXPECT_FALSE(Shown(bottom->refuseBtn));
    EXPECT_TRUE(Shown(view->noFriendHint));
    EXPECT_TRUE(view->tipsText->gameObject().activeSelf());

    // A black-list row: the name in the fixed label, no state; escaped markup.
    auto& row = RectTransform::Create("Row").gameObject().AddComponent<FriendInfoItem>();
    row.playerName = &Part<engine::ui::Text>("Name", Rect(row));
    row.playerNameFix = &Part<engine::ui::Text>("NameFix", Rect(row));
    row.playerState = &Part<engine::ui::Text>("State", Rect(row));
    row.writeBtn = &RectTransform::Create("Write", Rect(row)).gameObject();
    row.deleteBtn = &RectTransform::Create("Delete", Rect(row)).gameObject();
    row.SetData(Friends().blackList().at(9), PanelState::blackList);
    EXPECT_FALSE(row.playerName->gameObject().activeSelf());
    EXPECT_TRUE(row.playerNameFix->gameObject().activeSelf());
    // The name holds a bold tag, so a raw "<b>" in the label would mean that it was shown
    // unescaped.
    EXPECT_EQ(row.playerNameFix->text().find("<b>"), std::string::npos);
    EXPECT_FALSE(row.playerState->gameObject().activeSelf());
    // A black-list row offers the write button and hides the delete button.
    EXPECT_TRUE(Shown(row.writeBtn));
    EXPECT_FALSE(Shown(row.deleteBtn));

    // The tab stays across a close and a new opening.
    module->OnClickBlackList();
    module->Close();
    Open();
    EXPECT_EQ(view->state, PanelState::blackList);
    EXPECT_EQ(view->shownRows().size(), 1u);
}

TEST_F(FriendsScreenTest, ABlackListedRequesterIsConfirmedAndTheLimitRefusesAtOnce) {
    // Uid 5 is both pending and blocked, while 6 is only pending, so the two take different paths
    // on agreeing.
    Lists({}, {Person(5), Person(6)}, {Person(5)});
    Open();
    module->OnClickApplication();
    ASSERT_EQ(view->shownRows().size(), 2u);
    EXPECT_TRUE(Shown(bottom->agreeBtn));

    // Toggle off: agreed, still blocked.
    view->OnClickAgreeFriend(Friends().addRequestList().at(5));
    ASSERT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(Gateway().Count(ids::AgreeFriendAddRequest), 0);
    // With the toggle off, the confirmation sends the agreement but no request to take 5 off the
    // black list.
    panel->agreeToggle->SetIsOn(false);
    module->OnClickAgreeFriendInBlacklist();
    EXPECT_EQ(Gateway().Count(ids::AgreeFriendAddRequest), 1);
    EXPECT_EQ(Gateway().Count(ids::DeleteBlackListedPlayerRequest), 0);
    EXPECT_FALSE(panel->gameObject().activeSelf());

    // Not blocked: straight away. Agree-all toasts once per blocked requester.
    view->OnClickAgreeFriend(Friends().addRequestList().at(6));
    // The second agreement is the one for 6, sent without the pop-up. The first was the confirmed
    // one for 5.
    EXPECT_EQ(Gateway().Count(ids::AgreeFriendAddRequest), 2);
    // No reply has come in, so 5 and 6 are both still pending here. Only 5 is blocked, which makes
    // one toast.
    module->OnClickAgreeAll();
    EXPECT_EQ(Gateway().Count(ids::AgreeAllFriendAddRequest), 1);
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "TOAST_AGREE_ALL_PLAYER_IN_BLACKLIST"), 1);

    // At the limit nothing is sent, singly or all at once.
    Lists({Person(1)}, {Person(6)}, {}, 1);
    toasts.clear();
    view->OnClickAgreeFriend(Friends().addRequestList().at(6));
    module->OnClickAgreeAll();
    EXPECT_EQ(toasts, (std::vector<std::string>{"FRIEND_ENOUGH", "FRIEND_ENOUGH"}));
    // The totals are those from before the limit was reached, so neither click sent anything.
    EXPECT_EQ(Gateway().Count(ids::AgreeFriendAddRequest), 2);
    EXPECT_EQ(Gateway().Count(ids::AgreeAllFriendAddRequest), 1);
}

TEST_F(FriendsScreenTest, ASearchOpensTheFirstPlayersProfileOnlyWhileTheScreenIsOpen) {
    Open();
    // Searching with an empty field asks for input and sends nothing.
    module->OnClickSearch();
    EXPECT_EQ(toasts, (std::vector<std::string>{"FRIEND_INPUT_USER_ID"}));
    EXPECT_EQ(Gateway().Count(ids::SearchFriendRequest), 0);

    bottom->input->SetText("Ann");
    module->OnClickSearch();
    ASSERT_EQ(Gateway().Count(ids::SearchFriendRequest), 1);
    // The field is emptied as soon as the search is sent, not when the answer arrives.
    EXPECT_TRUE(bottom->input->text().empty());
    // Two players match, and the profile looks up 31, the first of them.
    message::SearchFriendReply found;
    *found.add_playerlist() = Person(31);
    *found.add_playerlist() = Person(32);
    Answer(ids::SearchFriendRequest, ids::SearchFriendReply, found);
    EXPECT_TRUE(profile->IsActive());
    EXPECT_EQ(LookedUp(), 31);

    // Closed again so that the checks below can tell whether a later answer opens it.
    profile->Close();
    bottom->input->SetText("Nobody");
    module->OnClickSearch();
    // An answer without players gives a toast and no profile.
    Answer(ids::SearchFriendRequest, ids::SearchFriendReply, message::SearchFriendReply());
    EXPECT_EQ(toasts.back(), "FRIEND_NO_THIS_USER");
    EXPECT_FALSE(profile->IsActive());

    bottom->input->SetText("Ann");
    module->OnClickSearch();
    // The screen closes while the search is still under way. The answer that arrives afterwards
    // holds players but must not open a profile over whatever the user sees now.
    module->Close();
    Answer(ids::SearchFriendRequest, ids::SearchFriendReply, found);
    EXPECT_FALSE(profile->IsActive());
}

TEST_F(FriendsScreenTest, DeletingAFriendAsksFirst) {
    Lists({Person(1)}, {}, {});
    Open();
    // OK comes last on purpose. The two refusals before it send nothing, so the count is still 0
    // at each check and the single request at the end belongs to OK.
    for (const auto answer : {app::event::EMessageBoxResult::Cancel, app::event::EMessageBoxResult::Close,
                              app::event::EMessageBoxResult::OK}) {
        const std::size_t shown = boxes.size();
        // The row stays in the list on every pass, since no delete is answered in this test.
        view->OnClickDelete(view->shownRows()[0]);
        // Stops the test if no box appeared, because the callback is taken from the last one.
        ASSERT_EQ(boxes.size(), shown + 1);
        EXPECT_EQ(Gateway().Count(ids::DeleteFriendRequest), 0);
        boxes.back().callback(app::event::MessageBoxResult(0, answer));
    }
    EXPECT_EQ(Gateway().Count(ids::DeleteFriendRequest), 1);
}

TEST_F(FriendsScreenTest, AReportBlocksThePlayerAndToastsOnlyOnTheServersAnswer) {
    auto& root = RectTransform::Create("ReportView");
    auto& reportView = root.gameObject().AddComponent<ReportView>();
    auto& reason = Part<engine::ui::Toggle>("Reason", &root);
    // The view has a list of reasons, and one toggle is enough to select a reason and see it
    // cleared.
    reportView.toggles.emplace_back(&reason);
    auto report = framework::MediatorBase::Create<ReportModule>(&reportView);
    facade->RegisterLogicController("Report", report, 0);
    std::vector<std::string> reportToasts;
    // A separate list with keys only, so that toasts from the friends screen do not mix with those
    // of the report.
    report->showToast = [&reportToasts](std::string_view key, std::span<const framework::FormatArg>, bool) {
        reportToasts.emplace_back(key);
    };

    // Without open data: only closes.
    report->Open(framework::Body());
    report->OnClickReport();
    EXPECT_FALSE(report->IsActive());
    EXPECT_EQ(Gateway().Count(ids::AddToBlackListRequeset), 0);

    // The uid to block and the server address of that player are handed over when the pop-up
    // opens.
    report->Open(framework::Body(ReportModule::OpenData{44, "gs-44"}));
    reason.SetIsOn(true);
    report->OnClickReport();
    EXPECT_FALSE(report->IsActive());
    // The selected reason is cleared, so the next report starts without one.
    EXPECT_FALSE(reason.isOn());
    // A report is sent as a request to put the player on the black list. The pop-up is already
    // closed by then.
    ASSERT_EQ(Gateway().Count(ids::AddToBlackListRequeset), 1);
    EXPECT_TRUE(reportToasts.empty()) << "toasted before the answer";
    // Another player's answer is not this report's.
    message::AddToBlackListReply other;
    *other.mutable_blacklistedplayerinfo() = Person(45);
    // An answer for 45 arrives while the report on 44 is waiting. It must not raise the toast, so
    // the module has to compare the uid.
    Push(ids::AddToBlackListReply, other);
    EXPECT_TRUE(reportToasts.empty());
    message::AddToBlackListReply blocked;
    *blocked.mutable_blacklistedplayerinfo() = Person(44);
    // The toast appears although the pop-up closed before the answer came.
    Answer(ids::AddToBlackListRequeset, ids::AddToBlackListReply, blocked);
    EXPECT_EQ(reportToasts, (std::vector<std::string>{std::string(ReportModule::kBlockedKey)}));
}

// The records tab reads the battles of the profile screen's own client, handed to it by the screen.
TEST_F(FriendsScreenTest, TheOwnRecordsTabShowsTheAccountsBattles) {
    auto& records = Part<RecordPanelView>("Records", Rect(*profileView));
    profileView->view = &records;
    // Gives the profile view empty data and marks it as the own account with nothing awaited, so
    // that selecting the tab does not depend on a look-up.
    profileView->shownData.emplace();
    profileView->isMainPlayer = true;
    profileView->isWaitData = false;
    // Without any battle the records stay hidden and nothing is selected.
    profileView->SelectTab(1);
    EXPECT_FALSE(records.gameObject().activeSelf());
    EXPECT_EQ(records.selectedData(), nullptr);

    auto* account = facade->GetProxy<MainPlayerProxy>();
    ASSERT_NE(account, nullptr);
    message::BattleRecordReply reply;
    reply.add_records()->set_battletime(2000);
    reply.add_records()->set_battletime(1000);
    // The request goes out through the account's proxy, and the answer fills the battle list that
    // the tab reads.
    account->BattleRecordRequest();
    Answer(ids::BattleRecordRequest, ids::BattleRecordReply, reply);
    // The tab is selected a second time so that it reads the battles that have arrived since.
    profileView->SelectTab(1);
    ASSERT_EQ(account->battleStatisticsData().battles().size(), 2u);
    EXPECT_TRUE(records.gameObject().activeSelf());
    // Compares addresses: the selected battle has to be the first element of the proxy's own list,
    // not a copy of it.
    EXPECT_EQ(records.selectedData(), &account->battleStatisticsData().battles().front());
}

}  // namespace
}  // namespace kestrow::hall::testing
