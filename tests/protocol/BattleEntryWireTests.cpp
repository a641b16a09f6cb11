// Byte-exact encodings of the battle entry messages: high field numbers with
// two-byte tags, negative int32 in ten bytes, present-but-empty records, absent
// fields, packed lists, and how merges and unknown fields behave.

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "Battle.pb.h"
#include "BattleMatch.pb.h"
#include "Challenge.pb.h"
#include "Team.pb.h"
#include "common/BattleServerIndexAndPing.pb.h"
#include "common/SinglePlayerJoinRequest.pb.h"
#include "protocol/MessageContract.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using testing::FromHex;
using testing::Wire;

using testing::ExpectVectors;
using testing::Make;
using testing::WireCase;

// Yields a message with nothing set. It is passed by name, without a call, where other rows give a
// lambda, so a row for a default message needs just its type.
template <typename T>
std::unique_ptr<Message> Empty() {
    return std::make_unique<T>();
}

// Expected bytes read as tag, then value. A tag is the field number times 8 plus the wire type: 0
// for varints, 1 for eight bytes, 2 for length-prefixed data, 5 for four bytes. Zero scalars are
// left out, while a sub-message that was created is written with length 0 even when it holds
// nothing.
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
             // 58 is field 11, and 72 and 7a are fields 14 and 15. Field 32 gives 32 * 8 + 2 =
             // 258, which no longer fits in seven bits and becomes 82 02; field 50 as a varint
             // gives 400, or 90 03. The output follows the numbers, whatever order the setters run
             // in.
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
             // Lengths build up from the inside: the player is 08 05 28 02, four bytes, its
             // wrapper in the team adds 0a 04 and makes six, and the push puts 22 06 in front. The
             // room record follows as 2a 02 58 07, with the port in field 11.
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
             // Creating the empty record is what puts 12 00 on the wire. Number 1 is not used by
             // this reply, and a value sent there ends up among the unknown fields, as the last
             // test shows.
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
             // Fields 3 to 5 stay zero and are skipped, so field 6 follows field 2 directly. A
             // negative int32 is sign-extended to 64 bits before encoding, and it takes ten groups
             // of seven bits to carry that.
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
                 // This is one more than the largest int32, so the quota must be a 64-bit field.
                 // The constant is shifted as int64_t because a 32-bit int cannot hold the result.
                 // In the bytes, 08 is the fifth group: 8 * 2^28 = 2^31.
                 m.set_curmetalquota(std::int64_t{1} << 31);
                 // 90000 splits into the seven-bit groups 16, 63 and 5, lowest first: 16 + 63 *
                 // 128 + 5 * 16384. The high bit marks that more follows, which turns them into 90
                 // bf 05.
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

