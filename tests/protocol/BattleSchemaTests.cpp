// Layout of the battle schemas as the servers and the message registry rely on it: files,
// packages, imports, message positions, every field's number, type and label, and the
// battle enums.

#include <set>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "CustomEnum.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::battle {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Serves in two ways: compared whole with a file's package, and used as the prefix of a full
// message name. It has no trailing dot, so lookups add "." themselves, and they wrap it in
// std::string first because two character pointers can't be joined with +. For "SCP_Ping" the
// lookup key becomes "com.vantrell.kestrow.protocol.battle.SCP_Ping".
constexpr const char* kBattle = "com.vantrell.kestrow.protocol.battle";

// One expected schema file. Both lists are compared as whole vectors, so their order counts as
// much as their content, and an empty list is a real expectation: the file must have none.
struct SchemaFile {
    // The name the file was registered under when it was compiled, which is also how other files
    // import it. A directory is part of it, as in the import "common/ServerMessage.proto".
    const char* name;
    // Direct imports only, in the order of the import statements. What those files import in turn
    // is not repeated: SCP_ReconnectBattle.proto lists just SCP_PlayerJoinLoadEnd.proto, although
    // that one brings in four more.
    std::vector<std::string> imports;
    // Top-level messages only. A nested type, such as the entry type protobuf generates for a map
    // field, does not belong here.
    std::vector<std::string> messages;  // in declaration order = descriptor position
};

