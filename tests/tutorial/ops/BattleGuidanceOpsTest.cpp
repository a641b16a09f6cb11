// The battle guidance operations of both tutorials in a battle world of the test's own: a local
// player on a 20 m floor with its surface built, the effect pool with arrow and circle templates,
// the input queue and a main camera at the origin looking along +z.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "framework/events/EventManager.h"
#include "presentation/PresentationTables.h"
#include "presentation/effects/ParticlesManager.h"
#include "tests/battle/BattleFakes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/FixedFrameTime.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "tools/graphwriter/GraphWriter.h"
#include "tools/tablewriter/TableWriter.h"
#include "tutorial/graph/Segment.h"
#include "tutorial/graph/StepNode.h"
#include "tutorial/graph/TutorialDeserializer.h"
#include "tutorial/graph/TutorialObjectNode.h"
#include "tutorial/ops/GuidanceOperations.h"
#include "tutorial/steps/StepOperations.h"
#include "tutorial/steps/TutorialObject.h"

namespace kestrow::tutorial {
namespace {

using engine::Vector2;
using engine::Vector3;

// Row ids tie the fixture together: 82 is the arrow whose pool ArrowPool() reads, 77 the circle.
// The prefabPath values reach the template loader, where "Fx/arrow" picks the line template and
// any other path a particle system, so a renamed path here changes which template is built.
constexpr const char* kGuidanceEffectRows = R"({
  "columns": ["id:int", "name:string", "prefabPath:string", "offsetVector3:vector3", "keepTime:float",
              "AttachPoint:string", "forward:string", "loop:int", "radius:float", "needScale:int",
              "scaleFactor:float", "preloadInBattle:int"],
  "rows": [
    [82, "move arrow", "Fx/arrow", [0, 0, 0], -1, "", "", 1, 1, 0, 1, 1],
    [77, "move circle", "Fx/circle", [0, 0, 0], -1, "", "", 1, 1, 0, 1, 1]
  ]})";

