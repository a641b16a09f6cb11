// Layout of the hall schemas as the servers and the message registry rely on it:
// message positions in each file, imports, packages and the constant enums.

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "AccountLoginReply.pb.h"
#include "AccountLoginRequest.pb.h"
#include "Common.pb.h"
#include "DeviceInfo.pb.h"
#include "GameServerInfos.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "Social.pb.h"
#include "SyncInfo.pb.h"
#include "common/CommonConst.pb.h"
#include "common/Const.pb.h"
#include "common/GlobalConst.pb.h"
#include "common/ServerMessage.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallSchemaLayout.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::EnumDescriptor;
using google::protobuf::FileDescriptor;

using testing::kCommon;
using testing::kGameServer;
using testing::kLogin;
using testing::SchemaFile;

const std::vector<SchemaFile>& HallFiles() {
    static const std::vector<SchemaFile> files{
        {"GameServerInfos.proto",
         kGameServer,
         {"common/Const.proto", "common/GlobalConst.proto"},
         {"GunInfo",
          "GunPartInfo",
          "ItemInfo",
          "ProfessionInfo",
          "PlayerBattleStatistics",
          "PlayerInfo",
          "BattleBuildInfo",
          "ProfessionSkillPointInfo",
          "ProfessionBuildInfo",
          "ProfessionSkillInfo",
          "ProfessionChooseSkillInfo",
          "LegionInfo",
          "LegionMemberInfo",
          "SeasonRankInfo",
          "SeasonInfo",
          "GainModel",
          "MailReward",
          "MailInfo",
          "MatchPlayerInfo",
          "MatchTeamInfo",
          "RankElement",
          "ProfessionMedalData",
          "SkillNodeProto",
          "ProfessionEmbeddedAccessories",
          "ProfessionAccessory",
          "PropertyStruct",
          "DailyMissionInfo",
          "MainLineMissionInfo",
          "DailyMissionStarReward",
          "BattleServerInfo",
          "BattleServer",
          "PlayerGainsInfo",
          "SegmentMsg",
          "PlayerLevelChest"}},
        {"Player.proto",
         kGameServer,
         {"GameServerInfos.proto", "common/Const.proto"},
         {"PlayerReconnect", "PlayerReconnectReply", "PlayerLoginRequest", "PlayerLoginReply",
          "PlayerDownLineRequest", "PlayerSyncRequest", "PlayerSyncReply", "SegmentChange",
          "PlayerTutorialStepUpdateRequest", "PlayerTutorialStepUpdateReply", "CSP_NoviceState",
          "SCP_NoviceState", "PlayerLevelChestReceiveReq", "PlayerLevelChestReceiveRep"}},
        {"Common.proto",
         kGameServer,
         {"common/Const.proto", "GameServerInfos.proto"},
         {"CheatReply", "CheatRequest", "ClientActionTagRequest", "ClientActionTag", "HttpServerUrlReply",
          "HttpServerUrlRequest", "ChangeNameReply", "ChangeNameRequest", "ResourceExchangeRequest",
          "ResourceExchangeReply", "RefreshMainPanelRequest", "AnnouncementRequest", "AnnouncementReply",
          "AnnouncementProto", "GainModelPush"}},
        {"Reddot.proto", kGameServer, {"common/Const.proto"}, {"ReddotReply"}},
        {"Social.proto",
         kGameServer,
         {"common/CommonConst.proto"},
         {"CSP_AccountBinding", "SCP_AccountBinding"}},
        {"SyncInfo.proto",
         kGameServer,
         {"GameServerInfos.proto", "Shop.proto", "Season.proto", "Profession.proto", "DailyMission.proto",
          "Activity.proto", "Challenge.proto", "LoginBonus.proto", "Battle.proto", "Avatar.proto",
          "Mail.proto", "MainLineMission.proto"},
         {"SyncInfoRequest", "SyncInfoReply"}},
        {"AccountLoginRequest.proto",
         kLogin,
         {"common/CommonConst.proto", "DeviceInfo.proto"},
         {"AccountLoginRequest"}},
        {"AccountLoginReply.proto",
         kLogin,
         {"common/CommonConst.proto"},
         {"GateWayServer", "LoginServer", "AccountLoginReply"}},
        {"DeviceInfo.proto", kLogin, {}, {"DeviceInfo"}},
        {"common/Const.proto", kGameServer, {}, {"Const"}},
        {"common/CommonConst.proto", kCommon, {}, {}},
        {"common/GlobalConst.proto", kCommon, {}, {"GlobalConst"}},
        {"common/ServerMessage.proto",
         kCommon,
         {"common/Const.proto"},
         {"BattleCost", "B_BM_BattleCost", "BM_C_BattleCost", "C_G_BattleCost"}},
    };
    return files;
}

