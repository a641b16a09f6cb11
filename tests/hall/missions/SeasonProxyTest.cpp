// The season over a scripted gateway: the poll while open with no time left, the rankings (each
// with its own player count), the season end from the red-dot push to the pop-up flag, the rank
// bonus claim, and replies without their record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/profession/ProfessionRecords.h"
#include "tests/hall/missions/MissionsRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;

// The season is 1, the one the rank bonus rows of the fixture belong to. The time left is in
// milliseconds, so 2'000 means 2 s, and `claimed` lists the ids of milestones already paid.
message::SeasonInfoReply Info(Const::SeasonStatus status, std::int64_t remainMs,
                              std::vector<int> claimed = {}) {
    message::SeasonInfoReply reply;
    auto* info = reply.mutable_seasoninfo();
    info->set_seasonid(1);
    info->set_seasonstatus(status);
    info->set_seasonremaintime(remainMs);
    for (int id : claimed) {
        info->add_rankbonus(id);
    }
    return reply;
}

// The listed rows take the places 1 to `rows`. The own rank and the player count are set apart
// from them, so a ranking can show one row while the player stands at 150.
message::RankReply Ranking(Const::RankType type, std::int64_t ownRank, std::int64_t players, int rows) {
    message::RankReply reply;
    reply.set_ranktype(type);
    reply.mutable_mainplayer()->set_rank(ownRank);
    reply.mutable_mainplayer()->set_name("Me");
    reply.set_allserverplayernum(players);
    for (int i = 0; i < rows; ++i) {
        reply.add_toprank()->set_rank(i + 1);
    }
    return reply;
}

// The profession proxy's intake as the season hands it records: "list 3 4" or "one 5".
struct RecordingProfessions final : data::IProfessionRecords {
    // One entry for each call, in order, so a test sees how often and through which overload the
    // records came, not just which ones.
    std::vector<std::string> calls;
    void UpdateData(const message::ProfessionInfo& info) override {
        calls.push_back("one " + std::to_string(info.professionid()));
    }
    // A whole list makes one entry: 3 and 4 give "list 3 4", and an empty list would give a bare
    // "list".
    void UpdateData(const google::protobuf::RepeatedPtrField<message::ProfessionInfo>& infos) override {
        std::string call = "list";
        for (const auto& info : infos) {
            call += " " + std::to_string(info.professionid());
        }
        calls.push_back(call);
    }
};

class SeasonProxyTest : public ::testing::Test, protected MissionsRig {
protected:
    // The rig's constructor has run by now, so the proxies exist already; these rows only have to
    // be there before the first season is synced. Milestones 1 and 2 belong to season 1, and 100
    // is the last place that a ranking shows as a plain number when it knows its player count.
    SeasonProxyTest() {
        DataFixture::Load<config::TableSeasonRankBonus>(data::testing::columns::kTableSeasonRankBonus, R"(
            {"id": 1, "seasonid": 1, "cups": 100, "rewardType": 1},
            {"id": 2, "seasonid": 1, "cups": 200, "rewardType": 1})");
        DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst,
                                              R"([127, "maxDisplayRankNum", "int", "100"])");
    }
    // The snapshot carries the season and no other part. Even an empty `info` makes that part
    // present, which is not the same as leaving it out.
    void SyncSeason(const message::SeasonInfoReply& info) {
        message::SyncInfoReply snapshot;
        *snapshot.mutable_seasoninfo() = info;
        Sync(snapshot);
    }
};

