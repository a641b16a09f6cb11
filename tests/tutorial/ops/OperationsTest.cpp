// The tutorial's operations on a prepared graph in a registry of the test's own, on the manual
// clock: a stand-in driver records what the operations ask of it, module views are plain test
// views, and the hall tutorial overlay is the real one with its mask.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/FaceSlot.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "app/modules/View.h"
#include "data/base/AccountFaces.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "hall/shell/HallTutorialModule.h"
#include "hall/shell/TutorialMask.h"
#include "tests/data/AccountFakes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RegistryScope.h"
#include "tutorial/BattleTutorialModule.h"
#include "tutorial/graph/TutorialObjectNode.h"
#include "tutorial/ops/ActionOperations.h"
#include "tutorial/ops/GameQueries.h"
#include "tutorial/ops/ObjectOperations.h"
#include "tutorial/ops/WaitOperations.h"
#include "ui/Button.h"
#include "ui/TutorialGameObjectFinder.h"
#include "ui/UIComponents.h"
#include "ui/UIEventListener.h"

namespace kestrow::tutorial {
namespace {

using engine::ui::RectTransform;

// Plays both the graph's host and the operations' host. Calls that ask for something are recorded
// in public lists, and questions are answered from public fields, so a test sets a field, updates
// an operation and reads the lists.
class OpsDriver final : public ITutorialGraphHost, public ITutorialOperationHost {
public:
    void SetStepToServer(const std::vector<message::SegmentChange>&) override {}
    void SetToServerSegDone(std::int32_t) override {}
    bool HasPendingResultScreen() const override { return false; }

    void SendRecordCommand(std::int32_t id) override { records.push_back(id); }
    // Records the request and keeps its callback without calling it, so a request stays
    // unconfirmed until the test calls confirm(). A later request replaces the callback of an
    // earlier one.
    void SendRequestCommands(std::int32_t requestID, std::function<void()> onReceive) override {
        requests.push_back(requestID);
        confirm = std::move(onReceive);
    }
    // The base for raised controls: the element test expects sorting order 43, which is this 40
    // plus the authored offset of 2 plus 1.
    int maxCanvasSortingOrder() const override { return 40; }
    // Returns the first view added under exactly this id, or null for an unknown one. AddModule()
    // fills the list.
    app::View* GetViewWithModuleID(std::string_view moduleID) const override {
        for (const auto& [id, view] : views) {
            if (id == moduleID) {
                return view.Get();
            }
        }
        return nullptr;
    }
    // Hands out copies of the handles in the order the modules were added, without their ids.
    std::vector<engine::Handle<app::View>> AllViews() const override {
        std::vector<engine::Handle<app::View>> all;
        for (const auto& entry : views) {
            all.push_back(entry.second);
        }
        return all;
    }
    bool IsStart() const override { return true; }
    bool IsPause() const override { return false; }
    // Read from the field at each call, so a test can change the answer between two updates of the
    // same operation.
    CanEnterTutorialTip canEnterTutorialTip() const override { return tip; }
    std::vector<std::int32_t> BattlePlayerIDs() const override { return battlePlayers; }
    std::optional<Magazine> MainPlayerMagazine() const override { return magazine; }

    std::vector<std::int32_t> records;
    std::vector<std::int32_t> requests;
    std::function<void()> confirm;
    std::vector<std::pair<std::string, engine::Handle<app::View>>> views;
    CanEnterTutorialTip tip = CanEnterTutorialTip::NotSet;
    // Empty means that no gun is held, which differs from a gun whose magazine counts 0 rounds.
    std::optional<Magazine> magazine;
    std::vector<std::int32_t> battlePlayers;
};

// Game states that change only when a test assigns current. Nothing is announced either: a test
// that needs operations to hear of a change sends STATE_CHANGED itself.
class OpsGameStates final : public app::IGameStates {
public:
    bool isInBattleOrLoadingBattle() const override { return current == app::GameStateId::Gameplay; }
    bool isInHall() const override { return current == app::GameStateId::MainUI; }
    bool isInBattle() const override { return current == app::GameStateId::Gameplay; }
    void ReturnToLogin() override {}
    // Notes the requested state and leaves current alone, so a login request can be checked
    // without the rest of the test leaving the hall.
    void ChangeGameState(app::GameStateId id, bool, bool) override { asked.push_back(id); }
    std::optional<app::GameStateId> currentStateId() const override { return current; }
    void ReturnToHallFromBattle(bool) override {}

    app::GameStateId current = app::GameStateId::MainUI;
    std::vector<app::GameStateId> asked;
};

// Adds nothing to the base view. Having its own type lets tests attach it as a component and cast
// a view from the driver back to it.
class OpsTestView final : public engine::Cloneable<OpsTestView, app::View> {};
class OpsTestModule final : public framework::UIMediator<OpsTestView> {
public:
    explicit OpsTestModule(OpsTestView* view) : UIMediator(view) {}
};

// Fixture for operations on one prepared graph. The usual order in a test is Add(), fill in the
// fields, Init(), OnEnter() where the operation needs it, then Update() for each graph update.
// Add() leaves out Init() because several operations work on their authored fields there.
class TutorialOperationsTest : public ::testing::Test {
protected:
    TutorialOperationsTest() {
        // The states are put in the registry before the graph is prepared on its context, so
        // operations asking for the game state find them from the start.
        app::SetFace<app::IGameStates>(registry.registry().context().registryOrNull(), states);
        graph.Prepare(ETutorialContextType::TutorialCommon, {registry.registry().context(), driver});
    }