// The uid sits in field 1 of some team messages and field 2 of others: 08 05 in a refusal push, 10
// 05 in a kick-out. Mixing the numbers up would still parse, with the value set aside as unknown,
// so exact bytes are needed to notice it.
TEST(BattleEntryWire, TeamFileVectors) {
    ExpectVectors({
        {"new member record is empty", Empty<message::TeamPlayerInfo>, ""},
        {"joined member",
         [] {
             return Make<message::TeamPlayerInfo>([](auto& m) {
                 m.set_playerid(5);
                 m.set_isjoin(true);
             });
         },
         "08 05 58 01"},
        {"uid -1 takes ten bytes",
         [] { return Make<message::TeamPlayerInfo>([](auto& m) { m.set_playerid(-1); }); },
         "08 ff ff ff ff ff ff ff ff ff 01"},
        {"member cups are field 12",
         [] { return Make<message::TeamPlayerInfo>([](auto& m) { m.set_playercups(300); }); }, "60 ac 02"},
        {"team of one member",
         [] { return Make<message::TeamInfoReply>([](auto& m) { m.add_playerinfos()->set_playerid(5); }); },
         "0a 02 08 05"},
        {"no team", Empty<message::TeamInfoReply>, ""},
        {"team info request has no body", Empty<message::TeamInfoRequest>, ""},
        {"refusal leaves the false flag off the wire",
         [] { return Make<message::TeamAgreeJoinInRequest>([](auto& m) { m.set_fromplayeruid(5); }); },
         "10 05"},
        {"acceptance",
         [] {
             return Make<message::TeamAgreeJoinInRequest>([](auto& m) {
                 // The refusal row above carries the uid alone, so a receiver has to read a
                 // missing flag as a refusal; acceptance is the case that writes it.
                 m.set_isagree(true);
                 m.set_fromplayeruid(5);
             });
         },
         "08 01 10 05"},
        {"invite names the friend",
         [] { return Make<message::TeamInviteRequest>([](auto& m) { m.set_targetuid(9); }); }, "08 09"},
        {"join without a leader record writes field 1 only",
         [] {
             // A leader record that was not touched is absent, unlike the one in the invitation
             // row below, where the mutable_ call alone leaves an empty record and writes 0a 00.
             return Make<message::TeamOtherAgreeJoinIn>(
                 [](auto& m) { m.mutable_playerinfo()->set_playerid(5); });
         },
         "0a 02 08 05"},
        {"invitation from an empty record",
         [] { return Make<message::TeamBeInvited>([](auto& m) { m.mutable_fromplayerinfo(); }); }, "0a 00"},
        {"kick-out names the uid in field 2",
         [] { return Make<message::TeamPlayerBeKickOut>([](auto& m) { m.set_playerid(5); }); }, "10 05"},
        {"ready with one server report",
         [] {
             return Make<message::TeamPlayerReadyRequest>([](auto& m) {
                 m.set_isready(true);
                 m.add_battleserverindexandpinglist()->set_index(1);
             });
         },
         "08 01 12 02 08 01"},
        {"cancel-ready without servers is empty", Empty<message::TeamPlayerReadyRequest>, ""},
        {"departure with the new leader",
         [] {
             return Make<message::TeamOtherLeave>([](auto& m) {
                 m.set_playerid(5);
                 m.set_neworganiserid(6);
             });
         },
         "08 05 10 06"},
        {"lead handed over",
         [] { return Make<message::TeamChangeMasterRequest>([](auto& m) { m.set_targetplayuid(6); }); },
         "08 06"},
        {"new leader",
         [] {
             return Make<message::TeamChangeMasterBroadcast>([](auto& m) { m.set_newroommasterplayuid(6); });
         },
         "08 06"},
        {"member online",
         [] {
             return Make<message::TeamMemberStateChangeBroadcast>([](auto& m) {
                 m.set_isonline(true);
                 m.set_playeruid(5);
             });
         },
         "08 01 10 05"},
        {"refusal push",
         [] { return Make<message::TeamRefuseJoinInPushBroadcast>([](auto& m) { m.set_playeruid(5); }); },
         "08 05"},
        {"server-side ready carries the join record",
         [] {
             // Field 2 holds a single join record here but a list of server reports in
             // TeamPlayerReadyRequest. The sample bytes of both have the same shape, so parsing
             // with the wrong type would not necessarily fail.
             return Make<message::G_C_TeamPlayerReadyRequest>([](auto& m) {
                 m.set_isready(true);
                 m.mutable_singleplayerjoinrequest()->set_playeruid(5);
             });
         },
         "08 01 12 02 08 05"},
    });
}

TEST(BattleEntryWire, BattleMatchFileVectors) {
    ExpectVectors({
        // Quick play: season competition, mode 100, no map, default server beyond the list.
        {"quick play without a map",
         [] {
             return Make<message::PlayerJoinBattle>([](auto& m) {
                 // Map 0 and no map are distinct on the wire: 0 is omitted, as in the next row,
                 // while -1 is written out in ten bytes.
                 m.set_mapid(-1);
                 m.set_roomtype(100);
                 m.set_battlemode(message::GlobalConst::SEASON_MODE);
             });
         },
         "08 ff ff ff ff ff ff ff ff ff 01 10 64 28 02"},
        {"match request with its server and a report",
         [] {
             // 22 01 73 is the server id "s" in field 4, and 4a 02 10 06 is a report in field 9
             // with a count of 6. The map was left at zero, so the bytes begin with the room type
             // in field 2.
             return Make<message::PlayerJoinBattle>([](auto& m) {
                 m.set_roomtype(1);
                 m.set_battleserverid("s");
                 m.set_battlemode(message::GlobalConst::TEACH_MODE);
                 m.add_battleserverindexandpinglist()->set_count(6);
             });
         },
         "10 01 22 01 73 28 03 4a 02 10 06"},
        {"start push at defaults", Empty<message::CGBattleStartPush>, ""},
        {"start push lists uids packed",
         [] {
             // The two uids share one tag and one length: 12 02 05 06. That length counts bytes,
             // not entries, so a uid of 128 or more would raise it by more than one.
             return Make<message::CGBattleStartPush>([](auto& m) {
                 m.set_leader(5);
                 m.add_playeruids(5);
                 m.add_playeruids(6);
                 m.mutable_leaderchoice();
             });
         },
         "08 05 12 02 05 06 1a 00"},
        {"leader's start without a choice", Empty<message::GCBattleStartRequest>, ""},
        {"leader's start with an empty choice",
         [] { return Make<message::GCBattleStartRequest>([](auto& m) { m.mutable_leaderchoice(); }); },
         "0a 00"},
        {"battle end without members", Empty<message::GCBattleEnd>, ""},
    });
}