// The open season has 2 s left. At about 1.9 s nothing has been sent; the polls then come at about
// 2, 12 and 22 s, and the run ends just before 23 s, so there are three. They go on although none
// of them is answered.
TEST_F(SeasonProxyTest, OnlyAnOpenSeasonWithNoTimeLeftIsPolledEvery10sInTheHall) {
    SyncSeason(Info(Const::OffSeason, 0));
    RunFor(30);
    EXPECT_TRUE(SentTimes(ids::SeasonInfoRequest).empty()) << "a closed season never polls";

    SyncSeason(Info(Const::OnSeason, 2'000));
    EXPECT_EQ(Season().season().state(), data::ESeasonState::Open);
    RunFor(1.8);
    EXPECT_TRUE(SentTimes(ids::SeasonInfoRequest).empty());
    RunFor(21);
    const auto polls = SentTimes(ids::SeasonInfoRequest);
    ASSERT_EQ(polls.size(), 3u);
    // Measured between the second and the third poll, so the moment at which the time ran out
    // plays no part.
    EXPECT_NEAR(polls[2] - polls[1], 10.0, 0.05);
    // A reply with the next season's time stops it.
    Answer(ids::SeasonInfoRequest, ids::SeasonInfoReply, Info(Const::OnSeason, 86'400'000));
    RunFor(30);
    EXPECT_EQ(SentTimes(ids::SeasonInfoRequest).size(), 3u);
}

// The season part is there but its inner record is missing. The proxy reports that once and keeps
// season 1 open, where taking the empty reply over would have reset both.
TEST_F(SeasonProxyTest, ASeasonReplyWithoutItsRecordKeepsTheSeasonAndSendsNothing) {
    SyncSeason(Info(Const::OnSeason, 86'400'000, {1}));
    // Drops the lines of the first snapshot, so that the count at the end sees only what the
    // second one caused.
    trace.clear();
    SyncSeason(message::SeasonInfoReply());
    EXPECT_EQ(Season().season().seasonID(), 1);
    EXPECT_EQ(Season().season().state(), data::ESeasonState::Open);
    EXPECT_EQ(logger->CountContaining("SeasonInfo is Null"), 1u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Event.Season.InfoUpdate"), 0);
}

// Places past 100 are shown as a share of the players when the ranking knows their number, and as
// the plain place when that number is 0.
TEST_F(SeasonProxyTest, EachRankingKeepsItsLastReplyAndItsOwnPlayerCount) {
    Season().RankingRequest(RankingType::Friends);
    // Both requests are kept, because Answer would reach only the newer one.
    const auto first = Gateway().Last(ids::RankRequest);
    Season().RankingRequest(RankingType::Friends);
    const auto second = Gateway().Last(ids::RankRequest);
    ASSERT_EQ(Gateway().Count(ids::RankRequest), 2);
    EXPECT_EQ(BodyOf<message::RankRequest>(*second).ranktype(), Const::FRIEND_RANK);
    // Both replies are handled in the one step below, in the order sent. The second has one row
    // where the first had three, so a single item shows that the list is replaced and not added
    // to.
    Gateway().Send(ids::RankReply, first->requestId, Ranking(Const::FRIEND_RANK, 2, 3, 3));
    Gateway().Send(ids::RankReply, second->requestId, Ranking(Const::FRIEND_RANK, 150, 0, 1));
    Step(0.1);
    EXPECT_EQ(Season().friendsRanking().items().size(), 1u) << "the last reply";
    // Past the shown places: a share of this ranking's own count, none while it is 0.
    EXPECT_EQ(Season().friendsRanking().ownRankText(), "150");

    Season().RankingRequest(RankingType::AllAera);
    Answer(ids::RankRequest, ids::RankReply, Ranking(Const::SEASON_PLAYER_RANK, 150, 600, 2));
    // Place 150 of 600 players is 150 / 600, or 25.00%.
    EXPECT_EQ(Season().seasonRanking().ownRankText(), "25.00%");
    EXPECT_EQ(Season().friendsRanking().allPlayers(), 0) << "the friends' count is its own";
    EXPECT_EQ(Season().friendsRanking().items().size(), 1u);

    // A type without a ranking, or a reply without the own row, is dropped with a line.
    kestrow::testing::LogCapture log;
    // Registered only now, so the replies accepted above are not in the count, and 0 means that
    // neither of the two dropped ones was announced.
    int replies = 0;
    bus().RegisterT<Const::RankType>(
        names::Season::RANKING_REPLY,
        framework::Callback<const Const::RankType&>([&](const Const::RankType&) { ++replies; }));
    Season().RankingRequest(RankingType::AllAera);
    // The request asked for the season's ranking, yet the type in the reply decides where it goes,
    // and this one has nowhere to go.
    Answer(ids::RankRequest, ids::RankReply, Ranking(Const::SEASON_LEGION_RANK, 1, 5, 4));
    auto ownless = Ranking(Const::SEASON_PLAYER_RANK, 1, 5, 4);
    // The four listed rows are still in the reply. It is refused all the same, so the ranking
    // keeps the two items it had.
    ownless.clear_mainplayer();
    Season().RankingRequest(RankingType::AllAera);
    Answer(ids::RankRequest, ids::RankReply, ownless);
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(Season().seasonRanking().items().size(), 2u);
    EXPECT_TRUE(log.Contains("type 2 has no ranking")) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.Contains("without the own row")) << ::testing::PrintToString(log.lines);
}

// The push starts a chain: it makes the proxy ask for the rewards and for the season, and the
// reply with the rewards brings a full hall sync and raises the pop-up flag.
TEST_F(SeasonProxyTest, TheSeasonEndPushAsksForTheRewardsThenTheSeasonAndFlagsThePopUp) {
    SyncSeason(Info(Const::OnSeason, 0));
    RunFor(0.2);  // the poll of the season that ran out
    // Counted after the season's own sync, so that just the one caused by the rewards is added.
    const int syncsBefore = Gateway().Count(ids::SyncInfoRequest);
    const std::size_t sentBefore = Gateway().SentMessages().size();
    message::ReddotReply push;
    push.set_type(Const::REDDOT_TYPE_SEASON_END);
    push.set_count(1);
    // A push answers no request, so its request id is 0.
    Gateway().Send(ids::ReddotReply, 0, push);
    Step(0.1);
    std::vector<int> order;
    const auto sent = Gateway().SentMessages();
    for (std::size_t i = sentBefore; i < sent.size(); ++i) {
        order.push_back(sent[i].msgType);
    }
    // The whole list is compared, so a third request in that frame or a change of order fails as
    // well.
    EXPECT_EQ(order, (std::vector<int>{ids::SeasonEndRewardRequest, ids::SeasonInfoRequest}));
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_SEASON_END), 1);

    message::SeasonEndRewardReply rewards;
    rewards.mutable_reward()->set_resetcups(80);
    rewards.mutable_reward()->set_lastseasoncups(350);
    Answer(ids::SeasonEndRewardRequest, ids::SeasonEndRewardReply, rewards);
    EXPECT_EQ(Season().seasonEndRewards().lastSeasonCups(), 350);
    EXPECT_EQ(Gateway().Count(ids::SyncInfoRequest), syncsBefore + 1) << "a full hall sync";
    data::ISeasonEndNotice* notice = data::SeasonEndNotice();
    ASSERT_EQ(notice, static_cast<data::ISeasonEndNotice*>(&Season()));
    // Away from home the flag waits; the queue takes it once.
    RunFor(5);
    EXPECT_TRUE(notice->needShowSeasonEnd());
    // Taking the notice is what lowers the flag, so the pop-up comes once for each season end.
    notice->TakeSeasonEnd();
    EXPECT_FALSE(notice->needShowSeasonEnd());
}