// The table shared by the layout, field and packing tests. They go from a row to the descriptor
// pool, so a new schema file comes under these checks once it has a row here; each of its messages
// then also needs a line in the field test's list, or that test fails.
const std::vector<SchemaFile>& BattleFiles() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for every caller. Rows are looked up by name, so their order affects only the
    // order in which failures appear.
    static const std::vector<SchemaFile> files{
        {"BattleServerMessageInfos.proto",
         {"Math.proto", "CustomEnum.proto"},
         {"MotionInfo", "HitInfo", "ConflictZoneInfo", "ResourceModeInfo", "AtkDefModeInfo",
          "ConquerModeInfo", "SkillInfo", "ExplodeDamageInfo", "DamageInfo", "DestructibleItemInfo",
          "BattleModeInfo", "SlotInfo"}},
        {"CSP_AimLockCrit.proto", {}, {"CSP_AimLockCrit"}},
        {"CSP_AimLockCritEnd.proto", {}, {"CSP_AimLockCritEnd"}},
        {"CSP_AssaultEnd.proto", {}, {"CSP_AssaultEnd"}},
        {"CSP_CancelRecoveryResource.proto", {}, {"CSP_CancelRecoveryResource"}},
        {"CSP_CancelSkill.proto", {}, {"CSP_CancelSkill"}},
        {"CSP_ChangeProfession.proto", {}, {"CSP_ChangeProfession"}},
        {"CSP_ChangeWeapon.proto", {}, {"CSP_ChangeWeapon"}},
        {"CSP_ConsumableUsed.proto", {"BattleServerMessageInfos.proto"}, {"CSP_ConsumableUsed"}},
        {"CSP_ExecutePlayer.proto", {}, {"CSP_ExecutePlayer"}},
        {"CSP_FireSync.proto", {"Math.proto", "BattleServerMessageInfos.proto"}, {"CSP_FireSync"}},
        {"CSP_GetBattleResult.proto", {}, {"CSP_GetBattleResult"}},
        {"CSP_MoveSync.proto", {"Math.proto"}, {"CSP_MoveSync"}},
        {"CSP_PickWeapon.proto", {}, {"CSP_PickWeapon"}},
        {"CSP_Ping.proto", {}, {"CSP_Ping"}},
        {"CSP_PlayerExitRequest.proto", {}, {"CSP_PlayerExitRequest"}},
        {"CSP_PlayerJoinLoadEnd.proto", {"CustomEnum.proto"}, {"CSP_PlayerJoinLoadEnd"}},
        {"CSP_PlayerJoinRoom.proto", {"CustomEnum.proto"}, {"CSP_PlayerJoinRoom"}},
        {"CSP_ReconnectBattle.proto", {}, {"CSP_ReconnectBattle"}},
        {"CSP_RecoveryResource.proto", {}, {"CSP_RecoveryResource"}},
        {"CSP_ReloadWeapon.proto", {}, {"CSP_ReloadWeapon"}},
        {"CSP_ReviveNow.proto", {}, {"CSP_ReviveNow"}},
        {"CSP_ReviveStop.proto", {}, {"CSP_ReviveStop"}},
        {"CSP_RpgFire.proto", {"BattleServerMessageInfos.proto"}, {"CSP_RpgFire"}},
        {"CSP_SavePlayer.proto", {}, {"CSP_SavePlayer"}},
        {"CSP_SendTeachCommandInfo.proto", {}, {"TeachCommandInfo", "CSP_SendTeachCommandInfo"}},
        {"CSP_SkillLock.proto", {"CustomEnum.proto"}, {"CSP_SkillLock"}},
        {"CSP_SummonedVisible.proto", {}, {"CSP_SummonedVisible"}},
        {"CSP_SyncTime.proto", {}, {"CSP_SyncTime"}},
        {"CSP_UpdateTeach.proto", {}, {"CSP_UpdateTeach"}},
        {"CSP_UseSkill.proto",
         {"BattleServerMessageInfos.proto", "CustomEnum.proto", "Math.proto"},
         {"CSP_UseSkill"}},
        {"CSP_UseSlot.proto",
         {"BattleServerMessageInfos.proto", "CustomEnum.proto", "Math.proto"},
         {"CSP_UseSlot"}},
        {"CustomEnum.proto", {}, {"CustomEnum"}},
        {"Math.proto", {}, {"Vector3Msg", "QuaternionMsg", "Vector2Msg"}},
        {"RobotDebuggerMessageInfos.proto", {"Math.proto"}, {"RobotInfo", "WayPointInfo"}},
        {"SCP_BatteryRobotMoveSync.proto", {"Math.proto", "CustomEnum.proto"}, {"SCP_BatteryRobotMoveSync"}},
        {"SCP_BattleHeartbeat.proto", {}, {"SCP_BattleHeartbeat"}},
        {"SCP_BattleReadyBegin.proto", {}, {"SCP_BattleReadyBegin"}},
        {"SCP_BattleResult.proto",
         {"common/ServerMessage.proto"},
         {"PlayerBattleScore", "TeamScore", "SCP_BattleResult", "BattleMission"}},
        {"SCP_BattleScorePanel.proto", {}, {"PlayerScorePanel", "SCP_BattleScorePanel"}},
        {"SCP_BuffRemove.proto", {}, {"SCP_BuffRemove"}},
        {"SCP_BulletAdd.proto", {}, {"SCP_BulletAdd"}},
        {"SCP_CancelRecoveryResource.proto", {"CustomEnum.proto"}, {"SCP_CancelRecoveryResource"}},
        {"SCP_CancelSkill.proto", {"CustomEnum.proto"}, {"SCP_CancelSkill"}},
        {"SCP_ChangeState.proto", {}, {"SCP_ChangeState"}},
        {"SCP_ChangeWeapon.proto", {"CustomEnum.proto", "SCP_PlayerWeaponInfo.proto"}, {"SCP_ChangeWeapon"}},
        {"SCP_ConsumableUsed.proto",
         {"BattleServerMessageInfos.proto", "CustomEnum.proto"},
         {"SCP_ConsumableUsed"}},
        {"SCP_DestructibleItemDead.proto", {"BattleServerMessageInfos.proto"}, {"SCP_DestructibleItemDead"}},
        {"SCP_DestructibleItemStatusUpdate.proto", {}, {"SCP_DestructibleItemStatusUpdate"}},
        {"SCP_FireSummoned.proto", {"BattleServerMessageInfos.proto"}, {"SCP_FireSummoned"}},
        {"SCP_FireSync.proto",
         {"Math.proto", "BattleServerMessageInfos.proto", "CustomEnum.proto"},
         {"SCP_FireSync"}},
        {"SCP_FrameSync.proto", {"Math.proto"}, {"PlayerMoveSync", "SCP_FrameSync"}},
        {"SCP_ItemDropChangeState.proto", {"CustomEnum.proto"}, {"SCP_ItemDropChangeState"}},
        {"SCP_ItemDropDelete.proto", {}, {"SCP_ItemDropDelete"}},
        {"SCP_ItemDropped.proto", {"Math.proto", "CustomEnum.proto"}, {"SCP_ItemDropped"}},
        {"SCP_MotionStatusUpdate.proto", {"BattleServerMessageInfos.proto"}, {"SCP_MotionStatusUpdate"}},
        {"SCP_MoveSync.proto", {"Math.proto"}, {"MoveInfo", "SCP_MoveSync"}},
        {"SCP_MultiKill.proto", {}, {"SCP_MultiKill"}},
        {"SCP_PickWeapon.proto", {"CustomEnum.proto"}, {"SCP_PickWeapon"}},
        {"SCP_Ping.proto", {}, {"SCP_Ping"}},
        {"SCP_PlayerAddBullet.proto", {}, {"SCP_PlayerAddBullet"}},
        {"SCP_PlayerAddScore.proto", {}, {"SCP_PlayerAddScore"}},
        {"SCP_PlayerBornProtectStop.proto", {}, {"SCP_PlayerBornProtectStop"}},
        {"SCP_PlayerDead.proto", {"Math.proto", "CustomEnum.proto"}, {"SCP_PlayerDead"}},
        {"SCP_PlayerExitOther.proto", {}, {"SCP_PlayerExitOther"}},
        {"SCP_PlayerExitReply.proto", {}, {"SCP_PlayerExitReply"}},
        {"SCP_PlayerJoinFailed.proto", {}, {"SCP_PlayerJoinFailed"}},
        {"SCP_PlayerJoinLoadEnd.proto",
         {"SCP_PlayerJoinOther.proto", "SCP_ItemDropped.proto", "BattleServerMessageInfos.proto",
          "SCP_BattleScorePanel.proto"},
         {"SCP_PlayerJoinLoadEnd"}},
        {"SCP_PlayerJoinOther.proto",
         {"Math.proto", "SCP_SkillSynchronization.proto", "BattleServerMessageInfos.proto",
          "SCP_PlayerWeaponInfo.proto", "SCP_PlayerSavingUpdate.proto", "SCP_PlayerStatusUpdate.proto"},
         {"SCP_PlayerJoinOther"}},
        {"SCP_PlayerJoinRoom.proto",
         {"BattleServerMessageInfos.proto", "CustomEnum.proto", "SCP_PlayerWeaponInfo.proto"},
         {"RoomPlayerInfo", "SCP_PlayerJoinRoom"}},
        {"SCP_PlayerKillInfo.proto", {}, {"SCP_PlayerKillInfo"}},
        {"SCP_PlayerResourcePointUpdate.proto", {}, {"ResourcePoint", "SCP_PlayerResourcePointUpdate"}},
        {"SCP_PlayerRevive.proto",
         {"Math.proto", "BattleServerMessageInfos.proto", "SCP_PlayerWeaponInfo.proto"},
         {"ChangeProfessionInfo", "SCP_PlayerRevive"}},
        {"SCP_PlayerSavingUpdate.proto", {"CustomEnum.proto"}, {"SCP_PlayerSavingUpdate"}},
        {"SCP_PlayerScoreUpdate.proto", {}, {"BattleScore", "SCP_PlayerScoreUpdate"}},
        {"SCP_PlayerStatusUpdate.proto", {"CustomEnum.proto"}, {"ChangeLifeInfo", "SCP_PlayerStatusUpdate"}},
        {"SCP_PlayerWeaponInfo.proto", {"CustomEnum.proto"}, {"SCP_PlayerWeaponInfo"}},
        {"SCP_ReconnectBattle.proto", {"SCP_PlayerJoinLoadEnd.proto"}, {"SCP_ReconnectBattle"}},
        {"SCP_RecoveryResource.proto", {"CustomEnum.proto"}, {"SCP_RecoveryResource"}},
        {"SCP_RecoveryResourceOver.proto", {"CustomEnum.proto"}, {"SCP_RecoveryResourceOver"}},
        {"SCP_ReviveNow.proto", {}, {"SCP_ReviveNow"}},
        {"SCP_ReviveStop.proto", {}, {"SCP_ReviveStop"}},
        {"SCP_RoomOver.proto", {}, {"SCP_RoomOver"}},
        {"SCP_RoomStatusUpdate.proto",
         {"BattleServerMessageInfos.proto"},
         {"PlayerStatus", "SCP_RoomStatusUpdate"}},
        {"SCP_RpgFire.proto", {"BattleServerMessageInfos.proto"}, {"SCP_RpgFire"}},
        {"SCP_SendRobotDebugInfo.proto", {"RobotDebuggerMessageInfos.proto"}, {"SCP_SendRobotDebugInfo"}},
        {"SCP_SendTeachCommandInfo.proto", {}, {"SCP_SendTeachCommandInfo"}},
        {"SCP_SkillContinuousEnd.proto", {}, {"SCP_SkillContinuousEnd"}},
        {"SCP_SkillSynchronization.proto", {}, {"SCP_SkillSynchronization"}},
        {"SCP_SpoutFlames.proto", {"CustomEnum.proto"}, {"SCP_SpoutFlames"}},
        {"SCP_SummonedCreate.proto", {"BattleServerMessageInfos.proto"}, {"SCP_SummonedCreate"}},
        {"SCP_SummonedDead.proto", {"CustomEnum.proto"}, {"SCP_SummonedDead"}},
        {"SCP_SummonedExplode.proto",
         {"Math.proto", "BattleServerMessageInfos.proto", "CustomEnum.proto"},
         {"SCP_SummonedExplode"}},
        {"SCP_SyncTime.proto", {}, {"SCP_SyncTime"}},
        {"SCP_TeamKillTimer.proto", {}, {"SCP_TeamKillTimer"}},
        {"SCP_UpdateSlotInfo.proto", {"BattleServerMessageInfos.proto"}, {"SCP_UpdateSlotInfo"}},
        {"SCP_UpdateTeach.proto", {}, {"SCP_UpdateTeach"}},
        {"SCP_UseSkill.proto", {"BattleServerMessageInfos.proto", "CustomEnum.proto"}, {"SCP_UseSkill"}},
        {"SCP_UseSlot.proto", {"BattleServerMessageInfos.proto", "CustomEnum.proto"}, {"SCP_UseSlot"}},
    };
    return files;
}

