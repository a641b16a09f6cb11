// What hall and battle code reads of the tutorial: a finished tutorial's answers until a driver
// registers, then the driver's, and the finished answers again once it is gone.
#include <gtest/gtest.h>

#include <memory>

#include "data/base/TutorialFacts.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::data {
namespace {

struct RunningTutorial final : ITutorialFacts {
    bool isOver() const override { return false; }
    bool isOverTeachBattle() const override { return false; }
    bool IsOperationLocked() const override { return true; }
    bool canQuickAim() const override { return false; }
    bool isFirstSegOver() const override { return false; }
    bool isInLoginStep() const override { return false; }
};

void ExpectAnswers(bool over, bool locked) {
    EXPECT_EQ(Tutorial().isOver(), over);
    EXPECT_EQ(Tutorial().isOverTeachBattle(), over);
    EXPECT_EQ(Tutorial().IsOperationLocked(), locked);
    EXPECT_EQ(Tutorial().canQuickAim(), over);
}

TEST(TutorialFactsTest, WithoutADriverTheTutorialIsOverAndLocksNothing) {
    ExpectAnswers(true, false);  // no registry at all
    kestrow::testing::RegistryScope registry;
    ExpectAnswers(true, false);
    {
        auto driver = std::make_shared<RunningTutorial>();
        SetTutorialFacts(driver);
        ExpectAnswers(false, true);
    }
    ExpectAnswers(true, false);  // the driver is gone: its handle reads empty
}

}  // namespace
}  // namespace kestrow::data
