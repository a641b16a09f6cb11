// Squad members, mails and friends built from their records.
#include <gtest/gtest.h>

#include "Friend.pb.h"
#include "GameServerInfos.pb.h"
#include "Team.pb.h"
#include "app/ui/UITables.h"
#include "config/rows/ArsenalRows.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "data/social/SocialData.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/data/SeasonFixtures.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;
namespace cols = testing::columns;

// Squad rows are filled from server records or from the own account. The tables give gun 1001 its
// promotions and the season levels, and the fakes stand for the account, the friend list and the
// arsenal that a row looks things up in.
class TeamPlayerDataTest : public ::testing::Test {
protected:
    TeamPlayerDataTest() {
        // Promotion row 31 names promotion 3; gun 1001 has promotions 1 to 3.
        DataFixture::Load<config::TableGunPromote>(cols::kTableGunPromote, R"(
            {"id": 31, "gunDataId": 1001, "promote": 3}, {"id": 11, "gunDataId": 1001, "promote": 1},
            {"id": 21, "gunDataId": 1001, "promote": 2})");
        DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"({"id": 1})");
        DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1001})");
        DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"({"id": 1001, "gunTypeID": 1})");
        DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
        testing::LoadDans();
    }

    // promoteID is the id of a promotion row and not the promotion itself: 31 leads to promotion
    // 3, while 404 has no row. The 150 cups give season level 2.
    static message::TeamPlayerInfo Record(bool joined, std::int32_t promoteID) {
        message::TeamPlayerInfo info;
        info.set_playerid(42);
        info.set_name("mate");
        info.set_isjoin(joined);
        info.set_professionid(2);
        info.set_gunid(1001);
        info.set_gunpromoteid(promoteID);
        info.set_isready(true);
        info.set_gameserveraddr("gs-1");
        info.set_playercups(150);
        return info;
    }

    DataFixture m_data;
    testing::AccountFakes m_fakes;
    testing::ArsenalFakes m_arsenal;
};

TEST_F(TeamPlayerDataTest, AnInvitedPlayerSetsOnlyUidNameAndTheJoinedFlag) {
    TeamPlayerData member;
    member.SetData(Record(true, 31));
    EXPECT_EQ(member.gun()->quality(), 3);
    EXPECT_TRUE(member.isReady());
    member.SetData(Record(false, 0));
    EXPECT_FALSE(member.isJoin());
    EXPECT_TRUE(member.isReady()) << "the rest keeps what it held";
    EXPECT_EQ(member.gameServerAddress(), "gs-1");

    TeamPlayerData fresh;
    // The record carries profession 2 and gun 1001, yet a fresh row keeps 0 for both, because a
    // player who has not joined gets just the uid, the name and the flag.
    fresh.SetData(Record(false, 0));
    EXPECT_EQ(fresh.id(), 42);
    EXPECT_EQ(fresh.professionID(), 0);
    EXPECT_EQ(fresh.gun()->id(), 0);
    // The invited records have promotion id 0. It must not be looked up, or each invitation would
    // log a missing row.
    EXPECT_EQ(m_data.log().CountContaining("TableGunPromote"), 0u);
}

TEST_F(TeamPlayerDataTest, AnUnknownPromotionCountsAsOneAndIsReportedOnce) {
    TeamPlayerData member;
    // Row 404 does not exist, so the gun falls back to quality 1 and stays usable, and the log
    // gets one line naming the id.
    member.SetData(Record(true, 404));
    EXPECT_EQ(member.gun()->quality(), 1);
    EXPECT_EQ(m_data.log().CountContaining("TableGunPromote is null id:404"), 1u);
}

TEST_F(TeamPlayerDataTest, TheOwnRowCarriesACopyOfTheBuildsGun) {
    // The whole chain has to stand before SetDataForMainPlayer: the build names profession 1, that
    // profession's record names primary gun uid 5, and the arsenal holds the gun with that uid.
    m_fakes.account->Set(77, 5, 0, "me");
    message::BattleBuildInfo build;
    build.set_professionid(1);
    m_fakes.account->buildData.SetData(build);
    message::ProfessionInfo record;
    record.set_professionid(1);
    record.set_cups(320);  // the season's cups are those of the unlocked professions
    record.mutable_professionbuildinfo()->set_primarygununiqueid(5);
    auto profession = std::make_unique<ProfessionData>();
    profession->SetDataDefault(1);
    profession->SetData(record);
    // The list takes ownership here, and the local pointer is null afterwards.
    m_arsenal.professions->professions.push_back(std::move(profession));
    auto arsenalGun = GoodsFactory::Empty<GunData>();
    // Uid 5 matches the primary gun of the profession record above. The quality of 2 differs from
    // the 3 that the later squad record brings, so a change leaking into the arsenal would show.
    arsenalGun->SetData(5, 1001, 1, 2, GunDurabilityType::DURABILITY_NONE, 0, 1, 0, std::nullopt,
                        std::nullopt, 0);
    m_arsenal.guns->guns.push_back(arsenalGun);

    TeamPlayerData self;
    self.SetDataForMainPlayer();
    EXPECT_TRUE(self.isSelf());
    EXPECT_EQ(self.name(), "me");
    EXPECT_EQ(self.professionID(), 1);
    EXPECT_EQ(self.seasonLevel().cups(), 320);
    // Level 2 ends at 300 cups, so 320 cups reach level 3.
    EXPECT_EQ(self.seasonLevel().id(), 3);
    EXPECT_TRUE(self.isOrganiser());
    // The pointers must differ while uid and quality agree. With a shared object, refilling the
    // row below would rewrite the player's own gun.
    ASSERT_NE(self.gun(), arsenalGun);
    EXPECT_EQ(self.gun()->uid(), 5);
    EXPECT_EQ(self.gun()->quality(), 2);

    // A squad record refilling the row leaves the arsenal's gun alone.
    self.SetData(Record(true, 31));
    EXPECT_EQ(self.seasonLevel().id(), 2);  // the record's 150 cups, recomputed
    EXPECT_EQ(arsenalGun->uid(), 5);
    EXPECT_EQ(arsenalGun->quality(), 2);
    EXPECT_EQ(self.gun()->quality(), 3);
    // The squad record has player id 42 and the account is 77, so the row no longer stands for the
    // own player.
    EXPECT_FALSE(self.isSelf());
    // The friend is added after the row was filled and isFriend still sees it, so the answer comes
    // from the current friend list and not from a value stored by SetData.
    m_fakes.friends->friends.push_back(42);
    EXPECT_TRUE(self.isFriend());
}

