// The party screens on their sample templates over the team proxy of a login rig: the slots in
// order with their badges and member menus, the action button, the start checks, leaving and
// being kicked, the friend rows' states, and the invitation pop-up with its escaped name. With
// KESTROW_SNAPSHOT_DIR set the team, invitation and match loading screens are written there as
// "<module id>.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "Friend.pb.h"
#include "Season.pb.h"
#include "Team.pb.h"
#include "app/text/EscapeRichText.h"
#include "battle/session/LoadingMatchModule.h"
#include "battle/session/MatchProxy.h"
#include "data/battle/MatchServices.h"
#include "data/season/SeasonServices.h"
#include "engine/FileBytes.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "hall/social/TeamModule.h"
#include "hall/social/TeamProxy.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/hall/social/SocialRig.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;

// Counts only starts of a season quick match. Any other competition or mode leaves the counter
// alone, so a check on begun covers both what was started and how often.
struct TeamScreensMatch final : data::IMatchService {
    int begun = 0;
    void BeginMatch(data::ECompetition competition, data::EGameMode mode) override {
        begun += competition == data::ECompetition::Season && mode == data::EGameMode::QuickPlay ? 1 : 0;
    }
};

// Builds one member as the server would describe it. Readiness defaults to false, so a joined
// member blocks a start until a test passes true; online and profession 1 are fixed because no
// test here varies them.
message::TeamPlayerInfo TeamScreensMember(std::int64_t uid, const std::string& name, bool joined,
                                          bool organiser, bool ready = false) {
    message::TeamPlayerInfo info;
    info.set_playerid(uid);
    info.set_name(name);
    info.set_isjoin(joined);
    info.set_isorganiser(organiser);
    info.set_isready(ready);
    info.set_isonline(true);
    info.set_professionid(1);
    return info;
}

// The service fakes are members with initialisers, so they exist before the constructor body hands
// them over. Tests push team data, open a screen with Open, then read the view directly; time
// moves only when a step is run.
class TeamScreensTest : public ::testing::Test, protected testing::SocialRig {
protected:
    TeamScreensTest() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // Invitations may be answered for 15 s.
        data::testing::DataFixture::Load<config::TableConst>(
            data::testing::columns::kTableConst, R"([134, "teamInviteAgreeTimeOutSecond", "int", "15"])");
        // The data layer gets the same shared object the fixture keeps, which is how a test can
        // read begun after a click.
        data::SetMatchService(match);
        data::SetCurrentSeason(season);
        message::SeasonInfo open;
        open.set_seasonstatus(static_cast<message::Const_SeasonStatus>(2));
        // The season's status has to be in place before a test opens the team screen and presses
        // start.
        season->season.SetData(&open);
    }

    // Returns a reference, so the fatal ASSERT macros, which need a void function, can't be used
    // here. A missing file is recorded with its name and reading goes on with empty text.
    engine::GameObject& Read(const std::string& file) {
        const auto text =
            engine::ReadFileText(std::string(KESTROW_SOCIAL_TEMPLATES_DIR) + "/" + file + ".json");
        EXPECT_TRUE(text.has_value()) << file;
        return Place(
            engine::templates::ReadTemplate(text.value_or(""), file, client.engine().templateTypes()));
    }
    // Under the canvas; a root stretched over its parent in the template fills the canvas.
    engine::GameObject& Place(engine::GameObject& object) {
        object.transform().SetParent(&canvas.gameObject().transform(), false);
        // An object without a rect is only parented. The anchors must equal (0,0) and (1,1)
        // exactly; one anchored at, say, (0.5,0.5) on both keeps the size and place its template
        // gives it.
        if (auto* rect = object.GetComponent<engine::ui::RectTransform>();
            rect != nullptr && rect->anchorMin() == engine::Vector2{0, 0} &&
            rect->anchorMax() == engine::Vector2{1, 1}) {
            Fill(*rect);
        }
        return object;
    }
    // All four values are set together: the anchors tie the rect to its parent's corners, and a
    // zero size delta and position remove any offset left over from the template.
    static void Fill(engine::ui::RectTransform& rect) {
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        rect.SetAnchoredPosition({0, 0});
    }
    // Brings a screen up in the order the module needs: the view from its template, the module
    // made on that view, registration under the id, then Open. Team data pushed before this call
    // is what the first drawing shows.
    template <class M, class V>
    std::pair<std::shared_ptr<M>, V*> Open(const std::string& id, const std::string& file) {
        V* view = Read(file).template GetComponent<V>();
        EXPECT_NE(view, nullptr) << file;
        auto module = framework::MediatorBase::Create<M>(view);
        // Tested at compile time, since not every module type need have this member. For one
        // without it the branch is dropped instead of failing to compile.
        if constexpr (requires { module->enableUIStack; }) {
            module->enableUIStack = false;
        }
        facade->RegisterLogicController(id, module, 0);
        // The view starts hidden so that it is the module's Open that shows it, not the template's
        // own active flag.
        view->gameObject().SetActive(false);
        module->Open();
        // The team screen is stretched over the canvas whatever anchors its template has, and
        // after Open, so nothing done while opening overrides it. Other screens, such as the
        // invitation pop-up, keep the layout Place left them with.
        if (auto* rect = view->gameObject().template GetComponent<engine::ui::RectTransform>();
            rect != nullptr && file == "TeamView") {
            Fill(*rect);
        }
        // Gives the screen 0.2 s of frames to draw before the caller looks at it.
        Step(0.2);
        return {module, view};
    }
    TeamProxy& Team() { return *facade->GetProxy<TeamProxy>(); }
    // Sends the whole team as one server push, so it takes the same path as live data. It works
    // before Open, to set the first picture, and after it, to change the team under an open
    // screen.
    void Members(std::initializer_list<message::TeamPlayerInfo> members) {
        message::TeamInfoReply reply;
        for (const auto& member : members) {
            *reply.add_playerinfos() = member;
        }
        Push(ids::TeamInfoReply, reply);
    }
    // Keeps the view's own slot order, which is what lets tests check who comes first. Unset
    // references and hidden slots are left out, so the size is the number of members on show. The
    // pointers still belong to the view.
    std::vector<const TeamPlayerItem*> Slots(const TeamView& view) const {
        std::vector<const TeamPlayerItem*> shown;
        for (const auto& slot : view.teamPlayers) {
            if (slot.Get() != nullptr && slot.Get()->gameObject().activeSelf()) {
                shown.push_back(slot.Get());
            }
        }
        return shown;
    }
    // Writes the canvas as the module id plus ".png", so "Team" becomes Team.png in the chosen
    // folder. A failed write ends only this helper; the calling test records the failure and goes
    // on.
    void Snapshot(std::string_view moduleID) {
        // Stepped before the folder is looked at, so a test runs through the same time whether or
        // not pictures are wanted.
        Step(0.1);
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        // A variable set to nothing counts as not set; otherwise the picture would land in the
        // working directory.
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(moduleID) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
    }

    std::shared_ptr<TeamScreensMatch> match = std::make_shared<TeamScreensMatch>();
    std::shared_ptr<data::testing::FakeCurrentSeason> season =
        std::make_shared<data::testing::FakeCurrentSeason>();
    engine::ui::Canvas& canvas;
};