// Fixture whose constructor builds the world in a fixed order: effect table, effect pools, input
// queue, floor, navigation surface, camera, battle world, player, graph. Later stages look up what
// earlier ones registered. The tests then fill in an operation's fields, pass it through Graph(),
// enter it and drive OnProcess() themselves.
class BattleGuidanceOpsTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the world leaves the registry
    // while the registry, the clock and the engine still exist. In the test that has already
    // unregistered the world this is a second call.
    ~BattleGuidanceOpsTest() override { registry.registry().UnRegisterProxy<battle::BattleSceneProxy>(); }
    BattleGuidanceOpsTest() {
        // Loaded ahead of particles.Init() and the preloads, which name their effects by the row
        // ids of this table.
        config::TableManager::LoadOneTableByContent<presentation::TableEffectCfg>(
            tools::WriteTableText(kGuidanceEffectRows, std::string(presentation::TableEffectCfg::kName)));
        // Calls done before returning, so a template is there at once and no frame has to pass
        // between a preload and the first use of an effect.
        particles.SetTemplateLoader(
            [this](const std::string& path, std::function<void(engine::Handle<engine::GameObject>)> done) {
                done(engine::Handle(&GuidanceTemplate(path)));
            });
        particles.Init();
        particles.PreloadParticle(82);
        particles.PreloadParticle(77);
        // InputsPushed() and PoppedTurns() dereference the instance without a check, so it has to
        // be created here.
        battle::InputManager::CreateInstance();

        engine::GameObject& floor = engine::GameObject::Create("Floor");
        // A box 1 m high centred at y = -0.5 has its top at y = 0, the height of the player and of
        // the move targets. It reaches 10 m from the origin along x and z, so targets such as (5,
        // 0, 5) and (4, 0, 6) lie on it.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::physics::BoxCollider>().size = {20, 1, 20};
        // The surface is built from the physics world as it is now, so the floor's collider must
        // come first. A collider added later would not be part of this mesh.
        auto navigation = std::make_shared<battle::NavMeshHelper>(
            engine::navigation::NavMesh::Build(harness.engine().physics(), {}));
        battle::NavMeshHelper::SetIn(registry.registry(), navigation);

        engine::GameObject& eye = engine::GameObject::Create("Camera");
        eye.AddComponent<engine::Camera>();
        eye.SetTag("MainCamera");

        auto made = std::make_unique<battle::testing::FakePlayerFactory>(players);
        // Taken before the pointer is moved into the services: the move hands over ownership but
        // leaves the factory at its address, so it can still be told to answer below.
        battle::testing::FakePlayerFactory& factory = *made;
        battle::BattleSceneServices services;
        services.playerFactory = std::move(made);
        services.playerData = players;
        services.assets = std::make_shared<battle::testing::FakeAssets>();
        // Hands over the address of the member, not its value, so frameSeconds has to outlive its
        // readers. It is set before the world is created.
        frameTimes.times().deltaTime = &frameSeconds;
        world = std::make_shared<battle::BattleSceneProxy>(std::move(services));
        registry.registry().RegisterProxy(world);
        // The data entry for id 1 exists before the world is asked to instantiate that id, and
        // mainPlayer() is read after the factory has answered. Reading it earlier could leave the
        // pointer the tests use null.
        players->Add(1, data::ECamp::TeamA, true);
        world->InstantiatePlayer(1, nullptr);
        factory.AnswerAll();
        player = world->mainPlayer();
        player->transform().SetPosition({0, 0, 0});
        // The host pointer is empty: the operations tested here work from the registry context
        // alone.
        graph.Prepare(
            ETutorialContextType::TutorialTip,
            TutorialGraphServices{registry.registry().context(), std::weak_ptr<ITutorialGraphHost>()});
    }

    // Templates live outside the scenes: their parts sit on the root.
    engine::GameObject& GuidanceTemplate(const std::string& path) {
        engine::GameObject& templ = engine::GameObject::CreateTemplate(path);
        if (path == "Fx/arrow") {
            templ.AddComponent<engine::rendering::LineRenderer>();
        } else {
            // Without this the system would start playing by itself; the tests look at its scale
            // and activation, not at running particles.
            templ.AddComponent<engine::effects::ParticleSystem>().main.playOnAwake = false;
        }
        return templ;
    }

    // Attaches an operation to the graph and initialises it, but does not enter it, so a test can
    // chain OnEnter() or do something in between. Fields that Init() may read must be set before
    // the call. The graph does not take ownership; the operation stays a local of the test.
    template <class Op>
    Op& Graph(Op& op) {
        op.tutorialObj = &graph;
        op.Init();
        return op;
    }
    // Counts the queued inputs and leaves them in place, unlike PoppedTurns().
    int InputsPushed() const { return battle::InputManager::instance()->Count(); }
    // Empties the input queue and returns its Vector2 inputs in list order. Inputs holding another
    // type are dropped as well, so a second call sees just what was pushed since the first.
    std::vector<Vector2> PoppedTurns() {
        battle::InputManager::InputList list;
        battle::InputManager::instance()->PopAll(&list);
        std::vector<Vector2> turns;
        for (const auto& input : list) {
            if (const auto* turn = input.Value<Vector2>()) {
                turns.push_back(*turn);
            }
        }
        return turns;
    }
    // Dereferences the pool of effect 82, which the preload in the constructor has to have made.
    const app::SceneObjectPool& ArrowPool() const { return *particles.Pool(82); }

    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    // The world steps a thirtieth of a second a frame, whatever the clock moved.
    float frameSeconds = 1.0f / 30.0f;
    // Built from the registry, so it must stay declared after it; being destroyed in reverse
    // order, it also goes first.
    kestrow::testing::FrameTimeScope frameTimes{registry.registry()};
    kestrow::testing::TableScope tables;
    presentation::ParticlesManager& particles = presentation::ParticlesManager::CreateInstance();
    std::shared_ptr<data::testing::FakePlayerRegistry> players =
        std::make_shared<data::testing::FakePlayerRegistry>();
    std::shared_ptr<battle::BattleSceneProxy> world;
    // Not owned. Null until the constructor has instantiated player 1.
    battle::PlayerEntity* player = nullptr;
    TutorialObjectNode graph;
};

// ---------------------------------------------------------------- move

