// The fuzz targets' rooms are made once per process and put back after every input: an input run
// through a room that served others first leaves what it leaves in a fresh room, in either order.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "tests/battle/hud/HudValuesRoom.h"
#include "tests/fuzz/CombatRoom.h"
#include "tests/fuzz/FuzzRoomDigest.h"
#include "tests/fuzz/SkillRoom.h"
#include "tests/fuzz/SummonedRoom.h"

namespace kestrow::fuzz {
namespace {

std::string Seed(const std::string& path) {
    std::ifstream in(std::string(KESTROW_FUZZ_CORPUS_DIR) + "/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One record as the rooms read them.
std::string RecordOf(std::uint8_t kind, std::uint8_t arg, const std::string& bytes = {}) {
    return std::string{static_cast<char>(kind), static_cast<char>(arg), static_cast<char>(bytes.size())} +
           bytes;
}

std::string Bytes(const google::protobuf::Message& message) {
    return message.SerializeAsString();
}

template <class Room>
std::string RunFresh(const std::string& input) {
    Room room;
    return room.Run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Each input alone in a fresh room, then all of them through one room in the given order.
template <class Room>
void ExpectReusedRunsMatchFresh(const std::vector<std::string>& inputs) {
    std::vector<std::string> fresh;
    for (const std::string& input : inputs) {
        fresh.push_back(RunFresh<Room>(input));
    }
    Room room;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string produced =
            room.Run(reinterpret_cast<const std::uint8_t*>(inputs[i].data()), inputs[i].size());
        EXPECT_EQ(produced, fresh[i]) << "input " << i << " of " << inputs.size();
    }
}

TEST(FuzzRoomsTest, TheCombatRoomIsPutBackBetweenInputs) {
    // A death that leaves a player down and a frame after it; then the shots seed.
    message::SCP_PlayerDead death;
    death.set_playeruuid(3);
    death.set_fireplayeruuid(2);
    death.set_revivetime(30);
    const std::string dead = RecordOf(4, 0, Bytes(death)) + RecordOf(200, 10);
    const std::string shots = Seed("battle_combat/seed_shots");
    ASSERT_FALSE(shots.empty());
    ASSERT_NE(RunFresh<combat::CombatRoom>(dead), RunFresh<combat::CombatRoom>(shots));
    ExpectReusedRunsMatchFresh<combat::CombatRoom>({dead, shots});
    ExpectReusedRunsMatchFresh<combat::CombatRoom>({shots, dead});
}

TEST(FuzzRoomsTest, TheSkillRoomIsPutBackBetweenInputs) {
    // A shield made and ended leaves the freed model's parent behind; a buff then another input.
    const std::string uses = Seed("battle_skills/seed_uses");
    const std::string buffs = Seed("battle_skills/seed_buffs");
    ASSERT_FALSE(uses.empty());
    ASSERT_FALSE(buffs.empty());
    ExpectReusedRunsMatchFresh<skills::SkillRoom>({uses, uses, buffs});
    ExpectReusedRunsMatchFresh<skills::SkillRoom>({buffs, uses});
}

TEST(FuzzRoomsTest, TheSummonedRoomIsPutBackBetweenInputs) {
    // An end before its creation leaves the id ended; the next input makes that id and moves it.
    const std::string endFirst = Seed("summoned_packets/seed_end_first");
    const std::string lifecycle = Seed("summoned_packets/seed_lifecycle");
    ASSERT_FALSE(endFirst.empty());
    ASSERT_FALSE(lifecycle.empty());
    ExpectReusedRunsMatchFresh<summoned::SummonedRoom>({endFirst, lifecycle});
    ExpectReusedRunsMatchFresh<summoned::SummonedRoom>({lifecycle, endFirst});
}

// The HUD room as the HUD target runs it: the records, then what they left on the players and the
// open HUD, then the reset.
struct HudRoom {
    std::string Run(const std::uint8_t* data, std::size_t size) {
        EXPECT_TRUE(room.Run(data, size));
        std::string produced = RoomDigest(room, false) + room.hud->Digest();
        room.Reset();
        return produced;
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    battle::testing::HudValuesRoom room{
        *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json"), content};
};

TEST(FuzzRoomsTest, TheHudRoomIsPutBackBetweenInputs) {
    using Room = battle::testing::HudValuesRoom;
    // The local player hurt, then killed with a long revive time, and a frame: the death screen
    // stays open at the input's end.
    message::SCP_PlayerStatusUpdate hurt;
    hurt.set_playerid(1);
    hurt.mutable_changelifeinfo()->set_currenthp(5);
    message::SCP_PlayerDead death;
    death.set_playeruuid(1);
    death.set_fireplayeruuid(2);
    death.set_revivetime(600);
    const std::string dead = RecordOf(0, 0, Bytes(hurt)) + RecordOf(3, 0, Bytes(death)) +
                             RecordOf(static_cast<std::uint8_t>(Room::Packets().size() + Room::Step), 10);
    const std::string seed = Seed("hud_values/seed_death_and_revive");
    ASSERT_FALSE(seed.empty());
    ASSERT_NE(RunFresh<HudRoom>(dead), RunFresh<HudRoom>(seed));
    ExpectReusedRunsMatchFresh<HudRoom>({dead, seed});
    ExpectReusedRunsMatchFresh<HudRoom>({seed, dead});
}

}  // namespace
}  // namespace kestrow::fuzz
