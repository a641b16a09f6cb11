// Byte-exact encodings of the hall's feature messages (arsenal, shop, missions,
// bonuses, season, social, legions), and the wire points where they differ from
// the plain case: numbers that skip, request and reply numbering one value apart,
// two-byte tags, packed id lists, records that are present while empty.

#include <cstdint>
#include <memory>
#include <vector>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "Activity.pb.h"
#include "Avatar.pb.h"
#include "Challenge.pb.h"
#include "Chat.pb.h"
#include "DailyMission.pb.h"
#include "Friend.pb.h"
#include "Gm.pb.h"
#include "Gun.pb.h"
#include "Legion.pb.h"
#include "LoginBonus.pb.h"
#include "Mail.pb.h"
#include "MainLineMission.pb.h"
#include "Order.pb.h"
#include "Profession.pb.h"
#include "Rank.pb.h"
#include "Season.pb.h"
#include "Shop.pb.h"
#include "Skill.pb.h"
#include "SyncInfo.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using testing::FromHex;
using testing::Make;
using testing::Wire;
using testing::WireCase;

// This is 2147483653, five more than 2^31, so it does not fit an int32. It encodes as 85 80 80 80
// 08: the lowest seven bits hold 5, three groups are zero, and the last byte is 8 shifted by 28
// bits, which is 2^31. The one is made 64 bits wide before the shift, so the shift itself cannot
// overflow an int.
constexpr std::int64_t kBeyond32Bits = (std::int64_t{1} << 31) + 5;