TEST_F(BattleGuidanceOpsTest, AMoveIsDoneInsideItsRadiusOnly) {
    struct Case {
        float distance;
        bool done;
    };
    // The threshold is left at its default, and the two distances bracket it: 0.79 m counts as
    // arrived, 0.8 m does not.
    for (const Case c : {Case{0.79f, true}, Case{0.8f, false}}) {
        WaitMoveTo2Operation move;
        move.targetPosition = {5, 0, 5};
        Graph(move).OnEnter(nullptr);
        // Moved after OnEnter(), so the operation has to read the position when it is processed.
        // The offset is along x alone, which makes the distance to the target equal to c.distance.
        player->transform().SetPosition(move.targetPosition - Vector3(c.distance, 0, 0));
        harness.Step();
        EXPECT_EQ(move.OnProcess(), c.done) << c.distance;
        EXPECT_EQ(move.guide().arrowShown(), !c.done) << "hidden on arrival only";
        // Gives the effects back before the next case enters a new operation for the same player.
        move.OnReset();
    }
}

TEST_F(BattleGuidanceOpsTest, AMoveShowsTheArrowAlongThePathAndItsCircleAtTheTarget) {
    WaitMoveTo2Operation move;
    move.targetPosition = {4, 0, 6};
    Graph(move).OnEnter(nullptr);
    // Fatal checks, because the lines below dereference the circle and the arrow.
    ASSERT_TRUE(move.guide().arrowShown());
    ASSERT_TRUE(move.guide().circleShown());
    EXPECT_EQ(move.guide().circle()->transform().position(), move.targetPosition);
    // The scale is expected on the transform of each particle system found, so the loop asks every
    // system rather than the circle's root alone.
    for (auto* system : move.guide().circle()->GetComponentsInChildren<engine::effects::ParticleSystem>()) {
        EXPECT_EQ(system->transform().localScale(), Vector3(2, 2, 2)) << "each particle system doubled";
    }
    ASSERT_NE(move.guide().agent(), nullptr);
    EXPECT_FALSE(move.guide().agent()->updatePosition) << "the agent only computes paths";

    // A frame has to pass before the update: the scroll offset checked below grows with the
    // frame's time and would otherwise have no reason to leave 0.
    harness.Step();
    EXPECT_FALSE(move.OnProcess());
    auto* line = move.guide().arrow()->GetComponentInChildren<engine::rendering::LineRenderer>(true);
    // Start and end are the least a drawn path can have, and GetPosition(0) below needs at least
    // one point.
    ASSERT_GE(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).y, 0.15f, 1e-4f) << "raised over the surface";
    // The line ends at the target (4, 0, 6) lifted by the same 0.15 m as its first point.
    EXPECT_NEAR(Vector3::Distance(line->GetPosition(line->positionCount() - 1), {4, 0.15f, 6}), 0.0f, 1e-3f);
    engine::rendering::MaterialPropertyBlock block;
    line->GetPropertyBlock(block);
    EXPECT_EQ(block.GetVector("_RangeFactor"), engine::Vector4(26.6f, 0.5f, 0, 0));
    // The z component of _MainTex_ST is the horizontal texture offset, so the value given to the
    // material must be the one the guide keeps.
    EXPECT_FLOAT_EQ(block.GetVector("_MainTex_ST").z, move.guide().arrowOffsetX());
    EXPECT_LT(move.guide().arrowOffsetX(), 0.0f) << "the texture scrolls back by the frame's time";
    EXPECT_EQ(player->transform().position(), Vector3(0, 0, 0)) << "the guide never moves the player";
}

TEST_F(BattleGuidanceOpsTest, AMoveWithoutALineNeitherAddsAnAgentNorDraws) {
    WaitMoveTo2Operation move;
    move.targetPosition = {4, 0, 6};
    // Turns off path drawing, not the effects: arrow and circle are still taken and shown, but the
    // line stays at 0 points and the player gets no agent component.
    move.needShowLine = false;
    Graph(move).OnEnter(nullptr);
    harness.Step();
    EXPECT_FALSE(move.OnProcess());
    EXPECT_TRUE(move.guide().arrowShown());
    EXPECT_TRUE(move.guide().circleShown());
    EXPECT_EQ(player->gameObject().GetComponent<engine::navigation::NavMeshAgent>(), nullptr);
    EXPECT_EQ(
        move.guide().arrow()->GetComponentInChildren<engine::rendering::LineRenderer>(true)->positionCount(),
        0);
}

