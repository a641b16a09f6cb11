// The match loading screen's two columns: built from the match with the own column flipped or
// not, the full 64-bit uids kept in both, more players than the room's size, a room of one team,
// and joins that fill a free slot, find their own, or add a row.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Battle.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "battle/session/LoadingMatchModule.h"
#include "battle/session/MatchProxy.h"
#include "engine/ui/RectTransform.h"
#include "tests/battle/NetFixture.h"

namespace kestrow::battle {
namespace {

using Column = std::vector<LoadingMatchInfo>;

constexpr LoadingMatchInfo kLoadingPh{};
// Uids past 32 bits: a slot that kept only the low half would not match a later join.
constexpr LoadingMatchInfo kLoadingA{0x1'0000'0011, 1}, kLoadingB{0x1'0000'0012, 2};
constexpr LoadingMatchInfo kLoadingE0{0x2'0000'0020, 3}, kLoadingE1{0x2'0000'0021, 4},
    kLoadingE2{0x2'0000'0022, 5};

message::BattleStartInfoPush LoadingMatchPush(const Column& mates, const Column& enemies) {
    // Without an own account the player is in neither team: the second team is taken as the own.
    message::BattleStartInfoPush push;
    auto* first = push.add_teams();
    for (const auto& enemy : enemies) {
        auto* player = first->add_players();
        player->set_playeruid(enemy.playerUid);
        player->set_avatar(enemy.avatar);
    }
    auto* second = push.add_teams();
    for (const auto& mate : mates) {
        auto* player = second->add_players();
        player->set_playeruid(mate.playerUid);
        player->set_avatar(mate.avatar);
    }
    push.mutable_battleserverinfo()->set_tcpip("127.0.0.1");
    return push;
}

class LoadingMatchTest : public ::testing::Test, protected testing::NetFixture {
protected:
    LoadingMatchTest() {
        facade->RegisterProxy<MatchProxy>(std::make_shared<MatchProxy>());
        view =
            &engine::ui::RectTransform::Create("LoadingMatch").gameObject().AddComponent<LoadingMatchView>();
    }
    void Match(const Column& mates, const Column& enemies) {
        const auto push = LoadingMatchPush(mates, enemies);
        facade->GetProxy<MatchProxy>()->UpdateData(&push);
    }

    LoadingMatchView* view = nullptr;
};

TEST_F(LoadingMatchTest, TheColumnsListTheMatchWithPlaceholdersUpToTheRoomSize) {
    struct Case {
        const char* name;
        bool flip;
        int teamSize;
        Column mates;
        Column expectedFriends;
        Column expectedEnemies;
    };
    const Case cases[] = {
        {"flipped",
         true,
         5,
         {kLoadingA, kLoadingB},
         {kLoadingPh, kLoadingPh, kLoadingPh, kLoadingB, kLoadingA},
         {kLoadingE0, kLoadingE1, kLoadingE2, kLoadingPh, kLoadingPh}},
        {"not flipped",
         false,
         5,
         {kLoadingA, kLoadingB},
         {kLoadingA, kLoadingB, kLoadingPh, kLoadingPh, kLoadingPh},
         {kLoadingE0, kLoadingE1, kLoadingE2, kLoadingPh, kLoadingPh}},
        {"more mates than the room's size",
         false,
         2,
         {kLoadingA, kLoadingB, kLoadingA},
         {kLoadingA, kLoadingB, kLoadingA},
         {kLoadingE0, kLoadingE1, kLoadingE2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Match(c.mates, {kLoadingE0, kLoadingE1, kLoadingE2});
        view->flipFriend = c.flip;
        view->SetContent(c.teamSize, 2);
        EXPECT_EQ(view->friendInfos(), c.expectedFriends);
        ASSERT_TRUE(view->enemyInfos().has_value());
        EXPECT_EQ(*view->enemyInfos(), c.expectedEnemies);
    }
}

TEST_F(LoadingMatchTest, JoinsFillAFreeSlotFindTheirOwnOrAddARow) {
    Match({kLoadingA}, {kLoadingE0, kLoadingE1});
    view->SetContent(3, 2);
    ASSERT_EQ(view->friendInfos(), (Column{kLoadingPh, kLoadingPh, kLoadingA}));

    // The own column fills from its end while flipped.
    const LoadingMatchInfo c{0x3'0000'0001, 7};
    view->AddPlayer(c, true);
    EXPECT_EQ(view->friendInfos(), (Column{kLoadingPh, c, kLoadingA}));
    // A listed enemy, met before any free slot, changes nothing: its slot kept the whole uid.
    view->AddPlayer(kLoadingE1, false);
    EXPECT_EQ(*view->enemyInfos(), (Column{kLoadingE0, kLoadingE1, kLoadingPh}));
    // A join into a full column adds a row.
    view->AddPlayer(kLoadingE2, false);
    const LoadingMatchInfo late{0x3'0000'0002, 8};
    view->AddPlayer(late, false);
    EXPECT_EQ(*view->enemyInfos(), (Column{kLoadingE0, kLoadingE1, kLoadingE2, late}));
}

TEST_F(LoadingMatchTest, ARoomOfOneTeamHasNoEnemyColumnAndIgnoresEnemyJoins) {
    Match({kLoadingA, kLoadingB}, {});
    view->SetContent(2, 1);
    EXPECT_FALSE(view->enemyInfos().has_value());
    view->AddPlayer(kLoadingE0, false);
    EXPECT_FALSE(view->enemyInfos().has_value());
    EXPECT_EQ(view->friendInfos(), (Column{kLoadingB, kLoadingA}));
}

TEST_F(LoadingMatchTest, APlayerJoinGoesToTheColumnOfItsSide) {
    Match({kLoadingA}, {kLoadingE0});
    view->flipFriend = false;
    view->SetContent(2, 2);
    auto module = framework::MediatorBase::Create<LoadingMatchModule>(view);
    message::SCP_PlayerJoinOther mate;
    mate.set_playeruid(0x4'0000'0001);
    mate.set_avatarid(6);
    mate.set_teamside(1);
    module->OnPlayerJoined(mate);
    message::SCP_PlayerJoinOther rival = mate;
    rival.set_teamside(2);
    rival.set_playeruid(0x4'0000'0002);
    module->OnPlayerJoined(rival);
    EXPECT_EQ(view->friendInfos(), (Column{kLoadingA, {0x4'0000'0001, 6}}));
    EXPECT_EQ(*view->enemyInfos(), (Column{kLoadingE0, {0x4'0000'0002, 6}}));
}

}  // namespace
}  // namespace kestrow::battle
