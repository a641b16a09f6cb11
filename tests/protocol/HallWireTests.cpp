// Byte-exact encodings of the hall records and session messages, and how they
// carry what this client does not know (unknown fields, unnamed enum numbers).

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "AccountLoginReply.pb.h"
#include "Common.pb.h"
#include "DeviceInfo.pb.h"
#include "GameServerInfos.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "Social.pb.h"
#include "SyncInfo.pb.h"
#include "common/ServerMessage.pb.h"
#include "protocol/hall/AccountLogin.h"
#include "protocol/hall/SessionRequests.h"
#include "protocol/hall/TimeZoneHours.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using testing::FromHex;
using testing::Wire;

using testing::Make;
using testing::WireCase;

// Appends one cost to a list that its message owns, so the order of calls is the order of the
// records on the wire. The three values are set even when they are 0, but a 0 leaves no bytes:
// type COST_DIAMOND with item 0 is written as the count alone.
void AddCost(google::protobuf::RepeatedPtrField<message::BattleCost>* list,
             message::Const_BattleCostEnum type, int num, int item) {
    auto* cost = list->Add();
    cost->set_costtype(type);
    cost->set_costnum(num);
    cost->set_itemid(item);
}

// The table is built on the first call and shared by reference afterwards. The build functions
// make a new message per call, so one case cannot leak state into the next. The hex is compared as
// text with what ToHex prints, so a new vector must use the same lower-case, space-separated form.
// A tag byte is the field number times 8 plus the wire type: 10 64 is field 2 as a varint with the
// value 100.
const std::vector<WireCase>& HallVectors() {
    static const std::vector<WireCase> cases{
        {"snapshot request refreshes every shop for free",
         [] { return Make<message::SyncInfoRequest>([](auto& m) { FillSyncInfoRequest(m); }); },
         "12 02 10 64"},
        {"consumable battle cost",
         [] {
             // Three small varints, a tag and a value byte apiece: 08 01 is the type in field 1,
             // 10 03 the count in field 2, 18 07 the item in field 3.
             return Make<message::BattleCost>([](auto& m) {
                 m.set_costtype(message::Const::COST_CONSUMABLE);
                 m.set_costnum(3);
                 m.set_itemid(7);
             });
         },
         "08 01 10 03 18 07"},
        // The zero kind is a real choice (diamonds) and still is not written.
        {"diamond battle cost at defaults", [] { return Make<message::BattleCost>([](auto&) {}); }, ""},
        {"client-to-game costs list their costs as field 2",
         [] {
             // The first cost fills six bytes (12 06, then 08 01 10 03 18 07). The second has type
             // 0 and item 0, so only its count remains and its record shrinks to 12 02 10 02.
             return Make<message::C_G_BattleCost>([](auto& m) {
                 m.set_playeruid(5);
                 AddCost(m.mutable_battlecost(), message::Const::COST_CONSUMABLE, 3, 7);
                 AddCost(m.mutable_battlecost(), message::Const::COST_DIAMOND, 2, 0);
             });
         },
         "08 05 12 06 08 01 10 03 18 07 12 02 10 02"},
        {"battle-to-manager costs list their costs after the server id",
         [] {
             // Count 0 and item 0 vanish, which leaves 08 01 inside the list record. The tag 1a
             // puts the list in field 3, behind the server id 67 31 ("g1") in field 2.
             return Make<message::B_BM_BattleCost>([](auto& m) {
                 m.set_playeruid(5);
                 m.set_gsid("g1");
                 AddCost(m.mutable_battlecost(), message::Const::COST_CONSUMABLE, 0, 0);
             });
         },
         "08 05 12 02 67 31 1a 02 08 01"},
        {"manager-to-client costs have the same layout",
         [] {
             // A separate message type with the same values and the same expected bytes as the
             // vector before it. Changing the field numbers of just one of the two types breaks
             // its vector.
             return Make<message::BM_C_BattleCost>([](auto& m) {
                 m.set_playeruid(5);
                 m.set_gsid("g1");
                 AddCost(m.mutable_battlecost(), message::Const::COST_CONSUMABLE, 0, 0);
             });
         },
         "08 05 12 02 67 31 1a 02 08 01"},
        // -1 in an int32 takes ten bytes on the wire.
        {"finished tutorial segment",
         [] {
             // The record is 0x18 = 24 bytes long: two for 08 07, then a tag and ten bytes for
             // field 2 and again for field 3. Both hold -1, which is sign-extended to 64 bits
             // before it is cut into groups of seven bits.
             return Make<message::PlayerTutorialStepUpdateRequest>([](auto& m) { AddFinishedSegment(m, 7); });
         },
         "0a 18 08 07 10 ff ff ff ff ff ff ff ff ff 01 18 ff ff ff ff ff ff ff ff ff 01"},
        {"accessory with a certain upgrade",
         [] { return Make<message::ProfessionAccessory>([](auto& m) { m.set_upgradesuccessprob(1.0f); }); },
         "35 00 00 80 3f"},
        {"build with only its guns writes no list records",
         [] {
             // Repeated fields without elements have no record at all, not one of length 0, so
             // only 40 01 (field 8) and 48 02 (field 9) are left.
             return Make<message::ProfessionBuildInfo>([](auto& m) {
                 m.set_primarygununiqueid(1);
                 m.set_secondgununiqueid(2);
             });
         },
         "40 01 48 02"},
        {"battle server writes fields 1, 2, 4, 5, 6, 7, 10, 11",
         [] {
             // The tags step from 12 to 22 and from 38 to 52, so numbers 3, 8 and 9 stay out of
             // the bytes. Renumbering the fields to close these gaps would change the encoding.
             return Make<message::BattleServer>([](auto& m) {
                 m.set_id("a");
                 m.set_name("b");
                 m.set_ip("c");
                 m.set_index(1);
                 m.set_isavailable(true);
                 m.set_udppingport(2);
                 m.set_supportminclientversion("d");
                 m.set_supportmaxclientversion("e");
             });
         },
         "0a 01 61 12 01 62 22 01 63 28 01 30 01 38 02 52 01 64 5a 01 65"},
        {"gun reward with its skills packed",
         [] {
             // The two skills share one length-delimited record, 2a 02 05 06, instead of taking a
             // tag apiece. The unique id 77 is the byte 4d in field 4.
             return Make<message::GainModel>([](auto& m) {
                 m.set_gainstype(message::Const::Gun);
                 m.set_smalltype(3);
                 m.set_amount(1);
                 m.set_uniqueid(77);
                 m.add_extension(5);
                 m.add_extension(6);
             });
         },
         "08 0b 10 03 18 01 20 4d 2a 02 05 06"},
        {"mission count beyond 32 bits",
         [] { return Make<message::DailyMissionInfo>([](auto& m) { m.set_count(int64_t{1} << 33); }); },
         "20 80 80 80 80 20"},
        {"snapshot part of number 16 takes a two-byte tag",
         [] { return Make<message::SyncInfoReply>([](auto& m) { m.mutable_playerinfo(); }); }, "82 01 00"},
        {"first player login leaves eventType off the wire",
         [] {
             // The true in the fourth place marks the first login. It gives eventType its zero
             // value, so no 30 tag appears between 28 01 (language) and 40 09.
             return Make<message::PlayerLoginRequest>([](auto& m) {
                 FillPlayerLoginRequest(m, {"s", "u", message::Const::English, true, 9});
             });
         },
         "0a 01 73 12 01 75 28 01 40 09"},
        {"later player login sends eventType 1",
         [] {
             // Differs from the vector above only in the flag, and the bytes differ only by 30 01.
             // The flag is inverted on the way: true becomes 0 and false becomes 1.
             return Make<message::PlayerLoginRequest>([](auto& m) {
                 FillPlayerLoginRequest(m, {"s", "u", message::Const::English, false, 9});
             });
         },
         "0a 01 73 12 01 75 28 01 30 01 40 09"},
        {"account login before any account was chosen",
         [] {
             // Without a chosen account neither field 7 nor field 10 is written. 10 0b does not
             // come from the arguments listed here but from the fill function. 4a 00 is field 9,
             // present although empty, so dropping it as a default would change the request.
             return Make<message::AccountLoginRequest>([](auto& m) {
                 FillAccountLoginRequest(m, {"u", "1.0", "c", "k", std::nullopt});
             });
         },
         "0a 01 75 10 0b 22 03 31 2e 30 32 01 63 42 01 6b 4a 00"},
        {"account login with a chosen social account",
         [] {
             // The chosen account adds exactly two records to the previous vector: 3a 01 66 for
             // its id "f" in field 7 and 50 02 for its type in field 10. They land apart because
             // the writer goes by field number, with 8 and 9 between them.
             return Make<message::AccountLoginRequest>([](auto& m) {
                 FillAccountLoginRequest(m, {"u", "1.0", "c", "k", ChosenAccount{"f", message::FACEBOOK}});
             });
         },
         "0a 01 75 10 0b 22 03 31 2e 30 32 01 63 3a 01 66 42 01 6b 4a 00 50 02"},
        {"resource sale keeps its sources in order",
         [] {
             // The elements are written in the order of the add_sources calls, the item first and
             // the currency second. Swapping the calls would swap the two six-byte records and
             // break the comparison.
             return Make<message::ResourceExchangeRequest>([](auto& m) {
                 m.set_type(message::Const::SELL);
                 auto* item = m.add_sources();
                 item->set_gainstype(message::Const::ITEM);
                 item->set_smalltype(4);
                 item->set_amount(2);
                 auto* fund = m.add_sources();
                 fund->set_gainstype(message::Const::CURRENCY);
                 fund->set_smalltype(1);
                 fund->set_amount(5);
             });
         },
         "08 02 12 06 08 01 10 04 18 02 12 06 08 02 10 01 18 05"},
        {"device half an hour off a whole-hour zone, no dpi",
         [] {
             // The offset is -9.5 hours and the expected value is -9, since f7 followed by ff
             // bytes and 01 is -9 as a ten-byte varint. The conversion therefore cuts toward zero;
             // rounding down would give -10, which starts with f6. The dpi of positive 0.0 leaves
             // no bytes although it was set.
             return Make<message::DeviceInfo>([](auto& m) {
                 m.set_system_time_zone(TimeZoneHours(-(std::chrono::hours{9} + std::chrono::minutes{30})));
                 m.set_screen_dpi(0.0f);
             });
         },
         "18 f7 ff ff ff ff ff ff ff ff 01"},
        {"mail red dot",
         [] {
             return Make<message::ReddotReply>([](auto& m) {
                 m.set_type(message::Const::REDDOT_TYPE_MAIL);
                 m.set_count(3);
             });
         },
         "08 01 10 03"},
        {"account binding",
         [] {
             return Make<message::CSP_AccountBinding>([](auto& m) {
                 m.set_socialuuid("x");
                 m.set_accounttype(message::FACEBOOK);
             });
         },
         "0a 01 78 10 02"},
        {"anonymous binding without an id is empty",
         [] { return Make<message::CSP_AccountBinding>([](auto&) {}); }, ""},
        // Full records: every field set, so each field number and wire type is pinned.
        {"gun part: uid, part and level",
         [] {
             // 300 needs two varint bytes, the low seven bits first: 300 = 2 * 128 + 44, so 44
             // with the continuation bit is ac and the rest is 02.
             return Make<message::GunPartInfo>([](auto& m) {
                 m.set_uid(300);
                 m.set_partid(7);
                 m.set_level(2);
             });
         },
         "08 ac 02 10 07 18 02"},
        {"item: id, type and count",
         [] {
             // 1001 = 7 * 128 + 105 becomes e9 07; the type and the count fit in one byte apiece.
             return Make<message::ItemInfo>([](auto& m) {
                 m.set_itemid(1001);
                 m.set_itemtype(3);
                 m.set_itemnum(5);
             });
         },
         "08 e9 07 10 03 18 05"},
        {"battle statistics, the score 64-bit",
         [] {
             // The seven counters take fields 1 to 7 without a gap. The score 1500 = 11 * 128 + 92
             // is the only one above 127 and so the only one with two bytes, dc 0b.
             return Make<message::PlayerBattleStatistics>([](auto& m) {
                 m.set_total_kill(10);
                 m.set_total_dead(4);
                 m.set_total_multikill(2);
                 m.set_total_revenge(1);
                 m.set_total_assist(3);
                 m.set_total_score(1500);
                 m.set_total_play(9);
             });
         },
         "08 0a 10 04 18 02 20 01 28 03 30 dc 0b 38 09"},
        {"season: status 5, times 6 and 9, penalty 8, bonuses 10 packed",
         [] {
             // The status NONE has the number 1 here, not 0, and is therefore written as 28 01.
             // 86400 takes three bytes, 80 a3 05, and the two bonuses share the record 52 02 01
             // 02.
             return Make<message::SeasonInfo>([](auto& m) {
                 m.set_seasonid(3);
                 m.set_seasonstatus(message::Const::NONE);
                 m.set_seasonremaintime(86400);
                 m.set_penaltyscore(20);
                 m.set_remainpenaltytime(60);
                 m.add_rankbonus(1);
                 m.add_rankbonus(2);
             });
         },
         "08 03 28 01 30 80 a3 05 40 14 48 3c 52 02 01 02"},
        {"rank element: avatar 8, country 10, cups 11",
         [] {
             // The tags go from 20 (field 4) to 40 (field 8) and from there to 50 and 58 (fields
             // 10 and 11). The cups, 1200 = 9 * 128 + 48, are b0 09.
             return Make<message::RankElement>([](auto& m) {
                 m.set_uuid(123456789);
                 m.set_name("k");
                 m.set_rank(7);
                 m.set_playerlevel(30);
                 m.set_avatarid(2);
                 m.set_ipcountryid(86);
                 m.set_playercups(1200);
             });
         },
         "08 95 9a ef 3a 12 01 6b 18 07 20 1e 40 02 50 56 58 b0 09"},
        {"match player: robot flag 4, avatar 5",
         [] {
             // A true flag is the varint 1 under tag 20. A false one would leave no bytes, so the
             // vector has to use a robot to pin the field number.
             return Make<message::MatchPlayerInfo>([](auto& m) {
                 m.set_playeruid(42);
                 m.set_name("bo");
                 m.set_isrobot(true);
                 m.set_avatar(3);
             });
         },
         "08 2a 12 02 62 6f 20 01 28 03"},
        {"mail reward with its whole gain",
         [] {
             // The nested gain is 0b = 11 bytes long: four pairs of tag and value make eight, and
             // the packed extension 2a 01 07 adds three. The length has to be known before the
             // content is written, so a field added to the gain changes it too.
             return Make<message::MailReward>([](auto& m) {
                 m.set_status(message::Const::NOT_RECEIVE_REWARD);
                 auto* gain = m.mutable_reward();
                 gain->set_gainstype(message::Const::ITEM);
                 gain->set_smalltype(4);
                 gain->set_amount(2);
                 gain->set_uniqueid(9);
                 gain->add_extension(7);
             });
         },
         "08 03 12 0b 08 01 10 04 18 02 20 09 2a 01 07"},
        {"mail with a reward and its 64-bit times",
         [] {
             // The reward in the list has a status but no gain, so its record is just 3a 02 08 04:
             // a sub-message that was never touched is left out, unlike an empty one that was. The
             // creation time 1700000000 takes five bytes after tag 40.
             return Make<message::MailInfo>([](auto& m) {
                 m.set_mailtype(2);
                 m.set_mailid(77);
                 m.set_title("t");
                 m.set_content("c");
                 m.set_status(message::Const::READ);
                 m.set_remaintime(600);
                 m.add_mailrewards()->set_status(message::Const::RECEIVE_REWARD);
                 m.set_createtime(1700000000);
             });
         },
         "08 02 10 4d 1a 01 74 22 01 63 28 02 30 d8 04 3a 02 08 04 40 80 e2 cf aa 06"},
        {"player: fields 16 to 21 take two-byte tags",
         [] {
             // Field 15 is the last with a one-byte tag, 7a. Field 16 as a varint gives 16 * 8 =
             // 128, which no longer fits in seven bits and becomes 80 01, and the fields up to 21
             // follow the same pattern.
             return Make<message::PlayerInfo>([](auto& m) {
                 m.set_playeruid(5);
                 m.set_playername("p");
                 m.set_fund(100);
                 m.set_diamond(20);
                 m.set_medal(3);
                 m.set_exp_value(250);
                 m.set_player_level(12);
                 // The pointer refers to an element inside the message, which keeps ownership. Its
                 // three values form the record 6a 06 in field 13, ahead of the address in field
                 // 15.
                 auto* points = m.add_skillpoints();
                 points->set_professionid(1);
                 points->set_skillpoints(2);
                 points->set_costpoints(1);
                 m.set_gameserveraddress("g");
                 m.set_eventticket(4);
                 m.set_state(message::Const::PLAYER_STATE_BATTLE);
                 m.set_novicestate(2);
                 m.set_partexp(7);
                 m.set_mission_star(9);
                 m.set_changenametimes(1);
             });
         },
         "08 05 12 01 70 18 64 20 14 28 03 30 fa 01 38 0c 6a 06 08 01 10 02 18 01 7a 01 67 "
         "80 01 04 88 01 02 90 01 02 98 01 07 a0 01 09 a8 01 01"},
        {"legion member: position 6, join time 7",
         [] {
             // The donation 40 stays in one byte (28), while 300 trophies need two (ac 02).
             // DEPUTY_CHIEF is 2, as 30 02 shows.
             return Make<message::LegionMemberInfo>([](auto& m) {
                 m.set_playeruid(8);
                 m.set_playername("m");
                 m.set_playerlevel(5);
                 m.set_donation(40);
                 m.set_trophies(300);
                 m.set_position(message::Const::DEPUTY_CHIEF);
                 m.set_jointime(1700000000);
             });
         },
         "08 08 12 01 6d 18 05 20 28 28 ac 02 30 02 38 80 e2 cf aa 06"},
        {"legion: every field, 16 with a two-byte tag",
         [] {
             // The sixteen fields run without a gap, so a swap of two numbers shows up as swapped
             // values. DISBANDING is 2 in field 15 (78 02), and the remaining 3600 = 28 * 128 + 16
             // is 90 1c behind the two-byte tag 80 01.
             return Make<message::LegionInfo>([](auto& m) {
                 m.set_legionid(9);
                 m.set_legiontag("T");
                 m.set_legionname("n");
                 m.set_legionlevel(2);
                 m.set_legionbadge(4);
                 m.set_legionslogan("s");
                 m.set_legionlocation(86);
                 m.set_legiontrophies(500);
                 m.set_totalnumber(12);
                 m.set_donations(30);
                 m.set_audittype(1);
                 m.set_audittrophies(100);
                 m.set_limitnumber(50);
                 m.set_auditlocation(3);
                 m.set_legionstate(message::Const::DISBANDING);
                 m.set_disbanlefttime(3600);
             });
         },
         "08 09 12 01 54 1a 01 6e 20 02 28 04 32 01 73 38 56 40 f4 03 48 0c 50 1e 58 01 60 64 68 32 "
         "70 03 78 02 80 01 90 1c"},
        {"profession with its build and skills",
         [] {
             // Field numbers count per message: 40 is the experience in the outer record (40 e7 07
             // for 999) and the primary gun inside the build (40 15).
             return Make<message::ProfessionInfo>([](auto& m) {
                 m.set_professionid(3);
                 m.set_professiontier(2);
                 m.set_professionlevel(5);
                 m.set_exp_value(999);
                 // The build is 0x10 = 16 bytes: six for the chosen skill (0a 04 and four bytes),
                 // six for the accessory (3a 04 and four bytes) and four for the two guns.
                 auto* build = m.mutable_professionbuildinfo();
                 auto* choice = build->add_professionchooseskillinfo();
                 choice->set_professionskillid(11);
                 choice->set_chooseskillid(12);
                 auto* accessory = build->add_accessories();
                 accessory->set_uniqueid(6);
                 accessory->set_indexofprofessionslots(1);
                 build->set_primarygununiqueid(21);
                 build->set_secondgununiqueid(22);
                 m.set_promote(1);
                 // The skill record 72 06 holds its id 1f and, packed in field 3, the unlocked
                 // skills 20 and 21 (32 and 33).
                 auto* skill = m.add_professionskillinfo();
                 skill->set_professionskillid(31);
                 skill->add_unlockskillidlist(32);
                 skill->add_unlockskillidlist(33);
                 m.set_cups(40);
             });
         },
         "08 03 10 02 18 05 40 e7 07 52 10 0a 04 08 0b 10 0c 3a 04 08 06 10 01 40 15 48 16 60 01 "
         "72 06 08 1f 1a 02 20 21 78 28"},
    };
    return cases;
}