// The reply, not the request, decides what is marked: it lists 2, which has a row, and 99, which
// has none and is passed over. Milestone 1 is not listed and stays open.
TEST_F(SeasonProxyTest, ARankBonusClaimPaysAndMarksOnlyTheListedMilestones) {
    SyncSeason(Info(Const::OnSeason, 86'400'000));
    ASSERT_EQ(Season().season().bonusData().items().size(), 2u);
    // Read before the claim, so the check holds whatever the account starts with: the gain of 70
    // has to be the whole difference.
    const std::int64_t fundBefore = facade->GetProxy<MainPlayerProxy>()->data().fund();
    Season().SeasonRankBonusRequest(2, 0);
    EXPECT_EQ(BodyOf<message::SeasonRankBonusRequest>(*Gateway().Last(ids::SeasonRankBonusRequest))
                  .seasonrankbonusid(),
              2);
    message::SeasonRankBonusReply claimed;
    claimed.add_seasonrankbonusids(2);
    claimed.add_seasonrankbonusids(99);
    auto* gain = claimed.add_gains();
    gain->set_gainstype(Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(70);
    Answer(ids::SeasonRankBonusRequest, ids::SeasonRankBonusReply, claimed);
    const auto& items = Season().season().bonusData().items();
    EXPECT_FALSE(items[0].isReceived());
    EXPECT_TRUE(items[1].isReceived());
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), fundBefore + 70);
    // The settlement push only raises its flag.
    Gateway().Send(ids::SeasonCalculateReply, 0, message::SeasonCalculateReply());
    Step(0.1);
    // The flag stays up until it is removed by hand.
    EXPECT_TRUE(Season().isSeasonResultCached());
    Season().RemoveSeasonResultCache();
    EXPECT_FALSE(Season().isSeasonResultCached());
}

TEST_F(SeasonProxyTest, TheSeasonRepliesHandTheirProfessionsToTheProfessionRecords) {
    auto professions = std::make_shared<RecordingProfessions>();
    // The recorder has to be in place before the first season arrives, or calls made before that
    // would go unseen.
    data::SetProfessionRecords(professions);
    SyncSeason(Info(Const::OnSeason, 86'400'000));
    EXPECT_TRUE(professions->calls.empty()) << "the snapshot's professions have their own step";

    Season().SeasonInfoRequest();
    message::SeasonInfoReply info = Info(Const::OnSeason, 86'400'000);
    info.add_professioninfo()->set_professionid(3);
    info.add_professioninfo()->set_professionid(4);
    Answer(ids::SeasonInfoRequest, ids::SeasonInfoReply, info);
    // Both professions come in one call, in the order of the reply.
    EXPECT_EQ(professions->calls, std::vector<std::string>{"list 3 4"});

    // A reply without its season is refused whole: its professions are not applied either.
    professions->calls.clear();
    Season().SeasonInfoRequest();
    message::SeasonInfoReply bare;
    bare.add_professioninfo()->set_professionid(6);
    Answer(ids::SeasonInfoRequest, ids::SeasonInfoReply, bare);
    EXPECT_TRUE(professions->calls.empty());
    EXPECT_EQ(logger->CountContaining("SeasonInfo is Null"), 1u);

    // The dan reward reply: its profession only when it carries one.
    professions->calls.clear();
    // The first of two claims is answered with profession 5 and the second with an empty reply.
    // One entry at the end shows that the second made no call at all, not even with an empty
    // record.
    Season().SeasonRankBonusRequest(1, 5);
    message::SeasonRankBonusReply claimed;
    claimed.mutable_professioninfo()->set_professionid(5);
    Answer(ids::SeasonRankBonusRequest, ids::SeasonRankBonusReply, claimed);
    Season().SeasonRankBonusRequest(2, 5);
    Answer(ids::SeasonRankBonusRequest, ids::SeasonRankBonusReply, message::SeasonRankBonusReply());
    EXPECT_EQ(professions->calls, std::vector<std::string>{"one 5"});
}

}  // namespace
}  // namespace kestrow::hall::testing