TEST(BattleSchemaLayout, FilesHaveTheirPackageImportsAndMessageOrder) {
    // The generated pool holds the schemas whose generated code is linked into this binary. Only a
    // few of the battle headers are included above, so the others must be linked in by the build;
    // a linker may drop an object from a static library when nothing refers to it, and its file
    // would then be missing here.
    const auto* pool = DescriptorPool::generated_pool();
    for (const auto& expected : BattleFiles()) {
        // The expectations below print only the differing values. This adds the file name to each
        // failure inside the current iteration.
        SCOPED_TRACE(expected.name);
        const FileDescriptor* file = pool->FindFileByName(expected.name);
        // A fatal check, because the lines below dereference the pointer. It ends the whole test,
        // so rows after the first missing file are not examined in that run.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->package(), kBattle);
        // A .proto file without a syntax line is read as proto2, so this also catches a forgotten
        // line. The packing test depends on it too: in proto3 repeated numeric and enum fields are
        // packed without any option.
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);

        std::vector<std::string> imports;
        // dependency() covers only the file's own import statements, which is why the table leaves
        // out indirect ones.
        for (int i = 0; i < file->dependency_count(); ++i)
            imports.push_back(file->dependency(i)->name());
        // Vector equality needs the same length and the same order. CSP_UseSkill.proto must import
        // BattleServerMessageInfos, CustomEnum, Math in that sequence, while SCP_FireSync.proto
        // must start with Math; sorting the imports of either would fail here.
        EXPECT_EQ(imports, expected.imports);

        std::vector<std::string> messages;
        // The index runs in declaration order. In CSP_SendTeachCommandInfo.proto, TeachCommandInfo
        // must come out at 0 and the packet itself at 1.
        for (int i = 0; i < file->message_type_count(); ++i)
            messages.push_back(file->message_type(i)->name());
        // Swapping two messages in a file leaves their bytes on the wire unchanged but still fails
        // here, because it moves their positions in the file descriptor. An extra message fails as
        // well, since the lengths then differ.
        EXPECT_EQ(messages, expected.messages);
    }
}

// Every battle packet with an id is in a file named after it, and each class's descriptor is
// the entry at its position (a record ahead of its packet).
TEST(BattleSchemaLayout, PacketsLiveInTheirOwnFiles) {
    // The value names of this enum double as bare message names. That link lets the loop below go
    // from an id to a schema without a table of its own.
    const auto* ids = kestrow::protocol::ids::MsgTypeEnumProto_descriptor();
    const auto* pool = DescriptorPool::generated_pool();
    // Counts only the ids that resolve to a battle message. The total is checked after the loop
    // because the loop itself skips names it can't find.
    int battlePackets = 0;
    for (int i = 0; i < ids->value_count(); ++i) {
        const std::string& name = ids->value(i)->name();
        // The enum value carries no package, so it is added here. A message of the same name in
        // another package is not found by this key and does not count.
        const Descriptor* d = pool->FindMessageTypeByName(std::string(kBattle) + "." + name);
        // Null is not an error at this point: the enum may hold values that name no message in the
        // battle package. A battle packet whose enum value is misspelt is skipped too, and shows
        // up only as a lower total below.
        if (d == nullptr)
            continue;
        ++battlePackets;
        // Holds for packets with an id, not for the records beside them. MoveInfo, for example,
        // lives in SCP_MoveSync.proto, so giving it an id would make this line expect
        // MoveInfo.proto and fail.
        EXPECT_EQ(d->file()->name(), name + ".proto");
    }
    // The file table has 31 CSP_ files and 64 SCP_ files, which also makes 95, so each of those
    // packets needs its id. Adding or removing a battle packet with an id means changing this
    // number together with the table.
    EXPECT_EQ(battlePackets, 95);  // 32 of the room's life, 63 of combat and state
    // This file is a useful sample because it declares two messages. With a single message there
    // would be no second position to confuse it with.
    const FileDescriptor* move = message::SCP_MoveSync::descriptor()->file();
    // Compares pointers, not contents. A type has one descriptor object in the generated pool, so
    // equality proves that the class and the position in the file refer to the same type, where
    // two messages with equal fields would still differ.
    EXPECT_EQ(move->message_type(0), message::MoveInfo::descriptor());
    EXPECT_EQ(move->message_type(1), message::SCP_MoveSync::descriptor());
    // CustomEnum carries no data and serves as a scope for enums. The field test relies on this
    // when it leaves CustomEnum out of its list.
    EXPECT_EQ(message::CustomEnum::descriptor()->field_count(), 0);
}

