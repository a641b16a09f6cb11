// Receiver rules of the hall's feature messages: the main-line chain, the
// languages of server texts and chat, and which records refresh the own account.

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Chat.pb.h"
#include "Gm.pb.h"
#include "Legion.pb.h"
#include "MainLineMission.pb.h"
#include "protocol/hall/ChatLanguage.h"
#include "protocol/hall/MainLineMissionChain.h"
#include "protocol/hall/MultiLanguageString.h"
#include "protocol/hall/PlayerInfoFields.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using Entries = std::vector<MainLineChainEntry>;
constexpr auto kNone = message::Const::MissionNone;
constexpr auto kDoing = message::Const::MissionDoIng;
constexpr auto kDone = message::Const::MissionDone;
constexpr auto kRewarded = message::Const::MissionRewarded;

message::MainLineMissionInfoReply Chain(std::initializer_list<MainLineChainEntry> records) {
    message::MainLineMissionInfoReply reply;
    for (const auto& r : records) {
        auto* info = reply.add_mainlinemissioninfo();
        info->set_id(r.id);
        info->set_status(r.status);
        info->set_count(99);
    }
    return reply;
}

TEST(HallMainLineChain, NextMissionFollowsUnlessTheLastIsTakenByHand) {
    const std::set<std::int32_t> manual{12};
    const auto isManual = [&](std::int32_t id) { return manual.count(id) != 0; };
    struct Case {
        const char* name;
        message::MainLineMissionInfoReply reply;
        Entries expected;
    };
    const Case cases[] = {
        {"automatic last mission gains its successor",
         Chain({{10, kRewarded}, {11, kDoing}}),
         {{10, kRewarded}, {11, kDoing}, {12, kNone}}},
        {"manual last mission ends the chain",
         Chain({{11, kRewarded}, {12, kDone}}),
         {{11, kRewarded}, {12, kDone}}},
        {"mission without a table row is not manual", Chain({{40, kNone}}), {{40, kNone}, {41, kNone}}},
        {"empty list empties the chain", Chain({}), {}},
        {"order is the server's",
         Chain({{12, kDoing}, {10, kDone}}),
         {{12, kDoing}, {10, kDone}, {11, kNone}}},
        {"largest id has no successor",
         Chain({{std::numeric_limits<std::int32_t>::max(), kDoing}}),
         {{std::numeric_limits<std::int32_t>::max(), kDoing}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildMainLineChain(c.reply.mainlinemissioninfo(), isManual), c.expected) << c.name;
    }
}

TEST(HallMainLineChain, PushesChangeStatesOfHeldMissionsOnly) {
    auto chain = BuildMainLineChain(Chain({{10, kDoing}, {11, kNone}}).mainlinemissioninfo(),
                                    [](std::int32_t id) { return id == 11; });
    EXPECT_FALSE(IsMainLineChainRewarded(chain));
    ApplyMainLineStates(chain, Chain({{11, kRewarded}, {99, kDone}, {10, kRewarded}}).mainlinemissioninfo());
    EXPECT_EQ(chain, (Entries{{10, kRewarded}, {11, kRewarded}}));
    EXPECT_TRUE(IsMainLineChainRewarded(chain));
    EXPECT_FALSE(IsMainLineChainRewarded({}));
}

TEST(HallMultiLanguageString, PicksTheLanguageThenTheDeviceLanguageThenEnglishThenTheRawText) {
    const MultiLanguageString title("<language=en>Hello</language><language=De>Hallo</language>", "DE");
    EXPECT_EQ(title.ToString("DE"), "Hallo");
    EXPECT_EQ(title.ToString("EN"), "Hello");
    EXPECT_EQ(title.ToString("FR"), "Hallo");  // the device language's block

    const MultiLanguageString noDeviceBlock("<language=EN>Hello</language><language=RU>Privet</language>",
                                            "DE");
    EXPECT_EQ(noDeviceBlock.ToString("FR"), "Hello");
    EXPECT_EQ(noDeviceBlock.ToString("RU"), "Privet");

    const MultiLanguageString raw("Maintenance tonight", "DE");
    EXPECT_EQ(raw.ToString("EN"), "Maintenance tonight");
    EXPECT_TRUE(raw.Content().empty());

    // No English block either: the raw text, blocks and all.
    const std::string_view onlyRussian = "<language=RU>Privet</language>";
    EXPECT_EQ(MultiLanguageString(onlyRussian, "DE").ToString("FR"), onlyRussian);
}

TEST(HallMultiLanguageString, BlocksAreFoundAsTheServerWritesThem) {
    struct Case {
        const char* name;
        const char* raw;
        std::vector<std::pair<std::string, std::string>> blocks;
    };
    const Case cases[] = {
        {"a block may span lines", "<language=EN>line 1\nline 2</language>", {{"EN", "line 1\nline 2"}}},
        {"a later block of one language wins",
         "<language=EN>a</language><language=en>b</language>",
         {{"EN", "b"}}},
        {"an empty text is a block", "<language=EN></language>", {{"EN", ""}}},
        {"an empty id is not: the id runs to the next '>'", "<language=>x>y</language>", {{">X", "y"}}},
        {"text between blocks is dropped",
         "head<language=EN>a</language> mid <language=DE>b</language>tail",
         {{"DE", "b"}, {"EN", "a"}}},
        {"a block runs to the first closing tag",
         "<language=EN>a<language=DE>b</language>",
         {{"EN", "a<language=DE>b"}}},
        {"no closing tag at all", "<language=EN>a", {}},
    };
    for (const auto& c : cases) {
        const MultiLanguageString text(c.raw, "XX");
        const std::vector<std::pair<std::string, std::string>> blocks(text.Content().begin(),
                                                                      text.Content().end());
        EXPECT_EQ(blocks, c.blocks) << c.name;
    }

    // Parsing again replaces what the text held.
    MultiLanguageString text("<language=DE>Hallo</language>", "DE");
    text.ParseFrom("<language=EN>Hello</language>", "DE");
    EXPECT_EQ(text.ToString("DE"), "Hello");
    EXPECT_EQ(text.Content().size(), 1u);
}

TEST(HallChatLanguage, ChatLinesCarryNoLanguageWhenTheLanguageHasNoRow) {
    EXPECT_EQ(ChatRequestLanguage(std::nullopt), message::Const::ChatLanguage_unknown);
    EXPECT_EQ(ChatRequestLanguage("russian"), message::Const::Russian);
    EXPECT_EQ(ChatRequestLanguage("Deutsch"), message::Const::English);
    // The language choice falls back to English in both cases.
    EXPECT_EQ(ChatLanguageFromName(""), message::Const::English);

    message::ChatRequest line;
    line.set_language(ChatRequestLanguage(std::nullopt));
    EXPECT_EQ(testing::Wire(line), "");
}

// The own account takes the player records a message carries itself; legion and
// item records, and records inside sub-messages, are not player records.
TEST(HallPlayerInfoFields, FeatureRepliesThatCarryTheOwnRecord) {
    std::vector<std::int64_t> seen;
    const auto collect = [&](const google::protobuf::Message& m) {
        seen.clear();
        ForEachPlayerInfo(m, [&](const message::PlayerInfo& p) { seen.push_back(p.playeruid()); });
        return seen;
    };

    message::LegionCreateReply created;
    created.mutable_legioninfo()->set_legionid(4);
    created.mutable_playerinfo()->set_playeruid(7);
    EXPECT_EQ(collect(created), (std::vector<std::int64_t>{7}));

    message::DonationReply donation;
    donation.mutable_iteminfo();
    EXPECT_TRUE(collect(donation).empty());
    donation.mutable_playerinfo()->set_playeruid(8);
    EXPECT_EQ(collect(donation), (std::vector<std::int64_t>{8}));

    message::LegionInfoSync sync;
    sync.mutable_legioninfo();
    EXPECT_TRUE(collect(sync).empty());
}

}  // namespace
}  // namespace kestrow::protocol::hall