// No team info is pushed here, so the single slot and the organiser badge come from the player's
// own data alone.
TEST_F(TeamScreensTest, AloneTheOwnSlotLeadsAndStartingOrLeavingAsksNothing) {
    auto [module, view] = Open<TeamModule, TeamView>("Team", "TeamView");
    std::vector<std::string> shown;
    module->SetToast([&shown](std::string_view text) { shown.emplace_back(text); });
    const auto slots = Slots(*view);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0]->badge(), TeamPlayerItem::Organiser);
    EXPECT_EQ(view->buttons(), TeamView::Start);

    module->OnClickStart();
    // Alone, a click on start yields just this toast, and the counter shows that no match was
    // begun behind it.
    EXPECT_EQ(shown, std::vector<std::string>{"TOAST_TEAM_NO_TEAM"});
    EXPECT_EQ(match->begun, 0);
    // The count is taken after the start click and compared after leaving, so any message sent by
    // leaving would show up as a difference.
    const int sent = static_cast<int>(Gateway().SentMessages().size());
    module->OnClickLeave();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(static_cast<int>(Gateway().SentMessages().size()), sent);
    // Checked without a step in between: the screen has to close within the click itself.
    EXPECT_FALSE(module->IsActive());
}

// Covers the leader's side: three members in different states, then the start check run twice on
// the same open screen.
TEST_F(TeamScreensTest, SlotsListTheOwnFirstWithBadgesAndTheLeadersMenu) {
    Members({TeamScreensMember(testing::kUid, "Me", true, true),
             TeamScreensMember(8, "<b>Bo</b>", true, false), TeamScreensMember(9, "Cy", false, false)});
    auto [module, view] = Open<TeamModule, TeamView>("Team", "TeamView");
    const auto slots = Slots(*view);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->member()->id(), testing::kUid);
    EXPECT_TRUE(slots[0]->actions().empty());
    // Only the own slot's position is fixed. The other two are compared as a sorted copy, so 8
    // before 9 and 9 before 8 both pass.
    std::vector<std::int64_t> others{slots[1]->member()->id(), slots[2]->member()->id()};
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::int64_t>{8, 9}));
    for (const TeamPlayerItem* slot : {slots[1], slots[2]}) {
        // Bo has joined but isn't ready, while Cy hasn't joined yet. The badge tells the two
        // apart, and a member who is still to join offers no menu even to the leader.
        if (slot->member()->id() == 8) {
            EXPECT_EQ(slot->badge(), TeamPlayerItem::NotReady);
            // Not a friend, and the own player leads.
            EXPECT_EQ(slot->actions(), (std::vector<int>{1, 2, 3, 4}));
        } else {
            EXPECT_EQ(slot->badge(), TeamPlayerItem::WaitingToJoin);
            EXPECT_TRUE(slot->actions().empty());
        }
    }
    Snapshot("Team");

    // A member not ready stops the start; everyone ready starts the quick match.
    std::vector<std::string> shown;
    // Set after the snapshot and before the click, as the toast text is the only sign of why the
    // start was held back.
    module->SetToast([&shown](std::string_view text) { shown.emplace_back(text); });
    module->OnClickStart();
    EXPECT_EQ(shown, std::vector<std::string>{"TOAST_WAIT_FOR_ALL_PLAYER_READY"});
    // Replaces the team with two members: Cy is gone and Bo is ready, so nobody is left to wait
    // for.
    Members(
        {TeamScreensMember(testing::kUid, "Me", true, true), TeamScreensMember(8, "Bo", true, false, true)});
    module->OnClickStart();
    // The counter runs over both clicks, so 1 also proves that the first click started nothing.
    EXPECT_EQ(match->begun, 1);
}

