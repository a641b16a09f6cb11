/*
 * Drives effect triggers through events, activation and repeat intervals, and checks when and how
 * often they fire. Most tests build an inactive object, set the trigger up while nothing can run
 * yet, then activate it and step the harness. The recording trigger notes a time for each firing,
 * so a test judges behaviour from the length and the values of that list. Tests of the
 * synchronised interval also move a fake battle clock by hand, in step with the harness.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "framework/events/EventManager.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/effects/ParticleComponent.h"
#include "tests/presentation/PresentationFixture.h"

namespace kestrow::presentation {
namespace {

using engine::GameObject;

class CountingTrigger final : public engine::Cloneable<CountingTrigger, EffectTrigger> {
public:
    std::vector<float> firedAt;  // the battle clock (or game time) of each firing
    // Not owned. It picks the clock for the recorded times and has no effect on when the trigger
    // fires.
    testing::FakeBattle* battle = nullptr;

protected:
    void DoTrigger() override {
        EffectTrigger::DoTrigger();
        // Falls back to game time both when no battle was given and when the battle has no elapsed
        // time to read.
        firedAt.push_back(battle != nullptr && battle->elapsed ? *battle->elapsed : engine::Time::time());
    }
};

class TriggerTest : public testing::PresentationTest {
protected:
    // An inactive object with a trigger, set up by `configure` before its first activation.
    template <class Configure>
    CountingTrigger& Make(Configure configure) {
        GameObject& object = GameObject::Create("fx");
        // Deactivated before the component is added, so activation cannot start the trigger with
        // its default settings.
        object.SetActive(false);
        CountingTrigger& trigger = object.AddComponent<CountingTrigger>();
        configure(trigger);
        // Comes after `configure`, because that is where the event name is set.
        trigger.RegisterEvent();
        return trigger;
    }

    void Send(const std::string& name) { framework::EventManager::instance()->Send(name); }
    void Send(const std::string& name, const std::string& entity) {
        framework::EventManager::instance()->Send(name, framework::Body(entity));
    }
};

TEST(TriggerSync, DelayToTheNextWholeSecond) {
    struct Case {
        float elapsed, delay;
    };
    // A positive whole second waits for the following one (2.0 gives 1.0), but zero and negative
    // whole seconds give no delay. Between them the delay is the distance up to the next whole
    // number: 2.25 needs 0.75 to reach 3, and -0.25 needs 0.25 to reach 0.
    for (const Case& k :
         std::vector<Case>{{2.25f, 0.75f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {-0.25f, 0.25f}, {-1.0f, 0.0f}}) {
        EXPECT_NEAR(EffectTrigger::SyncDelay(k.elapsed), k.delay, 1e-5f) << k.elapsed;
    }
}

TEST_F(TriggerTest, EventsFireAtOnceWhileActiveAndOnceAfterActivationWhenDelayed) {
    CountingTrigger& trigger = Make([](CountingTrigger& t) {
        t.eventName = "Fx.Show";
        t.eventDelayTrigger = true;
        t.waitForFrames = 2;
        t.waitForSeconds = 0.1f;
    });
    GameObject& object = trigger.gameObject();
    object.SetActive(true);
    Send("Fx.Show");
    EXPECT_EQ(trigger.firedAt.size(), 1u);  // no waits while active

    object.SetActive(false);
    // Both events arrive while the object is inactive, so they are held until activation and merge
    // into one pending firing.
    Send("Fx.Show");
    Send("Fx.Show");
    EXPECT_EQ(trigger.firedAt.size(), 1u);
    object.SetActive(true);
    harness.StepFrames(2);
    EXPECT_EQ(trigger.firedAt.size(), 1u);  // two frames, then a tenth of a second
    harness.StepFrames(5);
    EXPECT_EQ(trigger.firedAt.size(), 2u);  // several events: one firing
    // Leaves ample time for a second pending firing to show itself, if the two events had been
    // kept apart.
    harness.StepFrames(30);
    EXPECT_EQ(trigger.firedAt.size(), 2u);
}

TEST_F(TriggerTest, AnEntityFilterAnswersOnlyItsOwnEntity) {
    auto configure = [](const char* entity) {
        // Captured by copy because the outer lambda's parameter is gone by the time `Make` runs
        // the inner one. The pointer itself stays good, since the callers pass string literals.
        return [entity](CountingTrigger& t) {
            t.eventName = "Fx.Hit";
            t.entityID = entity;
        };
    };
    CountingTrigger& seven = Make(configure("7"));
    CountingTrigger& eight = Make(configure("8"));
    CountingTrigger& any = Make(configure(""));
    for (CountingTrigger* t : {&seven, &eight, &any}) {
        t->gameObject().SetActive(true);
    }
    Send("Fx.Hit", "7");
    Send("Fx.Hit");
    EXPECT_EQ(seven.firedAt.size(), 1u);
    // The argument follows the latest event even when the filter kept that event from firing the
    // trigger: the count above is still one.
    EXPECT_EQ(seven.argument().entityID, "");  // the last event had no body
    EXPECT_EQ(eight.firedAt.size(), 0u);
    EXPECT_EQ(any.firedAt.size(), 2u);
}

// Against the event table a trigger registers only the handlers its event's row admits: a plain
// event and an object's event each fire it, and the bus refuses no registration of it.
TEST_F(TriggerTest, ATriggerTakesOnlyTheHandlersItsEventsRowAdmits) {
    static const framework::EventKindRow rows[] = {
        framework::KindRow<framework::NoBody>("Fx.Plain", ""),
        framework::KindRow<framework::Body>("Fx.Object", "an object"),
        framework::KindRow<framework::OrNoBody<framework::Body>>("Fx.Either", "an object, or none"),
    };
    framework::EventManager* bus = framework::EventManager::instance();
    // Installed before any trigger is made, so that each registration inside `Make` is checked
    // against these rows.
    bus->UseTable(std::make_shared<const framework::EventTable>(rows));
    // A baseline, so that refusals counted before this test do not matter.
    const std::size_t refusedBefore = bus->refusals();
    std::vector<CountingTrigger*> triggers;
    for (const char* name : {"Fx.Plain", "Fx.Object", "Fx.Either"}) {
        triggers.push_back(&Make([name](CountingTrigger& t) { t.eventName = name; }));
        triggers.back()->gameObject().SetActive(true);
    }
    EXPECT_EQ(bus->refusals(), refusedBefore);
    bus->Send("Fx.Plain");
    bus->Send("Fx.Object", framework::Body(std::string("7")));
    bus->Send("Fx.Either");
    bus->Send("Fx.Either", framework::Body(std::string("7")));
    EXPECT_EQ(triggers[0]->firedAt.size(), 1u);
    EXPECT_EQ(triggers[1]->firedAt.size(), 1u);
    EXPECT_EQ(triggers[1]->argument().entityID, "7");
    // This row admits both forms, so the send without a body and the send with one each count.
    EXPECT_EQ(triggers[2]->firedAt.size(), 2u);
    // Gone again without a refusal or a body mismatch.
    for (CountingTrigger* trigger : triggers) {
        engine::Object::DestroyImmediate(&trigger->gameObject());
    }
    EXPECT_EQ(bus->refusals(), refusedBefore);
    // The bus is reached through a shared instance, so the table is taken off again. The checks
    // above do not abort the test, so a failed one still gets here.
    bus->UseTable(nullptr);
}

TEST_F(TriggerTest, NoWaitsFireInsideTheActivation) {
    CountingTrigger& trigger = Make([](CountingTrigger& t) {
        t.onEnableTrigger = true;
        t.waitForFrames = 0;
    });
    // The firing has to happen within this call, as no frame is stepped before the check.
    trigger.gameObject().SetActive(true);
    EXPECT_EQ(trigger.firedAt.size(), 1u);
}

TEST_F(TriggerTest, ASynchronisedIntervalFiresOnEveryWholeSecondOfTheBattleClock) {
    testing::FakeBattle& battle = Battle();
    battle.elapsed = 10.3f;
    CountingTrigger& trigger = Make([&](CountingTrigger& t) {
        t.intervalTrigger = 1.0f;
        t.isIntervalSync = true;
        t.battle = &battle;
    });
    trigger.gameObject().SetActive(true);
    for (int frame = 0; frame < 400; ++frame) {
        // The battle clock moves by the same 0.01 as the frame, and before it, so the trigger sees
        // the new time. Over 400 frames it runs from 10.3 to about 14.3, passing 11, 12, 13 and
        // 14.
        battle.elapsed = *battle.elapsed + 0.01f;
        harness.Step(0.01);
    }
    // Stops the test here when there are too few firings, since the loop below would pass on an
    // empty list.
    ASSERT_GE(trigger.firedAt.size(), 3u);
    for (std::size_t i = 0; i < trigger.firedAt.size(); ++i) {
        const float at = trigger.firedAt[i];
        // Firing 0 is due at 11 and firing 2 at 13. The tolerance of 0.03 is three frames of this
        // clock.
        EXPECT_NEAR(at, static_cast<float>(11 + i), 0.03f) << "firing " << i;
    }
}

TEST_F(TriggerTest, AShortSynchronisedIntervalStillLetsAFramePassBetweenFirings) {
    testing::FakeBattle& battle = Battle();
    battle.elapsed = 5.0f;
    CountingTrigger& trigger = Make([&](CountingTrigger& t) {
        t.intervalTrigger = 0.2f;
        t.isIntervalSync = true;
        t.intervalSyncOffset = 0.75f;
        t.battle = &battle;
    });
    trigger.gameObject().SetActive(true);
    std::vector<std::size_t> perFrame;
    for (int frame = 0; frame < 120; ++frame) {
        const std::size_t before = trigger.firedAt.size();
        battle.elapsed = *battle.elapsed + 1.0f / 30.0f;
        harness.Step();
        // The growth of the list during this frame, which is the number of firings in it.
        perFrame.push_back(trigger.firedAt.size() - before);
    }
    // Guards against a trigger that meets the limit per frame merely by stalling; the clock covers
    // four seconds here.
    EXPECT_GE(trigger.firedAt.size(), 4u);
    for (std::size_t n : perFrame) {
        EXPECT_LE(n, 1u);
    }
}

TEST_F(TriggerTest, AnUnsynchronisedIntervalCountsFrameTime) {
    CountingTrigger& trigger = Make([](CountingTrigger& t) {
        t.intervalTrigger = 0.5f;
        t.isIntervalSync = true;  // no battle clock: runs unsynchronised
    });
    trigger.gameObject().SetActive(true);
    // Firings fall due at 0.5, 1.0, 1.5 and 2.0 seconds. The extra 0.05 is one frame of slack for
    // the last one.
    harness.StepSeconds(2.05, 0.05);
    EXPECT_EQ(trigger.firedAt.size(), 4u);
    trigger.gameObject().SetActive(false);
    harness.StepSeconds(2.0, 0.05);
    EXPECT_EQ(trigger.firedAt.size(), 4u);  // deactivation stops it
}

TEST_F(TriggerTest, AParticleTriggerWithoutWaitsIsStoppedByItsOwnActivation) {
    for (const int frames : {0, 1}) {
        GameObject& object = GameObject::Create("fx");
        object.SetActive(false);
        auto& system = object.AddComponent<engine::effects::ParticleSystem>();
        // With this off, any emission seen below comes from the trigger.
        system.main.playOnAwake = false;
        auto& trigger = object.AddComponent<ParticleTrigger>();
        trigger.onEnableTrigger = true;
        trigger.waitForFrames = frames;
        object.SetActive(true);
        harness.StepFrames(2);
        // With no wait the trigger fires inside `SetActive`, and the rest of the activation stops
        // the system again. With a wait of one frame it fires after the activation is over, so the
        // emission lasts.
        EXPECT_EQ(system.isEmitting(), frames == 1) << frames << " frames";
    }
}

}  // namespace
}  // namespace kestrow::presentation