// "name=number:type", with "*" for a repeated field; message and enum fields name their
// type without the package.
std::string Render(const Descriptor* d) {
    // The colon follows the name directly, and each field brings its own leading space. A message
    // without fields therefore renders as "CSP_ReviveNow:" with nothing after it, and no line ends
    // in a space; the expected strings must match this exactly.
    std::string text = d->name() + ":";
    // Fields come in declaration order, not sorted by number. Moving a field within its message
    // changes the text even if its number stays the same.
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // Gives the schema's word for a scalar, such as "int32" or "float". For message and enum
        // fields it gives only the general words "message" and "enum", so the branches below
        // replace it with the name of the actual type.
        std::string type = f->type_name();
        // Must be tested before message_type(). Protobuf represents a map as a repeated field of a
        // generated entry message, so the next branch would otherwise print that entry's name
        // instead of "map".
        if (f->is_map())
            type = "map";
        else if (f->message_type() != nullptr)
            type = f->message_type()->name();
        else if (f->enum_type() != nullptr)
            type = f->enum_type()->name();
        // A map also reports itself as repeated, so the star is held back for it. The guns field
        // of CSP_ChangeProfession, number 3 and repeated, gives " guns=3:int32*", while the values
        // field of WayPointInfo gives " values=3:map".
        text += " " + f->name() + "=" + std::to_string(f->number()) + ":" + type +
                (f->is_repeated() && !f->is_map() ? "*" : "");
    }
    return text;
}

