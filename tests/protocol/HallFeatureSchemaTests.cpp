// Layout of the hall's feature schemas: packages, imports in their order, and
// message positions (a class's descriptor is the file's entry at its position).

#include <string>
#include <vector>

#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include "Challenge.pb.h"
#include "DailyMission.pb.h"
#include "Friend.pb.h"
#include "GameServerInfos.pb.h"
#include "Gm.pb.h"
#include "Gun.pb.h"
#include "Legion.pb.h"
#include "Mail.pb.h"
#include "Order.pb.h"
#include "Profession.pb.h"
#include "Shop.pb.h"
#include "common/Const.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallSchemaLayout.h"

namespace kestrow::protocol::hall {
namespace {

using testing::kCommon;
using testing::kGameServer;
using testing::SchemaFile;

// Each row gives a file name, its package, its imports and its message names, and the place of a
// name in its list is the message position expected in the descriptor. GunPartComposeReply is the
// tenth name of Gun.proto, so its position is 9, the number the class descriptor test below uses.
// Keep declaration order when editing: RankReply stands before RankRequest and LegionCreateReply
// before LegionCreateRequest, so sorting or pairing the names would shift the positions.
const std::vector<SchemaFile>& FeatureFiles() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the table takes no part in static initialisation. The rows are plain text, which
    // is why files such as Skill.proto or Chat.proto can be listed without including their
    // generated headers here.
    static const std::vector<SchemaFile> files{
        {"Profession.proto",
         kGameServer,
         {"GameServerInfos.proto", "common/Const.proto"},
         {"ProfessionUnlockRequest", "ProfessionUnlockReply", "ProfessionBuildRequest",
          "ProfessionBuildReply", "ProfessionLevelUpRequest", "ProfessionLevelUpReply",
          "ProfessionExpExchangeRequest", "ProfessionExpExchangeReply", "ProfessionAccessoriesInfoRequest",
          "ProfessionAccessoriesInfoReply", "UpgradeProfessionAccessoryRequest",
          "UpgradeProfessionAccessoryReply", "AccessoryDecomposeRequest", "AccessoryDecomposeReply"}},
        {"Skill.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"ProfessionSkillUnlockRequest", "ProfessionSkillUnlockReply", "AllProfessionSkillResetPush"}},
        {"Shop.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"ShopPurchaseRequest", "ShopPurchaseReply", "ShopRefreshRequest", "ShopRefreshReply", "ShopInfo",
          "GoodsInfo"}},
        {"Order.proto",
         kCommon,
         {},
         {"OrderInfo", "OrderConsumeRequest", "OrderConsumeReply", "OrderFinishReceive",
          "C_G_OrderFinishRequest", "G_C_OrderFinishReply", "O_C_OrderConsume"}},
        {"Gun.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"GunDecomposeRequest", "GunDecomposeReply", "GunPromoteRequest", "GunPromoteReply",
          "GunStageUpgradeRequest", "GunStageUpgradeReply", "GunUpgradeRequest", "GunUpgradeReply",
          "GunPartComposeRequest", "GunPartComposeReply", "GunPartInstallRequest", "GunPartInstallReply",
          "GunPartUninstallRequest", "GunPartUninstallReply", "GunPartFragmentDecomposeRequest",
          "GunPartFragmentDecomposeReply", "GunPartUpgradeRequest", "GunPartUpgradeReply"}},
        {"Avatar.proto",
         kGameServer,
         {},
         {"AvatarRequest", "AvatarReply", "AvatarSelectRequest", "AvatarSelectReply", "G_C_ChangeAvatar"}},
        {"Activity.proto",
         kGameServer,
         {},
         {"GetDeathEliminationWarInfoRequest", "GetDeathEliminationWarInfoReply"}},
        {"DailyMission.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"DailyMissionInfoRequest", "DailyMissionInfoReply", "PlayerLevelMissionPush",
          "DailyMissionRefreshRequest", "DailyMissionRefreshReply", "DailyMissionReceiveRewardReq",
          "DailyMissionReceiveRewardRep", "DailyMissionStarRewardReq", "DailyMissionStarRewardRep",
          "PushDailyMissionStarRewardRefresh", "DailyMissionBuyRefreshReq", "DailyMissionBuyRefreshRep",
          "DailyMissionAddCountReqeust", "DailyMissionAddCountReply"}},
        {"MainLineMission.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"MainLineMissionInfoRequest", "MainLineMissionInfoReply", "PushMainLineMissionInfo",
          "MainLineMissionRewardRequest", "MainLineMissionRewardReply"}},
        {"LoginBonus.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"LoginBonusListRequest", "LoginBonusListReply", "LoginBonusReceiveRequest",
          "LoginBonusReceiveReply", "SevenDaysBonusListRequest", "SevenDaysBonusListReply",
          "SevenDaysBonusReceiveRequest", "SevenDaysBonusReceiveReply"}},
        {"Season.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"SeasonInfoRequest", "SeasonInfoReply", "SeasonRankBonusRequest", "SeasonRankBonusReply",
          "SeasonCalculateReply", "SeasonEndRewardRequest", "SeasonEndRewardReply", "SeasonEndReward"}},
        {"Rank.proto",
         kGameServer,
         {"GameServerInfos.proto", "common/Const.proto"},
         {"RankReply", "RankRequest", "GameToCenterRequestRankInfo", "CenterToGameResponseRankInfo"}},
        {"Challenge.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"ChallengeInfoRequest", "ChallengeInfoReply", "ChallengeInfoMessage", "BuyChallengeTimesRequest",
          "BuyChallengeTimesReply", "ChallengeInfoPush", "ReceiveChallengeChestRequest",
          "ReceiveChallengeChestReply", "MetalLimitRequest", "MetalLimitReply"}},
        {"Friend.proto",
         kGameServer,
         {},
         {"FriendInfo",
          "FriendStateUpdate",
          "FriendInfoRequest",
          "FriendInfoReply",
          "AddFriendRequest",
          "AddFriendReply",
          "OtherAgreeAddFriend",
          "AgreeFriendAddRequest",
          "AgreeFriendAddReply",
          "AgreeAllFriendAddRequest",
          "AgreeAllFriendAddReply",
          "OtherRequestAddFriend",
          "RefuseFriendAddRequest",
          "RefuseFriendAddReply",
          "RefuseAllFriendAddRequeset",
          "RefuseAllFriendAddReply",
          "DeleteFriendRequest",
          "DeleteFriendReply",
          "DeleteBlackListedPlayerRequest",
          "DeleteBlackListedPlayerReply",
          "SearchFriendRequest",
          "SearchFriendReply",
          "AddToBlackListRequeset",
          "AddToBlackListReply",
          "LookUpPlayerInfoRequest",
          "LookUpPlayerInfoReply"}},
        {"Gm.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"GMSendMailRequest", "GMSendMailReply", "SearchPlayerReply"}},
        {"Chat.proto",
         kGameServer,
         {"common/Const.proto"},
         {"ChatRequest", "ChatReply", "ChooseChatLangReq", "ChooseChatLangRep", "OfflineChatMessageRequest",
          "OfflineChatMessageReply", "ChatMessageInfo", "SenderInfo"}},
        {"Mail.proto",
         kGameServer,
         {"GameServerInfos.proto"},
         {"MailInfoRequest", "MailInfoReply", "MailReadRequest", "MailReadReply", "MailRewardReceiveRequest",
          "MailRewardReceiveReply", "RewardBean", "MailDeleteRequest", "MailDeleteReply"}},
        {"Legion.proto",
         kGameServer,
         {"GameServerInfos.proto", "common/Const.proto"},
         {"LegionApplyHandlerRequest",
          "LegionApplyHandlerReply",
          "LegionChatRequest",
          "LegionChatReply",
          "LegionCreateReply",
          "LegionCreateRequest",
          "LegionDisbandConfirmRequest",
          "LegionDisbandConfirmReply",
          "LegionDisbandRequest",
          "LegionDisbandReply",
          "LegionDonationRefreshRequest",
          "LegionDonationRefreshReply",
          "LegionInfoSync",
          "LegionJoinRequest",
          "LegionJoinReply",
          "LegionMemberRequest",
          "LegionMemberReply",
          "LegionMessageSyncRequest",
          "ChatMsg",
          "DonationMsg",
          "ApplyMsg",
          "LegionSysMsg",
          "MsgContent",
          "LegionMessageSyncReply",
          "LegionOperationRequest",
          "LegionOperationReply",
          "LegionQuitRequest",
          "LegionQuitReply",
          "LegionSearchRequest",
          "LegionSearchReply",
          "SearchResult",
          "LegionSettingRequest",
          "LegionSettingReply",
          "DonationRequest",
          "DonationReply",
          "DonationAskingRequest",
          "DonationAskingReply"}},
    };
    return files;
}

