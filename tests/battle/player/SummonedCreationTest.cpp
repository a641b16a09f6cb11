// A player's creation of its summoned objects: the record's values, the replay's copy, pooled and
// loaded models, the choice of throw, a second creation of the same object, and an object removed
// while its model loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/player/NetPlayerCtrl.h"
#include "tests/battle/player/PlayerFixture.h"

namespace kestrow::battle {
namespace {

using data::ECamp;
using data::battle::EMotionType;
using data::battle::ESummoned;
using data::battle::ESummonedState;
using engine::Vector3;

// Stands in for a summoned object's behaviour and notes what it is told. The two Throw overloads
// leave different texts, "aimed" or "from" with the start's x, so a test can tell which one the
// creation chose.
struct RecordingBehaviour final : ISummonedBehaviour {
    void SetSlotID(int id) override { slotID = id; }
    void Init(const std::string& path, std::shared_ptr<data::battle::SummonedDataBase>) override {
        motionPath = path;
    }
    void Throw() override { throws.emplace_back("aimed"); }
    void Throw(const engine::Quaternion&, const Vector3& start, const Vector3&, EMotionType) override {
        // std::to_string writes a float with six decimals, so a start at x = 3 is recorded as
        // "from 3.000000".
        throws.push_back("from " + std::to_string(start.x));
    }
    // The weight of 100 encodes the order in one number: a single look after the throw gives 1, a
    // single look before it gives 100, and one of each gives 101.
    void CheckUpdateByCached() override { cachedChecks += throws.empty() ? 100 : 1; }
    int slotID = -1;
    // 1 per look at the cached status after a throw (100 before any).
    int cachedChecks = 0;
    std::string motionPath;
    std::vector<std::string> throws;
};

// Records by uid; models load until the test answers; one behaviour per model.
class FakeSummonedWorld final : public ISummonedWorld {
public:
    void RecordCreate(int uuID, const data::battle::ReplaySummonedItemCreate& record) override {
        replay[uuID] = record;
    }
    // Replaces the record in either case and returns true only for a new id. The contains call has
    // to come first, because operator[] inserts the key.
    bool AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record) override {
        const bool fresh = !records.contains(record->id);
        records[record->id] = std::move(record);
        return fresh;
    }
    bool HasSummonedData(int uuID) const override { return records.contains(uuID); }
    // Null means that nothing is pooled under the path, and the model then has to come through
    // LoadModel. The entry stays in the map, so two requests for one path get the same object.
    engine::GameObject* GetFreeMotionModel(const std::string& path) override {
        return pooled.contains(path) ? pooled[path] : nullptr;
    }
    // Holds the callback back until AnswerLoads, which gives a test time to change the records
    // while a load is pending.
    void LoadModel(const std::string& path, std::function<void(engine::GameObject*)> done) override {
        loads.emplace_back(path, std::move(done));
    }
    // The caller gets a raw pointer while the vector keeps ownership. Growth of the vector moves
    // the unique_ptrs and not the behaviours, so pointers handed out earlier stay valid.
    ISummonedBehaviour* GetSummonedBehaviour(const SummonedRow&,
                                             std::shared_ptr<data::battle::SummonedDataBase>,
                                             engine::GameObject&, const SummonedPlacement&, int) override {
        behaviours.push_back(std::make_unique<RecordingBehaviour>());
        return behaviours.back().get();
    }
    // The list is moved out before any callback runs, so a callback that asks for another model
    // adds to the emptied `loads` without disturbing this loop. Such a load waits for the next
    // call.
    void AnswerLoads() {
        auto pending = std::move(loads);
        loads.clear();
        for (auto& [path, done] : pending) {
            done(&engine::GameObject::Create(path));
        }
    }

