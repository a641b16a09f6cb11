// Layout of the battle entry schemas (team, matchmaking, battle start, history,
// results, the join records): message positions, imports and packages, which
// the servers and the message registry rely on.

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "Battle.pb.h"
#include "BattleMatch.pb.h"
#include "Challenge.pb.h"
#include "Team.pb.h"
#include "common/BattleServerIndexAndPing.pb.h"
#include "common/SinglePlayerJoinRequest.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;

constexpr const char* kGameServer = "com.vantrell.kestrow.protocol.gameserver";
constexpr const char* kCommon = "com.vantrell.kestrow.protocol.common";

// One expected file. The name is the path as imported, including any common/ prefix, because the
// descriptor pool looks files up by that exact string. Imports and messages are compared in order,
// not as sets.
struct SchemaFile {
    const char* name;
    const char* package;
    std::vector<std::string> imports;
    std::vector<std::string> messages;  // declaration order = descriptor position
};

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid for the loop that walks it.
const std::vector<SchemaFile>& BattleEntryFiles() {
    // A message's position here is its index in the compiled file, counted from 0. Appending at
    // the end of a file leaves earlier positions alone, while inserting shifts all that follow: a
    // new entry after TeamPlayerInfo would move G_C_TeamPlayerReadyRequest from 15 to 16.
    static const std::vector<SchemaFile> files{
        {"Team.proto",
         kCommon,
         {"common/SinglePlayerJoinRequest.proto", "common/BattleServerIndexAndPing.proto"},
         {"TeamPlayerInfo",
          "G_C_TeamInviteRequest",
          "TeamInviteRequest",
          "TeamInviteBroadcast",
          "TeamBeInvited",
          "TeamAgreeJoinInRequest",
          "G_C_TeamAgreeJoinInRequest",
          "TeamAgreeJoinInReply",
          "TeamRefuseJoinInPushBroadcast",
          "TeamOtherAgreeJoinIn",
          "TeamPlayerInfoUpdate",
          "G_C_ChangeProfessionUpdateTeamPlayer",
          "TeamPlayerLeaveRequest",
          "TeamPlayerLeaveReply",
          "TeamOtherLeave",
          "G_C_TeamPlayerReadyRequest",
          "TeamPlayerReadyRequest",
          "TeamPlayerReadyReply",
          "TeamOtherReady",
          "TeamKickOutRequest",
          "TeamPlayerBeKickOut",
          "TeamDismiss",
          "TeamTryAgainRequest",
          "TeamTryAgainReply",
          "TeamInfoRequest",
          "TeamInfoReply",
          "TeamChangeMasterRequest",
          "TeamChangeMasterBroadcast",
          "TeamMemberStateChangeBroadcast"}},
        {"BattleMatch.proto",
         kCommon,
         {"common/GlobalConst.proto", "common/SinglePlayerJoinRequest.proto",
          "common/BattleServerIndexAndPing.proto"},
         {"PlayerJoinBattle", "G_C_PlayerJoinBattle", "GCBattleStartRequest", "CGBattleStartPush",
          "GCBattleEnd", "C_G_PlayerBattling"}},
        {"common/SinglePlayerJoinRequest.proto",
         kCommon,
         {"GameServerInfos.proto", "common/BattleServerIndexAndPing.proto"},
         {"BattleProfessionInfo", "BattleProfessionGun", "PlayerDeviceInfo", "ConsumableInfo",
          "ModeBattleNumInfo", "SinglePlayerJoinRequest"}},
        {"common/BattleServerIndexAndPing.proto", kCommon, {}, {"BattleServerIndexAndPing"}},
        {"Battle.proto",
         kGameServer,
         {"GameServerInfos.proto", "Challenge.proto", "common/GlobalConst.proto"},
         {"CSP_GetBattleServerList",
          "SCP_GetBattleServerList",
          "PlayerBattleStatisticsRequest",
          "PlayerBattleStatisticsReply",
          "ChangeBattleBuildRequest",
          "ChangeBattleBuildReply",
          "BattleRecordRequest",
          "BattleRecordReply",
          "BattleRecordMsg",
          "BattleRecordTeamMsg",
          "BattleRecordPlayerMsg",
          "BattleStartInfoPush",
          "PlayerCancelBattleMatchRequest",
          "PlayerCancelBattleMatchReply",
          "G_C_PlayerCancelBattleMatchRequest",
          "C_BM_PlayerCancelBattleMatchRequest",
          "BM_C_PlayerCancelBattleMatchReply",
          "PlayerExitBattle",
          "PlayerExitBattleGS",
          "BattleResultReply",
          "BattleResultRefreshMetalLimitRequest",
          "BattleResultRefreshMetalLimitReply",
          "BattleResultPlayerScore",
          "BattleResultTeamScore",
          "BattleResultScore",
          "PerformanceScoreInfo",
          "GameNotifyClientBattleServerListStateChanged"}},
        {"Challenge.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"ChallengeInfoRequest", "ChallengeInfoReply", "ChallengeInfoMessage", "BuyChallengeTimesRequest",
          "BuyChallengeTimesReply", "ChallengeInfoPush", "ReceiveChallengeChestRequest",
          "ReceiveChallengeChestReply", "MetalLimitRequest", "MetalLimitReply"}},
    };
    return files;
}

