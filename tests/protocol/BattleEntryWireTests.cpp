// Byte-exact encodings of the battle entry messages: high field numbers with
// two-byte tags, negative int32 in ten bytes, present-but-empty records, absent
// fields, packed lists, and how merges and unknown fields behave.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using testing::FromHex;
using testing::Wire;

struct WireCase {
    const char* name;
    std::function<std::unique_ptr<Message>()> build;
    const char* hex;
};

template <typename T>
std::unique_ptr<Message> Make(const std::function<void(T&)>& fill) {
    auto message = std::make_unique<T>();
    fill(*message);
    return message;
}

template <typename T>
std::unique_ptr<Message> Empty() {
    return std::make_unique<T>();
}

void ExpectVectors(const std::vector<WireCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = c.build();
        EXPECT_EQ(Wire(*message), c.hex);
        EXPECT_EQ(message->ByteSizeLong(), FromHex(c.hex).size());

        std::unique_ptr<Message> read(message->New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.hex)));
        EXPECT_TRUE(MessageDifferencer::Equals(*read, *message));
        EXPECT_EQ(Wire(*read), c.hex);
    }
}

TEST(BattleEntryWire, BattleFileVectors) {
    ExpectVectors({
        {"server list request has no body", Empty<message::CSP_GetBattleServerList>, ""},
        {"empty server list", Empty<message::SCP_GetBattleServerList>, ""},
        {"history request has no body", Empty<message::BattleRecordRequest>, ""},
        {"quota refresh request has no body", Empty<message::BattleResultRefreshMetalLimitRequest>, ""},
        {"reply without a scoreboard writes no field 32", Empty<message::BattleResultReply>, ""},
        // Every field from 16 on takes two tag bytes; present empty records are written.
        {"battle result in field-number order",
         [] {
             return Make<message::BattleResultReply>([](auto& m) {
                 m.set_playeraddexp(1);
                 m.add_gains();
                 m.add_cost();
                 m.mutable_battleresultscore();
                 m.set_battlemode(message::GlobalConst::SEASON_MODE);
                 m.add_dropgains();
                 m.set_originaddmetal(1);
                 m.mutable_metallimit();
                 m.mutable_playerinfo();
             });
         },
         "58 01 72 00 7a 00 82 02 00 90 03 02 9a 03 00 a0 03 01 aa 03 00 e2 03 00"},
        {"team record lost: -1 takes ten bytes",
         [] { return Make<message::BattleRecordTeamMsg>([](auto& m) { m.set_result(-1); }); },
         "18 ff ff ff ff ff ff ff ff ff 01"},
        {"battle start: teams are field 4, the room field 5",
         [] {
             return Make<message::BattleStartInfoPush>([](auto& m) {
                 auto* player = m.add_teams()->add_players();
                 player->set_playeruid(5);
                 player->set_avatar(2);
                 m.mutable_battleserverinfo()->set_kcpport(7);
             });
         },
         "22 06 0a 04 08 05 28 02 2a 02 58 07"},
        {"cancel names the own uid",
         [] { return Make<message::PlayerCancelBattleMatchRequest>([](auto& m) { m.set_playeruid(5); }); },
         "08 05"},
        {"build change leaves a zero consumable off the wire",
         [] {
             return Make<message::ChangeBattleBuildRequest>(
                 [](auto& m) { m.mutable_buildinfo()->set_professionid(3); });
         },
         "0a 02 18 03"},
        {"statistics reply uses field 2",
         [] {
             return Make<message::PlayerBattleStatisticsReply>(
                 [](auto& m) { m.mutable_playerbattlestatistics(); });
         },
         "12 00"},
        {"server list push",
         [] {
             return Make<message::GameNotifyClientBattleServerListStateChanged>(
                 [](auto& m) { m.add_battleserver()->set_index(1); });
         },
         "0a 02 28 01"},
        {"server-side cancel with its competition",
         [] {
             return Make<message::C_BM_PlayerCancelBattleMatchRequest>([](auto& m) {
                 m.set_playeruid(1);
                 m.set_battlemode(message::GlobalConst::ACTIVITY_MODE);
                 m.set_ispvc(true);
                 m.set_isonline(true);
             });
         },
         "08 01 10 04 18 01 20 01"},
        {"performance breakdown",
         [] {
             return Make<message::PerformanceScoreInfo>([](auto& m) {
                 m.set_addperformancescore(9);
                 m.set_base(3);
                 m.set_extra(-1);
             });
         },
         "08 09 10 03 30 ff ff ff ff ff ff ff ff ff 01"},
    });
}