    std::map<int, data::battle::ReplaySummonedItemCreate> replay;
    std::map<int, std::shared_ptr<data::battle::SummonedDataBase>> records;
    std::map<std::string, engine::GameObject*> pooled;
    std::vector<std::pair<std::string, std::function<void(engine::GameObject*)>>> loads;
    std::vector<std::unique_ptr<RecordingBehaviour>> behaviours;
};

class SummonedCreationTest : public ::testing::Test {
protected:
    // Row 30 is reached through gun 205, row 31 by its own id. The mine copies the rocket's values
    // and changes its id, type and model path, so it too has 100 fixed hit points and a stay time
    // of 15000.
    SummonedCreationTest() {
        SummonedRow rocket;
        rocket.id = 30;
        rocket.itemType = ESummoned::RPG;
        rocket.maxHpFixed = 100;
        rocket.maxHpMultiplier = 0.5f;
        rocket.stayTime = 15000;
        rocket.motionPrefabPath = "motion/rocket";
        f.tables->summoned[30] = rocket;
        f.tables->gunSummoned[205] = 30;
        SummonedRow mine = rocket;
        mine.id = 31;
        mine.itemType = ESummoned::PathfindingMine;
        mine.motionPrefabPath = "motion/mine";
        f.tables->summoned[31] = mine;
        f.setup->summoned = world;
    }
    // Start and install positions share x but differ in z, 0 against 9, so a check on the whole
    // vector shows which of the two was used.
    SummonedPlacement At(float x) {
        SummonedPlacement placement;
        placement.startPosition = Vector3(x, 0, 0);
        placement.installPosition = Vector3(x, 0, 9);
        return placement;
    }

    testing::PlayerFixture f;
    std::shared_ptr<FakeSummonedWorld> world = std::make_shared<FakeSummonedWorld>();
};

TEST_F(SummonedCreationTest, ARocketLivesItsRowsStayTimeWithItsFixedHitPoints) {
    auto& owner = f.Make(5, ECamp::TeamB);
    f.values(5).SetMaxHP(1000);
    f.values(5).SetMaxShield(200);
    // The call names the gun, 205, and no summoned id: gunSummoned leads to row 30, whose stay
    // time of 15000 ms becomes 15 s in the record. Current hit points start at the fixed 100,
    // although the maximum also counts the owner's health and shield.
    owner.summonedItems().InstantiateRpgShell(12.5f, 205, 900, engine::Quaternion::identity(),
                                              Vector3(3, 1, 0), Vector3(0, 0, 20), EMotionType::straight);
    ASSERT_TRUE(world->records.contains(900));
    const auto& record = *world->records[900];
    EXPECT_FLOAT_EQ(record.lifeTime, 15);
    EXPECT_FLOAT_EQ(record.hp(), 100);
    EXPECT_FLOAT_EQ(record.maxHP(), 700);  // (1000 + 200) × 0.5 + 100
    EXPECT_EQ(record.ownerPlayerID, 5);
    const auto& replay = world->replay.at(900);
    EXPECT_EQ(replay.lifeTime, 15000);  // the replay keeps milliseconds
    EXPECT_EQ(replay.installPos, Vector3(3, 1, 0));
    EXPECT_EQ(replay.state, ESummonedState::notActive);
    // Nothing is pooled for "motion/rocket", so the behaviour is made only once the load is
    // answered.
    world->AnswerLoads();
    ASSERT_EQ(world->behaviours.size(), 1u);
    EXPECT_EQ(world->behaviours[0]->throws, std::vector<std::string>{"from 3.000000"});  // a remote rocket
}

TEST_F(SummonedCreationTest, TheLocalCastAimsItselfAndAReconnectionUsesTheGivenThrow) {
    // Player 1 is made as the local player, and the two calls below differ in uid, position and
    // the last flag. With false the cast aims itself; with true it is thrown from the given start,
    // x = 4.
    auto& owner = f.Make<PlayerCtrlBase>(1, ECamp::TeamA, true);
    world->pooled["motion/mine"] = &engine::GameObject::Create("pooled mine");
    owner.summonedItems().InstantiateSummonedItem(1, 5000, true, 31, 901, 50, At(2), 7, 3,
                                                  ESummonedState::installing, false);
    owner.summonedItems().InstantiateSummonedItem(1, 5000, true, 31, 902, 50, At(4), 7, 3,
                                                  ESummonedState::installing, true);
    ASSERT_EQ(world->behaviours.size(), 2u);  // both from the pool, at once
    EXPECT_EQ(world->behaviours[0]->throws, std::vector<std::string>{"aimed"});
    EXPECT_EQ(world->behaviours[0]->slotID, 3);
    EXPECT_EQ(world->behaviours[1]->throws, std::vector<std::string>{"from 4.000000"});
    // The row's item type decides the class of the record, so the cast succeeds for a
    // PathfindingMine. Its target is the install position, which At(2) puts at (2, 0, 9), not the
    // start.
    auto* mine = dynamic_cast<data::battle::PathfindingMineData*>(world->records[901].get());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->targetPosition, Vector3(2, 0, 9));
}