// The counterpart of the leader's test: someone else organises, so the own button is about
// readiness and not about starting.
TEST_F(TeamScreensTest, AMemberReadiesAndSeesOnlyTheInfoAndFriendEntries) {
    Members({TeamScreensMember(5, "Lead", true, true), TeamScreensMember(testing::kUid, "Me", true, false)});
    auto [module, view] = Open<TeamModule, TeamView>("Team", "TeamView");
    EXPECT_EQ(view->buttons(), TeamView::ReadyButton);
    const auto slots = Slots(*view);
    ASSERT_EQ(slots.size(), 2u);
    // The organiser was pushed first yet stands in the second slot, which shows that the own
    // player is moved to the front regardless of the server's order.
    EXPECT_EQ(slots[1]->badge(), TeamPlayerItem::Organiser);
    // The leader's test gets 1 to 4 for a joined stranger. Here the own player doesn't lead, and
    // entries 3 and 4 drop out.
    EXPECT_EQ(slots[1]->actions(), (std::vector<int>{1, 2}));

    module->OnClickReady();
    // The reply has no fields set, so the new button state has to follow from the request having
    // been accepted and not from data in the answer.
    Answer(ids::TeamPlayerReadyRequest, ids::TeamPlayerReadyReply, message::TeamPlayerReadyReply());
    Step(0.2);
    EXPECT_EQ(view->buttons(), TeamView::CancelReady);
}

// The same push arrives twice with different ids. For 9 the screen stays open and goes from three
// slots to two; for the own id it closes.
TEST_F(TeamScreensTest, OnlyTheOwnKickClosesTheScreen) {
    Members({TeamScreensMember(testing::kUid, "Me", true, true), TeamScreensMember(8, "Bo", true, false),
             TeamScreensMember(9, "Cy", true, false)});
    auto [module, view] = Open<TeamModule, TeamView>("Team", "TeamView");
    message::TeamPlayerBeKickOut other;
    other.set_playerid(9);
    Push(ids::TeamPlayerBeKickOut, other);
    Step(0.2);
    EXPECT_TRUE(module->IsActive());
    EXPECT_EQ(Slots(*view).size(), 2u);
    message::TeamPlayerBeKickOut own;
    own.set_playerid(testing::kUid);
    Push(ids::TeamPlayerBeKickOut, own);
    EXPECT_FALSE(module->IsActive());
}

