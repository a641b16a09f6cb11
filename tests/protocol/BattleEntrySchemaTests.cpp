// Layout of the battle entry schemas (team, matchmaking, battle start, history,
// results, the join records): message positions, imports and packages, which
// the servers and the message registry rely on.

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {
namespace {

using google::protobuf::DescriptorPool;
using google::protobuf::FileDescriptor;

constexpr const char* kGameServer = "com.vantrell.kestrow.protocol.gameserver";

struct SchemaFile {
    const char* name;
    const char* package;
    std::vector<std::string> imports;
    std::vector<std::string> messages;  // declaration order = descriptor position
};

const std::vector<SchemaFile>& BattleEntryFiles() {
    static const std::vector<SchemaFile> files{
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
        const FileDescriptor* file = pool->FindFileByName(expected.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->package(), expected.package);
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(file->enum_type_count(), 0);

        std::vector<std::string> imports;
        for (int i = 0; i < file->dependency_count(); ++i)
            imports.push_back(file->dependency(i)->name());
        EXPECT_EQ(imports, expected.imports);

        std::vector<std::string> messages;
        for (int i = 0; i < file->message_type_count(); ++i) {
            const auto* type = file->message_type(i);
            messages.push_back(type->name());
            EXPECT_EQ(type->nested_type_count(), 0) << type->name();
            EXPECT_EQ(type->enum_type_count(), 0) << type->name();
            EXPECT_EQ(type->oneof_decl_count(), 0) << type->name();
        }
        EXPECT_EQ(messages, expected.messages);
    }
}

TEST(BattleEntryLayout, ClassDescriptorsAreTheEntriesAtTheirPositions) {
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
    for (int i = 0; i < result->field_count(); ++i)
        numbers.push_back(result->field(i)->number());
    EXPECT_EQ(numbers, (std::vector<int>{11, 32, 14, 15, 50, 51, 52, 53, 60}));
}

}  // namespace
}  // namespace kestrow::protocol::hall
