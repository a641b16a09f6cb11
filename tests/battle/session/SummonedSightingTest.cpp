// The local player's sighting of a hidden summoned object: reported once per sighting while the
// server has not marked the object visible, and not for an object the world does not hold.
#include <gtest/gtest.h>

#include <memory>

#include "CSP_SummonedVisible.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/battle/player/PlayersFixture.h"

namespace kestrow::battle::testing {
namespace {

TEST(SummonedSightingTest, AHiddenObjectIsReportedUntilTheServerShowsIt) {
    PlayersFixture f;
    auto record = std::make_shared<data::battle::SummonedDataBase>();
    record->id = 77;
    record->ownerPlayerID = 2;
    record->isVisible = false;
    f.world->AddSummonedData(record);
    f.world->BePerceptional(77);
    f.world->BePerceptional(78);  // no such object
    record->isVisible = true;
    f.world->BePerceptional(77);
    std::vector<int> reported;
    for (const auto& sent : f.Sent()) {
        if (sent.msgType == protocol::ids::CSP_SummonedVisible) {
            message::CSP_SummonedVisible visible;
            ASSERT_TRUE(visible.ParseFromString(sent.body));
            reported.push_back(visible.motionuid());
        }
    }
    EXPECT_EQ(reported, std::vector<int>{77});
}

}  // namespace
}  // namespace kestrow::battle::testing
