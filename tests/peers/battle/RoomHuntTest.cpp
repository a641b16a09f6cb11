// The own player's aimed skills as the room answers them: a knife strikes the enemy on its line
// (the nearest, where the room has it) and marks it, bringing the cut; a knife that misses ends on
// its own; the cut finishes only the marked enemy and takes the mark off; the back strike hurts
// its target; a mark that runs out brings the button's next skill.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomHunt.h"
#include "tests/peers/battle/RoomSummons.h"

namespace kestrow::testing {
namespace {

namespace hunt_ids = ::kestrow::protocol::ids;

// Keeps each packet as bytes, because RoomHunt fills the same message objects again for its next
// send; a kept reference would show just the latest contents.
class HuntRecorder final : public RoomPacketSink {
public:
    void Send(int msgType, const google::protobuf::Message& body) override {
        packets.emplace_back(msgType, body.SerializeAsString());
    }
    // Decodes the packets of one type in the order they were sent. T has to be the message
    // belonging to msgType, as nothing here checks the match.
    template <class T>
    std::vector<T> All(int msgType) const {
        std::vector<T> out;
        for (const auto& [type, bytes] : packets) {
            if (type == msgType) {
                out.emplace_back().ParseFromString(bytes);
            }
        }
        return out;
    }
    std::vector<std::pair<int, std::string>> packets;
};

// The own player at the origin; enemies 2 (10 m ahead), 4 (20 m ahead) and 6 (off to the side).
class HuntRoom final : public RoomSummonsRoom {
public:
    std::optional<RoomPoint> OwnAt() const override { return RoomPoint{0, 0, 0}; }
    std::int32_t AnyEnemy() override { return 2; }
    // Being listed in others is what counts as alive, so a test kills a player by erasing the
    // entry.
    std::optional<RoomPoint> LivingAt(std::int32_t player) const override {
        const auto it = others.find(player);
        return it != others.end() ? std::optional<RoomPoint>(it->second) : std::nullopt;
    }
    // Goes through the map in id order, not by distance, and stops filling once the span is full.
    // Finding the nearest body on the line is left to the code under test.
    int EnemiesNear(const RoomPoint& at, float reach, std::span<std::int32_t> into) const override {
        std::size_t count = 0;
        for (const auto& [id, where] : others) {
            if (count < into.size() && RoomDistance(at, where) <= reach) {
                into[count++] = id;
            }
        }
        return static_cast<int>(count);
    }
    // Gives one earlier position at most, and 0 for a player without one, which leaves the throw
    // with the present position alone.
    int SeenAt(std::int32_t player, std::span<RoomPoint> into) const override {
        const auto it = before.find(player);
        if (it == before.end() || into.empty()) {
            return 0;
        }
        into[0] = it->second;
        return 1;
    }
    // Records the hurt and kills nobody, so a struck enemy is still living afterwards and gets its
    // mark.
    void HurtByObject(std::int32_t, std::int32_t uid, const RoomPoint&, std::int32_t target,
                      std::int32_t damage, float, RoomPacketSink&) override {
        hurts.push_back({uid, target, damage});
    }

