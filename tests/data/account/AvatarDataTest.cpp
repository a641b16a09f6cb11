// Owned avatars and the profile of a looked-up player.
#include <gtest/gtest.h>

#include "Friend.pb.h"
#include "app/ui/UITables.h"
#include "data/account/AvatarData.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/SeasonFixtures.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;

// Loads three avatars and the dans for every test. The dans are needed because a looked-up
// player's cups are turned into a dan.
class AvatarDataTest : public ::testing::Test {
protected:
    AvatarDataTest() {
        DataFixture::Load<app::TableAvatar>(
            testing::columns::kTableAvatar,
            R"([2, "head_2", 0, 0], [5, "head_5", 0, 0], [9, "head_9", 0, 0])");
        testing::LoadDans();
    }

    // Declared before the fakes, so the engine, tables and logger in it are built first and
    // destroyed last.
    DataFixture m_data;
    testing::AccountFakes m_fakes;
};

TEST_F(AvatarDataTest, TheSelectedAvatarComesFirstAndTheRestByID) {
    struct Case {
        std::int32_t selected;
        std::vector<std::int32_t> order;
    };
    AvatarData avatars;
    // Given out of order, so the sorted results below cannot simply be the input order.
    avatars.SetData(std::vector<std::int32_t>{5, 2, 9});
    // The same object is reselected each time: 9 moves ahead of 2 and 5, then drops back behind
    // them when 2 is chosen. Selecting 4, which is not in the list, leaves plain id order.
    for (const Case& c : {Case{9, {9, 2, 5}}, Case{2, {2, 5, 9}}, Case{4, {2, 5, 9}}}) {
        avatars.SetSelectAvatar(c.selected);
        std::vector<std::int32_t> order;
        for (const AvatarItemData* item : avatars.sortedItems()) {
            order.push_back(item->id());
        }
        EXPECT_EQ(order, c.order) << c.selected;
    }
    // Relies on the case with 4 being the last one of the loop.
    EXPECT_EQ(avatars.selectedAvatar(), nullptr);  // 4 is not owned
    avatars.SetSelectAvatar(5);
    ASSERT_NE(avatars.selectedAvatar(), nullptr);
    EXPECT_EQ(avatars.selectedAvatar()->icon(), "head_5");
}

TEST_F(AvatarDataTest, AnAvatarWithoutARowIsKeptWithAnEmptyIcon) {
    AvatarData avatars;
    avatars.SetData(std::vector<std::int32_t>{2, 404});
    ASSERT_EQ(avatars.items().size(), 2u);
    EXPECT_EQ(avatars.GetAvatar(404)->icon(), "");
    // Exactly one line, although the icon was read as well: the missing row is reported once, not
    // at each use.
    EXPECT_EQ(m_data.log().CountContaining("TableAvatar is NULL with id: 404"), 1u);
    avatars.SetData(std::vector<std::int32_t>{9});
    EXPECT_EQ(avatars.items().size(), 1u);  // replaced, not added to
}

TEST_F(AvatarDataTest, ALookedUpPlayerKeepsTheReplyAndKnowsTheOwnAccount) {
    // Gives the own account uid 77, which the reply below shares at first and then no longer does.
    m_fakes.account->Set(77, 5, 0);
    message::LookUpPlayerInfoReply reply;
    reply.set_playeruid(77);
    reply.set_name("<b>x</b>");
    reply.set_pantakillnum(4);
    reply.set_avatarid(9);
    reply.set_playercups(250);
    LookUpPlayerData player;
    player.SetData(reply, "gs-2");
    EXPECT_TRUE(player.isMainPlayer());
    EXPECT_EQ(player.name, "<b>x</b>");  // stored as received
    EXPECT_EQ(player.pentaKillNum, 4);
    EXPECT_EQ(player.gameServerAddress, "gs-2");
    EXPECT_EQ(player.avatarIcon(), "head_9");
    EXPECT_EQ(player.playerCups, 250);
    // The dans start at 0, 100 and 300 cups, so 250 falls in dan 2.
    EXPECT_EQ(player.levelData.id(), 2);
    // The reply is reused with two fields changed, so a level that SetData failed to refill would
    // still read 2.
    reply.set_playeruid(78);
    reply.set_playercups(20);
    player.SetData(reply, "gs-2");
    EXPECT_FALSE(player.isMainPlayer());
    EXPECT_EQ(player.levelData.id(), 1);  // refilled, not kept from the last look-up
    EXPECT_EQ(player.levelData.nextSeasonLevelCups(), 100);
}

}  // namespace
}  // namespace kestrow::data