    // Creates an operation that the fixture owns and attaches it to the graph, not yet
    // initialised. The reference stays valid while more are added: the vector may move its
    // unique_ptrs, but the operations stay where they are.
    template <class Op>
    Op& Add() {
        auto op = std::make_unique<Op>();
        Op& added = *op;
        op->tutorialObj = &graph;
        m_ops.push_back(std::move(op));
        return added;
    }
    // Returns its argument, so entering or updating can be chained onto it.
    template <class Op>
    Op& Init(Op& op) {
        op.Init();
        return op;
    }
    // One graph update of one current operation.
    bool Update(OperationNode& op) {
        // The frame passes first, so the operation is processed with the time of a frame that has
        // just run.
        harness.Step();
        return op.OnProcess();
    }
    // A module with a view of its own, registered and known to the driver.
    OpsTestView& AddModule(const std::string& id) {
        // The root object is named id + "View", so module "Home" has the view "HomeView". It
        // starts active, which makes the module count as open until a test deactivates it. The id
        // goes to both the registry and the driver, since operations may look a module up through
        // either.
        auto& root = RectTransform::Create(id + "View");
        auto& view = root.gameObject().AddComponent<OpsTestView>();
        auto module = framework::MediatorBase::Create<OpsTestModule>(&view);
        registry.registry().RegisterLogicController(id, module, 0);
        driver->views.emplace_back(id, engine::Handle<app::View>(&view));
        return view;
    }
    framework::EventManager& bus() { return *registry.registry().context().events(); }

    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    std::shared_ptr<OpsDriver> driver = std::make_shared<OpsDriver>();
    std::shared_ptr<OpsGameStates> states = std::make_shared<OpsGameStates>();
    TutorialObjectNode graph;

private:
    // Declared after the graph, driver and registry, and therefore destroyed before them: an
    // operation that cleans up in its destructor still finds the graph it points to.
    std::vector<std::unique_ptr<OperationNode>> m_ops;
};

// ---------------------------------------------------------------- waits

TEST_F(TutorialOperationsTest, AModuleWaitNoticesAnOpenAtTheSecondUpdateAfterIt) {
    OpsTestView& view = AddModule("A");
    // Closed before the wait is entered, as a module that is already open is noticed at the first
    // update, which is what the next test relies on.
    view.gameObject().SetActive(false);
    auto& wait = Add<WaitForViewShow2Operation>();
    auto& state = *wait.moduleStates.emplace_back(std::make_unique<WaitForViewShow2Operation::ModuleState>());
    state.moduleID = "A";
    state.isShow = true;
    Init(wait).OnEnter(nullptr);
    EXPECT_FALSE(Update(wait));

    // No module code runs here, so the test does both halves of an opening: it activates the view
    // and sends the Open event.
    view.gameObject().SetActive(true);
    bus().SendT<std::string>(framework::ModuleEvent::Open, "A");
    EXPECT_FALSE(Update(wait)) << "not in the update after the open";
    EXPECT_TRUE(Update(wait)) << "at the second one";

    // isDirty is the mark an Open event leaves on the wait. Sending one more event after the reset
    // shows whether a handler is still connected.
    wait.OnReset();
    bus().SendT<std::string>(framework::ModuleEvent::Open, "A");
    EXPECT_FALSE(wait.isDirty) << "the reset removed its handlers";
}

TEST_F(TutorialOperationsTest, AModuleWaitWithIsOnlyToleratesOnlyWholeIgnoredIds) {
    struct Case {
        const char* ignoreModules;
        bool done;
    };
    // Another open screen "ShopDetail" next to the awaited "A".
    const Case cases[] = {
        {"ShopDetail", true},
        {"Mail, ShopDetail", true},
        {"Shop", false},  // a part of a longer id lets nothing stay open
        {"", false},
    };
    // Both views start active, so "A" meets its state from the start and the result hangs on
    // whether "ShopDetail" is tolerated.
    AddModule("A");
    AddModule("ShopDetail");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoreModules);
        auto& wait = Add<WaitForViewShow2Operation>();
        auto& state =
            *wait.moduleStates.emplace_back(std::make_unique<WaitForViewShow2Operation::ModuleState>());
        state.moduleID = "A";
        state.isShow = true;
        wait.isOnly = true;
        wait.ignoreModules = c.ignoreModules;
        Init(wait).OnEnter(nullptr);
        // No Open event is needed: a state that already holds at entry is seen at the first
        // update.
        EXPECT_EQ(Update(wait), c.done);
        wait.OnReset();
    }
}

TEST_F(TutorialOperationsTest, AModuleWaitEndsOnLeavingTheHallOnlyWithForceLeave) {
    AddModule("A");
    for (const bool forceLeave : {false, true}) {
        SCOPED_TRACE(forceLeave ? "force leave" : "stay");
        // The previous round left the state at Gameplay, so it is put back before the next wait is
        // entered.
        states->current = app::GameStateId::MainUI;
        auto& wait = Add<WaitForViewShow2Operation>();
        auto& state =
            *wait.moduleStates.emplace_back(std::make_unique<WaitForViewShow2Operation::ModuleState>());
        state.moduleID = "A";
        // "A" stays open throughout, so waiting for it to close cannot succeed by itself. Whatever
        // ends the wait must come from leaving the hall.
        state.isShow = false;
        wait.forceLeave = forceLeave;
        Init(wait).OnEnter(nullptr);
        EXPECT_FALSE(Update(wait));
        // The state is changed before the event is sent, so a handler that asks for the current
        // state gets the new one.
        states->current = app::GameStateId::Gameplay;
        bus().SendT<framework::Body>(app::event::names::GameState::STATE_CHANGED, framework::Body());
        EXPECT_EQ(Update(wait), forceLeave);
        wait.OnReset();
    }
}

TEST_F(TutorialOperationsTest, AButtonWaitCountsAClickOnlyFromItsSecondUpdate) {
    auto& wait = Add<WaitForButtonClick2Operation>();
    Init(wait).OnEnter(nullptr);
    ui::UIUtils& channels = *ui::UIUtils::Channels(registry.registry());
    // Sent once, between entry and the first update. The second update returns true without
    // another click, so the click is remembered rather than lost. With isCheck left unset, any
    // button will do.
    channels.OnEventHandled.Invoke("HomeView", "OnClickGetReward", 0, 0);
    EXPECT_FALSE(Update(wait)) << "the click came before the first update";
    EXPECT_TRUE(Update(wait));
}