// A wrong encoding is reported and the loop goes on, but a vector that fails to parse ends
// ExpectVectors through its ASSERT, so later vectors are not checked in that run.
TEST(HallWire, VectorsEncodeExactlyAndReadBackEqual) {
    testing::ExpectVectors(HallVectors());
}

// Numeric lists are accepted in both forms and always written packed.
TEST(HallWire, UnpackedListsReadLikePackedOnes) {
    // The two forms differ in the wire type of the same field number: 28 is field 5 as a single
    // varint, 2a is field 5 as a block with a length. The gun lists have the numbers 18 and 19 and
    // thus two-byte tags. The chest case includes index 0 on purpose: an element of a list is
    // written even when it is 0, unlike a single field.
    const testing::ListFormCase cases[] = {
        {"reward extension", message::GainModel::default_instance(), "28 05 28 06", "2a 02 05 06"},
        {"squad professions", message::BattleBuildInfo::default_instance(), "08 04 08 05", "0a 02 04 05"},
        {"gun skills", message::GunInfo::default_instance(), "90 01 07 90 01 08", "92 01 02 07 08"},
        {"gun parts", message::GunInfo::default_instance(), "98 01 2a", "9a 01 01 2a"},
        {"unlocked skills", message::ProfessionSkillInfo::default_instance(), "18 04", "1a 01 04"},
        {"received chests", message::PlayerLevelChest::default_instance(), "10 00 10 02", "12 02 00 02"},
    };
    testing::ExpectListForms(cases);
}