    struct Hurt {
        std::int32_t uid;
        std::int32_t target;
        std::int32_t damage;
        bool operator==(const Hurt&) const = default;
    };
    std::map<std::int32_t, RoomPoint> others{{2, {0, 0, 10}}, {4, {0, 0, 20}}, {6, {8, 0, 5}}};
    // Where a player stood a moment ago, as the client may still show it.
    std::map<std::int32_t, RoomPoint> before;
    std::vector<Hurt> hurts;
};

std::vector<std::uint8_t> HuntUse(std::int32_t skill, std::int32_t target = 0, std::int32_t uid = 0,
                                  RoomPoint direction = {0, 0, 1}) {
    message::CSP_UseSlot use;
    use.set_slotid(RoomSummons::kHookSlot);
    use.set_skillid(skill);
    use.set_targetplayerid(target);
    // A uid of 0 leaves the motion out, which makes a use without a throw. Otherwise the knife
    // starts at (0, 1.5, 0) and flies at 30 m/s times the length of direction.
    if (uid > 0) {
        auto& motion = *use.mutable_motioninfo();
        motion.set_uid(uid);
        motion.set_id(RoomSummons::kKnifeRow);
        motion.mutable_startposition()->set_y(1.5f);
        motion.mutable_startvelocity()->set_x(direction.x * 30);
        motion.mutable_startvelocity()->set_y(direction.y * 30);
        motion.mutable_startvelocity()->set_z(direction.z * 30);
    }
    const std::string bytes = use.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

class RoomHuntTest : public ::testing::Test {
protected:
    bool Use(std::int32_t skill, std::int32_t target = 0, std::int32_t uid = 0,
             RoomPoint direction = {0, 0, 1}) {
        const auto body = HuntUse(skill, target, uid, direction);
        return hunt.OnClient(hunt_ids::CSP_UseSlot, body, now, room, out);
    }
    // The hook button's skill as the room last listed it.
    std::int32_t Listed() const {
        // 0 when no slot packet has been sent yet, which tells an untouched button from one listed
        // anew.
        const auto slots = out.All<message::SCP_UpdateSlotInfo>(hunt_ids::SCP_UpdateSlotInfo);
        return slots.empty() ? 0 : slots.back().slotinfo().skillid();
    }
    std::vector<message::SCP_SkillSynchronization> BuffsOn(std::int32_t player) const {
        std::vector<message::SCP_SkillSynchronization> on;
        for (auto& sync : out.All<message::SCP_SkillSynchronization>(hunt_ids::SCP_SkillSynchronization)) {
            if (sync.targetplayerid() == player) {
                on.push_back(sync);
            }
        }
        return on;
    }

    HuntRoom room;
    HuntRecorder out;
    // Declared before hunt, whose notice writes into it, so it is there for as long as hunt is.
    std::vector<std::string> told;
    RoomHunt hunt{[this](const std::string& line) { told.push_back(line); }};
    float now = 10;
};

// The knife is due 10 / 30 = 0.33 s after the throw: the step at 0.1 s finds it flying, the one at
// 0.4 s lands it. Enemy 4 is on the same line but 20 m along, so 2 is taken.
TEST_F(RoomHuntTest, AKnifeMarksTheFirstEnemyOnItsLineWhenItGetsThereAndBringsTheCut) {
    ASSERT_TRUE(Use(RoomHunt::kKnifeSkill, 0, 7));
    ASSERT_EQ(BuffsOn(BattleScript::kOwnPlayerId).size(), 1u);
    EXPECT_EQ(BuffsOn(BattleScript::kOwnPlayerId)[0].buffid(), RoomHunt::kKnifeBuff);
    hunt.Step(now + 0.1f, room, out);
    EXPECT_TRUE(room.hurts.empty()) << "10 m at 30 m/s: not there yet";

    hunt.Step(now + 0.4f, room, out);
    ASSERT_EQ(room.hurts, (std::vector<HuntRoom::Hurt>{{7, 2, RoomHunt::kKnifeDamage}}))
        << "2 stands before 4";
    const auto bursts = out.All<message::SCP_SummonedExplode>(hunt_ids::SCP_SummonedExplode);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].motionuid(), 7);
    // The burst lies on the knife's line at the point level with the chest, hence z close to 10.
    EXPECT_NEAR(bursts[0].position().z(), 10, 0.5f);
    const auto marks = BuffsOn(2);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].buffid(), RoomHunt::kMarkBuff);
    EXPECT_EQ(marks[0].castplayerid(), BattleScript::kOwnPlayerId) << "the cutter looks for its own mark";
    EXPECT_EQ(hunt.marked(), 2);
    EXPECT_EQ(Listed(), RoomHunt::kCutSkill);
}

TEST_F(RoomHuntTest, AKnifeStrikesAnEnemyWhereTheClientStillShowsItAMomentAgo) {
    // 6 ran off the line just now; the client aimed where it saw 6, in front of 2.
    room.before[6] = {0, 0, 5};
    // The line passes 8 m from where 6 stands now, but 0.4 m from the chest of its earlier
    // position, 5 m along. That is nearer than 2 at 10 m, so 6 is struck.
    ASSERT_TRUE(Use(RoomHunt::kKnifeSkill, 0, 7));
    hunt.Step(now + 0.4f, room, out);
    EXPECT_EQ(room.hurts, (std::vector<HuntRoom::Hurt>{{7, 6, RoomHunt::kKnifeDamage}}));
    EXPECT_EQ(hunt.marked(), 6);
}

TEST_F(RoomHuntTest, AKnifeOffEveryLineEndsOnItsOwnAndMarksNoOne) {
    // Straight up from the own player's hand, and past 6 beside the line.
    ASSERT_TRUE(Use(RoomHunt::kKnifeSkill, 0, 7, {0, 1, 0}));
    // For the knife thrown up, each chest lies 0.4 m below the start, so t is negative for all
    // three. This second one passes about 3 m from 2 and 6 m from 4 and 6, well outside the 1 m a
    // strike allows. Both fly at once and end after some 1.3 s.
    ASSERT_TRUE(Use(RoomHunt::kKnifeSkill, 0, 8, {0.3f, 0, 0.95f}));
    hunt.Step(now + 5, room, out);
    EXPECT_TRUE(room.hurts.empty());
    EXPECT_EQ(out.All<message::SCP_SummonedDead>(hunt_ids::SCP_SummonedDead).size(), 2u);
    EXPECT_FALSE(hunt.marked());
    EXPECT_EQ(Listed(), 0) << "the button stays as the use listed it";
}