// Covers the whole table, so a new schema file is checked as soon as it has a row. An empty import
// list is an expectation too: it is how the rows for Avatar.proto and Order.proto say that these
// files import nothing.
TEST(HallFeatureSchemaLayout, FilesHaveTheirPackagesImportsAndMessageOrder) {
    for (const auto& expected : FeatureFiles())
        testing::ExpectSchemaFile(expected);
}

// Starts from generated classes instead of file names and works back to the file. Descriptors are
// unique objects within their pool, so comparing the pointers proves that the class and the file's
// entry are the same type, where comparing names would only show that they are called the same.
TEST(HallFeatureSchemaLayout, ClassDescriptorsAreTheEntriesAtTheirPositions) {
    // Any message of a file leads to that file's descriptor, so the file need not be looked up by
    // name.
    const auto* gun = message::GunPartComposeReply::descriptor()->file();
    EXPECT_EQ(gun->message_type(9), message::GunPartComposeReply::descriptor());
    // Imports are numbered from 0 in the order they are written. The row for Gun.proto has
    // GameServerInfos.proto as its one import, so dependency 0 must be the file that declares
    // GainModel.
    EXPECT_EQ(gun->dependency(0), message::GainModel::descriptor()->file());
    const auto* profession = message::UpgradeProfessionAccessoryReply::descriptor()->file();
    EXPECT_EQ(profession->message_type(11), message::UpgradeProfessionAccessoryReply::descriptor());
    // Profession.proto imports two files, and Const comes from the second. Swapping the two import
    // lines would leave the messages' encodings alone but fail here.
    EXPECT_EQ(profession->dependency(1), message::Const::descriptor()->file());
    EXPECT_EQ(message::ShopInfo::descriptor()->file()->message_type(4), message::ShopInfo::descriptor());
    // For a top-level message, index() is its position in the file, so these lines check the same
    // thing as message_type(n) without fetching the file. The third message of DailyMission.proto
    // has index 2.
    EXPECT_EQ(message::PlayerLevelMissionPush::descriptor()->index(), 2);
    EXPECT_EQ(message::MetalLimitReply::descriptor()->index(), 9);
    // This is the last of the 26 messages in Friend.proto, so inserting or removing a message
    // anywhere before it shows up here.
    EXPECT_EQ(message::LookUpPlayerInfoReply::descriptor()->index(), 25);
    EXPECT_EQ(message::SearchResult::descriptor()->index(), 30);

    // The rows above list messages and have no column for enums, so the verdict enum's home file
    // and its values are checked by hand.
    EXPECT_EQ(message::OrderConsumeEnum_descriptor()->file(), message::OrderInfo::descriptor()->file());
    const auto* verdicts = message::OrderConsumeEnum_descriptor();
    // Stops the test on a mismatch, because value(3) below is valid only when at least four values
    // exist.
    ASSERT_EQ(verdicts->value_count(), 4);
    // value(3) selects by position, while number() is what goes on the wire. Checking both catches
    // a reordered list as well as a renumbered one.
    EXPECT_EQ(verdicts->value(3)->name(), "OrderConsume_consumed");
    EXPECT_EQ(verdicts->value(3)->number(), 3);
}