// Sets up one friend for each of three states, opens the screen, and gathers every visible row's
// state under the name it shows.
TEST_F(TeamScreensTest, FriendRowsShowOfflineInTeamTheInviteCountdownOrTheAddButton) {
    message::FriendInfoReply friends;
    const auto add = [&friends](std::int64_t uid, const char* name, bool online) {
        auto* info = friends.add_friends();
        info->set_playeruid(uid);
        info->set_name(name);
        info->set_isonline(online);
    };
    add(2001, "<i>Ash</i>", true);
    add(2002, "Birch", false);
    add(2003, "Cedar", true);
    // The list is requested first so that the answer has a request to belong to. Both come before
    // Open, so the rows have their friends from the start.
    Friends().FriendSystemRequest();
    Answer(ids::FriendInfoRequest, ids::FriendInfoReply, friends);
    Members(
        {TeamScreensMember(testing::kUid, "Me", true, true), TeamScreensMember(2003, "Cedar", true, false)});
    auto [module, view] = Open<TeamModule, TeamView>("Team", "TeamView");
    // Ash gets an invitation and then appears in the broadcast as a member who hasn't joined. The
    // row must read this as invited, not as in the team.
    Team().SendInvite(2001, "gs-1");
    message::TeamInviteBroadcast invited;
    *invited.mutable_myteamplayerinfo() = TeamScreensMember(2001, "Ash", false, false);
    Push(ids::TeamInviteBroadcast, invited);
    Step(0.5);  // past a tenth frame: the rows look again

    const auto* list = view->friendPanel.Get()->friendList.Get();
    ASSERT_NE(list, nullptr);
    std::map<std::string, TeamFriendListItem::State> states;
    for (auto* row : list->GetComponentsInChildren<TeamFriendListItem>()) {
        // Rows that are switched off are skipped, so one kept hidden for reuse can't add a stale
        // name or overwrite a shown one.
        if (row->gameObject().activeSelf() && row->playerName.Get() != nullptr) {
            states[row->playerName.Get()->text()] = row->state();
        }
    }
    // Names reach the rows escaped.
    EXPECT_EQ(states.count(app::EscapeRichText("<i>Ash</i>")), 1u);
    EXPECT_EQ(states[app::EscapeRichText("<i>Ash</i>")], TeamFriendListItem::State::Invited);
    EXPECT_EQ(states["Birch"], TeamFriendListItem::State::Offline);
    // Cedar is both an online friend and a joined member; being in the team decides the state.
    EXPECT_EQ(states["Cedar"], TeamFriendListItem::State::InTeam);
}

// The invitation is pushed before the pop-up opens, so the module has to find the inviter in what
// was already received.
TEST_F(TeamScreensTest, TheInvitationShowsTheEscapedInviterAndClosesOnRefusal) {
    message::TeamBeInvited invitation;
    *invitation.mutable_fromplayerinfo() = TeamScreensMember(31, "<color=red>Rex</color>", true, true);
    Push(ids::TeamBeInvited, invitation);
    auto [module, view] = Open<TeamInviteModule, TeamInviteView>("TeamInvite", "TeamInviteView");
    ASSERT_NE(view->invitingName.Get(), nullptr);
    // The expected text goes through the same escaping function, so the test doesn't depend on how
    // the tags are escaped, only on their not reaching the label raw.
    EXPECT_EQ(view->invitingName.Get()->text(), app::EscapeRichText("<color=red>Rex</color>"));
    Snapshot("TeamInvite");
    module->OnClickRefuse();
    EXPECT_FALSE(module->IsActive());
    // Refusing doesn't just close the pop-up: an answer goes to the server, with isagree false.
    const auto answer = Gateway().Last(ids::TeamAgreeJoinInRequest);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(testing::BodyOf<message::TeamAgreeJoinInRequest>(*answer).isagree());
}

// The match loading screen on its sample template, for the gallery: two teammates and three
// enemies in a room of three.
TEST_F(TeamScreensTest, LoadingMatchGallery) {
    // This test registers the match proxy itself, and has to do so before the start push is handed
    // to it.
    facade->RegisterProxy<battle::MatchProxy>(std::make_shared<battle::MatchProxy>());
    message::BattleStartInfoPush push;
    // The own player's id sits in the first team added, which makes that the friendly side and the
    // second the enemies.
    auto* own = push.add_teams();
    own->add_players()->set_playeruid(testing::kUid);
    own->add_players()->set_playeruid(8);
    auto* enemies = push.add_teams();
    for (std::int64_t uid : {21, 22, 23}) {
        enemies->add_players()->set_playeruid(uid);
    }
    push.mutable_battleserverinfo()->set_tcpip("127.0.0.1");
    facade->GetProxy<battle::MatchProxy>()->UpdateData(&push);
    // This template lies in a folder next to the social ones, so it is read here and given to
    // Place directly instead of going through Read.
    const auto text =
        engine::ReadFileText(std::string(KESTROW_SOCIAL_TEMPLATES_DIR) + "/../Others/LoadingMatch.json");
    ASSERT_TRUE(text.has_value());
    engine::GameObject& object =
        Place(engine::templates::ReadTemplate(*text, "LoadingMatch", client.engine().templateTypes()));
    auto* view = object.GetComponent<battle::LoadingMatchView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->teammateGroup.Get(), nullptr);
    // Both sides come out with three entries, although the own team in the push has only two
    // players: the group size follows the room, not the number who turned up.
    view->SetContent(3, 2);
    EXPECT_EQ(view->friendInfos().size(), 3u);
    // The enemy list may be absent altogether, so its presence is asserted before its size is
    // read.
    ASSERT_TRUE(view->enemyInfos().has_value());
    EXPECT_EQ(view->enemyInfos()->size(), 3u);
    Snapshot("LoadingMatch");
}

}  // namespace
}  // namespace kestrow::hall