TEST_F(TutorialOperationsTest, ACheckingButtonWaitTakesOnlyItsButtonOfItsModule) {
    OpsTestView& home = AddModule("Home");
    auto& button = RectTransform::Create("BtnReward", home.gameObject().GetComponent<RectTransform>());
    button.gameObject().AddComponent<engine::ui::Image>();
    // The handler is authored as "GetReward", while the channel reports "OnClickGetReward": the
    // check has to allow for the "OnClick" in front.
    button.gameObject().AddComponent<ui::Button>().eventHandler.m_Event = "GetReward";
    auto& wait = Add<WaitForButtonClick2Operation>();
    wait.isCheck = true;
    wait.moduleID = "Home";
    wait.btnName = "BtnReward";
    Init(wait).OnEnter(nullptr);
    // Uses up the first update, which does not count clicks, so the updates below judge the clicks
    // themselves.
    EXPECT_FALSE(Update(wait));
    ui::UIUtils& channels = *ui::UIUtils::Channels(registry.registry());
    // Each of these two clicks gets one half right: the first has the awaited event on another
    // screen, the second the awaited screen with another event. Neither may count, alone or
    // together.
    channels.OnEventHandled.Invoke("OtherView", "OnClickGetReward", 0, 0);
    channels.OnEventHandled.Invoke("HomeView", "OnClickBattle", 0, 0);
    EXPECT_FALSE(Update(wait)) << "another screen, another button";
    // Here the first argument is the button's own name instead of its view's, and the click is
    // accepted.
    channels.OnEventHandled.Invoke("BtnReward", "OnClickGetReward", 0, 0);
    EXPECT_TRUE(Update(wait));
}

TEST_F(TutorialOperationsTest, ATimeWaitEndsWhenTheFramesAddUpAndWaitsInFullAfterAReset) {
    auto& wait = Add<WaitForTimeOperation>();
    wait.waitValue = 1.5f;
    Init(wait);
    // The second run starts from OnReset() alone, with no new Init(). Time left over from the
    // first run would end it before 15 updates.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "after the reset");
        double sum = 0.0;
        int updates = 0;
        bool done = false;
        while (!done && updates < 100) {
            // 15 frames of 0.1 s make 1.5 s. As 0.1 has no exact binary form, the sum is compared
            // with a little slack below, while the number of updates must be exact.
            harness.Step(0.1);
            sum += 0.1;
            ++updates;
            done = wait.OnProcess();
        }
        EXPECT_EQ(updates, 15);
        EXPECT_GE(sum, 1.5 - 1e-6);
        wait.OnReset();
    }
    auto& frames = Add<WaitForTimeOperation>();
    // With this type the value is a number of updates, so 2 is reached at the second one however
    // long the frames are.
    frames.waitType = WaitForTimeOperation::WaitType::Frame;
    frames.waitValue = 2;
    Init(frames);
    EXPECT_FALSE(Update(frames));
    EXPECT_TRUE(Update(frames));
}

TEST_F(TutorialOperationsTest, AnEventWaitCountsPassingPayloadsAndEachRunCountsAfresh) {
    auto& wait = Add<WaitForEvent2Operation>();
    // The spaces are there on purpose: Init() must trim them, or the wait would register under a
    // name that no sender uses.
    wait.eventName = "  Event.Test.Score ";
    wait.paramType = app::EParamType::Int;
    wait.conditionType = app::ConditionType::Greater;
    wait.filter = "10";
    wait.times = 3;
    Init(wait);
    EXPECT_EQ(wait.eventName, "Event.Test.Score");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        wait.OnEnter(nullptr);
        // Greater than 10 passes 11 and 12 and drops 5, so the count stands at 2 of 3. The 30 sent
        // below is the third.
        for (const std::int32_t score : {11, 5, 12}) {
            bus().SendT<std::int32_t>("Event.Test.Score", score);
        }
        EXPECT_FALSE(Update(wait)) << "two of three passed";
        bus().SendT<std::int32_t>("Event.Test.Score", 30);
        EXPECT_TRUE(Update(wait));
        wait.OnReset();
    }
    // Sent after the last reset; a handler still registered would set received again.
    bus().SendT<std::int32_t>("Event.Test.Score", 30);
    EXPECT_FALSE(wait.received) << "the reset removed its handler";
}

TEST_F(TutorialOperationsTest, AnEventWaitHearsItsPayloadKindAndSurvivesAnotherOne) {
    struct Case {
        const char* name;
        app::EParamType type;
        bool done;
    };
    const Case cases[] = {
        {"no payload", app::EParamType::None, true},
        {"an object", app::EParamType::Object, true},
        {"a typed int", app::EParamType::Int, true},
        // The event carries ints: a wait for objects cannot register and never counts.
        {"objects awaited where ints travel", app::EParamType::Object, false},
    };
    struct IntListener {
        void OnInt(const std::int32_t&) {}
    } ints;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own for each case, because the bus ties an event name to one payload kind
        // and an earlier case would otherwise decide for a later one.
        const std::string name = "Event.Test.Kind" + std::to_string(n++);
        if (!c.done) {
            // Someone hears the event as ints: its payload kind is fixed.
            bus().RegisterT<std::int32_t>(
                name, framework::Callback<const std::int32_t&>::Bind<&IntListener::OnInt>(&ints));
        }
        auto& wait = Add<WaitForEvent2Operation>();
        wait.eventName = name;
        wait.paramType = c.type;
        Init(wait).OnEnter(nullptr);
        // The sender follows the kind the event carries: no payload, an object body, or an int.
        // The last case awaits objects but is sent an int, as its event was fixed to ints above.
        if (c.type == app::EParamType::None) {
            bus().Send(name);
        } else if (c.type == app::EParamType::Object && c.done) {
            bus().Send(name, framework::Body(std::int32_t{1}));
        } else {
            bus().SendT<std::int32_t>(name, 1);
        }
        EXPECT_EQ(Update(wait), c.done);
        wait.OnReset();
    }
    auto& empty = Add<WaitForEvent2Operation>();
    Init(empty).OnEnter(nullptr);
    EXPECT_TRUE(Update(empty)) << "no event named: done at once";
}

TEST_F(TutorialOperationsTest, AnEventWaitWhoseModuleIsAlreadyOpenIsDoneAtOnce) {
    AddModule("A");
    auto& wait = Add<WaitForEvent2Operation>();
    // The awaited event is the opening of "A", which has already happened and would not be sent
    // again. The wait has to find this out on entry, register nothing and finish at its first
    // update.
    wait.eventName = framework::ModuleEvent::Open;
    wait.paramType = app::EParamType::String;
    wait.filter = "A";
    Init(wait).OnEnter(nullptr);
    EXPECT_FALSE(bus().HasSignal(framework::ModuleEvent::Open)) << "no handler of its own";
    EXPECT_TRUE(Update(wait));
}