// The diagnostic text and the descriptor carry the schema's names, also where the
// C++ accessor had to change (reserved words) or the spelling is the servers'.
TEST(HallFeatureSchemaLayout, FieldNamesAreTheSchemasOwn) {
    // One expectation: the field with this number in this message type must have exactly this
    // name.
    struct Case {
        const google::protobuf::Descriptor* type;
        int number;
        const char* name;
    };
    // The spellings are part of what is tested and must not be tidied. Two messages of one file
    // can differ, as with mailID and mailId or professionId and professionID. The C++ accessors
    // hide this because they are lower-cased (both of the latter become professionid), so the
    // descriptor is where the difference can be seen.
    const Case cases[] = {
        {message::LegionOperationRequest::descriptor(), 2, "operator"},
        {message::LegionSysMsg::descriptor(), 1, "operator"},
        {message::OtherRequestAddFriend::descriptor(), 1, "friend"},
        {message::AddToBlackListRequeset::descriptor(), 2, "gsAddress"},
        {message::LookUpPlayerInfoReply::descriptor(), 11, "pantaKillNum"},
        {message::SearchFriendRequest::descriptor(), 1, "playeruidOrName"},
        {message::ShopInfo::descriptor(), 4, "nextRefeshTime"},
        {message::ShopPurchaseReply::descriptor(), 4, "obtainedgoods"},
        {message::GunDecomposeReply::descriptor(), 1, "gununiqueId"},
        {message::GunPromoteReply::descriptor(), 1, "curPomoteLevel"},
        {message::MailDeleteRequest::descriptor(), 2, "mailID"},
        {message::MailReadRequest::descriptor(), 1, "mailId"},
        {message::SearchPlayerReply::descriptor(), 7, "ProfessionSelect"},
        {message::OrderInfo::descriptor(), 11, "currency_type"},
        {message::ProfessionUnlockRequest::descriptor(), 1, "professionId"},
        {message::ProfessionLevelUpRequest::descriptor(), 1, "professionID"},
    };
    for (const auto& c : cases) {
        const auto* field = c.type->FindFieldByNumber(c.number);
        // The lookup gives null when the message has no field with that number, so the test has to
        // stop here before the name is read through the pointer.
        ASSERT_NE(field, nullptr) << c.type->name() << " " << c.number;
        // The left side is a string object, so this compares characters and not the addresses of
        // two literals.
        EXPECT_EQ(field->name(), c.name) << c.type->name();
    }
    // operator is a C++ keyword, so the generated setter gets a trailing underscore. The text
    // output must still use the schema's name: a leaked accessor name would print as "operator_:
    // 1", which does not contain the text searched for.
    message::LegionOperationRequest operation;
    operation.set_operator_(1);
    EXPECT_NE(operation.ShortDebugString().find("operator: 1"), std::string::npos);
}