TEST_F(SummonedCreationTest, ASecondCreationOnlyReplacesTheRecord) {
    auto& owner = f.Make(5, ECamp::TeamB);
    owner.summonedItems().InstantiateSummonedItem(1, 5000, true, 31, 901, 50, At(0), 0, -1,
                                                  ESummonedState::standby, false);
    owner.summonedItems().InstantiateSummonedItem(2, 5000, true, 31, 901, 40, At(0), 0, -1,
                                                  ESummonedState::standby, false);
    // The first load is still unanswered when uid 901 comes again. The hit points go from 50 to
    // 40, yet no second load is asked for, so one uid cannot end with two models.
    EXPECT_EQ(world->loads.size(), 1u);
    EXPECT_FLOAT_EQ(world->records[901]->hp(), 40);
}

TEST_F(SummonedCreationTest, AnObjectRemovedWhileItsModelLoadsIsNotBuilt) {
    auto& owner = f.Make(5, ECamp::TeamB);
    owner.summonedItems().InstantiateSummonedItem(1, 5000, true, 31, 901, 50, At(0), 0, -1,
                                                  ESummonedState::standby, false);
    owner.summonedItems().InstantiateSummonedItem(1, 5000, true, 31, 902, 50, At(0), 0, -1,
                                                  ESummonedState::standby, false);
    // Both loads are answered with a model, so the missing record is all that sets 901 apart from
    // 902. The creation therefore has to look for the record again when its load is answered.
    world->records.erase(901);
    world->AnswerLoads();
    ASSERT_EQ(world->behaviours.size(), 1u);
    // A status that came before the behaviour is looked at once it is thrown.
    EXPECT_EQ(world->behaviours[0]->cachedChecks, 1);
}

TEST_F(SummonedCreationTest, ASummonedIdWithoutARowMakesNothingAndSaysSoOnce) {
    auto& owner = f.Make(5, ECamp::TeamB);
    auto& log = f.fixture.log();
    owner.summonedItems().InstantiateSummonedItem(1, 5000, true, 99, 903, 50, At(0), 0, -1,
                                                  ESummonedState::standby, false);
    EXPECT_EQ(log.CountContaining("Summoned 99 has no row"), 1u);
    // A rocket of a gun whose shots make no summoned row.
    owner.summonedItems().InstantiateRpgShell(1, 101, 904, engine::Quaternion::identity(), Vector3(),
                                              Vector3(), EMotionType::straight);
    EXPECT_EQ(log.CountContaining("Rocket of gun 101"), 1u);
    // Both calls stop before anything is stored: a missing row leaves neither a record without an
    // object nor a load that nobody needs.
    EXPECT_TRUE(world->records.empty());
    EXPECT_TRUE(world->loads.empty());
}

}  // namespace
}  // namespace kestrow::battle