TEST(BattleEntryLayout, FilesHaveTheirPackagesImportsAndMessageOrder) {
    const auto* pool = DescriptorPool::generated_pool();
    for (const auto& expected : BattleEntryFiles()) {
        SCOPED_TRACE(expected.name);
        // The pool knows files whose generated code is linked into the test binary and returns
        // null for an unknown path. The assertion then ends the whole test, since the checks below
        // dereference the pointer, and files later in the table are not examined in that run.
        const FileDescriptor* file = pool->FindFileByName(expected.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->package(), expected.package);
        // Proto3 syntax is what makes plain scalar fields vanish from the wire at their zero
        // value, which the byte vectors for these messages depend on.
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(file->enum_type_count(), 0);

        // Names are collected in full before comparing, so a failure prints the whole actual order
        // next to the expected one. dependency(i) follows the order of the import lines.
        std::vector<std::string> imports;
        for (int i = 0; i < file->dependency_count(); ++i)
            imports.push_back(file->dependency(i)->name());
        EXPECT_EQ(imports, expected.imports);

        std::vector<std::string> messages;
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* type = file->message_type(i);
            messages.push_back(type->name());
            // Having no nested types also means having no map fields, since a map compiles to a
            // nested entry type.
            EXPECT_EQ(type->nested_type_count(), 0) << type->name();
            EXPECT_EQ(type->enum_type_count(), 0) << type->name();
            // A proto3 field marked optional is represented by a synthetic oneof, so a count of
            // zero rules those out as well as ordinary oneofs.
            EXPECT_EQ(type->oneof_decl_count(), 0) << type->name();
        }
        EXPECT_EQ(messages, expected.messages);
    }
}

// Comparing addresses is enough here: a linked message type has one descriptor in the generated
// pool, so equal pointers mean the same type. The table test checks names; this one ties the C++
// classes to their positions.
TEST(BattleEntryLayout, ClassDescriptorsAreTheEntriesAtTheirPositions) {
    const FileDescriptor* team = message::TeamPlayerInfo::descriptor()->file();
    EXPECT_EQ(team->message_type(0), message::TeamPlayerInfo::descriptor());
    EXPECT_EQ(team->message_type(8), message::TeamRefuseJoinInPushBroadcast::descriptor());
    EXPECT_EQ(team->message_type(15), message::G_C_TeamPlayerReadyRequest::descriptor());
    // Index 28 is the last of the 29 messages in Team.proto, so inserting or removing a message
    // before it moves this one.
    EXPECT_EQ(team->message_type(28), message::TeamMemberStateChangeBroadcast::descriptor());
    EXPECT_EQ(team->dependency(0), message::SinglePlayerJoinRequest::descriptor()->file());
    EXPECT_EQ(team->dependency(1), message::BattleServerIndexAndPing::descriptor()->file());

    const FileDescriptor* join = message::SinglePlayerJoinRequest::descriptor()->file();
    EXPECT_EQ(join->message_type(0), message::BattleProfessionInfo::descriptor());
    EXPECT_EQ(join->message_type(1), message::BattleProfessionGun::descriptor());
    EXPECT_EQ(join->message_type(5), message::SinglePlayerJoinRequest::descriptor());
    EXPECT_EQ(message::PlayerJoinBattle::descriptor()->index(), 0);
    EXPECT_EQ(message::CGBattleStartPush::descriptor()->index(), 3);

    const FileDescriptor* battle = message::BattleStartInfoPush::descriptor()->file();
    EXPECT_EQ(battle->message_type(0), message::CSP_GetBattleServerList::descriptor());
    EXPECT_EQ(battle->message_type(11), message::BattleStartInfoPush::descriptor());
    EXPECT_EQ(battle->message_type(19), message::BattleResultReply::descriptor());
    EXPECT_EQ(battle->message_type(26), message::GameNotifyClientBattleServerListStateChanged::descriptor());
    EXPECT_EQ(battle->dependency(1), message::MetalLimitReply::descriptor()->file());
    EXPECT_EQ(message::MetalLimitReply::descriptor()->index(), 9);

    // Declared out of number order; the descriptor keeps the declaration.
    const auto* result = message::BattleResultReply::descriptor();
    std::vector<int> numbers;
    // field(i) walks the fields as declared, so 32 comes before 14 here. Serialisation goes by
    // number instead, so this order must not be used to predict bytes.
    for (int i = 0; i < result->field_count(); ++i)
        numbers.push_back(result->field(i)->number());
    EXPECT_EQ(numbers, (std::vector<int>{11, 32, 14, 15, 50, 51, 52, 53, 60}));

    // The match request's game mode is a plain number; its competition is the enum.
    const auto* request = message::PlayerJoinBattle::descriptor();
    // Lookups use the schema's own spelling, roomType, while the C++ accessor is the lower-case
    // roomtype(). An unknown name returns null, and the chained call would then crash instead of
    // reporting a failed check.
    EXPECT_EQ(request->FindFieldByName("roomType")->type(), google::protobuf::FieldDescriptor::TYPE_INT32);
    // enum_type() is null for a field that is not an enum, so a match proves both the kind of
    // field and which enum it refers to.
    EXPECT_EQ(request->FindFieldByName("battleMode")->enum_type(),
              message::GlobalConst::BattleMode_descriptor());
}

}  // namespace
}  // namespace kestrow::protocol::hall