TEST_F(TutorialOperationsTest, AReconnectSetsTheParametersOfItsOutcome) {
    auto& yes = *graph.allParams.emplace_back(
        std::make_unique<TutorialObjectNode::ParamStruct>("yes", 0.0f, TutorialObjectNode::ParamType::Int));
    auto& no = *graph.allParams.emplace_back(
        std::make_unique<TutorialObjectNode::ParamStruct>("no", 0.0f, TutorialObjectNode::ParamType::Int));
    // The two events give opposite answers to the reconnect check: the first counts as fulfilled
    // and applies the success list, the second does not and applies the failure list.
    for (const char* awaited : {"Event.Tutorial.ServiceKeyStepReply", "Event.Challenge.ReceiveReward"}) {
        SCOPED_TRACE(awaited);
        // The parameters belong to the graph and outlast each wait, so the values set in the first
        // round have to be cleared.
        yes.valueUsed = no.valueUsed = 0;
        auto& wait = Add<WaitForEvent2Operation>();
        wait.eventName = awaited;
        auto& onYes =
            *wait.reconnectSucces.emplace_back(std::make_unique<TutorialNode::ParamNameValuePair>());
        onYes.paramName = "yes";
        onYes.value = 1;
        auto& onNo = *wait.reconnectFail.emplace_back(std::make_unique<TutorialNode::ParamNameValuePair>());
        onNo.paramName = "no";
        onNo.value = 1;
        Init(wait).OnEnter(nullptr);
        // The event that makes a waiting operation check its outcome again after a reconnect. No
        // update is needed; the parameters are set by the time Send() returns.
        bus().Send(app::event::names::BattleTutorialEvent::GO_TO_STEP);
        const bool holds = std::string(awaited) == "Event.Tutorial.ServiceKeyStepReply";
        // Checks both parameters, so applying both lists would fail just as applying the wrong one
        // would.
        EXPECT_EQ(yes.valueUsed, holds ? 1.0f : 0.0f);
        EXPECT_EQ(no.valueUsed, holds ? 0.0f : 1.0f);
        // Without the reset the first wait would hear the second GO_TO_STEP too and set "yes"
        // again in a round that expects 0.
        wait.OnReset();
    }
}

TEST_F(TutorialOperationsTest, ATouchWaitWithoutModuleOrNameTakesAnyTouchOfItsKind) {
    auto& wait = Add<WaitForUIEventSystemOperation>();
    wait.eUIEventType = ui::UIEventType::Click;
    Init(wait).OnEnter(nullptr);
    // The touched object belongs to no module and has an arbitrary name. The Drag is refused for
    // its kind alone, as the accepted Click comes from the same object.
    auto& touched = engine::GameObject::Create("Anything").AddComponent<RectTransform>();
    ui::UIUtils& channels = *ui::UIUtils::Channels(registry.registry());
    channels.uiTouchHandler.Invoke(touched, ui::UIEventType::Drag);
    EXPECT_FALSE(Update(wait));
    channels.uiTouchHandler.Invoke(touched, ui::UIEventType::Click);
    EXPECT_TRUE(Update(wait));
    wait.OnReset();
    channels.uiTouchHandler.Invoke(touched, ui::UIEventType::Click);
    EXPECT_FALSE(wait.received) << "unsubscribed";
}

TEST_F(TutorialOperationsTest, AStateWaitReadsTheTipAnswerEachUpdate) {
    auto& wait = Add<WaitForStateOperation>();
    wait.stateType = WaitForStateOperation::EWaitForStateType::CanEnterTutorialTip;
    wait.conditionType = app::ConditionType::Equal;
    // The filter is compared with the number behind the answer, so CanEnter has to keep the value
    // 2 for authored filters like this one to hold.
    wait.filter = "2";
    Init(wait);
    EXPECT_FALSE(Update(wait));
    driver->tip = CanEnterTutorialTip::CanEnter;
    EXPECT_TRUE(Update(wait));
    wait.filter = "not a number";
    // The wait was fulfilled one update earlier and now is not: the condition is worked out anew
    // and an earlier success is not kept.
    EXPECT_FALSE(Update(wait)) << "a filter that does not read fails the condition";
}

