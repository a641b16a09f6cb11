/*
 * Pins down the order in which components receive their callbacks, from Awake to OnDestroy,
 * through activation, enabling, destruction, exceptions and shutdown. Recorder components, and the
 * StepNote classes in one test, write entries such as "a.Update" to one shared Journal. A test
 * changes the objects, runs frames with Step and compares what Take returns with the expected
 * sequence. Take also empties the journal, so a bare call to it throws away the entries of the
 * set-up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Object;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
protected:
    // Runs as part of harness's initializer, before the harness exists, so it must not touch that
    // member.
    engine::EngineConfig NoCamera() {
        engine::EngineConfig config;
        config.createMainCamera = false;
        return config;
    }
    // A physics period of 100 s is far longer than the explicit frame times below add up to, so no
    // FixedUpdate entry turns up in tests that do not expect one.
    void SetUp() override {
        // Physics steps out of the way unless a test asks for them.
        harness.engine().time().SetFixedDeltaTime(100.0f);
    }
    void UsePhysicsStep() { harness.engine().time().SetFixedDeltaTime(0.02f); }

    Journal journal;  // outlives the engine, whose shutdown still writes to it
    // Must stay declared after journal: members are destroyed in reverse order of declaration, so
    // the harness goes first and recorders still alive then have a journal to write to.
    EngineHarness harness{NoCamera()};

    // On an active object Awake and OnEnable run before this returns, so their entries are in the
    // journal at once. On an inactive object nothing is written until it is activated.
    Recorder& Add(GameObject& go, std::string label) {
        return go.AddComponent<Recorder>(journal, std::move(label));
    }
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrderAcrossFrames) {
    UsePhysicsStep();
    GameObject& go = GameObject::Create("a");
    Add(go, "a");
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));

    harness.Step(0.05);  // 0.05 s holds two physics steps of 0.02
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"));

    harness.Step(0.01);  // time 0.06: the third step is due
    EXPECT_THAT(journal.Take(), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));

    // Destroy leaves the object in place for one more Update and LateUpdate and takes it down
    // after them. Time only moves from 0.06 to 0.061, short of the physics step due at 0.08, so no
    // FixedUpdate is expected.
    Object::Destroy(&go);
    harness.Step(0.001);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, InactiveObjectIsNotAwakenedUntilFirstActivated) {
    GameObject& go = GameObject::Create("a");
    // Has to come before Add, which would otherwise run Awake and OnEnable straight away.
    go.SetActive(false);
    Add(go, "a");
    harness.Step();
    EXPECT_THAT(journal.Take(), IsEmpty());

    go.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnEnable"));  // Awake only once

    // Start was not spent by the earlier frame, in which the object was inactive; it runs in the
    // first frame that finds the component active.
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, NeverAwakenedComponentGetsNoDestroyCallbacks) {
    GameObject& go = GameObject::Create("a");
    go.SetActive(false);
    Add(go, "a");
    // A component that never had its Awake gets neither OnDisable nor OnDestroy, so the callbacks
    // stay in pairs.
    Object::DestroyImmediate(&go);
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled) {
    GameObject& go = GameObject::Create("a");
    auto recorder = std::make_unique<Recorder>(journal, "a");
    // Disabled before it is attached, because AddComponent on an active object would call OnEnable
    // on an enabled component. Awake depends on the object alone and still runs.
    recorder->SetEnabled(false);
    Recorder& r = static_cast<Recorder&>(go.AddComponent(std::move(recorder)));
    harness.Step();
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake"));

    r.SetEnabled(true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnEnable"));
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    r.SetEnabled(false);
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject& spawner = GameObject::Create("spawner");
    Recorder& s = Add(spawner, "s");
    // Keeps the spawner's own per-frame entries out of the journal; its hooks in "on" are still
    // called, which the spawning below relies on.
    s.recordUpdates = false;
    harness.Step(0.01);
    journal.Take();

    bool spawned = false;
    s.on["Update"] = [&](Recorder&) {
        // exchange returns the old value and sets the flag, so only the first Update makes a
        // child.
        if (!std::exchange(spawned, true)) {
            Add(GameObject::Create("child"), "c");
        }
    };
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("c.Awake", "c.OnEnable"));  // no Update or LateUpdate yet

    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringPhysicsStepStartsBeforeThatFramesUpdate) {
    UsePhysicsStep();
    GameObject& spawner = GameObject::Create("spawner");
    Recorder& s = Add(spawner, "s");
    s.recordUpdates = false;
    harness.Step(0.01);
    journal.Take();

    bool spawned = false;
    s.on["FixedUpdate"] = [&](Recorder&) {
        if (!std::exchange(spawned, true)) {
            Add(GameObject::Create("child"), "c");
        }
    };
    // Time goes from 0.01 to 0.03, so the physics step at 0.02 runs once and makes the child. The
    // child gets no FixedUpdate from that step, but Start comes after physics and before Update,
    // so it joins this frame's Update, unlike a child made during Update.
    harness.Step(0.02);
    EXPECT_THAT(journal.Take(), ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentDestroyedImmediatelyMidPhaseIsSkipped) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    Recorder& ra = Add(a, "a");
    Add(b, "b");
    harness.Step(0.01);
    journal.Take();

    // The component of a was added first and so updates first. By the time b's turn comes it is
    // gone, and it must get neither Update nor LateUpdate, while a finishes its frame as usual.
    ra.on["Update"] = [&](Recorder&) { Object::DestroyImmediate(&b); };
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentThatDestroysItselfImmediatelyInUpdate) {
    GameObject& a = GameObject::Create("a");
    Recorder& ra = Add(a, "a");
    // The handle turns false when the component is destroyed, so the test can ask about it without
    // using the dangling reference ra.
    auto handle = ra.GetHandle();
    // Destroys the component, not its object, from within its own Update. The LateUpdate phase of
    // the same frame must then pass it by.
    ra.on["Update"] = [](Recorder& self) { Object::DestroyImmediate(&self); };
    journal.Take();
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"));
    EXPECT_FALSE(handle);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    harness.Step(0.01);  // the freed slot is not visited again
    EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(LifecycleTest, ActivationWalksTheTreeParentFirstAndSkipsInactiveChildren) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& off = GameObject::Create("off", &root.transform());
    GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
    // This clears off's own flag, so activating root later does not reach it. The other two are
    // inactive only because root is.
    off.SetActive(false);
    root.SetActive(false);
    Add(root, "root");
    Add(child, "child");
    Add(off, "off");
    Add(grandchild, "grandchild");
    EXPECT_THAT(journal.Take(), IsEmpty());

    root.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                            "grandchild.Awake", "grandchild.OnEnable"));
    EXPECT_TRUE(grandchild.activeInHierarchy());
    EXPECT_FALSE(off.activeInHierarchy());

    // Switching root off changes only root's own flag. The child keeps activeSelf true but is no
    // longer active in the hierarchy, which is why it would come back with its parent.
    root.SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("root.OnDisable", "child.OnDisable", "grandchild.OnDisable"));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, DeactivatingAnotherObjectInsideOnEnableIsConsistent) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a.transform());
    a.SetActive(false);
    Recorder& ra = Add(a, "a");
    Add(b, "b");
    // Runs in the middle of the activation walk, after a is enabled and before b is visited. As b
    // was never awakened, switching it off writes no OnDisable either.
    ra.on["OnEnable"] = [&](Recorder&) { b.SetActive(false); };
    a.SetActive(true);
    // b never becomes active: it is switched off before the walk reaches it.
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));
    EXPECT_FALSE(b.activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyingATreeDisablesThenDestroysParentFirst) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    Add(root, "root");
    Add(child, "child");
    auto childHandle = child.GetHandle();
    journal.Take();
    Object::Destroy(&root);
    EXPECT_TRUE(childHandle);  // deferred to the end of the frame
    harness.Step(0.01);
    // Each phase passes over both components before the next one begins. The teardown does the
    // same: the whole tree is disabled before the first OnDestroy, rather than root being finished
    // off before child.
    EXPECT_THAT(journal.Take(), ElementsAre("root.Start", "child.Start", "root.Update", "child.Update",
                                            "root.LateUpdate", "child.LateUpdate", "root.OnDisable",
                                            "child.OnDisable", "root.OnDestroy", "child.OnDestroy"));
    EXPECT_FALSE(childHandle);
}

TEST_F(LifecycleTest, ObjectCreatedInOnDestroyOfADyingTreeIsCleanedUpToo) {
    GameObject& root = GameObject::Create("root");
    Recorder& r = Add(root, "root");
    // Adding to the dying root still runs Awake and OnEnable at once. The teardown therefore has
    // to take in the newcomer and send it OnDisable and OnDestroy before DestroyImmediate returns.
    r.on["OnDestroy"] = [&](Recorder& self) { Add(GameObject::Create("late", &self.transform()), "late"); };
    journal.Take();
    Object::DestroyImmediate(&root);
    EXPECT_THAT(journal.Take(), ElementsAre("root.OnDisable", "root.OnDestroy", "late.Awake", "late.OnEnable",
                                            "late.OnDisable", "late.OnDestroy"));
    EXPECT_EQ(GameObject::Find("late"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject& go = GameObject::Create("a");
    auto handle = go.GetHandle();
    Object::Destroy(&go, 0.1f);
    // Requested at time 0 and due at 0.1: still there at 0.05, gone at 0.11.
    harness.Step(0.05);
    EXPECT_TRUE(handle);
    harness.Step(0.06);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DelayedDestroyRequestedMidFrameCountsFromThatFrame) {
    harness.Step(0.05);
    GameObject& go = GameObject::Create("a");
    auto handle = go.GetHandle();
    Recorder& r = Add(go, "a");
    r.recordUpdates = false;
    r.on["Update"] = [&](Recorder& self) {
        self.on.erase("Update");
        Object::Destroy(&self.gameObject(), 0.1f);  // at 0.25: due at 0.35
    };
    // Time moves from 0.05 to 0.25, where the hook makes its request. At 0.30 the object must
    // still live, and 0.36 is past the due time of 0.35. Counted from the previous frame's 0.05 it
    // would be due at 0.15 and already gone at 0.30.
    harness.Step(0.2);
    EXPECT_TRUE(handle);
    harness.Step(0.05);
    EXPECT_TRUE(handle);
    harness.Step(0.06);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    engine::SetLogSink([&](engine::LogSeverity, std::string_view m) { errors.emplace_back(m); });
    GameObject& a = GameObject::Create("a");
    Recorder& ra = Add(a, "a");
    Add(GameObject::Create("b"), "b");
    ra.on["Update"] = [](Recorder&) { throw std::runtime_error("boom"); };
    journal.Take();
    harness.Step(0.01);
    // The sink holds a reference to the local errors, so it is taken out before that vector goes
    // out of scope.
    engine::SetLogSink({});
    // The exception ends only a's Update: b still updates, and a itself still gets its LateUpdate.
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("boom"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Recorder"));
}

// The error report must not read the component the failing callback has just freed.
TEST_F(LifecycleTest, CallbackThatDestroysItsComponentAndThrowsIsReportedSafely) {
    std::vector<std::string> errors;
    engine::SetLogSink([&](engine::LogSeverity, std::string_view m) { errors.emplace_back(m); });
    Recorder& ra = Add(GameObject::Create("a"), "a");
    ra.on["Update"] = [](Recorder& self) {
        // From here on self is gone, and the throw below uses nothing of it. The report must still
        // name Recorder, so that name cannot be read from the component after the throw.
        Object::DestroyImmediate(&self);
        throw std::runtime_error("gone");
    };
    harness.Step(0.01);
    engine::SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr("gone"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("Recorder"));
}

TEST_F(LifecycleTest, ShutdownSendsQuitThenDestroysEverything) {
    Add(GameObject::Create("a"), "a");
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    Add(off, "off");
    journal.Take();
    // The quit callback comes first, while the component is still enabled. The one on "off" was
    // never awakened, so it hears of neither the quit nor the teardown.
    harness.engine().Shutdown();
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnApplicationQuit", "a.OnDisable", "a.OnDestroy"));
}

// Components that override only some of the per-frame steps, in the ways classes do it: a public
// override, a private one, one inherited from an intermediate class and none at all.
class StepNote : public engine::Component {
public:
    // Set only after AddComponent has returned, so it is still null during Awake and OnEnable.
    // Note may be called only from the later per-frame steps.
    Journal* journal = nullptr;
    std::string label;

protected:
    void Note(const char* step) { journal->Add(label + "." + step); }
};
// Instantiate copies this class in the test below, and it derives through Cloneable where the
// others derive from StepNote directly.
class PublicUpdate : public engine::Cloneable<PublicUpdate, StepNote> {
public:
    void Update() override { Note("Update"); }
};
// C++ checks access against the static type at the call, so a virtual call through the base class
// reaches this override although it is private here.
class PrivateLateUpdate : public StepNote {
    void LateUpdate() override { Note("LateUpdate"); }
};
class FixedBase : public StepNote {
protected:
    void FixedUpdate() override { Note("FixedUpdate"); }
};
// Declares no step itself, so looking only at a class's own members would miss the FixedUpdate it
// inherits.
class InheritedFixedUpdate : public FixedBase {};
class NoStep : public StepNote {};

TEST_F(LifecycleTest, EachComponentGetsTheStepsItsClassOverridesInOrderOfAdding) {
    UsePhysicsStep();
    GameObject& go = GameObject::Create("a");
    auto add = [&]<class T>(T& component, const char* label) {
        component.journal = &journal;
        component.label = label;
    };
    add(go.AddComponent<PrivateLateUpdate>(), "late");
    add(go.AddComponent<NoStep>(), "none");
    add(go.AddComponent<PublicUpdate>(), "update");
    add(go.AddComponent<InheritedFixedUpdate>(), "fixed");
    harness.Step(0.03);  // one physics step
    // The phases set this order, although the components were added the other way round. The order
    // of adding decides only within a phase, as the three Update entries further down show.
    EXPECT_THAT(journal.Take(), ElementsAre("fixed.FixedUpdate", "update.Update", "late.LateUpdate"));

    // A copy steps as its original does, after the components that were there before it.
    GameObject& original = GameObject::Create("b");
    add(original.AddComponent<PublicUpdate>(), "original");
    GameObject& copy = Object::Instantiate(original);
    add(*copy.GetComponent<PublicUpdate>(), "copy");  // what its owner gave it is not copied
    // Time reaches 0.031, short of the next physics step at 0.04, so no FixedUpdate is expected.
    harness.Step(0.001);
    EXPECT_THAT(journal.Take(),
                ElementsAre("update.Update", "original.Update", "copy.Update", "late.LateUpdate"));
}

// A component that has started pauses while disabled, by itself or through its object, and steps
// again once enabled; it keeps stepping when the components before it are freed.
TEST_F(LifecycleTest, AStartedComponentStepsAgainOnceEnabledAndAfterTheOnesBeforeItGo) {
    GameObject& first = GameObject::Create("first");
    Add(first, "first");
    GameObject& go = GameObject::Create("a");
    Recorder& a = Add(go, "a");
    harness.Step(0.01);
    journal.Take();
    // Neither list holds a Start: a component that has started does not start again when it is
    // re-enabled or its object is reactivated.
    const auto both = ElementsAre("first.Update", "a.Update", "first.LateUpdate", "a.LateUpdate");
    const auto firstOnly = ElementsAre("first.Update", "first.LateUpdate");

    a.SetEnabled(false);
    // Drops the OnDisable entry, so that the next check sees only what the frame itself wrote. The
    // bare Take calls after the other switches do likewise.
    journal.Take();
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), firstOnly);
    a.SetEnabled(true);
    journal.Take();
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), both);

    go.SetActive(false);
    journal.Take();
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), firstOnly);
    go.SetActive(true);
    journal.Take();
    harness.Step(0.01);
    EXPECT_THAT(journal.Take(), both);

    // Frees the component that is stepped ahead of a. Two frames follow, to show that a is neither
    // skipped nor stepped twice, both right after the removal and once things have settled.
    Object::DestroyImmediate(&first);
    journal.Take();
    for (int frame = 0; frame < 2; ++frame) {
        harness.Step(0.01);
        EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "a.LateUpdate"));
    }
}

}  // namespace
}  // namespace kestrow::testing