// Importers name the constant files with their folder. A protobuf C++ pool knows a
// file under one name only, so the descriptors carry the folder form as well.
TEST(HallSchemaLayout, FilesHaveTheirPackagesImportsAndMessageOrder) {
    for (const auto& expected : HallFiles())
        testing::ExpectSchemaFile(expected);
}

TEST(HallSchemaLayout, ClassDescriptorsAreTheEntriesAtTheirPositions) {
    const FileDescriptor* infos = message::GainModel::descriptor()->file();
    EXPECT_EQ(infos->name(), "GameServerInfos.proto");
    EXPECT_EQ(infos->message_type(15), message::GainModel::descriptor());
    EXPECT_EQ(infos->message_type(0), message::GunInfo::descriptor());
    EXPECT_EQ(infos->message_type(33), message::PlayerLevelChest::descriptor());
    EXPECT_EQ(infos->dependency(0), message::Const::descriptor()->file());
    EXPECT_EQ(infos->dependency(1), message::GlobalConst::descriptor()->file());
    EXPECT_EQ(message::Const::descriptor()->field_count(), 0);
    EXPECT_EQ(message::GlobalConst::descriptor()->field_count(), 0);
}

// One line per enum, "Name: VALUE=n ...", in declaration order.
std::string Render(const EnumDescriptor* e) {
    std::string text = e->name() + ":";
    for (int i = 0; i < e->value_count(); ++i) {
        text += " " + e->value(i)->name() + "=" + std::to_string(e->value(i)->number());
    }
    return text;
}

std::vector<std::string> RenderNested(const google::protobuf::Descriptor* scope) {
    std::vector<std::string> lines;
    for (int i = 0; i < scope->enum_type_count(); ++i)
        lines.push_back(Render(scope->enum_type(i)));
    return lines;
}