TEST_F(BattleGuidanceOpsTest, AMoveResetBeforeArrivalHidesItsEffectsAndGivesThemBack) {
    WaitMoveTo2Operation move;
    move.targetPosition = {4, 0, 6};
    Graph(move).OnEnter(nullptr);
    harness.Step();
    move.OnProcess();
    // Handles are taken before the reset, since the guide may let go of its pointers then. A
    // handle's Get() can still tell afterwards whether the object exists.
    engine::Handle<engine::GameObject> arrow(move.guide().arrow());
    engine::Handle<engine::GameObject> circle(move.guide().circle());
    ASSERT_EQ(ArrowPool().GetUsingCount(), 1);

    move.OnReset();
    EXPECT_EQ(ArrowPool().GetUsingCount(), 0) << "the arrow is back in its pool";
    ASSERT_NE(arrow.Get(), nullptr);
    EXPECT_FALSE(arrow->activeSelf());
    // The circle may be destroyed or merely inactive, while the arrow above must survive inactive,
    // ready for its pool to hand out again.
    EXPECT_TRUE(circle.Get() == nullptr || !circle->activeSelf()) << "the circle leaves the screen";
}

TEST_F(BattleGuidanceOpsTest, AMoveWithoutALocalPlayerWaits) {
    WaitMoveTo2Operation move;
    move.targetPosition = {4, 0, 6};
    // Done before OnEnter(), so the operation starts without a world. It must neither finish nor
    // take an arrow from the pool.
    registry.registry().UnRegisterProxy<battle::BattleSceneProxy>();  // out of the battle
    Graph(move).OnEnter(nullptr);
    EXPECT_FALSE(move.OnProcess());
    EXPECT_EQ(move.guide().arrow(), nullptr);
}

TEST_F(BattleGuidanceOpsTest, TheArrowPathSplitsEachLegIntoSurfacePointsATenthOfAMetreApart) {
    // Corners 0.35 m apart and 0.5 m over the floor: the points between are put onto the floor.
    const auto* navigation = battle::NavMeshHelper::In(registry.registry());
    std::vector<Vector3> corners = {{1, 0.5f, 1}, {1.35f, 0.5f, 1}};
    // Fills the list up to 4 entries with the empty-corner marker. The builder must stop at the
    // markers; taken as corners, they would add legs and the path would have more than the 5
    // points expected below.
    corners.resize(4, Vector3(0, engine::navigation::kEmptyCornerY, 0));
    std::vector<Vector3> path;
    MoveGuide::BuildArrowPath(corners, navigation->navMesh(), path);

    // One leg of 0.35 m holds three points between its ends, near x = 1.1, 1.2 and 1.3; with both
    // corners that makes 5.
    ASSERT_EQ(path.size(), 5u);
    // The corners are passed through at their own height of 0.5 m. Just the points between them
    // are put onto the floor, which is why the loop runs from 1 to 3.
    EXPECT_EQ(path.front(), corners[0]);
    EXPECT_EQ(path.back(), corners[1]);
    for (std::size_t j = 1; j <= 3; ++j) {
        EXPECT_NEAR(path[j].x, 1.0f + 0.1f * static_cast<float>(j), 0.13f) << j;
        EXPECT_NEAR(path[j].y, 0.0f, 1e-3f) << "on the surface";
    }
}

