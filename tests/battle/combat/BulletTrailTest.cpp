// The bullet trails as the battle uses them: which shots show a streak and where it starts, how it
// flies to its end, beams that end with their nodes or their time, custom trails that only the
// clean-up returns, and deliveries that come after the clean-up.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "battle/combat/BulletTrailSpawner.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FixedFrameTime.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle::testing {
namespace {

using engine::Vector3;

// Effect pools that deliver only when told, and remember what came back.
class HeldTrailEffects final : public ITrailEffects {
public:
    // Keeps the callback instead of answering, so a test decides what happens between the request
    // and the delivery, such as a clean-up.
    void Take(int effectID, std::function<void(engine::GameObject*)> delivered) override {
        asked.push_back(effectID);
        waiting.emplace_back(effectID, std::move(delivered));
    }
    void Give(int effectID, engine::GameObject& effect) override { given.emplace_back(effectID, &effect); }
    // Gives the beam half a second. Other effects get 0, and the custom trail test shows that such
    // a trail still stays.
    float KeepTime(int effectID) const override {
        return effectID == BulletTrailSpawner::kElectricTrailEffect ? 0.5f : 0.0f;
    }

    void DeliverAll() {
        // Moved out before the calls, because a callback may ask for another effect and grow
        // waiting during the loop. Such a request waits for the next DeliverAll.
        auto now = std::move(waiting);
        waiting.clear();
        for (auto& [id, delivered] : now) {
            delivered(&engine::GameObject::Create("Effect" + std::to_string(id)));
        }
    }

    std::vector<int> asked;
    std::vector<std::pair<int, std::function<void(engine::GameObject*)>>> waiting;
    std::vector<std::pair<int, engine::GameObject*>> given;
};

class BulletTrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The time source is given the addresses of the fixture's floats, so Frame moves the
        // clocks just by changing them.
        frameTimes.times().deltaTime = &dt;
        frameTimes.times().realtime = &realtime;
        frameTimes.times().gameTime = &gameTime;
        spawner.OnAdded(registry.registry());
        spawner.SetEffects(effects);
    }
    // The clocks move before the update, so the spawner already sees the time at the end of the
    // frame.
    void Frame(float seconds = 1.0f / 30.0f) {
        dt = seconds;
        realtime += seconds;
        gameTime += seconds;
        spawner.Update();
    }
    const BulletTrailMoveToPoint* Streak(std::size_t i) const {
        // Gives null for a trail of another kind, so it is meant for tests that show streaks.
        return dynamic_cast<const BulletTrailMoveToPoint*>(spawner.usingList().at(i).get());
    }

    data::testing::DataFixture fixture;
    kestrow::testing::RegistryScope registry;
    // Built from the registry, so it must be declared after it.
    kestrow::testing::FrameTimeScope frameTimes{registry.registry()};
    std::shared_ptr<HeldTrailEffects> effects = std::make_shared<HeldTrailEffects>();
    BulletTrailSpawner spawner;
    float realtime = 100;
    float gameTime = 50;
    float dt = 0;
};