TEST(HallSchemaEnums, ConstHoldsTheHallEnumsWithTheirWireNumbers) {
    const std::vector<std::string> expected{
        "ResultType: ResultType_unknown=0 OK=1 NO=-1",
        "AuditType: OPEN=0 INVALIDE_ONLY=1 CLOSED=2",
        "LegionPosition: LegionPosition_unknown=0 CHIEF=1 DEPUTY_CHIEF=2 ELITE=3 LEAGUER=4",
        "LegionOperate: LegionOperate_unknown=0 KICK=1 PROMOTE=2 DEMOTE=3 DISBAND=4 QUIT=5 CANCEL=6",
        "LegionState: LegionState_unknown=0 NORMAL=1 DISBANDING=2 DISBANDED=3",
        "LegionMsgType: LegionMsgType_unknown=0 APPLY_TYPE=1 CHAT_TYPE=2 DONATION_TYPE=3 PROMOTE_TYPE=4 "
        "DEMOTE_TYPE=5 KICK_TYPE=6 QUIT_TYPE=7 DISBAND_TYPE=8 JOIN_TYPE=9 CANCEL_DISBAND_TYPE=10 "
        "APPLY_AGREE_TYPE=11 APPLY_REFUSE_TYPE=12 CREATE_LEGION_TYPE=13",
        "ItemQuality: ItemQuality_unknown=0 COMMON=1 RARE=2 EPIC=3",
        "mechandiseType: mechandiseType_unknown=0 MECHANDISW_TYPE_FUND=1 MECHANDISW_TYPE_DIAMOND=2 "
        "MECHANDISW_TYPE_DRAW=3 MECHANDISW_TYPE_CONSUMABLE=4 MECHANDISW_TYPE_ENERGY=6 "
        "MECHANDISW_TYPE_SMALLWOODCHEST=100 MECHANDISW_TYPE_BIGWOODCHEST=110 "
        "MECHANDISW_TYPE_SMALLMETALCHEST=120 "
        "MECHANDISW_TYPE_BIGMETALCHEST=130 MECHANDISW_TYPE_CHEST=140",
        "ShopType: SHOP_TYPE_unknown=0 SHOP_TYPE_MATERIAL=1 SHOP_TYPE_SEASON=2 SHOP_TYPE_ACTIVITY=4 "
        "SHOP_TYPE_FUND=11 SHOP_TYPE_DIAMOND=12 SHOP_TYPE_CONSUMABLE=14 SHOP_TYPE_CHALLENGE_CHEST=23 "
        "SHOP_TYPE_ALL=100",
        "GainsType: GainsType_unknown=0 ITEM=1 CURRENCY=2 Chest_GAIN_TYPE=4 Energy_Gain_Type=6 "
        "Profession_Gain_Type=7 Exp=8 Activeness=10 Gun=11 SKILL_POINT=12 PROFESSION_ACCESSORY=13 "
        "GUN_PART=14 "
        "CUPS=15",
        "priceType: priceType_unknown=0 PRICE_TYPE_FUND=1 PRICE_TYPE_DIAMOND=2 PRICE_TYPE_METAL=3 "
        "PRICE_TYPE_RMB=4 SKILL_EXP=6 EVENT_TICKET=7 PART_EXP=8 MISSION_STAR=9",
        "GainsProcessType: GainsProcessType_unknown=0 UPDATE_AND_SHOW=1 UPDATE_AND_NOT_SHOW=2 "
        "NOT_UPDATE_AND_SHOW=3 NOT_UPDATE_AND_NOT_SHOW=4",
        "SeasonStatus: SeasonStatus_unknown=0 NONE=1 OnSeason=2 OffSeason=3",
        "MailStatus: MailStatus_unknown=0 NOT_READ=1 READ=2 NOT_RECEIVE_REWARD=3 RECEIVE_REWARD=4 DEL=5",
        "MailType: MailType_unknown=0 NOTICE=1 REWARD=2",
        "RankType: RankType_unknown=0 SEASON_PLAYER_RANK=1 SEASON_LEGION_RANK=2 SEASON_LEGION_PLAYER_RANK=3 "
        "FRIEND_RANK=4",
        "ChatChannel: ChatChannel_unknown=0 WorldChat=1 P2PChat=2 RoomTeamChat=3",
        "ChatLanguage: ChatLanguage_unknown=0 English=1 Chinese=2 Russian=3",
        "ChatSenderType: ChatSenderType_unknown=0 Player=1 SystemManager=2",
        "MissionStatus: MissionNone=0 MissionDoIng=1 MissionDone=2 MissionRewarded=3",
        "TableItemType: TableItemType_unknown=0 GunPaper=1 GunTuner=2 GunMaterial=3 GunPart=4 Supply=6",
        "RankChange: Unknown=0 Up=1 Unchange=2 Down=3",
        "TutorialStep: StepUnknown=0 Battle=1 ChangeName=2",
        "ClientActionTagType: unknown=0 active_device=1 net_request=2 chat=3 performance=4 client_page=5 "
        "client_click=6 client_state=7 client_payment=8 tutorial=9 exception=10",
        "ProfessionAccessoryStatus: ProfessionAccessoryStatus_unknown=0 ACCESSORY_NEW=1 ACCESSORY_OLD=2 "
        "ACCESSORY_EQUIP=3 ACCESSORY_UNEQUIP=4 ACCESSORY_DEL=5",
        "ResourceExchangeEnum: EXCHANGE_UNKONW=0 EXCHANGE=1 SELL=2",
        "ExploitDetailEnum: ADD_EXPLOIT_ENUM_UNKNOW=0 BASE_EXPLOIT=1 KILL_EXPLOIT=2 WINNING_STREAK_EXPLOIT=3 "
        "WIN_TEAM_MVP=4 LOSE_TEAM_MVP=5 DRAW_MVP=6 WIN_DAN_EXTRA=7 LOSE_DAN_EXTRA=8",
        "AnnouncementType: ANNOUNCEMENT_TYPE_UNKNOWN=0 ACTIVITY=1 UPDATE=2",
        "BattleCostEnum: COST_DIAMOND=0 COST_CONSUMABLE=1",
        "PlayerStateEnum: PLAYER_STATE_NORMAL=0 PLAYER_STATE_MATCHING=1 PLAYER_STATE_BATTLE=2",
        "ReddotType: REDDOT_TYPE_UNKNOWN=0 REDDOT_TYPE_MAIL=1 REDDOT_TYPE_SEASON_END=2",
        "ProfessionBuildType: PROFESSION_BUILD_TYPE_UNKNOWN=0 PRIM_GUN=1 SND_GUN=2 ACCESSORY=4 SKILL=5",
        "GainModelPushType: GAIN_MODEL_PUSH_TYPE_UNKNOWN=0 PURCHASE=1",
    };
    EXPECT_EQ(RenderNested(message::Const::descriptor()), expected);
}