// Every field of every battle message as the wire knows it, message by message.
TEST(BattleSchemaFields, EveryMessageHasItsFieldsNumbersAndTypes) {
    // Each entry is made of adjacent string literals that the compiler joins. Inner pieces need
    // their trailing space, and only the last piece takes a comma; a lost comma would merge two
    // messages into one line. Numbers may have gaps, as in ChangeLifeInfo with 2, 6 and 10, and
    // must not be closed up, because the number identifies a field on the wire. Names are compared
    // letter by letter, so their spelling has to follow the schema exactly, even where it looks
    // odd.
    const std::vector<std::string> expected{
        // No fields: always zero bytes.
        "CSP_CancelRecoveryResource:",
        "CSP_PlayerExitRequest:",
        "CSP_RecoveryResource:",
        "CSP_ReloadWeapon:",
        "CSP_ReviveNow:",
        "SCP_BulletAdd:",
        "SCP_PlayerExitReply:",
        "AtkDefModeInfo: atkDefAreaId=1:int32 defTeam=2:CampEnum state=3:AtkDefModeStateEnum "
        "occupyingProgress=4:int32 isOverTime=5:bool overTimeEndTime=6:float areaTeam=7:CampEnum* "
        "teamAPlayerInZoneCount=8:int32 teamBPlayerInZoneCount=9:int32",
        "BattleMission: subType=1:int32 missionCount=2:int32",
        "BattleModeInfo: conflictZoneInfo=1:ConflictZoneInfo resourceModeInfo=2:ResourceModeInfo "
        "atkDefModeInfo=3:AtkDefModeInfo teamAScore=4:int32 teamBScore=5:int32 teamAKills=6:int32 "
        "teamBKills=7:int32 conquerModeInfo=8:ConquerModeInfo",
        "BattleScore: scoreKey=1:int32 scoreValue=2:int32",
        "CSP_AimLockCrit: serverTime=1:float",
        "CSP_AimLockCritEnd: serverTime=1:float",
        "CSP_AssaultEnd: serverTime=1:float playerID=2:int32",
        "CSP_CancelSkill: serverTime=1:float skillId=2:int32 motionUID=3:int32 slotId=4:int32",
        "CSP_ChangeProfession: clientTime=1:float professionID=2:int32 guns=3:int32*",
        "CSP_ChangeWeapon: weaponKey=1:int32",
        "CSP_ConsumableUsed: serverTime=1:float motionInfo=2:MotionInfo",
        "CSP_ExecutePlayer: targetPlayerId=1:int32",
        "CSP_FireSync: serverTime=1:float firePos=2:Vector3Msg hitInfoList=3:HitInfo* gunID=4:int32",
        "CSP_GetBattleResult: playerId=1:int32",
        "CSP_MoveSync: actMark=2:int32 offset=3:Vector3Msg rotation=4:float clientFrameId=5:uint32 "
        "position=6:Vector3Msg battleItemPosition=7:Vector3Msg cliientServerTime=8:float "
        "battleItemDiection=9:QuaternionMsg aimDirectionForAnimation=10:int32 currentUsingSkillID=11:int32 "
        "currentUsingSlotID=12:int32 isBlink=13:bool",
        "CSP_PickWeapon: serverTime=1:float dropID=2:int32",
        "CSP_Ping: ping=1:int32 frame=2:int64",
        "CSP_PlayerJoinLoadEnd: linkType=1:ClientLinkType",
        "CSP_PlayerJoinRoom: playerUID=1:int64 roomId=2:int64 sessionId=3:string linkType=4:ClientLinkType",
        "CSP_ReconnectBattle: serverSessionId=1:string reconnectType=2:int32",
        "CSP_ReviveStop: clientTime=1:float",
        "CSP_RpgFire: serverTime=1:float motionInfo=2:MotionInfo",
        "CSP_SavePlayer: targetPlayerId=1:int32",
        "CSP_SendTeachCommandInfo: serverTime=1:float requestType=2:int32 info=3:TeachCommandInfo*",
        "CSP_SkillLock: serverTime=1:float lockId=2:int32* lockType=3:SkillLockType unlockId=4:int32*",
        "CSP_SummonedVisible: serverTime=1:float motionUID=2:int32",
        "CSP_SyncTime: clientTime=1:float",
        "CSP_UpdateTeach: serverTime=1:float teachStep=2:int32",
        "CSP_UseSkill: serverTime=1:float skillId=2:int32 motionInfo=3:MotionInfo "
        "targetAreaPoint=4:Vector3Msg type=5:SkillCastType",
        "CSP_UseSlot: serverTime=1:float slotId=2:int32 motionInfo=3:MotionInfo targetAreaPoint=4:Vector3Msg "
        "type=5:SkillCastType skillId=6:int32 targetPlayerID=7:int32",
        "ChangeLifeInfo: currentHp=2:int32 currentShield=6:int32 currentArmor=10:int32",
        "ChangeProfessionInfo: weaponInfo=1:SCP_PlayerWeaponInfo* useWeaponId=2:int32 "
        "professionPromoteId=3:int32 rigSuitList=4:int32* professionLevelId=5:int32 skillInfo=6:SkillInfo*",
        "ConflictZoneInfo: state=1:ConflictZoneStateEnum conflictZoneCamp=2:CampEnum isOverTime=3:bool "
        "isUnlock=4:bool occupyingProgressCamp=6:CampEnum occupyingProgress=7:int32 "
        "teamAPlayerInZoneCount=8:int32 teamBPlayerInZoneCount=9:int32 unLockTime=10:float "
        "overTimeEndTime=11:float",
        "ConquerModeInfo: conflictInfo=1:ConflictZoneInfo*",
        "DamageInfo: damageHp=1:int32 damageShield=2:int32 damageArmor=3:int32",
        "DestructibleItemInfo: id=1:int32 hp=2:int32",
        "ExplodeDamageInfo: type=1:HitTypeEnum objectUID=2:int32 damageInfo=3:DamageInfo",
        "HitInfo: type=1:HitTypeEnum objectUID=2:int32 part=3:int32 localPos=4:Vector3Msg "
        "damageInfo=5:DamageInfo worldPos=6:Vector3Msg normal=7:Vector3Msg isHit=9:bool isCrit=10:bool "
        "isAimMode=11:bool",
        "MotionInfo: id=1:int32 uid=2:int32 ownerPlayerUid=3:int32 type=4:MotionTypeEnum "
        "startPosition=5:Vector3Msg startRotation=6:QuaternionMsg startVelocity=7:Vector3Msg "
        "installPosition=8:Vector3Msg installRotation=9:QuaternionMsg state=10:MotionStateEnum hp=11:int32 "
        "createTime=12:float lifeTime=13:int32 maxHp=14:int32 isVisible=15:bool targetID=16:int32 "
        "targetType=17:SkillAnentTargetType isLifeTimeWork=18:bool",
        "MoveInfo: playerId=1:int32 actMark=2:int32 position=3:Vector3Msg rotation=4:float "
        "clientFrameId=5:uint32 clientServerTime=8:float aimDirectionForAnimation=11:int32 "
        "currentUsingSkillID=12:int32 currentUsingSlotID=13:int32 isBlink=14:bool",
        "PlayerBattleScore: playerUID=1:int64 gameServerId=2:string playerIdInRoom=3:int32 "
        "battleCost=4:BattleCost* isWin=6:int32 isRobot=7:bool playerName=8:string danId=9:int32 "
        "maxHangupTime=10:int64 onlineWhenBattleEnd=11:bool downLine2EndInterval=12:int64 pickFund=13:int32 "
        "pickDiamond=14:int32 killCount=50:int32 deadCount=51:int32 assistsCount=52:int32 firstBlood=53:bool "
        "isMvp=54:bool tripleKillNum=55:int32 quadraKillNum=56:int32 pantaKillNum=57:int32 "
        "godLikeNum=58:int32 avatarId=59:int32 battleMission=60:BattleMission* reconnectCount=61:int32 "
        "disconnectCount=62:int32 useProfessionId=63:int32",
        "PlayerMoveSync: playerId=1:int32 position=2:Vector3Msg rotation=3:QuaternionMsg "
        "uiMoveDir=4:Vector2Msg moveSpeed=5:float inputState=6:int32 aimMode=7:int32 "
        "clientServerTime=8:float",
        "PlayerScorePanel: playerIdInRoom=3:int32 isMvp=4:bool killCount=50:int32 deadCount=51:int32 "
        "assistsCount=52:int32",
        "PlayerStatus: playerUID=1:int32 currentEnergy=4:int32 currentRushPower=8:int32 "
        "modeBuffLevel=11:int32 extraHp=12:int32",
        "QuaternionMsg: x=1:float y=2:float z=3:float w=4:float",
        "ResourceModeInfo: state=1:ResourceModeStateEnum recoveryAreaId=2:int32",
        "ResourcePoint: playerUid=1:int32 carryResourcePoint=2:int32",
        "RobotInfo: stateId=1:string id=2:int32 targetId=3:int32 targetPosition=4:Vector3Msg "
        "currentId=5:int32",
        "RoomPlayerInfo: playerID=1:int32 weaponList=2:SCP_PlayerWeaponInfo* teamSide=3:int32 "
        "playerName=4:string professionPromoteId=5:int32 rigSuitList=6:int32* useWeaponId=8:int32 "
        "robot=9:bool professionLevelId=10:int32 skillInfo=11:SkillInfo* slotInfo=12:SlotInfo*",
        "SCP_BatteryRobotMoveSync: serverTime=1:float itemUID=2:int32 bodyPosition=3:Vector3Msg "
        "bodyDirection=4:Vector3Msg turretDirection=5:Vector3Msg gunDirection=6:Vector3Msg "
        "summonedType=7:SummonedTypeEnum targetPosition=8:Vector3Msg targetID=9:int32 "
        "targetType=10:SkillAnentTargetType",
        "SCP_BattleHeartbeat: serverTime=1:float",
        "SCP_BattleReadyBegin: roundBeginTime=1:float roundEndTime=2:float",
        "SCP_BattleResult: resultType=1:int32 teamScore=2:TeamScore* winTeam=3:int32 duration=4:float "
        "battleMode=5:int32 lastTime=6:int64",
        "SCP_BattleScorePanel: playerScores=1:PlayerScorePanel*",
        "SCP_BuffRemove: skillID=1:int32 buffID=2:int32 playerUID=3:int32 serverTime=4:float "
        "castPlayerUID=5:int32",
        "SCP_CancelRecoveryResource: result=1:ResultEnum serverTime=2:float playerUid=3:int32",
        "SCP_CancelSkill: result=1:ResultEnum serverTime=2:float skillId=3:int32 motionUID=4:int32 "
        "slotId=5:int32",
        "SCP_ChangeState: playerUID=1:int32 playerState=2:int32",
        "SCP_ChangeWeapon: playerId=1:int32 useWeaponKey=2:int32 changeType=3:ChangeWeaponType "
        "otherWeaponKey=4:int32 newWeaponInfo=5:SCP_PlayerWeaponInfo",
        "SCP_ConsumableUsed: result=1:ResultEnum serverTime=2:float motionInfo=3:MotionInfo",
        "SCP_DestructibleItemDead: serverTime=1:float destructibleItemId=2:int32 damagePlayerUID=3:int32 "
        "damageInfoList=4:ExplodeDamageInfo*",
        "SCP_DestructibleItemStatusUpdate: serverTime=1:float id=2:int32 damage=3:int32",
        "SCP_FireSummoned: serverTime=1:float motionInfo=2:MotionInfo objectUID=3:int32",
        "SCP_FireSync: serverTime=1:float fireObjectUID=2:int32 firePos=3:Vector3Msg hitInfoLst=4:HitInfo* "
        "fireSourceType=5:HitTypeEnum",
        "SCP_FrameSync: frameTimeStamp=1:int64 frameSync=2:PlayerMoveSync*",
        "SCP_ItemDropChangeState: dropId=1:int32 dropState=2:DropItemState serverTime=3:float",
        "SCP_ItemDropDelete: dropId=1:int32 playerId=2:int32 serverTime=3:float",
        "SCP_ItemDropped: serverTime=1:float dropId=2:int32 dropItemId=3:int32 dropWay=4:DropWayEnum "
        "dropState=5:DropItemState itemPos=6:Vector3Msg playerUID=7:int32 createTime=8:float",
        "SCP_MotionStatusUpdate: serverTime=1:float motionInfo=2:MotionInfo",
        "SCP_MoveSync: moveInfoList=3:MoveInfo*",
        "SCP_MultiKill: multNum=7:int32",
        "SCP_PickWeapon: result=1:ResultEnum serverTime=2:float",
        "SCP_Ping: playerUID=1:int32 ping=2:int32 frame=3:int64",
        "SCP_PlayerAddBullet: addBulletNum=1:int32 gunId=2:int32",
        "SCP_PlayerAddScore: firePlayerId=1:int32 addScoreType=2:AddScoreType addScore=3:int32",
        "SCP_PlayerBornProtectStop: playerId=1:int32",
        "SCP_PlayerDead: serverTime=1:float playerUUID=2:int32 firePlayerUUID=3:int32 "
        "killType=4:KillTypeEnum damageSrcPosition=5:Vector3Msg damage=6:float killWay=7:KillWayEnum "
        "objectUID=8:int32 useItemID=9:int32 reviveTime=10:float",
        "SCP_PlayerExitOther: playerId=1:int32",
        "SCP_PlayerJoinFailed: failedReason=1:int32 arg=2:int32",
        "SCP_PlayerJoinLoadEnd: isBegin=1:bool serverTime=2:float battleBeginTime=3:float "
        "battleEndTime=4:float playerInfoList=5:SCP_PlayerJoinOther* itemList=6:SCP_ItemDropped* "
        "motionInfoList=7:MotionInfo* joinType=8:int32 battleModeInfo=9:BattleModeInfo "
        "destructibleItemInfoList=10:DestructibleItemInfo* randomSeed=11:int64 isModeTeach=12:bool "
        "waitBattleTime=13:float playerScores=14:PlayerScorePanel*",
        "SCP_PlayerJoinOther: playerUid=1:int64 playerId=2:int32 currentHP=3:int32 currentEnergy=4:int32 "
        "currentShield=5:int32 maxHP=6:int32 maxEnergy=7:int32 maxShield=8:int32 "
        "weaponInfo=9:SCP_PlayerWeaponInfo* teamSide=11:int32 position=12:Vector3Msg direction=13:Vector3Msg "
        "useWeaponId=14:int32 playeName=15:string professionPromoteId=16:int32 rigSuitList=17:int32* "
        "consumable=18:int32* state=19:SCP_PlayerStatusUpdate robot=20:bool "
        "buffList=21:SCP_SkillSynchronization* skillInfo=22:SkillInfo* professionLevelId=23:int32 "
        "carryResourcePoint=24:int32 isRecovery=25:bool currentRushPower=26:int32 maxRushPower=27:int32 "
        "reviveTime=28:float neardeathCurrentHp=29:int32 neradeathMaxHP=30:int32 "
        "savingInfo=31:SCP_PlayerSavingUpdate currentArmor=32:int32 slotInfo=33:SlotInfo* avatarId=34:int32 "
        "lastClientFrameId=35:int64",
        "SCP_PlayerJoinRoom: mapType=1:int32 playerInfoList=2:RoomPlayerInfo* serverSessionId=3:string "
        "linkType=4:ClientLinkType playerID=5:int32 result=6:bool",
        "SCP_PlayerKillInfo: firePlayerId=1:int32 killedPlayerId=2:int32 weaponType=3:int32",
        "SCP_PlayerResourcePointUpdate: resourcePoint=24:ResourcePoint*",
        "SCP_PlayerRevive: playerId=1:int32 currentHp=2:int32 maxHp=3:int32 currentShield=4:int32 "
        "maxShield=5:int32 weaponKey=6:int32 bornPos=7:Vector3Msg bornDir=8:Vector3Msg "
        "serverFrameId=10:int64 serverTime=11:float changeProfessionInfo=12:ChangeProfessionInfo "
        "slotInfo=13:SlotInfo*",
        "SCP_PlayerSavingUpdate: playerId=1:int32 state=2:SavingPlayerType beginProgress=3:float "
        "savingSpeed=4:float beginTime=5:float serverTime=6:float savingPlayerId=7:int32",
        "SCP_PlayerScoreUpdate: battleScore=1:BattleScore*",
        "SCP_PlayerStatusUpdate: playerId=1:int32 state=2:PlayerStateEnum serverTime=3:float "
        "changeLifeInfo=4:ChangeLifeInfo",
        "SCP_PlayerWeaponInfo: serverTime=1:float weaponId=2:int32 weaponBulletBagNum=3:int32 "
        "weaponBulletNum=4:int32 promote=5:int32 level=6:int32 attack=7:float hitValue=8:float "
        "critVale=9:float critDamageValue=10:float fireRate=11:float magazineCapacity=12:int32 "
        "oneShotBulletNumber=13:int32 slotId=14:int32 recoilDesc=15:float maxAimLength=16:float "
        "rechargeCd=17:float weaponCreateType=18:WeaponCreateType recoilUp=19:float recoilLeft=20:float "
        "recoilRight=21:float recoilUpSecond=22:float recoilLeftSecond=23:float recoilRightSecond=24:float "
        "accuracyMinNormal=25:float accuracyMaxNormal=26:float accuracyMinSight=27:float "
        "accuracyMaxSight=28:float",
        "SCP_ReconnectBattle: responseCode=1:int32 battleInfo=2:SCP_PlayerJoinLoadEnd "
        "serverSessionId=3:string",
        "SCP_RecoveryResource: result=1:ResultEnum serverTime=2:float playerUid=3:int32",
        "SCP_RecoveryResourceOver: result=1:ResultEnum serverTime=2:float playerUid=3:int32",
        "SCP_ReviveNow: result=1:int32 diamond=2:int64",
        "SCP_ReviveStop: serverTime=1:float result=2:int32",
        "SCP_RoomOver: serverTime=1:float winTeamId=2:int32",
        "SCP_RoomStatusUpdate: serverTime=1:float playerStatusList=2:PlayerStatus* "
        "battleModeInfo=3:BattleModeInfo",
        "SCP_RpgFire: serverTime=1:float motionInfo=2:MotionInfo weaponId=3:int32",
        "SCP_SendRobotDebugInfo: robotInfos=1:RobotInfo* wayPointInfos=2:WayPointInfo*",
        "SCP_SendTeachCommandInfo: serverTime=1:float requestType=2:int32",
        "SCP_SkillContinuousEnd: serverTime=1:float skillId=2:int32 lastCastTime=3:float slotId=4:int32 "
        "continuousLastCastTime=5:float",
        "SCP_SkillSynchronization: skillID=1:int32 buffID=2:int32 effectID=3:int32* serverTime=4:float "
        "targetPlayerID=5:int32 castPlayerID=6:int32 effectScale=7:int32 lastTime=8:int32 "
        "buffCreateTime=9:float",
        "SCP_SpoutFlames: serverTime=1:float objectUID=2:int32 type=3:SpoutFlamesType",
        "SCP_SummonedCreate: serverTime=1:float motionInfo=2:MotionInfo",
        "SCP_SummonedDead: serverTime=1:float summonedUid=2:int32 type=3:SummonedDeadTypeEnum "
        "damagePlayerUID=4:int32 ownerPlayerUID=5:int32",
        "SCP_SummonedExplode: serverTime=1:float triggerPlayerUID=2:int32 motionUID=3:int32 "
        "position=4:Vector3Msg damageInfoList=5:ExplodeDamageInfo* type=6:SummonedDeadTypeEnum "
        "damagePlayerUID=7:int32 motionTableID=8:int32",
        "SCP_SyncTime: clientTime=1:float serverTime=2:float delayTime=3:float",
        "SCP_TeamKillTimer: teamId=1:int32",
        "SCP_UpdateSlotInfo: serverTime=1:float playerId=2:int32 slotInfo=3:SlotInfo",
        "SCP_UpdateTeach: serverTime=1:float currentTeachId=2:int32 progress=3:int32",
        "SCP_UseSkill: result=1:ResultEnum serverTime=2:float skillId=3:int32 motionInfo=4:MotionInfo "
        "playerUid=5:int32 lastCastTime=6:float castType=7:SkillCastType continuousTime=8:float",
        "SCP_UseSlot: result=1:ResultEnum serverTime=2:float slotId=3:int32 motionInfo=4:MotionInfo "
        "playerUid=5:int32 lastCastTime=6:float castType=7:SkillCastType continuousTime=8:float "
        "itemNum=9:int32 skillId=10:int32 continuousLastCastTime=11:float skillEndTimeStamp=12:float",
        "SkillInfo: skillId=1:int32 skillCoolDownTime=2:int64 skillType=3:SkillTypeEnum",
        "SlotInfo: slotId=1:int32 type=2:SlotType state=3:SlotState skillId=4:int32 secSkillId=5:int32 "
        "itemId=6:int32 num=7:int32 skillCoolDownTime=8:int64 skillCastType=9:SkillCastType "
        "bindSummonedUId=10:int32 continusSkillCoolDownTime=11:int64",
        "TeachCommandInfo: type=1:int32 info=2:float*",
        "TeamScore: teamId=1:int32 killCount=2:int32 teamBattleScore=3:int32 "
        "playerScores=4:PlayerBattleScore*",
        "Vector2Msg: x=1:float y=2:float",
        "Vector3Msg: x=1:float y=2:float z=3:float",
        "WayPointInfo: id=1:int32 position=2:Vector3Msg values=3:map connectedID=4:int32* "
        "arriveRadius=5:float",
    };
    const auto* pool = DescriptorPool::generated_pool();
    // Records which messages the list has described, for the check in the opposite direction
    // further down.
    std::set<std::string> seen;
    for (const std::string& line : expected) {
        // The first colon is the one after the message name; the later ones stand before field
        // types. "CSP_Ping: ping=1:int32 frame=2:int64" gives "CSP_Ping", and a line without
        // fields gives its name in the same way.
        const std::string name = line.substr(0, line.find(':'));
        const Descriptor* d = pool->FindMessageTypeByName(std::string(kBattle) + "." + name);
        // Stops the test, since Render would dereference the null pointer. The name is added by
        // hand because no trace is set in this loop.
        ASSERT_NE(d, nullptr) << name;
        // Not fatal, so one run reports every message that differs. The whole text is compared,
        // and a change of type from int32 to int64 fails even though both are varints on the wire.
        EXPECT_EQ(Render(d), line);
        seen.insert(name);
    }
    // Nothing defined that the list above does not describe.
    for (const auto& file : BattleFiles()) {
        // The loop above proves that each described message exists; this one proves that each
        // message in the file table is described. As the layout test ties the table to the real
        // contents of the files, a message added to a listed file can't go unnoticed by both
        // tests.
        for (const std::string& name : file.messages) {
            // CustomEnum is in the file table but has no fields to describe. Its emptiness and its
            // enums are checked by other tests.
            if (name != "CustomEnum") {
                // A set holds a name at most once, so the count is 0 or 1, and 0 means that the
                // list has no line for this message.
                EXPECT_TRUE(seen.count(name) == 1) << name;
            }
        }
    }
}

