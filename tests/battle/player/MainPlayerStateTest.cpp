// The main player's state facade before and after its parts are bound, the move frame's action
// mark computed from it, and the state machine bases the action and sight machines stand on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/player/MsgActionMark.h"
#include "battle/player/PackMsgOffset.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {
namespace {

namespace cols = data::testing::columns;

// The facade must answer with no parts behind it, and the answers are not simply all false: the
// player counts as idle, on the ground and able to squat, but not able to jump or use the sight.
// Code that asks before binding relies on these values.
TEST(MainPlayerStateTest, AnswersFixedValuesBeforeItsPartsAreBound) {
    const MainPlayerState unbound;
    EXPECT_EQ(unbound.actionStateType(), EActionState::Idle);
    EXPECT_TRUE(unbound.isOnGround());
    EXPECT_TRUE(unbound.canSquat());
    EXPECT_FALSE(unbound.canJump());
    EXPECT_FALSE(unbound.isWASDMove());
    EXPECT_FALSE(unbound.isAimFiring());
    EXPECT_FALSE(unbound.canUseAimSight());
    EXPECT_EQ(unbound.currentAimMode(), data::EAimMode::None);
    EXPECT_EQ(unbound.currentState(), nullptr);
}

// One rig is used throughout and nothing is reset between the steps, so each block builds on the
// values left by those before it. Reordering the blocks can change what they prove.
TEST(MainPlayerStateTest, DerivedRulesFollowTheParts) {
    MainPlayerRig rig;
    rig.player.data = &rig.data;

    // The limit itself does not count as moving: 0.001 is still, and 0.0011 is the first value
    // tried above it.
    rig.move.speed = 0.001f;
    EXPECT_FALSE(rig.state.isMoving()) << "0.001 m/s is standing still";
    rig.move.speed = 0.0011f;
    EXPECT_TRUE(rig.state.isMoving());

    // In a reload the answer follows the movement's flag both ways. When the state turns to Fire
    // the flag is still true, so the refusal there comes from the action state.
    rig.action.state = EActionState::Reload;
    rig.move.canJumpFlag = false;
    EXPECT_FALSE(rig.state.canJump()) << "in a reload the movement decides";
    rig.move.canJumpFlag = true;
    EXPECT_TRUE(rig.state.canJump());
    rig.action.state = EActionState::Fire;
    EXPECT_FALSE(rig.state.canJump());

    // Raising the gun with the sight on already counts as aim firing, although plain firing is
    // still false. The two questions are not nested, and a caller cannot replace one with the
    // other.
    rig.action.state = EActionState::PutupGun;
    rig.sight.aimMode = true;
    EXPECT_TRUE(rig.state.isAimFiring());
    EXPECT_FALSE(rig.state.isFiring());

    // The speed is still 0.0011 from above, so it is the roll that stops the walk. The standing
    // flag alone turns the answer around.
    rig.action.state = EActionState::Roll;
    EXPECT_FALSE(rig.state.isWASDMove());
    EXPECT_FALSE(rig.state.canSquat());
    rig.action.rollStand = true;
    EXPECT_TRUE(rig.state.isWASDMove()) << "a standing roll still walks";

    rig.action.state = EActionState::Idle;
    // The jump flag is still true from the reload step, so it is the assault that blocks the jump.
    rig.action.assault = true;
    EXPECT_TRUE(rig.state.isAssault());
    EXPECT_FALSE(rig.state.canJump());
    // The assault flag stays set. The answer changes only because the player data is consulted
    // too, which is why the data is bound at the start.
    rig.data.SetIsAlive(false);
    EXPECT_FALSE(rig.state.isAssault()) << "a dead player does not assault";
}

// The rows are paired by id across two tables. Guns 101 and 102 both have an aim mode and differ
// only in the type given in the second table, while 103 lacks the aim mode. Each refusal therefore
// has a single cause.
TEST(MainPlayerStateTest, SightNeedsAGunWithASightThatIsNoSniper) {
    data::testing::DataFixture tables;
    data::testing::DataFixture::LoadBattleGuns(
        R"({"id": 101, "hasAimMode": true}, {"id": 102, "hasAimMode": true}, {"id": 103})",
        R"({"id": 101}, {"id": 102, "gunTypeID": 5}, {"id": 103})");
    struct Case {
        int gun;
        bool expected;
    };
    for (const Case c : {Case{101, true}, Case{102, false}, Case{103, false}}) {
        // A new rig for each gun, since the skill flag set at the end of a round would make every
        // later gun fail.
        MainPlayerRig rig;
        rig.player.data = &rig.data;
        data::TGunInfo info;
        info.gunID = c.gun;
        info.fireRate = 10;
        rig.data.SetCarriedWeaponsInfo({info}, c.gun);
        EXPECT_EQ(rig.state.canUseAimSight(), c.expected) << "gun " << c.gun;
        rig.action.usingSkill = true;
        EXPECT_FALSE(rig.state.canUseAimSight()) << "never while a skill is in use";
    }
}

// Only the action's skill id and the skill table matter here, so no player data is bound. Skill 31
// has a row and gives its type 4; 32 has none and must give -1, not an error.
TEST(MainPlayerStateTest, CrosshairOfASkillWithoutARowIsMinusOne) {
    data::testing::DataFixture tables;
    data::testing::DataFixture::Load<config::TableSkill>(cols::kTableSkill,
                                                         R"({"id": 31, "crosshairType": 4})");
    MainPlayerRig rig;
    rig.action.skillID = 31;
    EXPECT_EQ(rig.state.curSkillCrosshairType(), 4);
    rig.action.skillID = 32;
    EXPECT_EQ(rig.state.curSkillCrosshairType(), -1);
}

// Each case starts from a new rig and changes only what its name says, and the whole mark is
// compared, so an extra bit fails as surely as a missing one. In the cases written with named
// flags, exactly one of EnterAimMode and ExitAimMode is present, depending on the sight's aim
// mode.
TEST(MsgActionMarkTest, MarksWhatThePlayerDoesInTheStep) {
    struct Case {
        const char* what;
        std::function<void(MainPlayerRig&)> arrange;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"idle squat, gun down, auto fire off", [](MainPlayerRig& r) { r.move.squat = true; },
         static_cast<std::int32_t>(-2147481600)},
        {"firing in sight mode",
         [](MainPlayerRig& r) {
             r.action.state = EActionState::Fire;
             r.sight.aimMode = true;
         },
         PackMsgOffset::Fire | PackMsgOffset::ZoomIn | PackMsgOffset::EnterAimMode},
        {"a step reload in its begin phase",
         [](MainPlayerRig& r) {
             // The action state is the same as in the plain reload below. The weapon's step reload
             // flag alone replaces Reload with ReloadBegin.
             r.action.state = EActionState::Reload;
             r.weapon.stepReload = true;
         },
         PackMsgOffset::ReloadBegin | PackMsgOffset::ExitAimMode},
        {"a plain reload", [](MainPlayerRig& r) { r.action.state = EActionState::Reload; },
         PackMsgOffset::Reload | PackMsgOffset::ExitAimMode},
        {"falling of type 2",
         [](MainPlayerRig& r) {
             // A fall of this kind sets the general flag as well as its own, so a reader testing
             // only FreeFall still sees the fall.
             r.move.fallingFlag = true;
             r.move.fallKind = 2;
         },
         PackMsgOffset::FreeFall | PackMsgOffset::FreeFall2 | PackMsgOffset::ExitAimMode},
        {"holding a skill",
         [](MainPlayerRig& r) {
             r.action.state = EActionState::HoldSkill;
             r.action.holdPhase = EHoldSkillSubState::hold;
         },
         PackMsgOffset::HoldSkill | PackMsgOffset::ExitAimMode},
        {"staggered only with the data's flag",
         [](MainPlayerRig& r) { r.action.state = EActionState::Stagger; }, PackMsgOffset::ExitAimMode},
        {"a vault before its take-off", [](MainPlayerRig& r) { r.action.state = EActionState::SpeedVault; },
         PackMsgOffset::ExitAimMode},
        {"jumping with auto fire on",
         [](MainPlayerRig& r) {
             // Auto fire is not part of the facade; it is kept on the rig and passed to
             // GetMsgActionMark as an argument.
             r.move.jumpingFlag = true;
             r.autoFire = true;
         },
         PackMsgOffset::Jump | PackMsgOffset::AutoFire | PackMsgOffset::ExitAimMode},
    };
    for (const Case& c : cases) {
        MainPlayerRig rig;
        rig.player.data = &rig.data;
        // The weapon is bound as well as the data, because the step reload case depends on it.
        rig.player.weapon = &rig.weapon;
        c.arrange(rig);
        EXPECT_EQ(GetMsgActionMark(rig.state, false, rig.autoFire), c.expected) << c.what;
        // The second argument overrides everything: the same arranged rig must give 0 once it is
        // true.
        EXPECT_EQ(GetMsgActionMark(rig.state, true, rig.autoFire), 0) << c.what << ", after the battle end";
    }
}

