// The table of the hall snapshot's owners against the hub's steps.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "app/login/HallSync.h"
#include "shell/HallSnapshotOwners.h"

namespace kestrow::app {
namespace {

using Step = HallInfoProxy::Step;

// One row for every step, in the hub's order, so a part added to the hub without an owner, or owned
// twice, shows here.
TEST(HallSnapshotOwnersTest, EveryStepHasOneOwnerInTheHubsOrder) {
    std::set<Step> owned;
    std::size_t previous = 0;
    bool first = true;
    for (const HallSnapshotOwnerRow& row : HallSnapshotOwnerRows()) {
        const auto at = static_cast<std::size_t>(row.step);
        ASSERT_LT(at, HallInfoProxy::kSteps.size());
        EXPECT_TRUE(first || at > previous) << HallInfoProxy::kSteps[at].name << " is out of the hub's order";
        EXPECT_TRUE(owned.insert(row.step).second) << HallInfoProxy::kSteps[at].name << " has two owners";
        EXPECT_FALSE(row.owner.empty()) << HallInfoProxy::kSteps[at].name;
        EXPECT_NE(row.receiver, nullptr) << HallInfoProxy::kSteps[at].name;
        previous = at;
        first = false;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(Step::Count); ++i) {
        const auto step = static_cast<Step>(i);
        EXPECT_EQ(owned.count(step), 1u) << HallInfoProxy::kSteps[i].name;
    }
}

}  // namespace
}  // namespace kestrow::app