class MailDataTest : public ::testing::Test {
protected:
    // Attachments are turned into goods when a mail is filled, which needs the goods tables in
    // place first.
    MailDataTest() { testing::LoadGoodsTables(); }

    DataFixture m_data;
};

TEST_F(MailDataTest, ReadAndRewardStatesFollowTypeAndStatus) {
    struct Case {
        message::Const::MailType type;
        message::Const::MailStatus status;
        bool read;
        bool rewardNotReceived;
    };
    // For a reward mail READ means that the reward was taken, while NOT_RECEIVE_REWARD means
    // opened with the reward still waiting. An unread notice has nothing to receive, so the type
    // matters as well as the status.
    for (const Case& c : {Case{message::Const::REWARD, message::Const::READ, true, false},
                          Case{message::Const::REWARD, message::Const::NOT_READ, false, true},
                          Case{message::Const::REWARD, message::Const::NOT_RECEIVE_REWARD, true, true},
                          Case{message::Const::NOTICE, message::Const::NOT_READ, false, false}}) {
        message::MailInfo info;
        info.set_mailtype(c.type);
        info.set_status(c.status);
        MailData mail;
        mail.SetData(info);
        EXPECT_EQ(mail.isRead(), c.read) << c.type << "/" << c.status;
        EXPECT_EQ(mail.isRewardNotReceived(), c.rewardNotReceived) << c.type << "/" << c.status;
    }
}

TEST_F(MailDataTest, OnlyAttachmentsWithGoodsCountAndTheyOutliveTheRecord) {
    MailData mail;
    {
        // The record lives only inside this block. The checks after it would read freed memory if
        // the mail kept pointers into the record.
        message::MailInfo info;
        info.set_mailid(9);
        info.set_title("<language=EN>Hello</language>");
        // Two attachments are added but this one has no reward set, so rewards() has one entry,
        // the 500 of currency.
        info.add_mailrewards();  // an attachment without goods
        auto* gold = info.add_mailrewards()->mutable_reward();
        gold->set_gainstype(message::Const::CURRENCY);
        gold->set_smalltype(1);
        gold->set_amount(500);
        mail.SetData(info);
    }
    EXPECT_TRUE(mail.hasReward());
    const auto rewards = mail.rewards();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->amount(), 500);
    EXPECT_TRUE(rewards[0]->isFund());
    // The title was sent with a language tag around it, and the mail gives back just the text
    // inside.
    EXPECT_EQ(mail.title(), "Hello");

    // Refilling the same mail must drop the earlier 500. An attachment without goods does not make
    // hasReward true, even though the record's list is not empty.
    message::MailInfo empty;
    empty.add_mailrewards();
    mail.SetData(empty);
    EXPECT_FALSE(mail.hasReward());
    EXPECT_TRUE(mail.rewards().empty());
}

TEST(FriendDataTest, ARecordFillsTheRowAndItsOfflineTimeCountsUp) {
    DataFixture data;
    testing::LoadDans();
    DataFixture::Load<app::TableAvatar>(cols::kTableAvatar, R"([3, "head_3", 0, 0])");
    message::FriendInfo info;
    info.set_playeruid(5);
    info.set_name("pal");
    // The record counts milliseconds and elapse() gives seconds: 90'000 becomes 90.0.
    info.set_offlinetime(90'000);
    info.set_avatarid(3);
    info.set_playercups(120);
    FriendData pal;
    pal.SetData(info);
    EXPECT_EQ(pal.avatarIcon(), "head_3");
    EXPECT_EQ(pal.levelData().cups(), 120);
    EXPECT_EQ(pal.levelData().id(), 2);
    // 120 cups lie in level 2, and the next level begins at 300.
    EXPECT_EQ(pal.levelData().nextSeasonLevelCups(), 300);
    EXPECT_EQ(pal.cups(), 0);  // not the record's: the friend list's own
    EXPECT_FLOAT_EQ(pal.offlineTime().elapse(), 90.0f);
    // The time is not fixed at the record's value but runs on with the engine clock: 90 + 10 = 100
    // seconds, with half a second of room for the stepping.
    data.engine().StepSeconds(10);
    EXPECT_NEAR(pal.offlineTime().elapse(), 100.0f, 0.5f);
    // An avatar without a row must clear the icon. Keeping the old one would show "head_3" for a
    // different avatar.
    info.set_avatarid(404);
    pal.SetData(info);
    EXPECT_EQ(pal.avatarIcon(), "");
}

}  // namespace
}  // namespace kestrow::data