TEST_F(TutorialOperationsTest, AStateWaitReadsTheMagazineOfTheHeldGun) {
    using Type = WaitForStateOperation::EWaitForStateType;
    using Magazine = ITutorialOperationHost::Magazine;
    struct Case {
        Type type;
        app::ConditionType condition;
        const char* filter;
        std::optional<Magazine> magazine;
        bool done;
    };
    // The percentage is compared as a fraction: 30 of 30 is 1, which is not less than 1, while 29
    // of 30 is. An empty optional and a magazine of size 0 have no fraction and leave the wait
    // unfulfilled, so 0 / 0 must not pass as an empty magazine. 5 is not greater than 5.
    const Case cases[] = {
        {Type::BulletRemainPercent, app::ConditionType::Less, "1", std::nullopt, false},  // no gun held
        {Type::BulletRemainPercent, app::ConditionType::Less, "1", Magazine{30, 30}, false},
        {Type::BulletRemainPercent, app::ConditionType::Less, "1", Magazine{29, 30}, true},  // one shot
        {Type::BulletRemainPercent, app::ConditionType::Less, "1", Magazine{0, 0}, false},   // no magazine
        {Type::BulletRemain, app::ConditionType::Equal, "0", Magazine{0, 30}, true},
        {Type::BulletRemain, app::ConditionType::Greater, "5", Magazine{5, 30}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        driver->magazine = c.magazine;
        auto& wait = Add<WaitForStateOperation>();
        wait.stateType = c.type;
        wait.conditionType = c.condition;
        wait.filter = c.filter;
        EXPECT_EQ(Update(Init(wait)), c.done) << "case " << i;
    }
}

TEST_F(TutorialOperationsTest, TheGameQueriesAnswerFromTheHallsState) {
    auto account = std::make_shared<data::testing::FakeOwnAccount>();
    // The 5 is the level that the level queries below are measured against.
    account->Set(1, 5, 0);
    app::SetFace<const data::IOwnAccount>(registry.registry().context().registryOrNull(), account);
    OpsTestView& hidden = AddModule("Hidden");
    // Registered but not shown, which gives the Open query a case that differs from an id nobody
    // has registered.
    hidden.gameObject().SetActive(false);
    using Answer = EventNameType;
    struct Case {
        const char* event;
        const char* filter;
        app::ConditionType condition;
        Answer expected;
    };
    // NormalEvent means that the name has no query of its own and a wait must listen for the
    // event. The other two answers say whether the awaited situation already holds. An
    // unregistered module counts as already open, a registered but hidden one does not, and the
    // filter "five", which is no number, gives false.
    const Case cases[] = {
        {"Event.GameState.StateChanged", "MainUIState", app::ConditionType::Equal, Answer::SpecialEventTrue},
        {"Event.GameState.StateChanged", "GameplayState", app::ConditionType::Equal,
         Answer::SpecialEventFalse},
        // The level rule: not below the filter holds already.
        {"Event.HallPlayer.LevelUp", "5", app::ConditionType::None, Answer::SpecialEventTrue},
        {"Event.HallPlayer.LevelUp", "6", app::ConditionType::None, Answer::SpecialEventFalse},
        {"Event.HallPlayer.InfoUpdate", "five", app::ConditionType::None, Answer::SpecialEventFalse},
        {"Vantrell.Base.Event.Module.Open", "NoSuchModule", app::ConditionType::None,
         Answer::SpecialEventTrue},
        {"Vantrell.Base.Event.Module.Open", "Hidden", app::ConditionType::None, Answer::SpecialEventFalse},
        {"Event.Test.Unlisted", "", app::ConditionType::None, Answer::NormalEvent},
    };
    const framework::Context& context = graph.context();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.filter);
        EXPECT_EQ(TutorialQueries::GetWaitForEventValue(context, c.event, c.filter, c.condition,
                                                        app::EParamType::None, EWaitForEventType::None),
                  c.expected);
    }
    EXPECT_TRUE(TutorialQueries::Check_Reconnect_Require_Success(
        context, "Event.Tutorial.ServiceKeyStepReply", "", app::ConditionType::None));
    // On a reconnect the authored condition is applied to the level itself: 5 is greater than 4.
    EXPECT_TRUE(TutorialQueries::Check_Reconnect_Require_Success(context, "Event.HallPlayer.LevelUp", "4",
                                                                 app::ConditionType::Greater));
    EXPECT_FALSE(TutorialQueries::Check_Reconnect_Require_Success(context, "Event.Challenge.ReceiveReward",
                                                                  "", app::ConditionType::None));

    AddModule("Squad");
    bool called = false;
    EXPECT_EQ(TutorialQueries::GetGameObjectInModule(
                  context, "Squad", "1", FindObjectType::None,
                  [&called](engine::GameObject* found) { called = found == nullptr; }),
              nullptr);
    EXPECT_TRUE(called) << "the callback hears the answer too";
    EXPECT_EQ(TutorialQueries::GetGameObjectInModule(context, "NoSuchModule", "", FindObjectType::None),
              nullptr);
}

// ---------------------------------------------------------------- actions

TEST_F(TutorialOperationsTest, ASentEventReachesOnlyTheHandlersOfItsPayloadKind) {
    // The handlers add to these sums, so an event delivered twice would show as 14 instead of 7.
    int typed = 0;
    int objects = 0;
    struct Listener {
        int* typed;
        int* objects;
        void OnInt(const std::int32_t& value) { *typed += value; }
        void OnObject(const framework::Body& body) {
            // The pointer form of any_cast gives null for another type instead of throwing, so a
            // body holding something else is simply not counted.
            if (const auto* value = std::any_cast<std::int32_t>(&body)) {
                *objects += *value;
            }
        }
    } listener{&typed, &objects};
    // The two registrations fix the payload kinds the cases depend on: ints travel on the first
    // event, objects on the second.
    bus().RegisterT<std::int32_t>(
        "Event.Test.Ints", framework::Callback<const std::int32_t&>::Bind<&Listener::OnInt>(&listener));
    bus().RegisterT<framework::Body>(
        "Event.Test.Objects",
        framework::Callback<const framework::Body&>::Bind<&Listener::OnObject>(&listener));
    struct Case {
        bool useGeneric;
        const char* event;
        int typed;
        int objects;
    };
    const Case cases[] = {
        {true, "Event.Test.Ints", 7, 0},
        {true, "Event.Test.Objects", 0, 0},  // logged, not sent
        {false, "Event.Test.Ints", 0, 0},    // logged, not sent
        {false, "Event.Test.Objects", 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.useGeneric ? "typed to " : "as an object to ") + c.event);
        typed = objects = 0;
        auto& send = Add<SendEventOperation>();
        send.eventName = c.event;
        send.paramType = app::EParamType::Int;
        send.param = "7";
        send.useGeneric = c.useGeneric;
        // The operation finishes even when the kinds do not match and nothing is sent, so a badly
        // authored event cannot hold up the tutorial.
        EXPECT_TRUE(Update(Init(send)));
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(objects, c.objects);
    }
    // The teaching battle's end goes to the battle server, not the bus.
    typed = objects = 0;
    auto& end = Add<SendEventOperation>();
    // This type takes another route: record 999 goes to the driver, and although the event name
    // has a listener, that listener must hear nothing.
    end.sendEventType = SendEventOperation::TutorialSendEventType::TeachBattleEnd;
    end.eventName = "Event.Test.Ints";
    EXPECT_TRUE(Update(Init(end)));
    EXPECT_EQ(driver->records, (std::vector<std::int32_t>{999}));
    EXPECT_EQ(typed + objects, 0);
}

TEST_F(TutorialOperationsTest, ALoginOperationAsksForTheLoginAfterASecondAndAgainAfterAReset) {
    auto& login = Add<Login2Operation>();
    Init(login);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "after the reset");
        // Cleared for each run, so the comparison below shows exactly one request per run.
        states->asked.clear();
        int updates = 0;
        do {
            // 0.25 has an exact binary form, so four frames add up to exactly 1.0 s and the count
            // of 4 does not depend on rounding.
            harness.Step(0.25);
            ++updates;
        } while (!login.OnProcess() && updates < 100);
        EXPECT_EQ(updates, 4) << "done at the update where 1.0 s has passed";
        EXPECT_EQ(states->asked, (std::vector<app::GameStateId>{app::GameStateId::Login}));
        login.OnReset();
    }
}