// Enum numbers the schema does not name are servers' business: held and sent back.
TEST(HallWire, UnnamedEnumNumbersAreHeldAndWrittenBack) {
    // The hex serves as input and as expected output. The prototype is only a source for New(),
    // and the default instances it refers to live as long as the program.
    struct Case {
        const char* name;
        const Message& prototype;
        const char* hex;
    };
    // The numbers stand in fields of different messages, since the treatment of unnamed values is
    // a property of the enum type behind the field. The last case is -2, which takes ten bytes
    // like a negative int32.
    const Case cases[] = {
        {"reward kind 5", message::GainModel::default_instance(), "08 05"},
        {"room type 42", message::BattleServerInfo::default_instance(), "48 2a"},
        {"player state 3", message::PlayerInfo::default_instance(), "88 01 03"},
        {"server account type 7", message::AccountLoginReply::default_instance(), "20 07"},
        {"battle cost kind 9", message::BattleCost::default_instance(), "08 09"},
        {"negative chat language", message::PlayerLoginRequest::default_instance(),
         "28 fe ff ff ff ff ff ff ff ff 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Message> read(c.prototype.New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.hex)));
        // The byte comparison alone could not tell where the number was kept, because unknown
        // fields are written back too. An empty unknown set proves that it sits in the enum field
        // itself, where the client can read it.
        EXPECT_TRUE(read->GetReflection()->GetUnknownFields(*read).empty());
        EXPECT_EQ(Wire(*read), c.hex);
    }

    // The unnamed reward kind must not disturb what follows it: 18 02 is still read as amount 2.
    message::GainModel gain;
    ASSERT_TRUE(gain.ParseFromString(FromHex("08 05 18 02")));
    // Compared as an int because the enum has no name for 5.
    EXPECT_EQ(static_cast<int>(gain.gainstype()), 5);
    EXPECT_EQ(gain.amount(), 2);
}

TEST(HallWire, FieldsThisClientDoesNotKnowSurviveReadWriteAndCopy) {
    // Snapshot with unused numbers 3 and 25 around the own player record (16):
    // the known field is written first, the unknown ones after it in read order.
    message::SyncInfoReply snapshot;
    // 18 01 is number 3 as a varint, 82 01 00 is number 16 with length 0, and ca 01 01 7a is
    // number 25 with one byte of content.
    ASSERT_TRUE(snapshot.ParseFromString(FromHex("18 01 82 01 00 ca 01 01 7a")));
    // A sub-message of length 0 still counts as present; presence comes from the record, not from
    // its content.
    EXPECT_TRUE(snapshot.has_playerinfo());
    EXPECT_EQ(Wire(snapshot), "82 01 00 18 01 ca 01 01 7a");

    message::GunInfo gun;
    ASSERT_TRUE(gun.ParseFromString(FromHex("08 02 20 09")));  // 4 is not a GunInfo field
    // The copy constructor takes the unknown fields along, so a message can be copied and passed
    // on without losing 20 09.
    message::GunInfo copy(gun);
    EXPECT_EQ(Wire(copy), "08 02 20 09");
    EXPECT_TRUE(MessageDifferencer::Equals(copy, gun));

    // A known number with a foreign wire type is an unknown field, not a value.
    message::GainModel gain;
    // 0a is field 1 with a length, while the reward kind is a varint with tag 08. Parsing still
    // succeeds, the enum stays at 0 and the record is kept as it came.
    ASSERT_TRUE(gain.ParseFromString(FromHex("0a 00")));
    EXPECT_EQ(static_cast<int>(gain.gainstype()), 0);
    EXPECT_EQ(Wire(gain), "0a 00");
}

TEST(HallWire, SubMessagesAndRepeatedFieldsMergeAsTheyArrive) {
    message::PlayerLevelChestReceiveRep reply;
    // Two records of field 1 merge into one chest; two number records keep the later.
    ASSERT_TRUE(reply.ParseFromString(FromHex("0a 02 08 03 0a 04 08 04 10 01")));
    // The first record sets the level id to 3 and the second sets it to 4, so 4 remains.
    EXPECT_EQ(reply.receivedchest().playerlevelid(), 4);
    // Only the second record carries a chest index (10 01), and the merge keeps it as the single
    // element.
    EXPECT_EQ(reply.receivedchest().receivedchestindex_size(), 1);

    // Merging appends to repeated fields instead of replacing them, so merging the same reply
    // twice doubles its gains.
    message::PlayerTutorialStepUpdateReply first;
    first.add_gain()->set_amount(1);
    message::PlayerTutorialStepUpdateReply merged;
    merged.MergeFrom(first);
    merged.MergeFrom(first);
    // Must stop the test on failure, because the next line accesses element 0.
    ASSERT_EQ(merged.gain_size(), 2);
    // Changing the merged element and then looking at the source shows that MergeFrom copied the
    // gain and shares nothing with it.
    merged.mutable_gain(0)->set_amount(9);
    EXPECT_EQ(first.gain(0).amount(), 1);

    // The amount has no presence of its own, so a 0 in the source looks like "not set" and the 7
    // survives. A merge therefore cannot reset such a field to 0; that takes an explicit set or
    // clear.
    message::GainModel target;
    target.set_amount(7);
    message::GainModel zeroAmount;
    zeroAmount.set_smalltype(2);
    target.MergeFrom(zeroAmount);
    EXPECT_EQ(target.amount(), 7);
    EXPECT_EQ(target.smalltype(), 2);
}

// Points where the project's message contract leaves protobuf C++ in charge
// (Clear, -0.0): these pin what the generated classes actually do.
TEST(HallWire, ProtobufCppContractPoints) {
    // A -0.0 float is written (it is not a default to protobuf C++) and reads back as -0.0.
    message::PropertyStruct negativeZero;
    // The tag 15 is field 2 as a fixed 32-bit value. The four bytes are little-endian, so the sign
    // bit arrives in the last one, 80.
    negativeZero.set_value(-0.0f);
    EXPECT_EQ(Wire(negativeZero), "15 00 00 00 80");
    message::PropertyStruct readBack;
    ASSERT_TRUE(readBack.ParseFromString(negativeZero.SerializeAsString()));
    // -0.0 == 0.0 is true, so only the sign bit can tell whether the value survived.
    EXPECT_TRUE(std::signbit(readBack.value()));

    // NaN is written as well.
    message::PropertyStruct nan;
    nan.set_value(std::numeric_limits<float>::quiet_NaN());
    // One tag byte and four value bytes. Only the size is checked, which leaves the exact bit
    // pattern of the NaN open.
    EXPECT_EQ(nan.ByteSizeLong(), 5u);

    // Clear drops present sub-messages and unknown fields alike, so a cleared
    // pooled message encodes to nothing.
    message::PlayerTutorialStepUpdateReply reply;
    // 1a 02 08 05 is the accessory in field 3, and f8 01 01 is the unknown number 31 with the
    // value 1.
    ASSERT_TRUE(reply.ParseFromString(FromHex("1a 02 08 05 f8 01 01")));
    // Proves that there was something to drop; without it the check after Clear could pass on a
    // message that never had an accessory.
    ASSERT_TRUE(reply.has_accessory());
    reply.Clear();
    EXPECT_FALSE(reply.has_accessory());
    // The size includes unknown fields, so 0 shows that number 31 is gone as well.
    EXPECT_EQ(reply.ByteSizeLong(), 0u);
}

}  // namespace
}  // namespace kestrow::protocol::hall