TEST(BattleEntryWire, JoinRecordVectors) {
    ExpectVectors({
        {"empty build record", Empty<message::BattleProfessionInfo>, ""},
        {"combat rating is the only float",
         [] { return Make<message::BattleProfessionInfo>([](auto& m) { m.set_professioncombat(1.5f); }); },
         "4d 00 00 c0 3f"},
        {"present empty primary gun",
         [] { return Make<message::BattleProfessionInfo>([](auto& m) { m.mutable_primarygun(); }); },
         "2a 00"},
        {"gun record skips number 3",
         [] {
             return Make<message::BattleProfessionGun>([](auto& m) {
                 m.set_gunlevelid(2);
                 m.set_promoteid(4);
                 m.add_gunskillid(7);
             });
         },
         "10 02 20 04 2a 01 07"},
        {"join numbers from 16 take two-byte tags",
         [] {
             // The tags are 17 * 8 + 5 = 141, or 8d 01, then 40 * 8 + 1 = 321, or c1 02, and 41 *
             // 8 = 328, or c8 02. The rating deviation is an eight-byte double and the combat
             // value a four-byte float, so changing either type changes its tag as well as its
             // length.
             return Make<message::SinglePlayerJoinRequest>([](auto& m) {
                 m.set_matchcombat(1.5f);
                 m.set_ratingdeviation(2.0);
                 m.set_playercup(3);
             });
         },
         "8d 01 00 00 c0 3f c1 02 00 00 00 00 00 00 00 40 c8 02 03"},
        {"device record numbering",
         [] {
             return Make<message::PlayerDeviceInfo>([](auto& m) {
                 m.set_time_zone(8);
                 m.set_device_model("m");
                 m.set_platform("p");
             });
         },
         "08 08 2a 01 6d 5a 01 70"},
        // No counted ping: loss 1, jitter and mean 2000 ms; zero index and count stay off.
        {"report of a server never answered",
         [] {
             // These are the same bytes the ping report test expects from FillPingReport for a
             // server with index 0, so the filler's defaults and the schema's numbering are held
             // to one encoding.
             return Make<message::BattleServerIndexAndPing>([](auto& m) {
                 m.set_loss(1.0f);
                 m.set_jitter(2000.0f);
                 m.set_avgping(2000.0f);
             });
         },
         "1d 00 00 80 3f 25 00 00 fa 44 2d 00 00 fa 44"},
    });
}