TEST_F(TutorialOperationsTest, ACommandSetIsSentOnceAndAfterAReconnectAgainUnlessItsPlayersAreThere) {
    auto& request = Add<SendServerRequest2Operation>();
    // 0 is an ordinary id here and has to be sent like any other, not taken for "no request".
    request.requestID = 0;
    request.playerIDList = {1, 2};
    Init(request).OnEnter(nullptr);
    EXPECT_FALSE(Update(request));
    EXPECT_FALSE(Update(request));
    EXPECT_EQ(driver->requests, (std::vector<std::int32_t>{0})) << "sent once";
    // Plays the server's answer. Until it comes, the operation keeps waiting but does not send the
    // set a second time.
    driver->confirm();
    EXPECT_TRUE(Update(request));

    struct Case {
        std::vector<std::int32_t> battle;
        bool resent;
    };
    // After a reconnect the players in battle are compared with the operation's list. The same two
    // mean the set is still in effect, so nothing is sent and received stays true. With a third
    // player the lists differ: the set is sent again and the operation goes back to waiting for
    // its confirmation.
    for (const Case& c : {Case{{1, 2}, false}, Case{{1, 2, 3}, true}}) {
        driver->requests.clear();
        driver->battlePlayers = c.battle;
        bus().Send(app::event::names::BattleTutorialEvent::GO_TO_STEP);
        EXPECT_EQ(driver->requests.size(), c.resent ? 1u : 0u);
        EXPECT_EQ(request.received, !c.resent);
    }
}

TEST_F(TutorialOperationsTest, AJumpForAnUnknownModuleAppliesItsFailureValues) {
    auto& skip = *graph.allParams.emplace_back(
        std::make_unique<TutorialObjectNode::ParamStruct>("skip", 0.0f, TutorialObjectNode::ParamType::Int));
    // A target module that nobody has registered makes the jump fail. It still counts as done at
    // its first update, so the failure values are what steers the graph afterwards.
    auto& jump = Add<JumpToStep2Operation>();
    jump.targetModuleID = "NoSuchModule";
    auto& fail = *jump.failList.emplace_back(std::make_unique<TutorialNode::ParamNameValuePair>());
    fail.paramName = "skip";
    fail.value = 2.5f;
    auto& missing = *jump.failList.emplace_back(std::make_unique<TutorialNode::ParamNameValuePair>());
    // No parameter has this name. The entry has to be passed over without disturbing the one
    // before it.
    missing.paramName = "absent";
    EXPECT_TRUE(Update(Init(jump)));
    // The parameter is declared as Int, yet the 2.5 is kept without rounding.
    EXPECT_EQ(skip.valueUsed, 2.5f) << "the live value as authored";
    jump.OnReset();
    EXPECT_FALSE(jump.canJump);
}

TEST_F(TutorialOperationsTest, ElementStatesWaitForTheirControlsAndAViewKeepsItsActivation) {
    OpsTestView& home = AddModule("Home");
    auto* homeRect = home.gameObject().GetComponent<RectTransform>();
    // Controls are looked up by name in this component on the view. It starts empty, so the test
    // decides when each name can be found.
    auto& finder = home.gameObject().AddComponent<ui::TutorialGameObjectFinder>();
    auto& badge = RectTransform::Create("Badge", homeRect);
    auto& facade = Add<ElementFacade2Operation>();
    facade.viewPrefabName = "Home";
    auto& state =
        *facade.elementStates.emplace_back(std::make_unique<ElementFacade2Operation::ElementState>());
    state.elementPrefabName = "Badge";
    state.isActive = false;
    state.isTouchable = true;
    state.isHighLight = true;
    state.orderOffset = 2;
    auto& self =
        *facade.elementStates.emplace_back(std::make_unique<ElementFacade2Operation::ElementState>());
    // Registered below as the view's own object. Its isActive of false must not close the screen,
    // unlike the badge, which is hidden.
    self.elementPrefabName = "Self";
    self.isActive = false;
    Init(facade);
    EXPECT_FALSE(Update(facade)) << "nothing registered yet";
    finder.pairs.push_back({"Badge", engine::Handle<engine::GameObject>(&badge.gameObject())});
    // States are applied one by one as their controls turn up: the badge is already changed here
    // although the operation as a whole is not done.
    EXPECT_FALSE(Update(facade)) << "the second state still waits";
    EXPECT_FALSE(badge.gameObject().activeSelf());
    ASSERT_NE(badge.gameObject().GetComponent<engine::ui::Canvas>(), nullptr);
    // 40 from the driver, plus the offset of 2, plus 1. The canvas carries this order for the
    // highlight, and the raycaster checked next lets the raised control take touches.
    EXPECT_EQ(badge.gameObject().GetComponent<engine::ui::Canvas>()->sortingOrder(), 43);
    EXPECT_NE(badge.gameObject().GetComponent<ui::UIRaycaster>(), nullptr);
    finder.pairs.push_back({"Self", engine::Handle<engine::GameObject>(&home.gameObject())});
    EXPECT_TRUE(Update(facade));
    EXPECT_TRUE(home.gameObject().activeSelf()) << "a screen keeps its activation";

    auto& never = Add<ElementFacade2Operation>();
    never.viewPrefabName = "Home";
    // Without a kind of look-up there is no control to find, so the state stays open and keeps the
    // whole operation from finishing.
    never.elementStates.emplace_back(std::make_unique<ElementFacade2Operation::ElementState>())
        ->findTargetObjType = FindTargetObjType::None;
    EXPECT_FALSE(Update(Init(never)));
    EXPECT_FALSE(Update(never)) << "a state without a look-up never completes";
}