// Repeated scalars are packed; the one map is string to float.
TEST(BattleSchemaFields, RepeatedScalarsArePackedAndTheMapIsStringToFloat) {
    const auto* pool = DescriptorPool::generated_pool();
    for (const auto& file : BattleFiles()) {
        const FileDescriptor* f = pool->FindFileByName(file.name);
        // Repeats the existence check because a test can run alone or after the layout test has
        // failed, and the pointer is used right below.
        ASSERT_NE(f, nullptr);
        // Visits top-level messages only. The generated entry type of the map is nested in
        // WayPointInfo and is not reached here, so its key and value are checked separately at the
        // end.
        for (int m = 0; m < f->message_type_count(); ++m) {
            const Descriptor* d = f->message_type(m);
            // A proto3 field marked optional is stored as a one-member oneof that protobuf creates
            // itself, and this count includes those. Zero therefore rules out both written oneofs
            // and optional scalar fields, so a scalar set to its default can't be told apart from
            // one never set.
            EXPECT_EQ(d->oneof_decl_count(), 0) << d->name();
            for (int i = 0; i < d->field_count(); ++i) {
                const FieldDescriptor* field = d->field(i);
                // Fractions are float throughout. A double takes eight bytes on the wire instead
                // of four and has another wire type, so a reader built with float would not read
                // it as this field.
                EXPECT_NE(field->type(), FieldDescriptor::TYPE_DOUBLE) << field->full_name();
                // On the wire, bytes and string look alike, both being length-prefixed. Only the
                // schema shows the difference, so it has to be checked on the descriptor.
                EXPECT_NE(field->type(), FieldDescriptor::TYPE_BYTES) << field->full_name();
                // Message fields are left out because they can't be packed, and that covers the
                // map too. Strings can't be packed either, but they are not left out: a repeated
                // string would reach the check below and fail it.
                if (field->is_repeated() && field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
                    // Packed means one tag and one length followed by the values. For guns, field
                    // 3, the values 1, 2, 3 take five bytes: tag 26 (3 * 8 + 2), length 3, then 1,
                    // 2, 3. Unpacked, each value would repeat its tag and take six bytes. Repeated
                    // enums such as areaTeam are held to the same rule.
                    EXPECT_TRUE(field->is_packed()) << field->full_name();
                }
            }
        }
    }
    // A field's full name is its message's full name, a dot and the field name. Render prints this
    // field only as "map", so its key and value types are checked here.
    const FieldDescriptor* values = pool->FindFieldByName(std::string(kBattle) + ".WayPointInfo.values");
    ASSERT_NE(values, nullptr);
    // Fatal because the next two lines go through the entry message: a scalar field has no message
    // type, and map_key() and map_value() are meant for map entries only.
    ASSERT_TRUE(values->is_map());
    EXPECT_EQ(values->message_type()->map_key()->type(), FieldDescriptor::TYPE_STRING);
    EXPECT_EQ(values->message_type()->map_value()->type(), FieldDescriptor::TYPE_FLOAT);
}