// Numeric lists are accepted in both forms, in arrival order, and written packed.
TEST(BattleEntryWire, UnpackedListsReadLikePackedOnes) {
    struct Case {
        const char* name;
        const Message& prototype;
        const char* read;
        const char* written;
    };
    // In the first row 20 01 is one element, 22 02 02 03 a packed pair and 20 04 one more, all of
    // field 4; tags 20 and 22 differ in wire type alone. They collect into 1, 2, 3, 4 and are
    // written back as one packed run.
    const Case cases[] = {
        {"skills once packed and once unpacked", message::BattleProfessionInfo::default_instance(),
         "20 01 22 02 02 03 20 04", "22 04 01 02 03 04"},
        {"gun skills unpacked", message::BattleProfessionGun::default_instance(), "28 07 28 08",
         "2a 02 07 08"},
        {"start push uids unpacked", message::CGBattleStartPush::default_instance(), "10 05 10 06",
         "12 02 05 06"},
        {"battle end members unpacked", message::GCBattleEnd::default_instance(), "08 05 08 06",
         "0a 02 05 06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Message> read(c.prototype.New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.read)));
        // A parser that did not accept the unpacked form would keep those values as unknown
        // fields. An empty unknown set shows they reached the list.
        EXPECT_TRUE(read->GetReflection()->GetUnknownFields(*read).empty());
        EXPECT_EQ(Wire(*read), c.written);
    }
}

// MergeFrom overwrites a scalar when the source holds a non-zero value, descends into sub-messages
// and appends lists. A merge can therefore not reset a field to zero or shorten a list; Clear is
// needed for that.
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
    // Position 1 is the first appended team, copied from id 2. Changing it to 9 must leave the
    // source at 2.
    record.mutable_teams(1)->set_teamid(9);
    EXPECT_EQ(other.teams(0).teamid(), 2);  // copies, not shared records

    // A scoreboard this reply lacks is created and merged field by field.
    message::BattleResultReply reply;
    reply.add_gains()->set_amount(1);
    message::BattleResultReply update;
    update.mutable_battleresultscore()->add_teamscore()->set_iswin(true);
    update.add_gains()->set_amount(2);
    update.mutable_metallimit()->set_curmetalquota(7);
    // Gains are a list, so the update's amount 2 lands after the existing 1 instead of replacing
    // it, and merging the same update again would add it again.
    reply.MergeFrom(update);
    ASSERT_TRUE(reply.has_battleresultscore());
    EXPECT_TRUE(reply.battleresultscore().teamscore(0).iswin());
    EXPECT_EQ(reply.metallimit().curmetalquota(), 7);
    ASSERT_EQ(reply.gains_size(), 2);
    EXPECT_EQ(reply.gains(1).amount(), 2);

    message::TeamInfoReply team;
    team.add_playerinfos()->set_playerid(1);
    message::TeamInfoReply joined;
    joined.add_playerinfos()->set_playerid(2);
    joined.add_playerinfos()->set_playerid(3);
    team.MergeFrom(joined);
    ASSERT_EQ(team.playerinfos_size(), 3);
    EXPECT_EQ(team.playerinfos(0).playerid(), 1);
    EXPECT_EQ(joined.playerinfos_size(), 2);

    // Lists of the other record are appended after this one's; empty lists change nothing.
    message::BattleProfessionInfo build;
    build.add_accessries()->set_uniqueid(1);
    build.add_skillidlist(4);
    build.MergeFrom(message::BattleProfessionInfo{});
    // 22 01 04 is the packed skill list in field 4 and 3a 02 08 01 the accessory in field 7, both
    // unchanged by the empty merge.
    EXPECT_EQ(Wire(build), "22 01 04 3a 02 08 01");
    message::BattleProfessionInfo chips;
    chips.add_accessries()->set_uniqueid(2);
    chips.add_accessries()->set_uniqueid(3);
    build.MergeFrom(chips);
    ASSERT_EQ(build.accessries_size(), 3);
    EXPECT_EQ(build.accessries(0).uniqueid(), 1);

    message::PlayerJoinBattle request;
    request.set_mapid(-1);
    request.add_battleserverindexandpinglist()->set_index(1);
    message::PlayerJoinBattle later;
    later.set_roomtype(9);
    later.set_battleserverid("s");
    later.add_battleserverindexandpinglist()->set_index(2);
    // The later request leaves its map at zero, so -1 stays, and the two report lists join into
    // one of two entries. That growth is why a reused request needs its list cleared before it is
    // filled again.
    request.MergeFrom(later);
    EXPECT_EQ(request.mapid(), -1);
    EXPECT_EQ(request.roomtype(), 9);
    EXPECT_EQ(request.battleserverid(), "s");
    ASSERT_EQ(request.battleserverindexandpinglist_size(), 2);
    EXPECT_EQ(request.battleserverindexandpinglist(1).index(), 2);
}

// A record that arrives twice is merged, the later non-default values winning.
TEST(BattleEntryWire, RepeatedSubMessageRecordsMerge) {
    message::TeamBeInvited invited;
    // The first record brings the uid, 08 05; the second, 12 01 61 40 01, brings the name "a" and
    // the ready flag in field 8. The second has no uid, so 5 remains, whereas replacing the record
    // as a whole would lose it.
    ASSERT_TRUE(invited.ParseFromString(FromHex("0a 04 08 05 12 00 0a 05 12 01 61 40 01")));
    EXPECT_EQ(invited.fromplayerinfo().playerid(), 5);
    EXPECT_EQ(invited.fromplayerinfo().name(), "a");
    EXPECT_TRUE(invited.fromplayerinfo().isready());
}