TEST_F(TutorialOperationsTest, ShowModuleAndForbidActAtOnce) {
    bool forbidden = false;
    struct Listener {
        bool* forbidden;
        void OnForbid(const bool& value) { *forbidden = value; }
    } listener{&forbidden};
    bus().RegisterT<bool>(app::event::names::BattleTutorialEvent::FORBID_OPERATION,
                          framework::Callback<const bool&>::Bind<&Listener::OnForbid>(&listener));
    auto& forbid = Add<ForbidOperation>();
    forbid.forbid = true;
    EXPECT_TRUE(Update(Init(forbid)));
    EXPECT_TRUE(forbidden);
    auto& record = Add<SendRecordOperation>();
    record.id = 12;
    // There is no update between entry and the check, so the record must be sent from OnEnter()
    // itself.
    Init(record).OnEnter(nullptr);
    EXPECT_EQ(driver->records, (std::vector<std::int32_t>{12})) << "sent on entry";
    // Processed without Init() or OnEnter(): it has nothing to prepare and is done at the first
    // update.
    EXPECT_TRUE(Update(Add<EmptyOperation>()));
}

// ---------------------------------------------------------------- objects and the mask

class TutorialMaskOperationTest : public TutorialOperationsTest {
protected:
    TutorialMaskOperationTest() {
        // The hall tutorial overlay as the client makes it: its view with the mask, registered.
        auto& root = RectTransform::Create("HallTutorialView");
        // Inactive while it is put together, so the view first becomes active with its mask field
        // set.
        root.gameObject().SetActive(false);
        overlay = &root.gameObject().AddComponent<hall::HallTutorialView>();
        auto& maskRect = RectTransform::Create("Mask", &root);
        maskRect.gameObject().AddComponent<engine::ui::Image>().SetColor({0, 0, 0, 0.6f});
        overlay->mask = &maskRect.gameObject().AddComponent<hall::TutorialMask>();
        root.gameObject().SetActive(true);
        module = framework::MediatorBase::Create<hall::HallTutorialModule>(overlay);
        registry.registry().RegisterLogicController("HallTutorial", module, 0);

        OpsTestView& home = AddModule("Home");
        auto& row = RectTransform::Create("BtnTutorialMissionReward",
                                          home.gameObject().GetComponent<RectTransform>());
        // The size matters for the hole: the diagonal of 200 by 100 is the 223.6 that the mask
        // test expects.
        row.SetSizeDelta({200, 100});
        home.gameObject().AddComponent<ui::TutorialGameObjectFinder>().pairs.push_back(
            {"BtnTutorialMissionReward", engine::Handle<engine::GameObject>(&row.gameObject())});
        target = &row;
    }

    // Builds the mask operation most tests here share, already initialised. Tests still change its
    // colour, target name or battle flag afterwards, so the operation has to read these when it is
    // processed, not in Init().
    ChangeMaskActive2Operation& MaskOverRow() {
        auto& op = Add<ChangeMaskActive2Operation>();
        op.isActive = true;
        op.findTargetObjType = FindTargetObjType::Name;
        op.targetModuleID = "Home";
        op.targetObjectName = "BtnTutorialMissionReward";
        op.enableClick = true;
        return Init(op);
    }

    kestrow::testing::LogCapture log;
    hall::HallTutorialView* overlay = nullptr;
    std::shared_ptr<hall::HallTutorialModule> module;
    RectTransform* target = nullptr;
};

TEST_F(TutorialMaskOperationTest, TheMaskOperationOpensTheHoleOverTheNamedControl) {
    // Starts hidden, so the operation has to activate the mask as well as open its hole.
    overlay->mask->gameObject().SetActive(false);
    auto& op = MaskOverRow();
    op.isChangeColor = true;
    op.color = {0.1f, 0.2f, 0.3f, 0.8f};
    EXPECT_TRUE(Update(op));
    hall::TutorialMask& mask = *overlay->mask;
    EXPECT_TRUE(mask.gameObject().activeSelf());
    EXPECT_TRUE(mask.enableClick);
    EXPECT_EQ(op.rectTransformForShow.Get(), target);
    EXPECT_EQ(op.TargetGameObjForTouch(), &target->gameObject()) << "the touch look-up uses the same name";
    EXPECT_EQ(mask.graphic()->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.8f}));
    // The hole reaches the shader as a global vector with the minimum in x, y and the maximum in
    // z, w. Its width z - x is the row's diagonal, sqrt(200² + 100²) = 223.6, so a circle of that
    // diameter encloses the whole control.
    const engine::Vector4 hole =
        engine::rendering::Shader::GetGlobalVector(hall::TutorialMask::kMinMaxProperty);
    EXPECT_NEAR(hole.z - hole.x, 223.6f, 0.1f);
    EXPECT_TRUE(log.Contains("tutorial mask: over BtnTutorialMissionReward at ("));

    // isActive is left at its default, which makes this a hiding operation; it needs no target.
    auto& hide = Add<ChangeMaskActive2Operation>();
    EXPECT_TRUE(Update(Init(hide)));
    EXPECT_FALSE(mask.gameObject().activeSelf());
}

TEST_F(TutorialMaskOperationTest, InBattleTheBattleScreensMaskShowsThoughItsArrowIsHidden) {
    // The battle tutorial screen as its template makes it: the mask under the arrow's hidden root.
    auto& root = RectTransform::Create("BattleTutorialView");
    root.gameObject().SetActive(false);
    auto& battleView = root.gameObject().AddComponent<BattleTutorialView>();
    auto& arrow = RectTransform::Create("Arrow", &root);
    // The mask is a child of the arrow, and both are switched off below. Activating the mask alone
    // would leave it invisible, so the operation has to activate its parent too, which is why the
    // check asks activeInHierarchy().
    auto& maskRect = RectTransform::Create("Mask", &arrow);
    maskRect.gameObject().AddComponent<engine::ui::Image>();
    battleView.arrowMask = &maskRect.gameObject().AddComponent<hall::TutorialMask>();
    battleView.arrow = &arrow.gameObject();
    maskRect.gameObject().SetActive(false);
    arrow.gameObject().SetActive(false);
    root.gameObject().SetActive(true);
    registry.registry().RegisterLogicController(
        "BattleTutorial", framework::MediatorBase::Create<BattleTutorialModule>(&battleView), 0);

    auto& op = MaskOverRow();
    // Set after Init() and before the update; it sends the operation to the battle screen's mask
    // instead of the overlay's.
    op.isInBattle = true;
    EXPECT_TRUE(Update(op));
    EXPECT_TRUE(battleView.arrowMask->gameObject().activeInHierarchy());
    EXPECT_EQ(battleView.arrowMask->targetForTouch(), target);
    EXPECT_TRUE(battleView.arrowMask->enableClick);
    EXPECT_EQ(overlay->mask->targetForTouch(), nullptr) << "the hall's mask is left alone";

    auto& hide = Add<ChangeMaskActive2Operation>();
    hide.isInBattle = true;
    EXPECT_TRUE(Update(Init(hide)));
    EXPECT_FALSE(battleView.arrowMask->gameObject().activeInHierarchy());
}

