// The lock panel over the real aim assist: it follows the locked enemy, a little above it, and
// hides when the lock lapses or the locked player leaves the battle.

#include <gtest/gtest.h>

#include "app/ui/UIScreenSpace.h"
#include "battle/actions/UIAimConfig.h"
#include "battle/hud/LockPanel.h"
#include "engine/GameObject.h"
#include "tests/battle/actions/AssistWorld.h"

namespace kestrow::battle::testing {
namespace {

constexpr int kEnemyA = 42;

struct LockPanelRig : AssistWorld {
    LockPanelRig() {
        engine::GameObject& object = engine::GameObject::Create("LockPanel");
        engine::GameObject& picture = engine::GameObject::Create("Marker", &object.transform());
        picture.SetActive(false);
        panel = &object.AddComponent<LockPanel>();
        panel->marker = &picture;
        enemy = &AddEnemy(kEnemyA, {0, 0, 10});
        Frame();
        Frame();
    }
    LockPanel* panel = nullptr;
    AimWorldTarget* enemy = nullptr;
};

TEST(LockPanelTest, TheMarkerStandsOverTheLockedEnemyWhileTheLockLasts) {
    LockPanelRig rig;
    rig.Frames(0.5f);
    EXPECT_FALSE(rig.panel->shown()) << "no drag, no lock";
    rig.Drag();
    rig.Frame();
    ASSERT_TRUE(rig.assist->isLocked());
    ASSERT_TRUE(rig.panel->shown());
    rig.enemy->transform().SetPosition({1, 0, 12});
    rig.Frame();
    const engine::Vector3 want = app::UIScreenSpace::WorldToUIPos(
        engine::Vector3{1, 0, 12} + engine::Vector3::up() * LockPanel::kHeadRise);
    const engine::Vector3 at = rig.panel->transform().localPosition();
    EXPECT_NEAR(at.x, want.x, 0.01f) << "it follows the enemy as it moves";
    EXPECT_NEAR(at.y, want.y, 0.01f);
    rig.gunRig.engine().StepSeconds(UIAimConfig::lockDuration + 1.0f, 0.25);
    rig.Frame();
    EXPECT_FALSE(rig.assist->isLocked());
    // The HUD steps before the assist in a frame: it sees the lapse on the next.
    rig.Frame();
    EXPECT_FALSE(rig.panel->shown()) << "the lock window lapsed";
}

TEST(LockPanelTest, TheMarkerHidesWhenTheLockedPlayerLeaves) {
    LockPanelRig rig;
    rig.Drag();
    rig.Frame();
    ASSERT_TRUE(rig.panel->shown());
    ASSERT_TRUE(rig.world->RemovePlayer(kEnemyA, true));
    rig.Frame();
    EXPECT_FALSE(rig.panel->shown());
}

}  // namespace
}  // namespace kestrow::battle::testing