// Each case has a label, a function that builds the message and the expected bytes in hex. A tag
// is the field number times 8 plus the wire type, so 08 is field 1 as a varint and 12 is field 2
// with a length. Plain fields left at zero, false or empty text are not written, which is why
// several cases expect no bytes at all.
const std::vector<WireCase>& HallFeatureVectors() {
    static const std::vector<WireCase> cases{
        // Arsenal.
        {"profession level-up",
         [] { return Make<message::ProfessionLevelUpRequest>([](auto& m) { m.set_professionid(3); }); },
         "08 03"},
        {"profession level-up of profession 0 is empty",
         [] { return Make<message::ProfessionLevelUpRequest>([](auto&) {}); }, ""},
        {"chip put into slot 1",
         [] {
             // Reads as field 1 = 2, field 3 = 4 for ACCESSORY, field 6 = 1 and field 7 = 300. The
             // value 300 is 2 * 128 + 44, so its varint is ac 02: the low seven bits first with
             // the continuation bit set, then the 2.
             return Make<message::ProfessionBuildRequest>([](auto& m) {
                 m.set_professionid(2);
                 m.set_type(message::Const::ACCESSORY);
                 m.set_slotindex(1);
                 m.set_chipuid(300);
             });
         },
         "08 02 18 04 30 01 38 ac 02"},
        {"primary gun removed carries no gun id",
         [] {
             // Here the type is 1 and the removal flag sits in field 11, tag 58. The slot and the
             // chip id were not set, so their tags 30 and 38 do not appear.
             return Make<message::ProfessionBuildRequest>([](auto& m) {
                 m.set_professionid(2);
                 m.set_type(message::Const::PRIM_GUN);
                 m.set_isremove(true);
             });
         },
         "08 02 18 01 58 01"},
        {"chip decomposition packs its ids",
         [] {
             // A packed list has one tag and one length for all its values: 0a, then 03 for three
             // bytes, then 05 and ac 02. The length counts bytes, not ids.
             return Make<message::AccessoryDecomposeRequest>([](auto& m) {
                 m.add_uniqueids(5);
                 m.add_uniqueids(300);
             });
         },
         "0a 03 05 ac 02"},
        {"chip list request", [] { return Make<message::ProfessionAccessoriesInfoRequest>([](auto&) {}); },
         ""},
        {"skill unlock names the group as field 1",
         [] {
             // The group id goes out under tag 08 here but under 10 in the reply below, so the two
             // layouts cannot be swapped even though the accessor has the same name.
             return Make<message::ProfessionSkillUnlockRequest>([](auto& m) {
                 m.set_professionskillid(101);
                 m.set_skillid(7);
             });
         },
         "08 65 10 07"},
        {"skill unlock reply names the group as field 2, costs between group and skill",
         [] {
             // 10 65 is the group in field 2, 22 02 18 01 is one cost in field 4 whose amount is
             // its own field 3, and 28 07 is the skill in field 5.
             return Make<message::ProfessionSkillUnlockReply>([](auto& m) {
                 m.set_professionskillid(101);
                 m.add_costs()->set_amount(1);
                 m.set_skillid(7);
             });
         },
         "10 65 22 02 18 01 28 07"},
        {"skill unlock reply without costs",
         [] {
             // An empty list writes neither tag nor length, so the bytes go straight from field 2
             // to field 5.
             return Make<message::ProfessionSkillUnlockReply>([](auto& m) {
                 m.set_professionskillid(101);
                 m.set_skillid(7);
             });
         },
         "10 65 28 07"},
        {"gun decomposition of two guns",
         [] {
             // Two one-byte ids give length 02. The next case has the same length with a single
             // id, because 11549 is 90 * 128 + 29 and takes the two bytes 9d 5a.
             return Make<message::GunDecomposeRequest>([](auto& m) {
                 m.add_uniqueids(5);
                 m.add_uniqueids(7);
             });
         },
         "0a 02 05 07"},
        {"gun decomposition of one gun",
         [] { return Make<message::GunDecomposeRequest>([](auto& m) { m.add_uniqueids(11549); }); },
         "0a 02 9d 5a"},
        {"stage-up consumes guns in selection order",
         [] {
             // The ids are descending on purpose: any sorting on the way would turn 09 08 07 into
             // 07 08 09.
             return Make<message::GunStageUpgradeRequest>([](auto& m) {
                 m.set_uniqueid(1);
                 m.add_costgunuid(9);
                 m.add_costgunuid(8);
                 m.add_costgunuid(7);
             });
         },
         "08 01 12 03 09 08 07"},
        {"decompose every extra fragment",
         [] {
             return Make<message::GunPartFragmentDecomposeRequest>(
                 [](auto& m) { m.set_autodecompose(true); });
         },
         "08 01"},
        {"promotion to level 0 without costs", [] { return Make<message::GunPromoteReply>([](auto&) {}); },
         ""},

        // Shop.
        {"free fetch of every shop",
         [] { return Make<message::ShopRefreshRequest>([](auto& m) { m.set_shopid(100); }); }, "10 64"},
        {"paid refresh of the diamond shop",
         [] {
             // With the pay flag set, field 1 appears as 08 01. The free fetch above leaves it
             // false, so its body starts directly with the shop in field 2.
             return Make<message::ShopRefreshRequest>([](auto& m) {
                 m.set_ispay(true);
                 m.set_shopid(12);
             });
         },
         "08 01 10 0c"},
        {"single purchase leaves the amount off",
         [] {
             // The amount stays unset and tag 18 is missing, so a reader gets 0 for a single
             // purchase and cannot tell it from an amount set to 0. The goods id 1203 is 9 * 128 +
             // 51, written b3 09.
             return Make<message::ShopPurchaseRequest>([](auto& m) {
                 m.set_goodsid(1203);
                 m.set_shopid(12);
             });
         },
         "08 b3 09 10 0c"},
        {"three units from the consumable panel",
         [] {
             return Make<message::ShopPurchaseRequest>([](auto& m) {
                 m.set_goodsid(1203);
                 m.set_shopid(14);
                 m.set_goodsamount(3);
             });
         },
         "08 b3 09 10 0e 18 03"},
        {"shop refreshed again in an hour",
         [] { return Make<message::ShopInfo>([](auto& m) { m.set_nextrefeshtime(3600000); }); },
         "20 80 dd db 01"},

        // Orders.
        {"order finish without its order", [] { return Make<message::C_G_OrderFinishRequest>([](auto&) {}); },
         ""},
        {"order finish with an empty order is still written",
         [] { return Make<message::G_C_OrderFinishReply>([](auto& m) { m.mutable_orderinfo(); }); }, "0a 00"},
        {"order confirmation fills fields 3, 5, 6, 7 and 8 only",
         [] {
             // The player id is set first but written last, since fields go out by number and it
             // is field 8. The inner length 0e is 14: four one-letter strings of three bytes each,
             // plus two bytes for the player id.
             return Make<message::OrderConsumeRequest>([](auto& m) {
                 auto* order = m.mutable_orderinfos();
                 order->set_playeruid(9);
                 order->set_orderid("o");
                 order->set_productid("p");
                 order->set_purchasetoken("t");
                 order->set_packagename("k");
             });
         },
         "0a 0e 1a 01 6f 2a 01 70 32 01 74 3a 01 6b 40 09"},
        {"unknown verdict with empty strings", [] { return Make<message::OrderConsumeReply>([](auto&) {}); },
         ""},

        // Avatars and activity.
        {"owned avatars packed, then the selected one",
         [] {
             // The list is packed under 0a while the selected avatar is a plain varint under 10.
             // The selected id is repeated, not moved: 3 appears in both.
             return Make<message::AvatarReply>([](auto& m) {
                 m.add_id(3);
                 m.add_id(4);
                 m.set_selectedid(3);
             });
         },
         "0a 02 03 04 10 03"},
        {"avatar change notice",
         [] {
             return Make<message::G_C_ChangeAvatar>([](auto& m) {
                 m.set_playeruid(1);
                 m.set_avatarid(2);
             });
         },
         "08 01 10 02"},
        {"activity open for a day",
         [] {
             // Field 3 is skipped, so the tags run 08, 10, 20, 28. The remaining time is in
             // milliseconds: 24 * 3600 * 1000 = 86400000, which takes the four bytes 80 b8 99 29.
             return Make<message::GetDeathEliminationWarInfoReply>([](auto& m) {
                 m.set_activitystate(1);
                 m.set_activityid(2);
                 m.set_activityticketcount(5);
                 m.set_activitybreakremaintime(86400000);
             });
         },
         "08 01 10 02 20 05 28 80 b8 99 29"},

        // Missions and bonuses.
        {"star claim writes gains, milestones, id, cost",
         [] {
             // The setters run from field 4 down to field 1 and the bytes still come out from 1 to
             // 4, which shows that the order of calls has no effect on the encoding.
             return Make<message::DailyMissionStarRewardRep>([](auto& m) {
                 m.add_cost()->set_amount(4);
                 m.set_id(3);
                 m.add_starrewards()->set_id(2);
                 m.add_gains()->set_amount(1);
             });
         },
         "0a 02 18 01 12 02 08 02 18 03 22 02 18 04"},
        {"level mission push uses field 5",
         [] {
             // Field 5 with a length is 5 * 8 + 2 = 42, hex 2a. The outer length 02 covers the
             // mission's single field, 08 01.
             return Make<message::PlayerLevelMissionPush>(
                 [](auto& m) { m.add_missions()->set_missionid(1); });
         },
         "2a 02 08 01"},
        {"main-line records before gains",
         [] {
             // Gains and records are added alternately, yet each list is written as a block: both
             // records under 0a, then the three gains under 12. Within a block the order of adding
             // is kept.
             return Make<message::MainLineMissionRewardReply>([](auto& m) {
                 m.add_gains()->set_amount(1);
                 m.add_mainlinemissioninfo()->set_id(1);
                 m.add_gains()->set_amount(2);
                 m.add_mainlinemissioninfo()->set_id(2);
                 m.add_gains()->set_amount(3);
             });
         },
         "0a 02 08 01 0a 02 08 02 12 02 18 01 12 02 18 02 12 02 18 03"},
        {"seven-day bonus with days 1 to 3 received",
         [] {
             // The three days fit one byte each, so length and count happen to agree. The current
             // day follows as an ordinary field 2.
             return Make<message::SevenDaysBonusListReply>([](auto& m) {
                 m.add_receivedlist(1);
                 m.add_receivedlist(2);
                 m.add_receivedlist(3);
                 m.set_currentid(4);
             });
         },
         "0a 03 01 02 03 10 04"},
        {"login bonus taken today",
         [] {
             return Make<message::LoginBonusReceiveReply>([](auto& m) {
                 m.set_receivedcount(5);
                 m.set_istodayreceived(true);
             });
         },
         "08 05 10 01"},

        // Season, rankings, metal quota.
        {"dan reward claim without profession",
         [] { return Make<message::SeasonRankBonusRequest>([](auto& m) { m.set_seasonrankbonusid(5); }); },
         "10 05"},
        {"received dan rewards packed under 26",
         [] {
             // The 26 in the label is the decimal value of the tag: 3 * 8 + 2 = 26, hex 1a, which
             // is field 3 in packed form.
             return Make<message::SeasonRankBonusReply>([](auto& m) {
                 m.add_seasonrankbonusids(1);
                 m.add_seasonrankbonusids(2);
                 m.add_seasonrankbonusids(3);
             });
         },
         "1a 03 01 02 03"},
        {"season reset cups before last season's",
         [] {
             // Set in the opposite order to the wire. Field 7 holds the reset cups, 500 = 3 * 128
             // + 116, as f4 03. Field 8 holds last season's, 700 = 5 * 128 + 60, as bc 05.
             return Make<message::SeasonEndReward>([](auto& m) {
                 m.set_lastseasoncups(700);
                 m.set_resetcups(500);
             });
         },
         "38 f4 03 40 bc 05"},
        {"friends ranking",
         [] {
             // The enum is written as its number, here 4, in the same varint form as an integer
             // field.
             return Make<message::RankRequest>([](auto& m) { m.set_ranktype(message::Const::FRIEND_RANK); });
         },
         "08 04"},
        {"ranking of more players than an int32 holds",
         [] { return Make<message::RankReply>([](auto& m) { m.set_allserverplayernum(kBeyond32Bits); }); },
         "20 85 80 80 80 08"},
        {"used-up quota due now", [] { return Make<message::MetalLimitReply>([](auto&) {}); }, ""},
        {"quota beyond 32 bits",
         [] { return Make<message::MetalLimitReply>([](auto& m) { m.set_curmetalquota(kBeyond32Bits); }); },
         "08 85 80 80 80 08"},

        // Friends.
        {"friend online", [] { return Make<message::FriendInfo>([](auto& m) { m.set_isonline(true); }); },
         "28 01"},
        {"friend's season integral as a little-endian float",
         [] { return Make<message::FriendInfo>([](auto& m) { m.set_seasonrankintegral(1.5f); }); },
         "4d 00 00 c0 3f"},
        {"friend lists grouped by list, then the limit",
         [] {
             // The limit is set first and the lists are filled in reverse, but the output is
             // friends, requests, black list and then the limit: tags 0a, 12, 1a and 20. Each
             // entry carries a different player id, so a swapped pair of lists would be noticed.
             return Make<message::FriendInfoReply>([](auto& m) {
                 m.set_maxfriendcount(50);
                 m.add_blacklist()->set_playeruid(3);
                 m.add_addrequestlist()->set_playeruid(2);
                 m.add_friends()->set_playeruid(1);
             });
         },
         "0a 02 08 01 12 02 08 02 1a 02 08 03 20 32"},
        {"friend request with a one-letter address",
         [] {
             return Make<message::AddFriendRequest>([](auto& m) {
                 m.set_playeruid(5);
                 m.set_gameserveraddr("a");
             });
         },
         "08 05 12 01 61"},
        {"black-listing names the address gsAddress, still field 2",
         [] {
             // The bytes equal those of the friend request above. Field names do not travel on the
             // wire, so only the accessor differs, gsaddress here and gameserveraddr there.
             return Make<message::AddToBlackListRequeset>([](auto& m) {
                 m.set_playeruid(5);
                 m.set_gsaddress("a");
             });
         },
         "08 05 12 01 61"},
        {"accepted request whose requester's list is full",
         [] {
             // The flag is field 2, and field 1 stays at its default and is absent.
             return Make<message::AgreeFriendAddReply>([](auto& m) { m.set_istargetfriendlistfull(true); });
         },
         "10 01"},
        {"requests left pending, packed",
         [] {
             return Make<message::AgreeAllFriendAddReply>([](auto& m) {
                 m.add_notaddfriends(1);
                 m.add_notaddfriends(2);
             });
         },
         "12 02 01 02"},
        {"profile avatar takes a two-byte tag",
         [] { return Make<message::LookUpPlayerInfoReply>([](auto& m) { m.set_avatarid(1); }); }, "80 01 01"},
        {"profile cups",
         [] { return Make<message::LookUpPlayerInfoReply>([](auto& m) { m.set_playercups(300); }); },
         "98 01 ac 02"},
        {"profile win rate",
         [] { return Make<message::LookUpPlayerInfoReply>([](auto& m) { m.set_winrate(0.5f); }); },
         "25 00 00 00 3f"},
        {"empty search text", [] { return Make<message::SearchFriendRequest>([](auto&) {}); }, ""},
        {"developer mail receivers packed",
         [] {
             // The receivers are a packed list in field 1. The title and text of a mail are not
             // set here, so the body ends after the list.
             return Make<message::GMSendMailRequest>([](auto& m) {
                 m.add_receiveruids(1);
                 m.add_receiveruids(2);
             });
         },
         "0a 02 01 02"},
        {"player search reply field 21",
         [] { return Make<message::SearchPlayerReply>([](auto& m) { m.set_selectedbuild(3); }); },
         "a8 01 03"},
        {"player search reply fields 17 to 20 take two-byte tags",
         [] {
             // A one-byte tag has room for field numbers up to 15. Field 17 with a length is 17 *
             // 8 + 2 = 138, which needs two bytes, 8a 01. The season record is touched but left
             // empty, and it is still written with length 00 because a record has presence.
             return Make<message::SearchPlayerReply>([](auto& m) {
                 m.mutable_seasoninfo();
                 m.set_battleforce(1);
                 m.set_battleforcesection("a");
                 m.set_selectedprofessionid(2);
             });
         },
         "8a 01 00 90 01 01 9a 01 01 61 a0 01 02"},

        // Chat.
        {"chat language choice is field 2",
         [] {
             // English has the number 1 and the field is 2, giving 10 01. The same bytes with tag
             // 08 would land in a number this message does not define, which a later test checks.
             return Make<message::ChooseChatLangReq>(
                 [](auto& m) { m.set_language(message::Const::English); });
         },
         "10 01"},
        {"no chat language chosen", [] { return Make<message::ChooseChatLangReq>([](auto&) {}); }, ""},
        {"world chat line",
         [] {
             // Field 1 is the sender, 300. Field 3 is the text, length 02 and the letters 68 69.
             // Fields 2 and 5 are not set and leave gaps between the tags.
             return Make<message::ChatRequest>([](auto& m) {
                 m.set_senderuid(300);
                 m.set_content("hi");
                 m.set_language(message::Const::English);
                 m.set_channel(message::Const::WorldChat);
             });
         },
         "08 ac 02 1a 02 68 69 20 01 30 01"},
        {"offline chat request", [] { return Make<message::OfflineChatMessageRequest>([](auto&) {}); }, ""},
        {"offline chat reply without entries",
         [] { return Make<message::OfflineChatMessageReply>([](auto&) {}); }, ""},

        // Mail.
        {"mail list request", [] { return Make<message::MailInfoRequest>([](auto&) {}); }, ""},
        // -1 in an int64 takes ten bytes: 13 bytes in all.
        {"receive the rewards of every mail",
         [] {
             return Make<message::MailRewardReceiveRequest>([](auto& m) {
                 m.set_allreceive(true);
                 m.set_mailid(-1);
             });
         },
         "08 01 10 ff ff ff ff ff ff ff ff ff 01"},
        {"receive the rewards of mail 7",
         [] { return Make<message::MailRewardReceiveRequest>([](auto& m) { m.set_mailid(7); }); }, "10 07"},
        {"delete every mail",
         [] { return Make<message::MailDeleteRequest>([](auto& m) { m.set_all(true); }); }, "08 01"},
        {"delete mail 7", [] { return Make<message::MailDeleteRequest>([](auto& m) { m.set_mailid(7); }); },
         "10 07"},
        {"deleted mails packed under field 2",
         [] {
             // The mails themselves would be in another field. Only the ids of deleted mails are
             // present, packed under tag 12 with a length of three bytes.
             return Make<message::MailInfoReply>([](auto& m) {
                 m.add_deletedmails(5);
                 m.add_deletedmails(300);
             });
         },
         "12 03 05 ac 02"},
        {"deleted mail list of one",
         [] { return Make<message::MailDeleteReply>([](auto& m) { m.add_deletedmailid(7); }); }, "0a 01 07"},
        {"received mail before its rewards, an empty group still written",
         [] {
             // add_gains appends an entry without filling it. A list of records counts entries, so
             // the empty one is kept as 22 00, unlike a zero number in a plain field. It is added
             // first but written last, since the mail is field 2 and the gains are field 4.
             return Make<message::MailRewardReceiveReply>([](auto& m) {
                 m.add_gains();
                 m.add_mailinfos()->set_mailid(1);
             });
         },
         "12 02 10 01 22 00"},

        // Legions.
        {"legion search by member counts",
         [] {
             // The member counts are a list and not a lower and upper field, so they are packed
             // like the id lists: tag 22 for field 4, three bytes, 5 and 300.
             return Make<message::LegionSearchRequest>([](auto& m) {
                 m.add_members(5);
                 m.add_members(300);
             });
         },
         "22 03 05 ac 02"},
        {"legion search for joinable legions",
         [] { return Make<message::LegionSearchRequest>([](auto& m) { m.set_join(true); }); }, "28 01"},
        {"kick a member",
         [] {
             // KICK is number 1 and so is the operator's id, so only the bearer, 2 in field 3, has
             // a value of its own.
             return Make<message::LegionOperationRequest>([](auto& m) {
                 m.set_operatetype(message::Const::KICK);
                 m.set_operator_(1);
                 m.set_bearer(2);
             });
         },
         "08 01 10 01 18 02"},
        {"legion join of legion 0", [] { return Make<message::LegionJoinRequest>([](auto&) {}); }, ""},
        {"legion quit", [] { return Make<message::LegionQuitRequest>([](auto&) {}); }, ""},
        {"created legion with an empty record",
         [] { return Make<message::LegionCreateReply>([](auto& m) { m.mutable_legioninfo(); }); }, "12 00"},
        {"board entry of no kind still counts as an entry",
         [] { return Make<message::LegionMessageSyncReply>([](auto& m) { m.add_msgcontent(); }); }, "0a 00"},
        // The record fields are independent: two set at once are both written, in order.
        {"board entry with a chat line and a member event",
         [] {
             // If these records shared a oneof, setting the chat line would have cleared the
             // member event. The result is the kind 2, the chat line in field 2 with its text in
             // inner field 4, and the event in field 5 with the accepter in inner field 3.
             return Make<message::MsgContent>([](auto& m) {
                 m.set_msgtype(message::Const::CHAT_TYPE);
                 m.mutable_legionsysmsg()->set_accepter(4);
                 m.mutable_chatmsg()->set_chatmsg("x");
             });
         },
         "08 02 12 03 22 01 78 2a 02 18 04"},
        {"application turned down takes ten bytes",
         [] { return Make<message::ApplyMsg>([](auto& m) { m.set_state(message::Const::NO); }); },
         "18 ff ff ff ff ff ff ff ff ff 01"},
        {"legion chat line left empty", [] { return Make<message::LegionChatRequest>([](auto&) {}); }, ""},
    };
    return cases;
}