TEST_F(BulletTrailTest, AStreakStartsFourUnitsOutAndNeverPastTheShotsEnd) {
    struct Case {
        float length;
        bool shown;
        float startX;  // where the streak is placed along the shot
    };
    // √7 ≈ 2.6458: the squared length is compared with 7, inclusive.
    const Case cases[] = {
        {2.6457f, false, 0.0f},
        {2.6458f, true, 2.6458f},  // shorter than the offset: starts at its end, not
                                   // behind it
        {3.5f, true, 3.5f},
        {4.0f, true, 4.0f},
        {10.0f, true, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The effects object is shared by the cases, so the requests of the last one are dropped
        // before counting.
        effects->asked.clear();
        spawner.ShowOneBulletTrail(-1.0f, Vector3(0, 0, 0), Vector3(c.length, 0, 0), true);
        ASSERT_EQ(effects->asked.size(), c.shown ? 1u : 0u);
        if (!c.shown) {
            continue;
        }
        effects->DeliverAll();
        ASSERT_EQ(spawner.usingList().size(), 1u);
        const BulletTrail& trail = *spawner.usingList().front();
        EXPECT_NEAR(trail.gameObject()->transform().position().x, c.startX, 1e-4f);
        // What is left to fly: 10 - 4 = 6, and 0 for a shot that ends within the offset.
        EXPECT_NEAR(Streak(0)->distance(), c.length - c.startX, 1e-4f);
        spawner.Clear();
    }
}

TEST_F(BulletTrailTest, FriendsAndEnemiesUseTheirOwnStreak) {
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(0, 0, 20), true);
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(0, 0, 20), false);
    EXPECT_EQ(effects->asked, (std::vector<int>{BulletTrailSpawner::kFriendTrailEffect,
                                                BulletTrailSpawner::kEnemyTrailEffect}));
}

TEST_F(BulletTrailTest, AStreakFliesToItsEndAtItsSpeedAndGoesBack) {
    // 34 units to fly after the offset: 0.2 s at 170 units per second.
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(38, 0, 0), false);
    effects->DeliverAll();
    // Taken while the trail is in the list, to check later that this same object goes back to the
    // pool.
    engine::GameObject* object = spawner.usingList().front()->gameObject();
    // 0.1 s at 170 units per second is 17 units, from the start at 4 to 21.
    Frame(0.1f);
    EXPECT_NEAR(object->transform().position().x, 21.0f, 1e-3f);
    // After 0.199 s the streak has flown 33.83 of its 34 units, so it must still be there. The
    // next frame takes it past the end.
    Frame(0.099f);
    ASSERT_EQ(spawner.usingList().size(), 1u);
    Frame(0.01f);
    EXPECT_TRUE(spawner.usingList().empty());
    ASSERT_EQ(effects->given.size(), 1u);
    EXPECT_EQ(effects->given[0], std::make_pair(BulletTrailSpawner::kEnemyTrailEffect, object));
}

TEST_F(BulletTrailTest, ABeginTimeAheadOfTheClockShortensTheFlightOnlyThen) {
    struct Case {
        float beginTime;
        float distance;
    };
    // A begin time 0.1 s ahead takes 0.1 * 170 = 17 units off the flight. A past time and the -1
    // leave all 34. The clock compared with is realtime, not the game time.
    const Case cases[] = {
        {realtime + 0.1f, 34.0f - 17.0f},
        {realtime - 0.1f, 34.0f},
        {-1.0f, 34.0f},
    };
    for (const Case& c : cases) {
        spawner.ShowOneBulletTrail(c.beginTime, Vector3::zero(), Vector3(38, 0, 0), true);
        effects->DeliverAll();
        EXPECT_NEAR(Streak(0)->distance(), c.distance, 1e-3f) << c.beginTime;
        spawner.Clear();
    }
}

TEST_F(BulletTrailTest, TrailsEndingTogetherAreAllHiddenInOneUpdate) {
    // Two short streaks end in the first frame; the long one between and after them goes on.
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(5, 0, 0), true);
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(5, 0, 0), true);
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(100, 0, 0), true);
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(5, 0, 0), true);
    effects->DeliverAll();
    // A short streak starts at 4 and has 1 unit left, and this frame flies 8.5. The long one keeps
    // 96 - 8.5 = 87.5. Two finished ones stand side by side, so a removal that skips the next
    // entry would leave one behind.
    Frame(0.05f);
    ASSERT_EQ(spawner.usingList().size(), 1u);
    EXPECT_GT(Streak(0)->distance(), 80.0f);
    EXPECT_EQ(effects->given.size(), 3u);
}