// A state that records its enter and leave calls.
class JournalState final : public StateTemplate<EActionState, RecordingActionMachine> {
public:
    // The journal is held by reference and must outlive the state. The tests declare it before the
    // states that write to it, so it is destroyed after them.
    JournalState(EActionState value, StateController* controller, std::vector<std::string>& journal)
        : StateTemplate(value, controller), m_journal(journal) {}
    // Writes the number of the state, so entering Idle appears as "enter 1" and entering Fire as
    // "enter 20".
    void Enter() override { m_journal.push_back("enter " + std::to_string(static_cast<int>(state()))); }
    void Exist() override { m_journal.push_back("leave " + std::to_string(static_cast<int>(state()))); }
    void Process() override {}

private:
    std::vector<std::string>& m_journal;
};

// The journal holds three enters and no leave, even though Idle was replaced by Fire. Code that
// needs Exist to run on a change cannot count on SetState for it.
TEST(StateMachineTest, SetStateEntersWithoutLeavingAndRemembersThePrevious) {
    RecordingActionMachine machine;
    std::vector<std::string> journal;
    JournalState idle(EActionState::Idle, &machine, journal);
    JournalState fire(EActionState::Fire, &machine, journal);

    machine.SetState(&idle);
    EXPECT_EQ(machine.lastState(), nullptr);
    machine.SetState(&fire);
    EXPECT_EQ(machine.currentState(), &fire);
    EXPECT_EQ(machine.lastState(), &idle);
    // Setting the current state again is not skipped: Enter runs a second time and Idle is lost as
    // the previous state.
    machine.SetState(&fire);
    EXPECT_EQ(machine.lastState(), &fire) << "the same state again is its own previous";
    EXPECT_EQ(journal, (std::vector<std::string>{"enter 1", "enter 20", "enter 20"}));
    // Null is refused with an exception, so SetState cannot be used to clear the machine.
    EXPECT_THROW(machine.SetState(nullptr), framework::ArgumentNullError);
}

// A state accepts whatever controller it is constructed with, and the type is checked only when
// stateController is called. The matching machine comes back as the same object, none gives null,
// and the sight machine behind an action state throws.
TEST(StateMachineTest, TheControllerIsGivenUnderItsOwnTypeOrRefused) {
    RecordingActionMachine actions;
    RecordingSightMachine sight;
    std::vector<std::string> journal;
    JournalState bound(EActionState::Idle, &actions, journal);
    JournalState misbound(EActionState::Idle, &sight, journal);
    JournalState unbound(EActionState::Idle, nullptr, journal);
    EXPECT_EQ(bound.stateController(), &actions);
    EXPECT_EQ(unbound.stateController(), nullptr);
    EXPECT_THROW((void)misbound.stateController(), framework::InvalidCastError);
}

}  // namespace
}  // namespace kestrow::battle::testing