// Every row of the table goes through this one test, so a new message needs a row and no further
// code.
TEST(HallFeatureWire, VectorsEncodeExactlyAndReadBackEqual) {
    testing::ExpectVectors(HallFeatureVectors());
}

// Id lists are written packed and read in either form, also both forms in one body.
TEST(HallFeatureWire, IdListsReadPackedUnpackedAndMixed) {
    // Each case gives a label, an empty message that names the type, the unpacked bytes and the
    // packed bytes. Unpacked repeats the tag before every value: 08 05 08 ac 02 holds the same ids
    // as 0a 03 05 ac 02. The field number is equal in both, and only the wire type in the low
    // three bits changes from 0 to 2.
    const testing::ListFormCase cases[] = {
        {"chip decomposition", message::AccessoryDecomposeRequest::default_instance(), "08 05 08 ac 02",
         "0a 03 05 ac 02"},
        {"decomposed chips", message::AccessoryDecomposeReply::default_instance(), "08 05", "0a 01 05"},
        {"gun decomposition", message::GunDecomposeRequest::default_instance(), "08 05 08 07", "0a 02 05 07"},
        {"decomposed guns", message::GunDecomposeReply::default_instance(), "08 05", "0a 01 05"},
        {"stage-up material guns", message::GunStageUpgradeRequest::default_instance(), "10 09 10 08",
         "12 02 09 08"},
        {"owned avatars", message::AvatarReply::default_instance(), "08 03 08 04 10 03", "0a 02 03 04 10 03"},
        {"seven-day days", message::SevenDaysBonusListReply::default_instance(), "08 01 08 02 08 03",
         "0a 03 01 02 03"},
        {"dan rewards", message::SeasonRankBonusReply::default_instance(), "18 01 18 02 18 03",
         "1a 03 01 02 03"},
        {"pending requests", message::AgreeAllFriendAddReply::default_instance(), "10 01 10 02",
         "12 02 01 02"},
        {"full requesters", message::AgreeAllFriendAddReply::default_instance(), "20 01", "22 01 01"},
        {"mail receivers", message::GMSendMailRequest::default_instance(), "08 01 08 02", "0a 02 01 02"},
        {"deleted mails", message::MailInfoReply::default_instance(), "10 05 10 ac 02", "12 03 05 ac 02"},
        {"deleted mail ids", message::MailDeleteReply::default_instance(), "08 07", "0a 01 07"},
        {"legion member counts", message::LegionSearchRequest::default_instance(), "20 05 20 ac 02",
         "22 03 05 ac 02"},
    };
    testing::ExpectListForms(cases);

    // The packed run 1, 2 is followed by the same values unpacked. The second form appends and
    // neither replaces the first nor drops duplicates, so four values are expected.
    message::AgreeAllFriendAddReply both;
    ASSERT_TRUE(both.ParseFromString(FromHex("12 02 01 02 10 01 10 02")));
    // Copied into a vector so that order and count are compared at once.
    EXPECT_EQ(std::vector<std::int64_t>(both.notaddfriends().begin(), both.notaddfriends().end()),
              (std::vector<std::int64_t>{1, 2, 1, 2}));
    // The reverse mix: 5 arrives unpacked and 300 packed. Writing the message again gives a single
    // packed list, so the form in which the values arrived is not remembered.
    message::MailInfoReply mixed;
    ASSERT_TRUE(mixed.ParseFromString(FromHex("10 05 12 02 ac 02")));
    EXPECT_EQ(Wire(mixed), "12 03 05 ac 02");
}