TEST_F(BattleGuidanceOpsTest, BothGraphFilesCarryTheMoveAndTheMainFileTheDrag) {
    struct Case {
        GraphFile file;
        const char* op;
    };
    // The main file is tried with both operations, the tip file with the move alone. The number 1
    // for targetPosType must come back as FromTableRoomRule.
    for (const Case c : {Case{GraphFile::Main, R"({"class": "WaitMoveTo2Operation", "targetPosType": 1,
                                             "targetPosition": [1, 2, 3], "thresholdRadius": 1.5,
                                             "needShowLine": false})"},
                         Case{GraphFile::Tip, R"({"class": "WaitMoveTo2Operation", "targetPosType": 1,
                                            "targetPosition": [1, 2, 3], "thresholdRadius": 1.5,
                                            "needShowLine": false})"},
                         Case{GraphFile::Main, R"({"class": "WaitDragTo2Operation", "targetPos": [1, 2, 3],
                                             "screenRadius": 1.5})"}}) {
        // Wraps the operation in the smallest graph that can hold it: one segment with one start
        // step, so index 0 is right at each level below.
        const std::string text =
            std::string(R"({"class": "TutorialObjectNode", "allSegments": [{"class": "Segment",
            "ID": 1, "steps": [{"class": "StepNode", "ID": 1, "isStart": true, "allOps": [)") +
            c.op + "]}]}]}";
        // Written and loaded with the same file kind; the two have to agree for the bytes to be
        // read back.
        const auto bytes = tools::WriteGraphText(text, c.file);
        GraphLoad load = LoadTutorialGraph(c.file, bytes);
        ASSERT_NE(load.graph, nullptr) << load.error;
        auto& step = dynamic_cast<StepNode&>(*load.graph->allSegments[0]->steps[0]);
        OperationNode* op = step.allOps[0].get();
        // Branches on the type that was really loaded. An operation that is neither a move nor a
        // drag fails at the ASSERT_NE in the other branch.
        if (auto* move = dynamic_cast<WaitMoveTo2Operation*>(op)) {
            EXPECT_EQ(move->targetPosType, WaitMoveTo2Operation::EFetchTargetPosType::FromTableRoomRule);
            EXPECT_EQ(move->targetPosition, Vector3(1, 2, 3));
            EXPECT_EQ(move->thresholdRadius, 1.5f);
            EXPECT_FALSE(move->needShowLine);
        } else {
            auto* drag = dynamic_cast<WaitDragTo2Operation*>(op);
            ASSERT_NE(drag, nullptr);
            EXPECT_EQ(drag->targetPos, Vector3(1, 2, 3));
            EXPECT_EQ(drag->screenRadius, 1.5f);
        }
    }
}

// ---------------------------------------------------------------- drag

TEST_F(BattleGuidanceOpsTest, ADragShowsItsGuideOnceAndEndsOnlyForAPointInFront) {
    int shown = 0;
    int hidden = 0;
    Vector3 guided;
    auto& bus = *registry.registry().context().events();
    bus.RegisterT<Vector3>(app::event::names::BattleTutorialEvent::SHOW_DRAG_GUIDE,
                           framework::Callback<const Vector3&>([&](const Vector3& at) {
                               ++shown;
                               guided = at;
                           }));
    bus.Register(app::event::names::BattleTutorialEvent::HIDE_DRAG_GUIDE,
                 framework::Callback<>([&] { ++hidden; }));

    WaitDragTo2Operation behind;
    behind.targetPos = {0, 0, -10};  // straight behind: its projection falls on the centre
    Graph(behind).OnEnter(nullptr);
    // Five updates must give one show event and no completion: a test of the projected point alone
    // would take this target for centred, so the depth has to be checked too.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(behind.OnProcess());
    }
    EXPECT_EQ(shown, 1) << "once per run, however long it waits";
    EXPECT_EQ(guided, behind.targetPos);

    WaitDragTo2Operation ahead;
    // Also projects onto the centre, but from the front, so the first update both shows the guide
    // and ends the wait, which sends the one hide event.
    ahead.targetPos = {0, 0, 10};
    Graph(ahead).OnEnter(nullptr);
    EXPECT_TRUE(ahead.OnProcess());
    EXPECT_EQ(hidden, 1);
    // The count runs 1 for the target behind, 2 for the target ahead and 3 here, as the reset lets
    // the same operation show its guide again.
    ahead.OnReset();
    ahead.OnProcess();
    EXPECT_EQ(shown, 3) << "again after a reset";
}

// ---------------------------------------------------------------- view turn