TEST_F(BulletTrailTest, ABeamFollowsItsNodesAndEndsWithTheTargetOrItsTime) {
    engine::GameObject& muzzle = engine::GameObject::Create("Muzzle");
    // A pointer, because the target is destroyed and replaced by a new one further down.
    auto* target = &engine::GameObject::Create("Target");
    target->transform().SetPosition(Vector3(0, 0, 10));
    // The beam is timed by the game clock, unlike the streaks, whose begin time is compared with
    // realtime.
    spawner.ShowElectricTrail(gameTime, muzzle.transform(), Vector3::zero(), target->transform(),
                              Vector3(0, 1, 0));
    effects->DeliverAll();
    ASSERT_EQ(spawner.usingList().size(), 1u);
    engine::GameObject* beam = spawner.usingList().front()->gameObject();
    muzzle.transform().SetPosition(Vector3(1, 0, 0));
    Frame(0.1f);
    EXPECT_EQ(beam->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(effects->asked.back(), BulletTrailSpawner::kElectricTrailEffect);

    // Destroyed at once, not at the end of the frame. About 0.11 s have passed of the 0.5 s keep
    // time, so it is the lost target that ends the beam.
    engine::Object::DestroyImmediate(target);
    Frame(0.01f);
    EXPECT_TRUE(spawner.usingList().empty());

    // A target that stays: the beam lasts its row's keep time.
    target = &engine::GameObject::Create("Target");
    spawner.ShowElectricTrail(gameTime, muzzle.transform(), Vector3::zero(), target->transform(),
                              Vector3::zero());
    effects->DeliverAll();
    // 0.3 s in, the beam stands. With 0.2 s more its 0.5 s are used up.
    Frame(0.3f);
    EXPECT_EQ(spawner.usingList().size(), 1u);
    Frame(0.2f);
    EXPECT_TRUE(spawner.usingList().empty());
}

TEST_F(BulletTrailTest, ACustomTrailWaitsForItsUserOrTheCleanUp) {
    // A weak pointer, so the test does not keep the trail alive itself and expired() shows that
    // the spawner has let go of it.
    std::weak_ptr<BulletTrailCustomHide> held;
    spawner.GetCustomHideTrail(
        85, [&held](const std::shared_ptr<BulletTrailCustomHide>& trail) { held = trail; });
    effects->DeliverAll();
    ASSERT_FALSE(held.expired());
    EXPECT_TRUE(held.lock()->gameObject()->activeSelf());
    // Far longer than a streak or a beam lasts: time alone does not end this trail.
    Frame(100.0f);
    EXPECT_EQ(spawner.usingList().size(), 1u);
    spawner.Clear();
    EXPECT_TRUE(held.expired());
    ASSERT_EQ(effects->given.size(), 1u);
    EXPECT_EQ(effects->given[0].first, 85);
}

TEST_F(BulletTrailTest, ADeliveryAfterTheCleanUpGoesBackInsteadOfJoiningTheNextBattle) {
    bool called = false;
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(0, 0, 20), true);
    spawner.GetCustomHideTrail(85,
                               [&called](const std::shared_ptr<BulletTrailCustomHide>&) { called = true; });
    // Both requests are still unanswered here. The clean-up has no object to return yet, so it has
    // to make their later deliveries count as stale.
    spawner.Clear();
    effects->DeliverAll();
    EXPECT_TRUE(spawner.usingList().empty());
    EXPECT_FALSE(called);
    // Both late objects go back under their own effect ids, in the order they were asked for, and
    // the user's callback is not run.
    ASSERT_EQ(effects->given.size(), 2u);
    EXPECT_EQ(effects->given[0].first, BulletTrailSpawner::kFriendTrailEffect);
    EXPECT_EQ(effects->given[1].first, 85);
    // Requests made after the clean-up are the new battle's.
    spawner.ShowOneBulletTrail(-1.0f, Vector3::zero(), Vector3(0, 0, 20), true);
    effects->DeliverAll();
    EXPECT_EQ(spawner.usingList().size(), 1u);
}

}  // namespace
}  // namespace kestrow::battle::testing