// The files whose servers also generate other targets carry those options in their
// descriptors: the package repeated, and one generated file per message.
TEST(HallFeatureSchemaLayout, FilesForOtherTargetsCarryTheirOptions) {
    // One message from each of Gun.proto, Order.proto, DailyMission.proto, Friend.proto and
    // Gm.proto, used to reach the file that holds the options.
    const google::protobuf::FileDescriptor* files[] = {
        message::GunDecomposeRequest::descriptor()->file(),     message::OrderInfo::descriptor()->file(),
        message::DailyMissionInfoRequest::descriptor()->file(), message::FriendInfo::descriptor()->file(),
        message::GMSendMailRequest::descriptor()->file(),
    };
    for (const auto* file : files) {
        // The checks below are the same for all five files, so the trace is what tells which file
        // failed.
        SCOPED_TRACE(file->name());
        EXPECT_EQ(file->options().csharp_namespace(), "message");
        // Compared with the file's own package and not with a fixed text, because the files do not
        // share one: Order.proto is listed under kCommon and the other four under kGameServer.
        EXPECT_EQ(file->options().java_package(), file->package());
        EXPECT_TRUE(file->options().java_multiple_files());
    }
    // The counterpart: a file outside the group leaves the option unset. The has_ call tells an
    // option that was not written from one written as an empty string, which reading the value
    // could not.
    EXPECT_FALSE(message::ShopInfo::descriptor()->file()->options().has_java_package());
}

}  // namespace
}  // namespace kestrow::protocol::hall