// A number this client does not define (a gap, or the number the other message of
// a pair uses) is kept and written after the known fields.
TEST(HallFeatureWire, NumbersOutsideTheSchemaAreKeptAndWrittenLast) {
    // The input and output bytes differ where a known field arrives after an unknown one.
    struct Case {
        const char* name;
        // Holding a reference is enough because default instances live as long as the program.
        const Message& prototype;
        const char* input;
        const char* output;
    };
    // Known fields come first, then the unknown ones in arrival order: for the friend, 20 01 58 02
    // 68 05 becomes 68 05 20 01 58 02. Unknown numbers stay with the record that contained them,
    // so field 6 of the board entry remains inside it and the outer length is still 04.
    const Case cases[] = {
        {"skill group under the request's number", message::ProfessionSkillUnlockReply::default_instance(),
         "08 65", "08 65"},
        {"daily missions with field 2", message::DailyMissionInfoReply::default_instance(),
         "10 07 42 02 08 01", "42 02 08 01 10 07"},
        {"level missions under field 1", message::PlayerLevelMissionPush::default_instance(), "0a 02 08 01",
         "0a 02 08 01"},
        {"friend with fields 4 and 11", message::FriendInfo::default_instance(), "20 01 58 02 68 05",
         "68 05 20 01 58 02"},
        {"profile with fields 14, 15 and 17", message::LookUpPlayerInfoReply::default_instance(),
         "70 01 78 02 88 01 03 98 01 01", "98 01 01 70 01 78 02 88 01 03"},
        {"chat language under field 1", message::ChooseChatLangReq::default_instance(), "08 01", "08 01"},
        {"mail reward reply with fields 1 and 3", message::MailRewardReceiveReply::default_instance(),
         "08 01 22 00 18 02", "22 00 08 01 18 02"},
        {"field-less requests", message::DailyMissionAddCountReqeust::default_instance(), "08 01", "08 01"},
        {"field-less replies", message::GMSendMailReply::default_instance(), "0a 01 61", "0a 01 61"},
        {"board entry with a field 6", message::LegionMessageSyncReply::default_instance(),
         "0a 04 08 02 30 01", "0a 04 08 02 30 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New() creates an empty message of the prototype's actual type and hands it to the
        // caller. The unique_ptr frees it even when the assertion below leaves the test early.
        std::unique_ptr<Message> read(c.prototype.New());
        ASSERT_TRUE(read->ParseFromString(FromHex(c.input)));
        EXPECT_EQ(Wire(*read), c.output);
    }

    message::ProfessionSkillUnlockReply reply;
    // The value 101 arrives under field 1, the number the request uses. The reply has its group in
    // field 2, so the accessor must still read 0 and the value must not be taken over.
    ASSERT_TRUE(reply.ParseFromString(FromHex("08 65")));
    EXPECT_EQ(reply.professionskillid(), 0);
    message::PlayerLevelMissionPush push;
    // The missions of this push are field 5. A well-formed record under field 1 therefore adds no
    // mission, though the body parses without an error.
    ASSERT_TRUE(push.ParseFromString(FromHex("0a 02 08 01")));
    EXPECT_EQ(push.missions_size(), 0);
    message::ChooseChatLangRep language;
    // The contrast to the cases above: in the chat language reply field 2 is defined, so the 3 is
    // decoded into the enum.
    ASSERT_TRUE(language.ParseFromString(FromHex("10 03")));
    EXPECT_EQ(language.language(), message::Const::Russian);

    // Two messages that differ only in what they do not know are not equal.
    message::ProfessionSkillUnlockReply plain;
    EXPECT_FALSE(MessageDifferencer::Equals(reply, plain));
}

// Covers how a record gets its presence, how repeated occurrences of one record combine, and how
// lists grow during parsing and merging. Every parse is asserted, since checking fields after a
// failed parse would say nothing.
TEST(HallFeatureWire, RecordFieldsArePresentOrAbsentAndMergeAsTheyArrive) {
    // Absent until sent; an empty record on the wire is present.
    message::ProfessionUnlockReply unlock;
    // Field 2 of this reply is the gains list, not the profession record. The empty body therefore
    // counts as one gain with default values, while the record stays absent.
    ASSERT_TRUE(unlock.ParseFromString(FromHex("12 00")));
    EXPECT_FALSE(unlock.has_professioninfo());
    EXPECT_EQ(unlock.gains_size(), 1);
    message::C_G_OrderFinishRequest order;
    // A length of zero is enough to make the record present. The order it holds has only default
    // values, so the has_ call is the way to tell it from a missing one.
    ASSERT_TRUE(order.ParseFromString(FromHex("0a 00")));
    EXPECT_TRUE(order.has_orderinfo());
    message::AddToBlackListReply blackListed;
    // An empty body is a valid message with nothing set, so the parse succeeds and the record is
    // absent.
    ASSERT_TRUE(blackListed.ParseFromString(""));
    EXPECT_FALSE(blackListed.has_blacklistedplayerinfo());
    message::SearchPlayerReply search;
    ASSERT_TRUE(search.ParseFromString(""));
    EXPECT_FALSE(search.has_playerinfo() || search.has_statistics() || search.has_seasoninfo());

    // One record sent twice merges: fields of the second occurrence win.
    message::DailyMissionReceiveRewardRep reward;
    // The first occurrence sets mission id 1 and 2 stars, and the second carries only 5 stars. The
    // stars are overwritten and the id survives, which would not be so if the later record
    // replaced the earlier one.
    ASSERT_TRUE(reward.ParseFromString(FromHex("0a 04 08 01 10 02 0a 02 10 05")));
    EXPECT_EQ(reward.missions().missionid(), 1);
    EXPECT_EQ(reward.missions().stars(), 5);
    message::OtherRequestAddFriend request;
    // The two occurrences set different fields, the player id and the level, and the result holds
    // both. The accessor ends in an underscore because friend is a C++ keyword.
    ASSERT_TRUE(request.ParseFromString(FromHex("0a 02 08 01 0a 02 18 02")));
    EXPECT_EQ(request.friend_().playeruid(), 1);
    EXPECT_EQ(request.friend_().level(), 2);

    // Lists read interleaved land in their own lists in arrival order.
    message::FriendInfoReply lists;
    // Two requests with ids 2 and 3 arrive around friend 1. The second request must sit at index 1
    // of its own list, as if the friend had not come between.
    ASSERT_TRUE(lists.ParseFromString(FromHex("12 02 08 02 0a 02 08 01 12 02 08 03")));
    ASSERT_EQ(lists.addrequestlist_size(), 2);
    EXPECT_EQ(lists.addrequestlist(1).playeruid(), 3);
    // Writing groups the lists again, friends before requests, so the output differs from the
    // input although no entry is lost.
    EXPECT_EQ(Wire(lists), "0a 02 08 01 12 02 08 02 12 02 08 03");

    // Merging keeps the target's list entries first and merges the records.
    message::GunPartUpgradeReply target;
    // Target and source each have one cost, and each sets a different field of the gun part, so
    // the result shows whether lists append and records combine.
    target.add_costs()->set_amount(1);
    target.mutable_gunpartinfo()->set_uid(4);
    message::GunPartUpgradeReply source;
    source.add_costs()->set_amount(2);
    source.mutable_gunpartinfo()->set_level(3);
    // The source's unset uid does not overwrite the target's 4, because a plain field at its
    // default is treated as not set when merging.
    target.MergeFrom(source);
    ASSERT_EQ(target.costs_size(), 2);
    EXPECT_EQ(target.costs(1).amount(), 2);
    EXPECT_EQ(target.gunpartinfo().uid(), 4);
    EXPECT_EQ(target.gunpartinfo().level(), 3);

    // Board entries keep every record they carry, whatever their kind says.
    message::MsgContent entry;
    // The kind is 3, yet two records follow, and field 4 arrives before field 3. Both are kept,
    // since parsing does not use the kind to choose between them.
    ASSERT_TRUE(entry.ParseFromString(FromHex("08 03 22 02 08 01 1a 02 18 07")));
    EXPECT_TRUE(entry.has_applymsg() && entry.has_donationmsg());
    EXPECT_FALSE(entry.has_chatmsg() || entry.has_legionsysmsg());
    // The records change places on the way out because they are written by number.
    EXPECT_EQ(Wire(entry), "08 03 1a 02 18 07 22 02 08 01");
}

// A snapshot with every part set, written down field by field in number order.
constexpr const char* kFullSnapshot =
    "0a 02 08 03"                                   // 1 gunInfo: gun 3
    "12 02 08 02"                                   // 2 professionInfo: profession 2
    "22 04 08 05 18 09"                             // 4 itemInfos: 9 of item 5
    "2a 0d 08 64 12 09 08 0c 12 05 08 b3 09 10 01"  // 5 shopRefresh: all shops; shop 12, offer 1203 once
    "32 04 0a 02 08 03"                             // 6 seasonInfo: season 3
    "3a 04 0a 02 08 07"                             // 7 accessories: chip 7
    "42 08 08 90 bf 05 2a 02 08 01"                 // 8 dailyMissions: reset in 90 s; mission 1
    "52 04 08 01 10 02"                             // 10 deathEliminationWarInfo: activity 2 open
    "6a 06 0a 02 04 05 18 04"                       // 13 battleBuildInfo: squad 4, 5; profession 4
    "72 05 0a 01 01 10 02"                          // 14 sevenDaysBonusInfo: day 1 taken, today 2
    "7a 04 08 03 10 01"                             // 15 loginBonusInfo: 3 days, today taken
    "82 01 05 08 09 12 01 61"                       // 16 playerInfo: uid 9, "a"
    "9a 01 04 2a 02 20 06"                          // 19 battleStartInfoPush: room 6
    "a2 01 05 0a 01 03 10 03"                       // 20 avatarInfo: avatar 3, selected
    "aa 01 07 0a 02 10 08 12 01 05"                 // 21 mailInfo: mail 8; mail 5 deleted
    "b2 01 06 0a 04 08 0a 10 01"                    // 22 mainLineMissionInfo: mission 10 in progress
    "ba 01 0e 08 01 12 0a ff ff ff ff ff ff ff ff ff 01"  // 23 segmentInfo: segment 1 finished
    "c2 01 04 08 0b 10 02"                                // 24 gunPartInfo: part 11 of kind 2
    "d2 01 06 08 02 12 02 00 01"      // 26 receivedPlayerLevelChests: level 2, chests 0, 1
    "da 01 07 08 f4 03 10 90 bf 05";  // 27 metalLimit: 500, refill in 90 s

// Parses one body holding all parts, checks that none is missing or unknown, spot-checks values
// deep inside the parts, and then compares the written bytes with the input. The byte comparison
// works because the literal lists its fields in number order, the order in which they are written.
TEST(HallFeatureWire, FullSnapshotReadsIntoEveryPartAndWritesBackByteForByte) {
    message::SyncInfoReply snapshot;
    ASSERT_TRUE(snapshot.ParseFromString(FromHex(kFullSnapshot)));
    const auto* reflection = snapshot.GetReflection();
    // Looks at the top level only: a part whose number the schema does not define would be kept
    // here as an unknown field. Unknown numbers within a part belong to that part and are not seen
    // by this line.
    EXPECT_TRUE(reflection->GetUnknownFields(snapshot).empty());
    const auto* type = snapshot.GetDescriptor();
    // The literal has twenty parts. A part added to the schema makes this fail until the snapshot
    // contains it as well, so the test's claim to be full stays true.
    ASSERT_EQ(type->field_count(), 20);
    // Goes through the fields by position, not by number, because the numbers have gaps: 3, 9, 11
    // and others are not used.
    for (int i = 0; i < type->field_count(); ++i) {
        const auto* field = type->field(i);
        // List fields have no presence, and asking HasField about one is an error in protobuf's
        // reflection. They are therefore checked by size, and the literal holds exactly one entry
        // for each.
        EXPECT_TRUE(field->is_repeated() ? reflection->FieldSize(snapshot, field) == 1
                                         : reflection->HasField(snapshot, field))
            << field->name();
    }

    // The bytes b3 09 are 51 + 9 * 128 = 1203, two levels down: the offer is inside a shop and the
    // shop inside the refresh reply.
    EXPECT_EQ(snapshot.shoprefresh().shopinfos(0).goodsinfos(0).goodsid(), 1203);
    EXPECT_EQ(snapshot.seasoninfo().seasoninfo().seasonid(), 3);
    EXPECT_EQ(snapshot.accessories().allaccessories(0).uniqueid(), 7);
    // 90 bf 05 decodes to 16 + 63 * 128 + 5 * 16384 = 90000 milliseconds, the 90 seconds in the
    // literal's note.
    EXPECT_EQ(snapshot.dailymissions().nextresetremaintime(), 90000);
    EXPECT_EQ(snapshot.deatheliminationwarinfo().activityid(), 2);
    EXPECT_EQ(snapshot.sevendaysbonusinfo().currentid(), 2);
    EXPECT_TRUE(snapshot.loginbonusinfo().istodayreceived());
    EXPECT_EQ(snapshot.playerinfo().playername(), "a");
    EXPECT_EQ(snapshot.battlestartinfopush().battleserverinfo().roomid(), 6);
    EXPECT_EQ(snapshot.avatarinfo().selectedid(), 3);
    EXPECT_EQ(snapshot.mailinfo().deletedmails(0), 5);
    EXPECT_EQ(snapshot.mainlinemissioninfo().mainlinemissioninfo(0).status(), message::Const::MissionDoIng);
    // The step list is packed with a length of 0a, and all ten bytes are one value: -1 takes ten
    // bytes as a varint.
    EXPECT_EQ(snapshot.segmentinfo(0).stepid(0), -1);
    // The chest indexes are 0 and 1. A zero inside a list is written and counted, unlike a zero in
    // a plain field, so the size must be 2.
    EXPECT_EQ(snapshot.receivedplayerlevelchests(0).receivedchestindex_size(), 2);
    EXPECT_EQ(snapshot.metallimit().curmetalquota(), 500);

    // A copied message must encode like its source, which shows that the copy takes every part
    // along.
    EXPECT_EQ(Wire(snapshot), Wire(message::SyncInfoReply(snapshot)));
    // The expected text passes through FromHex and ToHex to give it the same spacing as Wire. The
    // rows of the literal join without a space between them, so comparing with it directly would
    // fail.
    EXPECT_EQ(Wire(snapshot), testing::ToHex(FromHex(kFullSnapshot)));

    // Without a battle to rejoin the part is absent, and the rest reads the same.
    message::SyncInfoReply noBattle(snapshot);
    // Cleared on a copy, so the full snapshot is left as it was.
    noBattle.clear_battlestartinfopush();
    message::SyncInfoReply reread;
    // Uses the serialised bytes themselves, without the hex form, and reads them into a fresh
    // message so that nothing can remain from the earlier parse.
    ASSERT_TRUE(reread.ParseFromString(noBattle.SerializeAsString()));
    EXPECT_FALSE(reread.has_battlestartinfopush());
    // The main-line part is field 22 and comes after the removed field 19, so its presence shows
    // that reading went on past the gap.
    EXPECT_TRUE(reread.has_mainlinemissioninfo());
}

// Enum numbers the schema does not name are held and written back.
TEST(HallFeatureWire, UnnamedEnumNumbersAreHeldAndWrittenBack) {
    // The number 9 is stored as it came and is not replaced by a default. It is compared as an int
    // because the enum has no name for it.
    message::LegionOperationRequest operation;
    ASSERT_TRUE(operation.ParseFromString(FromHex("08 09")));
    EXPECT_EQ(static_cast<int>(operation.operatetype()), 9);
    EXPECT_EQ(Wire(operation), "08 09");

    // The verdict enum declares four values, the last numbered 3, so 7 is outside it. The caller
    // must be ready for such a value, for example in a switch over the named ones.
    message::OrderConsumeReply verdict;
    ASSERT_TRUE(verdict.ParseFromString(FromHex("08 07")));
    EXPECT_EQ(static_cast<int>(verdict.orderconsumeenum()), 7);
    EXPECT_EQ(Wire(verdict), "08 07");
    // Only field 2 is present here, so the verdict reads as its zero value, OrderConsume_unknown.
    // An absent verdict and an unnamed number thus stay distinguishable: one reads as 0, the other
    // as the number sent.
    message::OrderConsumeReply absent;
    ASSERT_TRUE(absent.ParseFromString(FromHex("12 01 61")));
    EXPECT_EQ(absent.orderconsumeenum(), message::OrderConsume_unknown);
}

// Where the project's message contract leaves protobuf C++ in charge: Clear drops
// present records, and a -0.0 float is written.
TEST(HallFeatureWire, ProtobufCppContractPoints) {
    // mutable_legioninfo makes the record present without setting anything in it, which would be
    // written as a tag with length 00. After Clear the presence is gone too, so no bytes remain.
    message::LegionInfoSync sync;
    sync.mutable_legioninfo();
    sync.Clear();
    EXPECT_FALSE(sync.has_legioninfo());
    EXPECT_EQ(Wire(sync), "");

    message::LookUpPlayerInfoReply profile;
    // -0.0 compares equal to 0.0, but the decision to leave a float out looks at its bits, and the
    // sign bit is set. Tag 25 is field 4 as a 32-bit value, and the sign appears in the last byte,
    // 80, because the order is little-endian. A positive zero would be left off.
    profile.set_winrate(-0.0f);
    EXPECT_EQ(Wire(profile), "25 00 00 00 80");
}

}  // namespace
}  // namespace kestrow::protocol::hall