TEST_F(BattleGuidanceOpsTest, ATurnPlansBothAxesToEndTogether) {
    struct Case {
        Vector3 target;
        float pitch;
        float hRotate, vRotate, hSpeed, vSpeed;
    };
    const Case cases[] = {
        // 45° to the right at the default pitch: 110°/s horizontally, no vertical turn.
        {{10, 0, 10}, 0, 45, 0, 110, 0},
        // 45° to the left and 30° of pitch: the horizontal leads, the vertical ends with it.
        {{-10, 0, 10}, 30, -45, 30, -110, 110.0f * 30 / 45},
        // Pitch beyond 180 reads as the short way round; it leads at full speed past 90°.
        {{0, 0, 10}, 260, 0, -100, 0, -160},
    };
    // In the second case the horizontal turn takes 45 / 110 = 0.409 s and the vertical one 30 /
    // 73.3, the same time. In the third, 260 reads as 260 - 360 = -100, and with no horizontal
    // angle the vertical speed is not scaled down.
    for (const Case& c : cases) {
        const RotatePlan plan = RotatePlan::Plan({0, 0, 0}, {0, 0, 1}, c.target, c.pitch, 0);
        EXPECT_NEAR(plan.m_hRotate, c.hRotate, 1e-3f) << c.target.x;
        EXPECT_NEAR(plan.m_vRotate, c.vRotate, 1e-3f) << c.pitch;
        EXPECT_NEAR(plan.hRotateSpeed, c.hSpeed, 1e-3f);
        EXPECT_NEAR(plan.vRotateSpeed, c.vSpeed, 1e-3f);
    }
}

TEST_F(BattleGuidanceOpsTest, ATurnPushesItsStepsAndCutsTheLastToLandOnTheAngle) {
    WaitAutoRotateOperation turn;
    turn.targetPos = {10, 0, 10};
    Graph(turn).OnEnter(nullptr);
    ASSERT_TRUE(turn.planned);
    int updates = 0;
    // OnProcess() runs once more than Step(), since the call that returns true ends the loop
    // before another frame. That is where the updates + 1 pushes come from. The limit of 100 keeps
    // a turn that never ends from hanging the test.
    while (!turn.OnProcess() && updates < 100) {
        harness.Step();
        ++updates;
    }
    const std::vector<Vector2> turns = PoppedTurns();
    ASSERT_EQ(static_cast<int>(turns.size()), updates + 1) << "every update pushes, the last too";
    float total = 0;
    for (const Vector2& step : turns) {
        total += step.x;
        EXPECT_EQ(step.y, 0.0f);
    }
    EXPECT_NEAR(total, 45.0f, 1e-3f) << "exactly the angle";
    EXPECT_GT(turns.back().x, 0.0f);
    // Compared with turns[1], the first step pushed after a harness frame; turns[0] was pushed
    // before the loop's first frame and may rest on another frame time.
    EXPECT_LT(turns.back().x, turns[1].x) << "the last step is cut to the remaining angle";
    // 45 degrees at 110 degrees a second take about 0.409 s; the slack covers the rounding to
    // whole frames.
    EXPECT_NEAR(static_cast<float>(updates) * static_cast<float>(kestrow::testing::EngineHarness::kFrame),
                45.0f / 110, 0.04f);
}

TEST_F(BattleGuidanceOpsTest, ATurnWithNothingToTurnIsDoneAtOnceAndPushesNothing) {
    // Straight ahead at the default pitch: both angles 0.
    WaitAutoRotateOperation turn;
    turn.targetPos = {0, 0, 10};
    Graph(turn).OnEnter(nullptr);
    harness.Step();
    EXPECT_TRUE(turn.OnProcess());
    EXPECT_EQ(InputsPushed(), 0);
    // With both angles 0, scaling one speed by the ratio of the angles would divide 0 by 0, so the
    // plan has to handle this case on its own.
    EXPECT_TRUE(std::isfinite(turn.plan.hRotateSpeed) && std::isfinite(turn.plan.vRotateSpeed));

    // The same target for the step-list form of the operation, which runs through Execute() and
    // must likewise finish at once without input.
    steps::TutorialObject list(registry.registry().context(), nullptr);
    auto step = std::make_unique<steps::Step>();
    // The step owns the operation through a unique_ptr, so moving the step into the list leaves
    // the operation at its address and this reference stays valid.
    auto& twin = static_cast<steps::WaitAutoRotate&>(
        *step->operations.emplace_back(std::make_unique<steps::WaitAutoRotate>()));
    twin.targetPos = {0, 0, 10};
    list.AddStep(std::move(step));
    EXPECT_TRUE(twin.Execute());
    EXPECT_EQ(InputsPushed(), 0);
}

}  // namespace
}  // namespace kestrow::tutorial