TEST_F(RoomHuntTest, TheCutFinishesOnlyTheMarkedEnemyAndTakesTheMarkOff) {
    Use(RoomHunt::kKnifeSkill, 0, 7);
    hunt.Step(now + 0.5f, room, out);
    // Takes away the knife's own hurt, so that what follows counts cuts alone.
    room.hurts.clear();

    // A refused cut still returns true, so the missing hurt is what shows the refusal.
    EXPECT_TRUE(Use(RoomHunt::kCutSkill, 4));
    EXPECT_TRUE(room.hurts.empty()) << "4 carries no mark";
    EXPECT_TRUE(Use(RoomHunt::kCutSkill, 2));
    EXPECT_EQ(room.hurts, (std::vector<HuntRoom::Hurt>{{0, 2, BattleScript::kLife}}));
    const auto removals = out.All<message::SCP_BuffRemove>(hunt_ids::SCP_BuffRemove);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].playeruid(), 2);
    EXPECT_EQ(removals[0].buffid(), RoomHunt::kMarkBuff);
    EXPECT_EQ(BuffsOn(BattleScript::kOwnPlayerId).back().buffid(), RoomHunt::kCutBuff);
    EXPECT_FALSE(hunt.marked());
    // The enemy is still living in this room, so it is the spent mark that refuses the second cut.
    EXPECT_TRUE(Use(RoomHunt::kCutSkill, 2));
    EXPECT_EQ(room.hurts.size(), 1u) << "a second cut finds no mark";
}

TEST_F(RoomHuntTest, AMarkThatRunsOutOrWhoseEnemyDiesBringsTheBackStrike) {
    // Lands at 10.5 on the clock, so the mark holds until 20.5. The step at 15 keeps it, and the
    // one at exactly 20.5 ends it, as the limit itself already counts as over.
    Use(RoomHunt::kKnifeSkill, 0, 7);
    hunt.Step(now + 0.5f, room, out);
    hunt.Step(now + 5, room, out);
    EXPECT_EQ(Listed(), RoomHunt::kCutSkill) << "the mark still lasts";
    hunt.Step(now + 0.5f + RoomHunt::kMarkMilliseconds * 0.001f, room, out);
    EXPECT_EQ(Listed(), RoomHunt::kBackStrikeSkill);
    EXPECT_FALSE(hunt.marked());

    now += 20;
    Use(RoomHunt::kKnifeSkill, 0, 8);
    hunt.Step(now + 0.5f, room, out);
    ASSERT_EQ(hunt.marked(), 2);
    // The new mark would last until 40.5. The step comes at 30.6, so the death alone is what ends
    // it.
    room.others.erase(2);
    hunt.Step(now + 0.6f, room, out);
    EXPECT_FALSE(hunt.marked());
    EXPECT_EQ(Listed(), RoomHunt::kBackStrikeSkill);
}

TEST_F(RoomHuntTest, TheBackStrikeHurtsItsTargetAndOtherSkillsAreLeftToTheRest) {
    // Nobody has id 9, so the strike is refused, yet the leap is kept: it depends on the target id
    // being above zero and not on anyone standing there.
    EXPECT_TRUE(Use(RoomHunt::kBackStrikeSkill, 9));
    EXPECT_TRUE(room.hurts.empty()) << "no one there";
    EXPECT_EQ(hunt.TakeLeap(), 9) << "the client stands where 9 was all the same";
    EXPECT_TRUE(Use(RoomHunt::kBackStrikeSkill, 0));
    EXPECT_FALSE(hunt.TakeLeap()) << "no target, no leap";
    // TakeLeap empties what it returns, which is why the second call after this strike finds
    // nothing.
    EXPECT_TRUE(Use(RoomHunt::kBackStrikeSkill, 6));
    EXPECT_EQ(hunt.TakeLeap(), 6) << "the room moves the own player behind 6";
    EXPECT_FALSE(hunt.TakeLeap()) << "once";
    EXPECT_EQ(room.hurts, (std::vector<HuntRoom::Hurt>{{0, 6, RoomHunt::kBackStrikeDamage}}));
    EXPECT_EQ(BuffsOn(BattleScript::kOwnPlayerId).back().buffid(), RoomHunt::kBackStrikeBuff);
    // The hook's use is well formed and even carries a motion; its skill id alone makes OnClient
    // return false.
    EXPECT_FALSE(Use(RoomSummons::kHookSkill, 2, 9));
    // Each byte says that another one follows, so the first field tag never ends and parsing
    // fails.
    const std::vector<std::uint8_t> garbage{0xff, 0xff, 0xff};
    EXPECT_FALSE(hunt.OnClient(hunt_ids::CSP_UseSlot, garbage, now, room, out));
    // Of the three back strikes asked for, only the one on 6 found someone, and refused ones are
    // not counted.
    EXPECT_EQ(hunt.backStrikes(), 1);
}

}  // namespace
}  // namespace kestrow::testing
