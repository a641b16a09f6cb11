// The local player's input queue and its batches: fire presses and releases merged at the end of
// each batch, a zero sight turn when a batch has none, typed payloads refused when wrong, and the
// handlers' conditions on the player's state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/player/InputHandlerFactory.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle::testing {
namespace {

using Batch = std::vector<InputState>;

// Appends its name to a shared log whenever it runs.
class NamedInputHandler final : public MainPlayerInputHandler {
public:
    // The log is taken by reference and kept, so it has to outlive each use of the handler. The
    // name is the handler's own copy.
    NamedInputHandler(MainPlayerInputHandlerController& controller, std::string name,
                      std::vector<std::string>& log)
        : MainPlayerInputHandler(controller), m_name(std::move(name)), m_log(log) {}
    void DoInput(const InputState& input) override {
        // A record that still carries a payload logs as "press+value" instead of "press", which
        // lets a test see whether the value reached the handler.
        m_log.push_back(input.hasValue() ? m_name + "+value" : m_name);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Binds one controller to a rig of fakes and swaps in recording handlers for the two fire types.
// Other input types keep the handlers the controller came with unless a test calls Watch for them,
// so their effects show on the rig and not in the log.
class InputBatchFixture : public ::testing::Test {
protected:
    InputBatchFixture() {
        // The controller already holds a pointer to the player at this point. It reads the weapon
        // through that pointer when a batch runs, so setting it here, or clearing it later in a
        // test, takes effect.
        rig.player.weapon = &rig.weapon;
        rig.player.data = &rig.data;
        Watch(EInputType::FireButtonPress, "press");
        Watch(EInputType::FireButtonRelease, "release");
    }
    void Watch(EInputType type, const std::string& name) {
        controller.factory().Register(type, std::make_unique<NamedInputHandler>(controller, name, log));
    }
    // What each batch ran, batch by batch.
    std::vector<std::vector<std::string>> Run(const std::vector<Batch>& batches) {
        // The same controller serves all the batches, so a release owed by one batch can show up
        // in the next. The log is cleared before each update and copied after it, which gives one
        // entry per batch, empty when nothing ran.
        std::vector<std::vector<std::string>> ran;
        for (const Batch& batch : batches) {
            log.clear();
            controller.Update(&batch);
            ran.push_back(log);
        }
        return ran;
    }

    // Declared before the controller, whose initializer takes the addresses of the rig's parts.
    MainPlayerRig rig;
    MainPlayerInputHandlerController controller{
        {&rig.player, &rig.move, &rig.action, &rig.sight, &rig.state, {}}};
    std::vector<std::string> log;
};

// Fire records without a payload, shared by the tests. A batch takes copies of them.
const InputState kPress{EInputType::FireButtonPress};
const InputState kRelease{EInputType::FireButtonRelease};

// A batch runs at most one of press and release here. When both are present the last one decides:
// press then release runs the press and owes the release, while release then press drops the
// release.
TEST_F(InputBatchFixture, FireRecordsAreMergedPerBatch) {
    using Ran = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        // Each inner list is one update. A trailing empty batch is there to show whether a release
        // was still owed.
        std::vector<Batch> batches;
        Ran expected;
    };
    // In the fourth case the first batch runs the press and owes a release, the second runs only
    // its own press and keeps the debt, and the empty third pays it.
    const Case cases[] = {
        {"press and release in one batch: the release is owed to the next batch",
         {{kPress, kRelease}, {}},
         Ran{{"press"}, {"release"}}},
        {"release then press: only the press", {{kRelease, kPress}, {}}, Ran{{"press"}, {}}},
        {"press, then release in the next batch", {{kPress}, {kRelease}}, Ran{{"press"}, {"release"}}},
        {"an owed release survives a release-then-press batch",
         {{kPress, kRelease}, {kRelease, kPress}, {}},
         Ran{{"press"}, {"press"}, {"release"}}},
        {"a value pushed with a fire record is not passed on",
         {{InputState(EInputType::FireButtonRelease, true)}},
         Ran{{"release"}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own rig and controller, because a release still owed at the end of
        // one case would otherwise run in the first batch of the next.
        MainPlayerRig freshRig;
        MainPlayerInputHandlerController fresh{
            {&freshRig.player, &freshRig.move, &freshRig.action, &freshRig.sight, &freshRig.state, {}}};
        // These handlers belong to the new controller but write to the fixture's log, which is
        // cleared before every batch below.
        fresh.factory().Register(EInputType::FireButtonPress,
                                 std::make_unique<NamedInputHandler>(fresh, "press", log));
        fresh.factory().Register(EInputType::FireButtonRelease,
                                 std::make_unique<NamedInputHandler>(fresh, "release", log));
        Ran ran;
        for (const Batch& batch : c.batches) {
            log.clear();
            fresh.Update(&batch);
            ran.push_back(log);
        }
        // The nested lists are compared whole, so an extra run, a missing run or a run in the
        // wrong batch fails the case.
        EXPECT_EQ(ran, c.expected) << c.what;
    }
}

TEST_F(InputBatchFixture, FireRecordsRunAfterEveryOtherRecordInQueueOrder) {
    Watch(EInputType::Jump, "jump");
    Watch(EInputType::SquatPress, "squat");
    // The press is queued first but has to run last, while squat and jump keep their queue order
    // between themselves.
    const auto ran = Run({{kPress, InputState(EInputType::SquatPress), InputState(EInputType::Jump)}});
    EXPECT_EQ(ran[0], (std::vector<std::string>{"squat", "jump", "press"}));
}

// Three updates give three turns: no batch at all, a turn with a weapon, and the same turn without
// one.
TEST_F(InputBatchFixture, EveryBatchTurnsTheSightOnceThroughTheRecoil) {
    rig.weapon.recoil = 1.5f;
    // A null batch is accepted and counts as one without records. It still asks the weapon with a
    // zero turn, and the recoil of 1.5 must not move the sight.
    controller.Update(nullptr);
    // The weapon takes −v: a downward turn of 2 loses 1.5 to the recoil it recovers.
    const Batch turn{InputState(EInputType::AimRotate, engine::Vector2{4, -2})};
    controller.Update(&turn);
    // With no weapon there is nothing to ask, so the third update adds a turn but no entry to
    // recoilAsked.
    rig.player.weapon = nullptr;
    controller.Update(&turn);

    EXPECT_EQ(rig.sight.turns, (std::vector<engine::Vector2>{{0, 0}, {4, 0.5f}, {4, 0}}))
        << "a batch without a turn still turns by zero; without a weapon the vertical turn is dropped";
    // Negating a zero turn gives −0, which compares equal to 0, so the sign of the first entry is
    // not what is tested.
    EXPECT_EQ(rig.weapon.recoilAsked, (std::vector<float>{-0.0f, 2.0f}));
}

// The three refused records are the joystick with a bool, the save with a vector and the roll with
// no payload. The well-typed ones between them must still run, so a bad record does not end the
// batch.
TEST_F(InputBatchFixture, PayloadsOfTheWrongTypeAreRefusedWithOneLine) {
    kestrow::testing::LogCapture logs;
    const Batch batch{
        InputState(EInputType::JoystickChanged, true),
        InputState(EInputType::JoystickChanged, TJoystickValue{{0.5f, 0.5f}}),
        InputState(EInputType::Save, engine::Vector2{1, 1}),
        InputState(EInputType::Save, std::int32_t{42}),
        InputState(EInputType::Execute, std::int32_t{43}),
        InputState(EInputType::Roll),
    };
    controller.Update(&batch);

    EXPECT_EQ(rig.move.moveDirs, (std::vector<engine::Vector2>{{0.5f, 0.5f}}));
    EXPECT_EQ(rig.player.calls, (std::vector<std::string>{"save 42", "execute 43"}));
    // A roll without a direction is refused outright and not turned into a roll with a zero
    // direction.
    EXPECT_TRUE(rig.move.rollDirs.empty());
    EXPECT_EQ(logs.CountContaining("of the wrong type"), 3u);
    EXPECT_TRUE(logs.Contains("input JoystickChanged (0)"));
}

// AimEnemy runs its own handler, which turns true into a press and false into a release. Both
// reach the recording handlers within the same update, so nothing waits for a further batch.
TEST_F(InputBatchFixture, AutoFireLockPressesAndReleasesAtOnce) {
    const Batch locked{InputState(EInputType::AimEnemy, true)};
    const Batch lost{InputState(EInputType::AimEnemy, false)};
    EXPECT_EQ(Run({locked, lost}), (std::vector<std::vector<std::string>>{{"press"}, {"release"}}));
}

TEST_F(InputBatchFixture, HandlersActOnlyWhenThePlayerMay) {
    struct Case {
        const char* what;
        // Runs after the weapon and the data are in place and before the input, so a case only
        // states how it differs from the default rig.
        std::function<void(MainPlayerRig&)> arrange;
        InputState input;
        // The exact calls expected on the action machine, in order. An empty list means the
        // handler must not touch it. The player's list below works the same way.
        std::vector<std::string> action;
        std::vector<std::string> player;
    };
    // Most rows pair an input with one condition that bars it. The rush release is the exception:
    // it goes through even while the player may not act, so a rush can still be ended then.
    const Case cases[] = {
        {"reload", [](MainPlayerRig&) {}, InputState(EInputType::Reload), {"aimOff", "reload"}, {}},
        {"a spinning gun stops firing to reload",
         [](MainPlayerRig& r) { r.weapon.spinner = true; },
         InputState(EInputType::Reload),
         {"aimOff", "fireOff", "reload"},
         {}},
        {"no reload while the player may not act",
         [](MainPlayerRig& r) { r.action.canActionFlag = false; },
         InputState(EInputType::Reload),
         {},
         {}},
        {"no reload while submitting resources",
         [](MainPlayerRig& r) { r.data.isSubmitingResource = true; },
         InputState(EInputType::Reload),
         {},
         {}},
        {"jump leaves the sight and stands up",
         [](MainPlayerRig& r) { r.move.squat = true; },
         InputState(EInputType::Jump),
         {"aimOff"},
         {"jump", "toggleSquat"}},
        {"no jump while firing",
         [](MainPlayerRig& r) { r.action.state = EActionState::Fire; },
         InputState(EInputType::Jump),
         {},
         {}},
        {"rush stands a squatting player up",
         [](MainPlayerRig& r) { r.move.squat = true; },
         InputState(EInputType::RushPress),
         {"rush"},
         {"toggleSquat"}},
        {"no rush while the fire trigger is held",
         [](MainPlayerRig& r) { r.action.firingFlag = true; },
         InputState(EInputType::RushPress),
         {},
         {}},
        {"a rush release always ends the rush",
         [](MainPlayerRig& r) { r.action.canActionFlag = false; },
         InputState(EInputType::RushRelease),
         {"endRush"},
         {}},
        {"roll",
         [](MainPlayerRig&) {},
         InputState(EInputType::Roll, TRollValue{{1, 0}}),
         {"roll", "aimOff"},
         {"aimMode 1"}},
        {"no roll when the machine refuses",
         [](MainPlayerRig& r) { r.action.canRollFlag = false; },
         InputState(EInputType::Roll, TRollValue{{1, 0}}),
         {},
         {}},
        {"the aim release",
         [](MainPlayerRig&) {},
         InputState(EInputType::CancelAim),
         {"aimOff"},
         {"aimMode 1"}},
        {"no aim without a gun that has a sight",
         [](MainPlayerRig&) {},
         InputState(EInputType::EnterAim),
         {},
         {}},
        {"no crouch while jumping",
         [](MainPlayerRig& r) { r.move.jumpingFlag = true; },
         InputState(EInputType::SquatPress),
         {},
         {}},
        {"cancel sniper",
         [](MainPlayerRig&) {},
         InputState(EInputType::CancelSniper),
         {"cancelHoldFire", "holdFireOff", "fireOff"},
         {}},
    };
    for (const Case& c : cases) {
        MainPlayerRig r;
        r.player.weapon = &r.weapon;
        r.player.data = &r.data;
        c.arrange(r);
        MainPlayerInputHandlerController handlers{{&r.player, &r.move, &r.action, &r.sight, &r.state, {}}};
        // Goes straight to the handler for the input's type, past the batch step, so no fire
        // merging and no zero sight turn mixes into the recorded calls.
        handlers.DoInput(c.input);
        // The two lists are compared separately, so the order between an action call and a player
        // call is not checked.
        EXPECT_EQ(r.action.calls, c.action) << c.what;
        EXPECT_EQ(r.player.calls, c.player) << c.what;
    }
}

TEST(InputManagerTest, TakesRecordsOutByTypeOrAllInQueueOrder) {
    kestrow::testing::RegistryScope registry;
    InputManager& queue = InputManager::CreateInstance();
    queue.Push(InputState(EInputType::AimRotate, engine::Vector2{1, 0}));
    queue.Push(InputState(EInputType::Jump));
    queue.Push(InputState(EInputType::AimRotate, engine::Vector2{2, 0}));
    queue.Push(kPress);
    queue.Push(kRelease);

    InputManager::InputList turns;
    // Taking by type removes both turns and keeps their order, although a jump was queued between
    // them.
    queue.Pop(EInputType::AimRotate, &turns);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(*turns[1].Value<engine::Vector2>(), (engine::Vector2{2, 0}));
    // Five records less two turns leaves three. The jump stays queued because a null list makes
    // this call take nothing.
    queue.Pop(EInputType::Jump, nullptr);
    EXPECT_EQ(queue.Count(), 3) << "without a list nothing is taken";

    // Removes the press without handing it out, so only the jump and the release are left for
    // PopAll.
    queue.RemoveByInputType(EInputType::FireButtonPress);
    InputManager::InputList rest;
    queue.PopAll(&rest);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].inputType, EInputType::Jump);
    EXPECT_EQ(rest[1].inputType, EInputType::FireButtonRelease);
    EXPECT_EQ(queue.Count(), 0);

    queue.Push(kPress);
    // Null means the opposite here from what it means for Pop: PopAll without a list still empties
    // the queue.
    queue.PopAll(nullptr);
    EXPECT_EQ(queue.Count(), 0) << "dropping everything, as at revival";
}

}  // namespace
}  // namespace kestrow::battle::testing
