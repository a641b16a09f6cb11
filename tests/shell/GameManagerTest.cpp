/*
 * Drives the game's state machine frame by frame through an engine harness, using small traced
 * states that append their Enter and Leave to one shared list. The fixture appends the
 * state-changed events to the same list, so a single vector shows the order of leaving, entering
 * and announcing. Tests change states directly, from inside a state's own Update or Enter, or by
 * id through the handle, and then compare the list or the current state. The list is reached
 * through a global pointer that SetUp fills, so traced states depend on the fixture being up.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "framework/events/EventManager.h"
#include "shell/BattleStates.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using framework::Body;

// Null outside a test. Enter and Leave dereference it unchecked, so it must be set before a traced
// state is entered and stay set until the registry is gone.
std::vector<std::string>* g_trace = nullptr;

// Self is the derived state, so kName is picked at compile time and each state writes its own
// prefix. A state that overrides Enter has to call this one to stay in the trace.
template <class Self>
class TracedState : public AbstractState {
public:
    void Enter(std::span<const std::any>) override {
        g_trace->push_back(std::string(Self::kName) + ".Enter");
    }
    void Leave() override { g_trace->push_back(std::string(Self::kName) + ".Leave"); }
};

// Tests set the flags on the live object, through a cast of currentGameState(), because
// ChangeGameState is given only the type.
struct StateA : TracedState<StateA> {
    static constexpr std::string_view kName = "A";
    bool deferToB = false;
    bool throwInUpdate = false;
    void Update() override;
};
struct StateB : TracedState<StateB> {
    static constexpr std::string_view kName = "B";
};
// Its Enter moves on to B at once.
struct Hop : TracedState<Hop> {
    static constexpr std::string_view kName = "Hop";
    void Enter(std::span<const std::any> p) override {
        // Traced before the nested change, so Hop.Enter stands ahead of the Hop.Leave which that
        // change causes.
        TracedState::Enter(p);
        GameManager::instance()->ChangeGameState<StateB>();
    }
};
// Wants its next frame at a time of its choosing.
struct Early : TracedState<Early> {
    static constexpr std::string_view kName = "Early";
    std::optional<double> at;
    // An empty value asks for no particular time.
    std::optional<double> NextFrameAt() const override { return at; }
};
struct Battle : TracedState<Battle> {
    static constexpr std::string_view kName = "Battle";
    // Starts true, so a false can only come from Enter having run and asked the manager.
    bool sawInBattle = true;
    void Enter(std::span<const std::any> p) override {
        TracedState::Enter(p);
        sawInBattle = GameManager::instance()->isInBattle();
    }
    bool IsBattle() const override { return true; }
};

void StateA::Update() {
    // The flag is not cleared, so the state throws again in each later frame.
    if (throwInUpdate)
        throw std::runtime_error("boom");
    if (deferToB) {
        // Asked twice on purpose: the test expects the two deferred requests to end in one change.
        // Clearing the flag afterwards keeps a later Update from asking again.
        GameManager::instance()->ChangeGameState<StateB>(false, false);
        GameManager::instance()->ChangeGameState<StateB>(false, false);
        deferToB = false;
    }
}

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace = &trace;
        auto& go = engine::GameObject::Create("Game");
        manager = &go.AddComponent<GameManager>();
        framework::EventManager::instance()->Register(
            event::names::GameState::STATE_CHANGED, framework::Callback<const Body&>([this](const Body& b) {
                // The body holds the state that was left. any_cast matches the exact type and
                // converts nothing, so the sender must store an AbstractState*, not a pointer to a
                // derived state. The first change carries null and is recorded as "changed:none".
                auto* previous = std::any_cast<AbstractState*>(b);
                trace.push_back(std::string("changed:") + Name(previous));
            }));
        framework::EventManager::instance()->Register(
            event::MessageBox::EVENT_SHOW,
            framework::Callback<const Body&>([this](const Body&) { ++exitQuestions; }));
    }
    void TearDown() override {
        // Goes first, while the trace and the counter that the registered callbacks reach through
        // `this` still exist, and while g_trace is still set for a state that is left on the way
        // down.
        framework::GameFacade::DestroyInstance();
        g_trace = nullptr;
    }
    // The traced states define no Name() of their own, so they are told apart by their dynamic
    // type. A type not listed, such as Battle, gives "?".
    static std::string Name(AbstractState* s) {
        if (s == nullptr)
            return "none";
        if (dynamic_cast<StateA*>(s))
            return "A";
        if (dynamic_cast<StateB*>(s))
            return "B";
        if (dynamic_cast<Hop*>(s))
            return "Hop";
        return "?";
    }

    testing::EngineHarness harness;
    GameManager* manager = nullptr;
    std::vector<std::string> trace;
    int exitQuestions = 0;
};

TEST_F(GameManagerTest, DeferredChangeFromAStateRunsNextFrameOnce) {
    manager->ChangeGameState<StateA>();
    harness.Step();
    static_cast<StateA*>(manager->currentGameState())->deferToB = true;
    trace.clear();
    harness.Step();  // asked during the state's Update, after the registry stepped its tasks
    EXPECT_TRUE(trace.empty());
    harness.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Leave", "B.Enter", "changed:A"}));
    // One more frame shows that the second request is not merely late: the trace stays at three
    // entries.
    harness.Step();
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(GameManagerTest, ChangesToTheCurrentStateNeedForce) {
    manager->ChangeGameState<StateA>();
    auto* first = manager->currentGameState();
    manager->ChangeGameState<StateA>();
    manager->ChangeGameState<StateA>(true);
    // A forced change leaves and enters the same object, which is why the event names A as its own
    // predecessor. The five entries are two from the first call, none from the second and three
    // from the forced one.
    EXPECT_EQ(manager->currentGameState(), first);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"A.Enter", "changed:none", "A.Leave", "A.Enter", "changed:A"}));
}

TEST_F(GameManagerTest, AnEnterThatChangesAgainFinishesFirst) {
    manager->ChangeGameState<StateA>();
    trace.clear();
    manager->ChangeGameState<Hop>();
    // Hop's change to B runs to its end inside Hop.Enter, its event included; only then does the
    // outer change announce itself. Listeners therefore hear the inner change, "changed:Hop",
    // before the outer "changed:A".
    EXPECT_EQ(trace, (std::vector<std::string>{"A.Leave", "Hop.Enter", "Hop.Leave", "B.Enter", "changed:Hop",
                                               "changed:A"}));
    EXPECT_EQ(Name(manager->currentGameState()), "B");
}

TEST_F(GameManagerTest, LoadHallEntersTheHallsLoadingState) {
    manager->ChangeGameState<StateA>();
    std::vector<std::string> previous;
    framework::EventManager::instance()->Register(
        event::names::GameState::STATE_CHANGED, framework::Callback<const Body&>([&](const Body& b) {
            auto* state = std::any_cast<AbstractState*>(b);
            // The shell's states carry a Name(); for a traced state, where it is empty, and for
            // null the fixture's helper supplies the word.
            previous.emplace_back(state != nullptr && !state->Name().empty() ? state->Name() : Name(state));
        }));
    manager->LoadHall();
    // Without a gateway the hall's loading state hands over to the login state at once.
    EXPECT_EQ(previous, (std::vector<std::string>{"MainUILoadingState", "A"}));
    EXPECT_EQ(manager->currentGameState()->Name(), "LoginState");
}

// The loop hears when the current state wants its next frame, each frame anew; the hall and the
// battle keep the frame rate.
TEST_F(GameManagerTest, TheCurrentStateSaysWhenItsNextFrameIsWanted) {
    manager->ChangeGameState<Early>();
    auto* early = static_cast<Early*>(manager->currentGameState());
    early->at = 2.5;
    harness.Step();
    EXPECT_EQ(harness.engine().nextFrameAt(), std::optional<double>(2.5));
    // The old 2.5 must not linger: the engine's value is empty again after the next step.
    early->at.reset();
    harness.Step();
    EXPECT_FALSE(harness.engine().nextFrameAt());
    EXPECT_FALSE(MainUIState().NextFrameAt()) << "the hall is paced";
    EXPECT_FALSE(GameplayState().NextFrameAt()) << "the battle is paced";
}

TEST_F(GameManagerTest, InBattleReadsFalseWhileTheBattleEnters) {
    manager->ChangeGameState<Battle>();
    auto* battle = static_cast<Battle*>(manager->currentGameState());
    // The flag was read from within Enter, the line below reads the manager after the change is
    // complete.
    EXPECT_FALSE(battle->sawInBattle);
    EXPECT_TRUE(manager->isInBattle());
    manager->ChangeGameState<StateA>();
    EXPECT_FALSE(manager->isInBattle());
}

TEST_F(GameManagerTest, BackKeyShowsOneExitQuestionAtATime) {
    // Press and release get a frame each, so every call is a separate key stroke.
    auto press = [&] {
        harness.input().PressKey(engine::KeyCode::Escape);
        harness.Step();
        harness.input().ReleaseKey(engine::KeyCode::Escape);
        harness.Step();
    };
    press();
    press();
    EXPECT_EQ(exitQuestions, 1);
    event::MessageBox& box = event::MessageBox::Instance();
    EXPECT_EQ(box.title, "MSGBOX_TITLE_EXIT_GAME");
    EXPECT_TRUE(box.isSystem);
    // Plays the player's answer. Until it arrives the open question holds back further ones, which
    // is why the second press added none; after Cancel the third press asks again.
    box.callback(event::MessageBoxResult(box.id, event::EMessageBoxResult::Cancel));
    EXPECT_FALSE(engine::Application::isQuitRequested());
    press();
    EXPECT_EQ(exitQuestions, 2);
}

TEST_F(GameManagerTest, FrameRateAtASteadyFortyAndAfterASlowFrame) {
    manager->SetEnableFPSStatistics(true);
    // Two seconds at 40 frames a second, 80 equal frames, so current, average and highest rate
    // must agree.
    harness.StepSeconds(2.0, 1.0 / 40.0);
    EXPECT_EQ(manager->fps(), 40);
    EXPECT_EQ(manager->averageFPS(), 40);
    EXPECT_EQ(manager->maxFPS(), 40);

    // A window stretched by one slow frame counts its real length.
    harness.StepFrames(10, 1.0 / 40.0);
    // Ten frames of 0.025 s and one of 0.5 s make 11 frames in 0.75 s, about 14.7 a second;
    // divided by a nominal 0.5 s they would read 22.
    harness.Step(0.5);
    EXPECT_LT(manager->fps(), 20);  // the nominal half second would say 22
    EXPECT_GT(manager->fps(), 0);

    // Switching the statistics off and on again starts the average and the maximum from zero.
    manager->SetEnableFPSStatistics(false);
    manager->SetEnableFPSStatistics(true);
    EXPECT_EQ(manager->averageFPS(), 0);
    EXPECT_EQ(manager->maxFPS(), 0);
}

TEST_F(GameManagerTest, AThrowingStepIsLoggedAndTheFrameGoesOn) {
    testing::LogCapture log;
    manager->ChangeGameState<StateA>();
    static_cast<StateA*>(manager->currentGameState())->throwInUpdate = true;
    // Pressed in the same frame in which the state throws, so the exit question counted below
    // proves that the back key is still handled.
    harness.input().PressKey(engine::KeyCode::Escape);
    harness.Step();
    harness.input().ReleaseKey(engine::KeyCode::Escape);
    const auto frames = manager->FrameCount();
    harness.Step();
    EXPECT_EQ(manager->FrameCount(), frames + 1);
    EXPECT_EQ(exitQuestions, 1);
    EXPECT_TRUE(log.Contains("frame step 'state' failed: boom"));
}

TEST_F(GameManagerTest, ApplicationPauseResumeAndQuitBecomeEvents) {
    std::vector<std::string> sent;
    for (auto name : {event::names::Application::PAUSE, event::names::Application::RESUME,
                      event::names::Application::QUIT}) {
        framework::EventManager::instance()->Register(
            name, framework::Callback<>([&sent, name] { sent.emplace_back(name); }));
    }
    harness.engine().SetPaused(true);
    harness.engine().SetPaused(false);
    harness.engine().Shutdown();
    // The names are spelled out here, so a change to one of the constants fails the test.
    EXPECT_EQ(sent,
              (std::vector<std::string>{"Event.System.Pause", "Event.System.Resume", "Event.System.Quit"}));
}

TEST_F(GameManagerTest, AStateChangeFindsTheMainCamera) {
    EXPECT_EQ(manager->MainCamera(), nullptr);
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    auto& component = camera.AddComponent<engine::Camera>();
    // The camera is created after the null reading above and looked for again only once the state
    // has changed.
    manager->ChangeGameState<StateA>();
    EXPECT_EQ(manager->MainCamera(), engine::Camera::main());
    EXPECT_EQ(manager->MainCamera(), &component);
}

// What the services below the shell see of the state machine.
TEST_F(GameManagerTest, TheStatesFaceChangesByIdAndReturnsToLoginFromWhereTheClientIs) {
    GameStatesHandle face = manager->states();
    struct ById {
        GameStateId id;
        std::string_view current;
    };
    const ById changes[] = {
        {GameStateId::Splash, "SplashState"},
        {GameStateId::Prepare, "PrepareState"},
        {GameStateId::Login, "LoginState"},
        {GameStateId::MainUI, "MainUIState"},
        // With the gateway down the hall's loading hands over to the login state at once.
        {GameStateId::MainUILoading, "LoginState"},
    };
    // The rows run in order on one manager, each starting from the state the row before left.
    for (const auto& change : changes) {
        face.lock()->ChangeGameState(change.id);
        EXPECT_EQ(manager->currentGameState()->Name(), change.current) << static_cast<int>(change.id);
    }

    struct Return {
        void (*enter)(GameManager&);
        std::vector<std::string> changes;  // the previous state of each change the return made
    };
    // From a state such as A the return changes nothing; from login it enters login again; from
    // the hall it goes to login.
    const Return returns[] = {
        {[](GameManager& m) { m.ChangeGameState<StateA>(); }, {}},
        {[](GameManager& m) { m.ChangeGameState<LoginState>(); }, {"LoginState"}},  // entered afresh
        {[](GameManager& m) { m.ChangeGameState<MainUIState>(); }, {"MainUIState"}},
    };
    std::vector<std::string> previous;
    framework::EventManager::instance()->Register(
        event::names::GameState::STATE_CHANGED, framework::Callback<const Body&>([&](const Body& b) {
            previous.emplace_back(std::any_cast<AbstractState*>(b)->Name());
        }));
    for (const auto& row : returns) {
        row.enter(*manager);
        const std::string before(manager->currentGameState()->Name());
        // Drops the change made by row.enter, so only the changes of the return itself are
        // compared.
        previous.clear();
        face.lock()->ReturnToLogin();
        EXPECT_EQ(previous, row.changes) << before;
        EXPECT_EQ(manager->currentGameState()->Name(), row.changes.empty() ? before : "LoginState");
    }

    // `manager` dangles from here on; TearDown does not use it.
    engine::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_TRUE(face.expired()) << "a service's handle reads empty once the entry component is gone";
}

}  // namespace
}  // namespace kestrow::app