TEST_F(TutorialMaskOperationTest, ShowingTheMaskOpensAClosedOverlay) {
    // Closes the whole overlay, not just the mask, so activating the mask object alone would not
    // bring it onto the screen.
    overlay->gameObject().SetActive(false);
    EXPECT_TRUE(Update(MaskOverRow()));
    EXPECT_TRUE(overlay->gameObject().activeInHierarchy()) << "the hall tutorial overlay opened";
}

TEST_F(TutorialMaskOperationTest, TheMaskOperationWaitsForItsTargetToBeRegistered) {
    auto& op = MaskOverRow();
    // No control is registered under this name, so the look-up fails and is repeated at the next
    // update, which then reads the corrected name.
    op.targetObjectName = "NotYet";
    EXPECT_FALSE(Update(op));
    EXPECT_TRUE(overlay->mask->gameObject().activeSelf()) << "shown while it looks";
    op.targetObjectName = "BtnTutorialMissionReward";
    EXPECT_TRUE(Update(op));

    auto& open = Add<ChangeMaskActive2Operation>();
    open.isActive = true;
    EXPECT_TRUE(Update(Init(open))) << "no look-up: the mask without a hole, done at once";
}

TEST_F(TutorialMaskOperationTest, AnObjectOperationShowsFillsAndPlacesItsControl) {
    OpsTestView& home = *dynamic_cast<OpsTestView*>(driver->GetViewWithModuleID("Home"));
    auto& tip = RectTransform::Create("Tip", home.gameObject().GetComponent<RectTransform>());
    auto& child = RectTransform::Create("Icon", &tip);
    // Starts inactive so that the operation's showing it can be seen, and is left out of the
    // finder until later.
    tip.gameObject().SetActive(false);
    auto& op = Add<ChangeGameObjActive2Operation>();
    op.isActive = true;
    op.selfModuleID = "Home";
    op.selfName = "Tip";
    op.findTargetObjType = FindTargetObjType::Name;
    op.targetModuleID = "Home";
    op.targetObjectName = "BtnTutorialMissionReward";
    op.offset = {0, 80};
    auto& setting = *op.childSettings.emplace_back(std::make_unique<ChildSetting>());
    setting.childName = "Icon";
    setting.changeTransformSize = true;
    setting.localSize = {2, 3};
    target->SetAnchoredPosition({300, -100});
    Init(op);
    // Nothing may be applied halfway: while the control cannot be found it stays hidden.
    EXPECT_FALSE(Update(op)) << "its control is not registered yet";
    EXPECT_FALSE(tip.gameObject().activeSelf());
    home.gameObject().GetComponent<ui::TutorialGameObjectFinder>()->pairs.push_back(
        {"Tip", engine::Handle<engine::GameObject>(&tip.gameObject())});
    EXPECT_TRUE(Update(op));
    EXPECT_TRUE(tip.gameObject().activeSelf());
    // The authored size has two components, so the z scale becomes 0.
    EXPECT_EQ(child.transform().localScale(), (engine::Vector3{2, 3, 0}));
    // The target's (300, -100) plus the offset (0, 80) gives (300, -20).
    EXPECT_EQ(tip.anchoredPosition(), (engine::Vector2{300, -20})) << "on the target, moved by the offset";
}

TEST_F(TutorialMaskOperationTest, AFollowingControlOutlivesItsStepUntilAHidingOperationEndsIt) {
    OpsTestView& home = *dynamic_cast<OpsTestView*>(driver->GetViewWithModuleID("Home"));
    auto& tip = RectTransform::Create("Tip", home.gameObject().GetComponent<RectTransform>());
    home.gameObject().GetComponent<ui::TutorialGameObjectFinder>()->pairs.push_back(
        {"Tip", engine::Handle<engine::GameObject>(&tip.gameObject())});
    auto& follow = Add<ChangeGameObjActive2Operation>();
    follow.isActive = true;
    follow.selfModuleID = "Home";
    follow.selfName = "Tip";
    follow.findTargetObjType = FindTargetObjType::Name;
    follow.targetModuleID = "Home";
    follow.targetObjectName = "BtnTutorialMissionReward";
    follow.followOnUpdate = true;
    EXPECT_TRUE(Update(Init(follow)));
    // Ends the step but not the follow, which lives on in the graph's handler and no longer
    // depends on this operation.
    follow.OnReset();  // the step moved on
    TutorialHandler& handler = graph.tutorialHandler();
    // Moves the target, lets the handler run one update and returns where the tip now is, so each
    // check covers one follow step.
    const auto moveTargetAndUpdate = [&](engine::Vector2 to) {
        target->SetAnchoredPosition(to);
        handler.UpdatePos();
        return tip.anchoredPosition();
    };
    EXPECT_EQ(moveTargetAndUpdate({100, 0}), (engine::Vector2{100, 0}));
    EXPECT_EQ(moveTargetAndUpdate({150, 10}), (engine::Vector2{150, 10})) << "still following";

    // Names the same control with isActive at its default of false. It does not refer to the
    // following operation; hiding the tip is what ends the follow.
    auto& hide = Add<ChangeGameObjActive2Operation>();
    hide.selfModuleID = "Home";
    hide.selfName = "Tip";
    EXPECT_TRUE(Update(Init(hide)));
    EXPECT_FALSE(tip.gameObject().activeSelf());
    // The handler notices the hidden tip during its own update and drops the follow then. The
    // target moves to (-300, 0) afterwards, but the tip stays at its last position of (150, 10).
    handler.UpdatePos();  // the follow ends here
    EXPECT_EQ(moveTargetAndUpdate({-300, 0}), (engine::Vector2{150, 10}));
}

}  // namespace
}  // namespace kestrow::tutorial