TEST(HallSchemaEnums, GlobalConstAndAccountTypeHoldTheirWireNumbers) {
    const std::vector<std::string> expected{
        "CharacterPropertyEnum: CharacterPropertyEnum_unknown=0 NULL=100 ATK=1 DEF=2 HP=3 HP_RECOVERY=4 "
        "CRIT=5 "
        "CRIT_DAMAGE=6 ATK_PER=7 DEF_PER=8 HP_PER=9 HP_RECOVERY_PER=10 CRIT_PER=11 CRIT_DAMAGE_PER=12 "
        "FIRE_RATE=13 RECOIL=14 RANGE=15 CHARGEER=16 RELOAD=17 RECHARGE=18 HIT=19 HIT_PER=20 DAMAGE=21 "
        "IMMUNE_PER=22 GUN_POWER=23 BULLET_SINGLE=24 FIRE_RATE_PER=25 RECOIL_PER=26 RANGE_PER=27 "
        "CHARGEER_PER=28 RELOAD_PER=29 RECHARGE_PER=30 PROFESSION_POWER=31 POWER=32 STABILITY=33 ACCURACY=34 "
        "STABILITY_PER=35 ACCURACY_PER=36",
        "RoomType: RoomType_unknown=0 ROOM_TYPE_TIME=1 ROOM_TYPE_KILL=2 ROOM_TYPE_CONFLICT=3 "
        "ROOM_TYPE_RESOURCE=4 ROOM_TYPE_ATK_DEF=5 ROOM_TYPE_DEATH=6 ROOM_TYPE_CONQUER=7 ROOM_TYPE_TEACH=8 "
        "ROOM_TYPE_WEAPON=9 ROOM_TYPE_RANDOM=100",
        "BattleMode: BattleMode_unknown=0 COMMON_MODE=1 SEASON_MODE=2 TEACH_MODE=3 ACTIVITY_MODE=4",
        "GunDurabilityType: DURABILITY_NONE=0 TIME_LIMIT=1 USE_FREQUENCY_LIMIT=2",
        "BuyNumType: BuyNumType_NONE=0 DAILY_MISSION_REFRESH_NUM=1",
        "DailyMissionBigType: DailyMissionBigType_unknow=0 SIMPLE=1 CURRENCY_COST=2 ITEM_COST=3 "
        "USE_PROFESSION_FIGHT=4 USE_PROFESSION_SKILL=5 UPGRADE_PROFESSION=6 COMPLETE_NOW=7 CHALLENGE_CHEST=8 "
        "GUN_PROMOTE=9 ACCESSORY_PROMOTE=10 BATTLE_MISSION=11 CONDITIONAL_SIMPLE_TYPE=100 "
        "CONDITIONAL_LEVEL=101 "
        "CONDITIONAL_CUP=102 CONDITIONAL_GUN_PROMOTE=103 CONDITIONAL_GUN_LEVEL=104 "
        "CONDITIONAL_ACCESSORY_PROMOTE=105 CONDITIONAL_GUNPART_TYPE_LEVEL=106 CONDITIONAL_CUP_PROFESSION=107",
        "DailyMissionSIMPLE: DailyMissionSIMPLE_unknow=0 PLAYER_LEVEL_UP=1 GUN_LEVEL_UP=2 GUN_DECOMPOSE=3 "
        "GUN_STAGE_UP=4 ACCESSORY_LEVEL_UP=5 ACCESSORY_COMBINE=6 ONLINE_TIME=7 KILL_NUM=8 BATTLE_NUM=9 "
        "MVP_NUM=10 SKILL_UNLOCK=11 PROFESSION_UNLOCK=12 GUNPART_COMPOSE=13 GUNPART_UPGRADE=14 WIN_NUM=15 "
        "MISSION_ROOM_TYPE_CONQUER=16 MISSION_ROOM_TYPE_KILL=17 PROFESSION_LEVEL_UP=18",
        "BattleMissionSubType: BATTLEMISSIONSUPTYPE_UNKNOW=0 DROP_ITEM=1 CONSUMABLE_GRENADE=2 "
        "CONSUMABLE_SEEKER_BOMB=3 CONSUMABLE_MINE=4 USE_SKILL=5 KILL_RPG=6 KILL_RIFLE=11 KILL_SMG=12 "
        "KILL_MACHINE=13 KILL_SHOTGUN=14 KILL_SNIPERGUN=15 KILL_AUTOSHOTGUN=16 KILL_AUTOSNIPER=18 "
        "KILL_ENGINEER=21 KILL_SNIPER=22 KILL_HEAVYARMOR=23 KILL_MEDIC=24 KILL_GUERILLA=25 KILL_SCOUT=26",
        "CONDITIONAL_SIMPLE: CONDITIONAL_SIMPLE_unknow=0 PROFESSION_UNLOCK_NUM=1 ACCESSORY_SUIT=2 "
        "GUNPART_INSTALL=3 TOTAL_WIN=4 PROFESSION_LEVEL=5",
    };
    EXPECT_EQ(RenderNested(message::GlobalConst::descriptor()), expected);
    EXPECT_EQ(Render(message::AccountType_descriptor()), "AccountType: ANONYMOUS=0 GOOGLEPLAY=1 FACEBOOK=2");
    // C++ renames the value NULL; its schema name and number stay.
    EXPECT_EQ(message::GlobalConst::NULL_, 100);
}

}  // namespace
}  // namespace kestrow::protocol::hall
