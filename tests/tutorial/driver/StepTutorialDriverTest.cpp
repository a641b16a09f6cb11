// The driver's step list: handed as text (as a script hands it), run by the driver's update, and
// dropped when the battle is left, also by a step of the list itself while it runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "tests/app/login/LoginRig.h"
#include "tests/support/LogCapture.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::tutorial {
namespace {

class StepTutorialDriverTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    BattleTutorialProxy& StepDriver() {
        BattleTutorialProxy::Setup setup;
        setup.states = Manager().states();
        facade->RegisterProxy<BattleTutorialProxy>(std::make_shared<BattleTutorialProxy>(std::move(setup)));
        return *facade->GetProxy<BattleTutorialProxy>();
    }
};

TEST_F(StepTutorialDriverTest, AHandedListRunsOnTheDriversUpdateAndABadOneKeepsTheRunningList) {
    BattleTutorialProxy& driver = StepDriver();
    EXPECT_TRUE(driver.IsStepTutorialOver()) << "no list: nothing to run";
    ASSERT_TRUE(driver.SetStepTutorial(R"({"steps": [
        {"segState": "SegStart", "operations": [{"class": "WaitForSeconds", "waitType": 1, "frameNum": 3}]},
        {"segState": "SegEnd"}]})"));
    const steps::TutorialObject* running = driver.tutorial();
    kestrow::testing::LogCapture log;
    EXPECT_FALSE(driver.SetStepTutorial(R"({"steps": [{"operations": [{"class": "Nope"}]}]})"));
    EXPECT_TRUE(
        log.Contains("tutorial: step list refused: step 0, operation 0: unknown operation class \"Nope\""));
    EXPECT_EQ(driver.tutorial(), running);

    for (int update = 0; update < 2; ++update) {
        driver.Update();
    }
    EXPECT_FALSE(driver.IsStepTutorialOver());
    driver.Update();
    EXPECT_TRUE(driver.IsStepTutorialOver()) << "the third update finished its wait";
    EXPECT_FALSE(driver.StepTutorialGotoStep(7, 0)) << "outside the list";
    EXPECT_TRUE(driver.StepTutorialGotoStep(0, 0));
    EXPECT_EQ(driver.tutorial()->CurrentSteps(), std::vector<std::int32_t>{0}) << "back at its start";
}

TEST_F(StepTutorialDriverTest, AListThatLeavesTheBattleIsDroppedOnceItsUpdateReturns) {
    BattleTutorialProxy& driver = StepDriver();
    // Its first step announces a state change (out of any battle) and goes on.
    ASSERT_TRUE(driver.SetStepTutorial(R"({"steps": [
        {"segState": "SegStart", "operations": [
            {"class": "SendEvent", "eventName": "Event.GameState.StateChanged", "paramType": 1},
            {"class": "WaitForSeconds", "waitType": 1, "frameNum": 1}]},
        {"segState": "SegEnd"}]})"));
    driver.Update();
    EXPECT_EQ(driver.tutorial(), nullptr) << "left the battle: the list is gone";
    driver.Update();
}

}  // namespace
}  // namespace kestrow::tutorial