// Where the message contract leaves protobuf C++ in charge: Clear drops present records
// (a reused reply writes nothing), and a -0.0 float is written.
TEST(BattleEntryWire, ProtobufCppContractPoints) {
    message::BattleResultReply reply;
    ASSERT_TRUE(reply.ParseFromString(FromHex("58 01 82 02 00 aa 03 00 e2 03 00 60 07")));
    reply.Clear();
    EXPECT_FALSE(reply.has_battleresultscore());
    EXPECT_FALSE(reply.has_metallimit());
    EXPECT_FALSE(reply.has_playerinfo());
    // The input ended with 60 07, a number this reply does not define and so holds as an unknown
    // field. A size of zero shows that Clear removed it along with the known values; a leftover
    // would go out with the next use of the object.
    EXPECT_EQ(reply.ByteSizeLong(), 0u);

    message::BattleProfessionInfo combat;
    // -0.0f compares equal to 0.0f, so a presence test by value would drop it. Its sign bit is in
    // the last byte, 80, because floats are written little-endian.
    combat.set_professioncombat(-0.0f);
    EXPECT_EQ(Wire(combat), "4d 00 00 00 80");
}

// Floats compare by their bits: 0.0 and -0.0 differ, one NaN pattern equals itself.
TEST(BattleEntryWire, FloatFieldsCompareByBits) {
    message::BattleServerIndexAndPing zero;
    message::BattleServerIndexAndPing negativeZero;
    negativeZero.set_loss(-0.0f);
    EXPECT_FALSE(BitwiseEquals(zero, negativeZero));

    message::BattleServerIndexAndPing nanA;
    message::BattleServerIndexAndPing nanB;
    // A NaN is unequal to itself under ==, so comparing by value would make a record differ from
    // its own copy. Equal records must also hash alike, hence the second check.
    nanA.set_avgping(std::numeric_limits<float>::quiet_NaN());
    nanB.set_avgping(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(BitwiseEquals(nanA, nanB));
    EXPECT_EQ(ContractHash(nanA), ContractHash(nanB));

    message::BattleProfessionInfo combat;
    combat.set_professioncombat(-0.0f);
    EXPECT_FALSE(BitwiseEquals(combat, message::BattleProfessionInfo{}));
}

// Numbers the schema leaves unused are kept and written back after the known ones.
TEST(BattleEntryWire, UnusedNumbersAreHeldAsUnknownFields) {
    struct Case {
        const char* name;
        const Message& prototype;
        const char* read;
        const char* written;
    };
    // Known fields are written first, then the unknown ones: 60 07 arrives between 58 01 and 72 00
    // and leaves last. In the row with the uid sent length-delimited, number 1 is known but does
    // not have the varint wire type it needs, so it is held as unknown as well.
    const Case cases[] = {
        {"result field 12 between exp and gains", message::BattleResultReply::default_instance(),
         "58 01 60 07 72 00", "58 01 72 00 60 07"},
        {"battle start fields 1 to 3", message::BattleStartInfoPush::default_instance(), "08 01 2a 00",
         "2a 00 08 01"},
        {"statistics reply field 1", message::PlayerBattleStatisticsReply::default_instance(), "08 01",
         "08 01"},
        {"empty request with a field", message::BattleRecordRequest::default_instance(), "08 01", "08 01"},
        {"member field 3 after field 12", message::TeamPlayerInfo::default_instance(), "08 01 18 07 60 02",
         "08 01 60 02 18 07"},
        {"member uid sent length-delimited", message::TeamPlayerInfo::default_instance(), "0a 00", "0a 00"},
        {"kick-out uid in field 1", message::TeamPlayerBeKickOut::default_instance(), "08 05", "08 05"},
        {"ready reply with a field", message::TeamPlayerReadyReply::default_instance(), "08 01", "08 01"},
        {"leave request with a field", message::TeamPlayerLeaveRequest::default_instance(), "08 01", "08 01"},
        {"leave reply with a field", message::TeamPlayerLeaveReply::default_instance(), "08 01", "08 01"},
        {"dismissal with a field", message::TeamDismiss::default_instance(), "08 01", "08 01"},
        {"try-again request with a field", message::TeamTryAgainRequest::default_instance(), "08 01",
         "08 01"},
        {"try-again reply with a field", message::TeamTryAgainReply::default_instance(), "08 01", "08 01"},
        {"join record numbers 10 and 37", message::SinglePlayerJoinRequest::default_instance(),
         "50 01 a8 02 02", "50 01 a8 02 02"},
        {"match request number 3", message::PlayerJoinBattle::default_instance(), "18 01 10 02",
         "10 02 18 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Message> read(c.prototype.New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.read)));
        // Several rows read and write the same bytes, which a defined field would also do. This
        // check is what shows that a value was held as unknown.
        EXPECT_FALSE(read->GetReflection()->GetUnknownFields(*read).empty());
        EXPECT_EQ(Wire(*read), c.written);
    }
}

}  // namespace
}  // namespace kestrow::protocol::hall