// An overload of the message version, chosen by the pointer type. It gives "Name: value=number"
// with values in declaration order, not sorted by number.
std::string Render(const EnumDescriptor* e) {
    std::string text = e->name() + ":";
    for (int i = 0; i < e->value_count(); ++i) {
        // Prints the number as well as the name because position and number can differ: in
        // SummonedTypeEnum, battery is the second value but has number 6, and in WeaponCreateType
        // the numbers go from 2 to 100.
        text += " " + e->value(i)->name() + "=" + std::to_string(e->value(i)->number());
    }
    return text;
}

// Covers the enums nested in CustomEnum as one ordered list, then the one battle enum that stands
// outside it.
TEST(BattleSchemaEnums, CustomEnumScopesTheBattleEnumsInOrder) {
    // Protobuf places enum values beside their enum, not inside it, so two enums within CustomEnum
    // can't share a value name. That is why a new value must be unique across this entire list,
    // not just in its own line. The first value of each enum is 0, as proto3 requires, and is what
    // a reader sees when the field is absent.
    const std::vector<std::string> expected{
        "ResultEnum: ResultEnum_unknown=0 sucess=1 failed=2",
        "HitTypeEnum: environment=0 player=1 summoned=2 destroyItem=3 hitNone=4",
        "EntityTypeEnum: entity_type_none=0 entity_type_player=1 entity_type_summoned=2 entity_type_item=3",
        "SkillLockType: skill_lock_type_unknown=0 visor_lock=1 precise_strike_lock=2",
        "SummonedTypeEnum: SummonedTypeEnum_unknown=0 battery=6 seekerBoom=7",
        "MotionTypeEnum: motion_type_static=0 motion_type_straightLine=1 motion_type_parabola=2",
        "MotionStateEnum: notActive=0 installing=1 standby=2 work=3 trigger=4",
        "PlayerStateEnum: state_normal=0 state_protect=1 state_dead=2 state_neardeathProtect=3 "
        "state_neardeath=4 state_reviveProtect=5",
        "ConflictZoneStateEnum: neutral=0 alreadyOccupied=1 occupying=2",
        "ResourceModeStateEnum: resource_refresh=0 resource_pick=1 resource_recovery=2",
        "AtkDefModeStateEnum: atkDef_noOccupy=0 atkDef_occupying=1",
        "CampEnum: noTeam=0 teamA=1 teamB=2",
        "SkillTypeEnum: SkillTypeEnum_unknown=0 passiveSkill=2 summonedSkill=3 cdSkill=4 chargeSkill=5",
        "SummonedDeadTypeEnum: SummonedDeadTypeEnum_unknown=0 dead_trigger=1 dead_time=2 dead_damage=3 "
        "dead_replace=4 only_explode=5",
        "DropItemState: item_notActive=0 item_active=1 item_used=2",
        "ChangeWeaponType: weapon_change=0 weapon_add=1 weapon_add_and_change=2 weapon_delete=3 "
        "weapon_delete_and_change=4 weapon_change_by_riotShield=5 weapon_delete_and_change_by_riotShield=6 "
        "weapon_delete_and_add_and_change=7",
        "KillTypeEnum: kill_type_body=0 kill_type_head=1 kill_type_explode=2 kill_type_blood_lost=3 "
        "Kill_type_hunt=4",
        "KillWayEnum: kill_way_gun=0 kill_way_summoned=1 kill_way_destructibleItem=2",
        "DamageObjectTypeEnum: damage_object_player=0 damage_object_summoned=1 "
        "damage_object_destructibleItem=2",
        "DropWayEnum: drop_normal=0 drop_kill=1 drop_skill=2",
        "MvpEnum: score=0 kill=1 assist=2 multiKill=3 attackTime=4 defendTime=5 robResource=6 "
        "recoverResource=7",
        "SkillAnentTargetType: none=0 targetIsPlayer=1 targetIsMotion=2",
        "ClientLinkType: normal=0 reconnect=1 join_room_reconnect=2 load_end_reconnect=3",
        "SkillCastType: skill_normal=0 skill_continuous=1 skill_active=2",
        "SavingPlayerType: begin=0 stop=1",
        "SpoutFlamesType: SpoutBegin=0 SpoutStop=1",
        "SlotType: slot_type_skill=0 slot_type_consume=1 slot_type_drop=2 slot_type_hp_packet=3 "
        "slot_type_skill_2=4",
        "SlotState: slot_state_null=0 slot_state_normal=1 slot_state_active_using=2 "
        "slot_state_active_unuse=3",
        "WeaponCreateType: skill=0 consume=1 drop=2 priority=100 seconed=101",
    };
    // Taken from the generated class instead of a lookup by name, so there is no null to check
    // for.
    const Descriptor* scope = message::CustomEnum::descriptor();
    std::vector<std::string> actual;
    // Lists only the enums declared directly inside CustomEnum, in the order of their declaration,
    // which the expected list has to follow.
    for (int i = 0; i < scope->enum_type_count(); ++i)
        actual.push_back(Render(scope->enum_type(i)));
    // Compares the two lists as a whole, so an enum added, removed or moved fails even if its own
    // values are unchanged.
    EXPECT_EQ(actual, expected);

    // AddScoreType is not nested in CustomEnum, so the loop above doesn't reach it. It is the type
    // of the addScoreType field in SCP_PlayerAddScore, and the field test shows only its name,
    // which leaves its values to be checked here.
    EXPECT_EQ(Render(message::AddScoreType_descriptor()),
              "AddScoreType: ADD_SCORE_UNKNOWN=0 ADD_SCORE_CONQUER_OCCUPIED=1 ADD_SCORE_KILL=2");
}

}  // namespace
}  // namespace kestrow::protocol::battle
