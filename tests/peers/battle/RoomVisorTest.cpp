// The own player's tactical visor in the room: the second skill button's turn through the hook,
// the visor and the aimed skills, a visor use puts its buff on the own player and the room takes
// it off when its time is up, and the client's lock report is told.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "CSP_SkillLock.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BuffRemove.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomHunt.h"
#include "tests/peers/battle/RoomSummons.h"
#include "tests/peers/battle/RoomVisor.h"

namespace kestrow::testing {
namespace {

namespace visor_ids = ::kestrow::protocol::ids;

// Keeps each packet as serialized bytes. RoomVisor sends the same message object again with new
// times, so a kept reference would show the latest values instead of those sent.
struct VisorSink final : RoomPacketSink {
    std::vector<std::pair<int, std::string>> sent;
    void Send(int msgType, const google::protobuf::Message& body) override {
        sent.emplace_back(msgType, body.SerializeAsString());
    }
};

// Gives the bytes in the form OnClient's span can view. The span owns nothing, so the vector has
// to live through the call, which a temporary argument does.
std::vector<std::uint8_t> Bytes(const google::protobuf::Message& message) {
    const std::string bytes = message.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

// RoomVisor decides by the skill alone; the slot is filled in but does not affect the outcome
// here.
std::vector<std::uint8_t> SlotUse(std::int32_t skill) {
    message::CSP_UseSlot use;
    use.set_slotid(RoomSummons::kHookSlot);
    use.set_skillid(skill);
    return Bytes(use);
}

TEST(RoomVisor, TheSecondSkillButtonTurnsFromTheHookThroughTheVisorAndTheAimedSkillsBackToTheHook) {
    struct Case {
        std::int32_t used;
        std::int32_t next;
    };
    // The last case is an item skill, which has no place in this turn and so must come back
    // unchanged.
    for (const Case c :
         {Case{RoomSummons::kHookSkill, RoomVisor::kSkill}, Case{RoomVisor::kSkill, RoomHunt::kKnifeSkill},
          Case{RoomHunt::kKnifeSkill, RoomHunt::kBackStrikeSkill},
          Case{RoomHunt::kCutSkill, RoomHunt::kBackStrikeSkill},
          Case{RoomHunt::kBackStrikeSkill, RoomHunt::kEnergyShieldSkill},
          Case{RoomHunt::kEnergyShieldSkill, RoomSummons::kHookSkill},
          Case{RoomSummons::kItemSkills[0], RoomSummons::kItemSkills[0]}}) {
        EXPECT_EQ(RoomVisor::NextSecondSkill(c.used), c.next) << c.used;
    }
}

// One visor and one sink serve the whole test, so the packet counts add up: one after the first
// use, two after the renewal, three after the removal.
TEST(RoomVisor, AUsePutsTheBuffOnTheOwnPlayerUntilItsTimeIsUpAndAnotherSkillIsLeftAlone) {
    std::vector<std::string> notices;
    RoomVisor visor([&notices](const std::string& line) { notices.push_back(line); });
    VisorSink out;
    EXPECT_FALSE(visor.OnClient(visor_ids::CSP_UseSlot, SlotUse(RoomSummons::kHookSkill), 1.0f, out));
    // Every byte has its high bit set, which in protobuf means that more bytes follow, so the
    // first number never ends and parsing fails.
    const std::vector<std::uint8_t> garbage{0xff, 0xff, 0xff};
    EXPECT_FALSE(visor.OnClient(visor_ids::CSP_UseSlot, garbage, 1.0f, out));
    EXPECT_TRUE(out.sent.empty());

    ASSERT_TRUE(visor.OnClient(visor_ids::CSP_UseSlot, SlotUse(RoomVisor::kSkill), 2.0f, out));
    // An assertion that stops the test, because the next lines index the packet.
    ASSERT_EQ(out.sent.size(), 1u);
    ASSERT_EQ(out.sent[0].first, visor_ids::SCP_SkillSynchronization);
    message::SCP_SkillSynchronization buff;
    ASSERT_TRUE(buff.ParseFromString(out.sent[0].second));
    EXPECT_EQ(buff.buffid(), RoomVisor::kBuff);
    EXPECT_EQ(buff.targetplayerid(), BattleScript::kOwnPlayerId);
    EXPECT_EQ(buff.lasttime(), RoomVisor::kBuffMilliseconds);
    EXPECT_FLOAT_EQ(buff.servertime(), 2.0f);

    // A use while it is worn renews it: it ends six seconds after the second use, once.
    visor.OnClient(visor_ids::CSP_UseSlot, SlotUse(RoomVisor::kSkill), 4.0f, out);
    // The first use alone would have ended at 8 s. Still worn at 9 s, with just the two buff
    // packets sent, shows that the second use moved the end.
    visor.Step(9.0f, out);
    EXPECT_EQ(out.sent.size(), 2u);
    EXPECT_TRUE(visor.worn());
    // 10 s is exactly 4 + 6, and the end counts as reached at that very moment. The step at 11 s
    // must add nothing, which keeps the count at three.
    visor.Step(10.0f, out);
    visor.Step(11.0f, out);
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[2].first, visor_ids::SCP_BuffRemove);
    message::SCP_BuffRemove removal;
    ASSERT_TRUE(removal.ParseFromString(out.sent[2].second));
    EXPECT_EQ(removal.buffid(), RoomVisor::kBuff);
    EXPECT_EQ(removal.playeruid(), BattleScript::kOwnPlayerId);
    EXPECT_FALSE(visor.worn());
    EXPECT_EQ(visor.uses(), 2);

    message::CSP_SkillLock lock;
    lock.set_locktype(message::CustomEnum::visor_lock);
    lock.add_lockid(2);
    lock.add_lockid(4);
    // The time given lies before the last step, which does no harm: a lock report does not read
    // the clock.
    EXPECT_TRUE(visor.OnClient(visor_ids::CSP_SkillLock, Bytes(lock), 3.0f, out));
    // The same report with another lock type is claimed too, yet the count below stays at one.
    lock.set_locktype(message::CustomEnum::precise_strike_lock);
    EXPECT_TRUE(visor.OnClient(visor_ids::CSP_SkillLock, Bytes(lock), 3.0f, out));
    EXPECT_EQ(visor.lockReports(), 1);
    // The notices also hold the lines for the visor going on and off, so the line is searched for
    // rather than expected at a fixed place. The ids appear in the order they were added.
    EXPECT_NE(std::find(notices.begin(), notices.end(), "visor lock on 2 4"), notices.end());
}

}  // namespace
}  // namespace kestrow::testing