TEST(BattleEntryWire, ChallengeFileVectors) {
    ExpectVectors({
        {"quota query has no body", Empty<message::MetalLimitRequest>, ""},
        {"used-up quota due now is empty", Empty<message::MetalLimitReply>, ""},
        {"quota beyond 32 bits",
         [] {
             return Make<message::MetalLimitReply>([](auto& m) {
                 m.set_curmetalquota(std::int64_t{1} << 31);
                 m.set_nextrefreshremaintime(90000);
             });
         },
         "08 80 80 80 80 08 10 90 bf 05"},
        {"bought attempts with their cost",
         [] {
             return Make<message::BuyChallengeTimesReply>([](auto& m) {
                 m.mutable_challengeinfo()->set_canchallengetimes(2);
                 m.add_cost()->set_amount(5);
             });
         },
         "0a 02 08 02 12 02 18 05"},
    });
}

TEST(BattleEntryWire, MergesTakeSetValuesAndAppendCopies) {
    message::BattleRecordMsg record;
    record.set_battletime(100);
    record.add_teams()->set_teamid(1);
    message::BattleRecordMsg other;
    other.set_roomruleid(4);
    other.add_teams()->set_teamid(2);
    other.add_teams()->set_teamid(3);
    record.MergeFrom(other);
    EXPECT_EQ(record.battletime(), 100);
    EXPECT_EQ(record.roomruleid(), 4);
    ASSERT_EQ(record.teams_size(), 3);
    EXPECT_EQ(record.teams(0).teamid(), 1);
    EXPECT_EQ(record.teams(2).teamid(), 3);
    record.mutable_teams(1)->set_teamid(9);
    EXPECT_EQ(other.teams(0).teamid(), 2);  // copies, not shared records

    // A scoreboard this reply lacks is created and merged field by field.
    message::BattleResultReply reply;
    reply.add_gains()->set_amount(1);
    message::BattleResultReply update;
    update.mutable_battleresultscore()->add_teamscore()->set_iswin(true);
    update.add_gains()->set_amount(2);
    update.mutable_metallimit()->set_curmetalquota(7);
    reply.MergeFrom(update);
    ASSERT_TRUE(reply.has_battleresultscore());
    EXPECT_TRUE(reply.battleresultscore().teamscore(0).iswin());
    EXPECT_EQ(reply.metallimit().curmetalquota(), 7);
    ASSERT_EQ(reply.gains_size(), 2);
    EXPECT_EQ(reply.gains(1).amount(), 2);
}

// Numbers the schema leaves unused are kept and written back after the known ones.
TEST(BattleEntryWire, UnusedNumbersAreHeldAsUnknownFields) {
    struct Case {
        const char* name;
        const Message& prototype;
        const char* read;
        const char* written;
    };
    const Case cases[] = {
        {"result field 12 between exp and gains", message::BattleResultReply::default_instance(),
         "58 01 60 07 72 00", "58 01 72 00 60 07"},
        {"battle start fields 1 to 3", message::BattleStartInfoPush::default_instance(), "08 01 2a 00",
         "2a 00 08 01"},
        {"statistics reply field 1", message::PlayerBattleStatisticsReply::default_instance(), "08 01",
         "08 01"},
        {"empty request with a field", message::BattleRecordRequest::default_instance(), "08 01", "08 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Message> read(c.prototype.New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.read)));
        EXPECT_FALSE(read->GetReflection()->GetUnknownFields(*read).empty());
        EXPECT_EQ(Wire(*read), c.written);
    }
}

}  // namespace
}  // namespace kestrow::protocol::hall
