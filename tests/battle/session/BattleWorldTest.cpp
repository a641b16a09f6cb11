// The battle entity base and the world registry: components and scoped events, the three
// walks, player creation through the handed factory, queries, the battle-end reset, the model
// pools and the weapon attach table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/session/AttachInfo.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/SuppliesItem.h"
#include "engine/physics/Rigidbody.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleWorld.h"
#include "tests/battle/BattleFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle {
namespace {

using data::ECamp;
using testing::FakePlayer;
using testing::FakePlayerFactory;
using testing::FakePlayerRegistry;
using testing::MakePlayer;

// Counts its own steps, so a test can tell a component stepped once from one stepped twice or
// skipped.
struct CountingComponent final : IEntityComponent {
    int steps = 0;
    void EntityUpdate() override { ++steps; }
};

// Each test gets a new world registered on the process-wide facade, with fake players, assets and
// factory behind it. The destructor has to unregister what was put there, because the facade
// outlives the fixture and the next test registers the same proxy types.
class BattleWorldTest : public ::testing::Test {
protected:
    BattleWorldTest() {
        auto factory = std::make_unique<FakePlayerFactory>(players);
        // The raw pointer is taken before the unique_ptr moves into the services. The world owns
        // the factory from then on, so this pointer is good while the world stays registered.
        this->factory = factory.get();
        BattleSceneServices services;
        services.playerFactory = std::move(factory);
        services.playerData = players;
        services.assets = assets;
        services.battle = battle->Handle();
        // The clock reads through pointers to the fixture's own floats, so every walk sees 0.1 s
        // and every physics step 0.02 s unless a test changes them.
        frameTimes.times().deltaTime = &frameSeconds;
        frameTimes.times().fixedDeltaTime = &fixedSeconds;
        // The table's text has to be in place before the world is registered: the attach table
        // test finds the world ready without any further step.
        assets->texts[BattleSceneProxy::ATTACH_PATH] =
            R"({"d": {"Rifle": {"P": {"x": 1, "y": 2, "z": 3}, "T": "Back"}}})";
        framework::GameFacade::instance()->RegisterProxy(
            std::make_shared<BattleSceneProxy>(std::move(services)));
        world = framework::GameFacade::instance()->GetProxy<BattleSceneProxy>();
    }
    ~BattleWorldTest() override {
        // Most tests never call EndBattle, so this often unregisters a proxy that was not
        // registered, which has to be harmless.
        framework::GameFacade::instance()->UnRegisterProxy<BattleInfoProxy>();
        framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>();
    }
    // The battle ends as its state proxy takes the room's word.
    void EndBattle() {
        // Registers the state proxy on demand, so a test that doesn't call this runs with no
        // BattleInfoProxy from the fixture.
        auto* registry = framework::GameFacade::instance();
        registry->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
        registry->GetProxy<BattleInfoProxy>()->SetBattleEnd();
    }

    // A player created through the factory, as the battle players do.
    FakePlayer& Join(int id, ECamp camp, bool main = false) {
        // The data goes in first: a template that arrives for an id without data abandons the
        // creation, and GetPlayer would then have nothing to return.
        players->Add(id, camp, main);
        world->InstantiatePlayer(id, nullptr);
        // The fake factory holds each template load until it is answered, so this makes the
        // asynchronous creation finish before GetPlayer is asked.
        factory->AnswerAll();
        return *static_cast<FakePlayer*>(world->GetPlayer(id));
    }
    // Copies the ids out in list order. The expectations compare that order as well, and the copy
    // stays valid after the world takes its lent list back.
    static std::vector<int> Ids(const BattleSceneProxy::PlayerList& list) {
        std::vector<int> ids;
        for (const auto& p : list) {
            ids.push_back(p->data->id);
        }
        return ids;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    data::testing::DataFixture fixture;
    // The world steps a tenth of a second a frame, whatever the clock moved.
    float frameSeconds = 0.1f;
    float fixedSeconds = 0.02f;
    // Declared after the two floats its times point to, so it is destroyed before they are.
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
    std::shared_ptr<FakePlayerRegistry> players = std::make_shared<FakePlayerRegistry>();
    std::shared_ptr<testing::FakeAssets> assets = std::make_shared<testing::FakeAssets>();
    FakePlayerFactory* factory = nullptr;
    // Built as a member initializer, so the constructor body can already take its handle for the
    // services.
    std::unique_ptr<BattleContext> battle =
        app::MakeBattleContext(framework::GameFacade::instance()->context());
    // Not owned: the facade holds the proxy, and the pointer ends with the unregistration in the
    // destructor.
    BattleSceneProxy* world = nullptr;
};

// Components are stepped once each before the hook; an inactive entity is skipped by every walk
// but keeps its registrations; scoped sends reach their own entity and the plain name.
TEST_F(BattleWorldTest, EntitiesStepTheirComponentsAndHearTheirOwnEvents) {
    FakePlayer& five = Join(5, ECamp::TeamA);
    FakePlayer& six = Join(6, ECamp::TeamB);
    auto component = std::make_shared<CountingComponent>();
    // The same component is added twice on purpose. The count of 1 after one walk shows that the
    // second add did not register it again.
    five.AddComponent(component);
    five.AddComponent(component);
    std::vector<std::string> heard;
    five.RegisterEntityEvent("hit", framework::Callback<>([&] { heard.push_back("5 scoped"); }));
    five.RegisterCommonEvent("hit", framework::Callback<>([&] { heard.push_back("5 plain"); }));
    six.RegisterEntityEvent("hit", framework::Callback<>([&] { heard.push_back("6 scoped"); }));
    // One send calls the sender's scoped handler and then the handler on the plain name. The
    // scoped handler of entity 6 stays silent although it uses the same name.
    five.SendEntityEvent("hit");
    EXPECT_EQ(heard, (std::vector<std::string>{"5 scoped", "5 plain"}));

    world->UpdateEntities();
    world->FixedUpdateEntities();
    world->LateUpdateEntities();
    EXPECT_EQ(component->steps, 1);
    EXPECT_EQ((std::vector<int>{five.updates, five.fixedUpdates, five.lateUpdates}),
              (std::vector<int>{1, 1, 1}));

    // All four counters must stay at 1 through three more walks, which shows that the component is
    // skipped together with its entity.
    five.SetIsActive(false);
    world->UpdateEntities();
    world->FixedUpdateEntities();
    world->LateUpdateEntities();
    EXPECT_EQ((std::vector<int>{five.updates, five.fixedUpdates, five.lateUpdates, component->steps}),
              (std::vector<int>{1, 1, 1, 1}));
    heard.clear();
    five.SendEntityEvent("hit");
    EXPECT_EQ(heard.size(), 2u) << "an inactive entity still hears";

    // The object is still used after its removal, so what has gone at this point is its handlers
    // and its place in the world, not yet the memory behind the reference.
    ASSERT_TRUE(world->RemovePlayer(5, false));
    heard.clear();
    five.SendEntityEvent("hit");
    EXPECT_TRUE(heard.empty()) << "no handler outlives Destroy";
    EXPECT_EQ(world->GetEntity(5), nullptr);
}

// An entity hears and sends on the bus of the client whose world holds it, whichever registry is
// current: a second client's world in the same process keeps its entities' events to itself.
TEST_F(BattleWorldTest, AnEntityTalksOnTheBusOfTheWorldThatHoldsIt) {
    // A second registry beside the current one. It is never made current, so anything that looks
    // up the current instance would reach the wrong bus.
    framework::GameFacade other;
    other.Init();
    other.RegisterProxy(std::make_shared<BattleSceneProxy>(BattleSceneServices{}));
    auto* otherWorld = other.GetProxy<BattleSceneProxy>();
    auto& drop = engine::GameObject::Create("Drop").AddComponent<SuppliesItem>();
    drop.data = std::make_shared<SuppliesData>(30, 1, engine::Vector3::zero(), engine::Vector3::one(),
                                               DropWayEnum::drop_normal, ESuppliesState::active, 0.0f);
    // The drop joins the other world before it registers any handler, because the world that holds
    // an entity decides which bus its registrations go to.
    ASSERT_TRUE(otherWorld->suppliesManager().Add(30, drop, true));
    // The scoped key names this entity's event in full, so the test can listen and send with it
    // directly on either bus.
    const framework::DispatchableKey key = drop.EntityKey("hit");

    std::vector<std::string> heard;
    drop.RegisterEntityEvent("hit", framework::Callback<>([&] { heard.push_back("entity"); }));
    framework::CommonEventObserver current;
    current.Register(key, framework::Callback<>([&] { heard.push_back("current bus"); }));
    // The observer on the current bus listens to the very same key, so hearing just "entity"
    // proves that the send stayed on the other world's bus.
    drop.SendEntityEvent("hit");
    EXPECT_EQ(heard, std::vector<std::string>{"entity"});

    heard.clear();
    // The same key is now sent by hand on each bus in turn. Each send reaches the one handler
    // registered there, so the order is "entity", then "current bus".
    other.GetManager<framework::EventManager>()->Send(key.View());
    framework::GameFacade::instance()->GetManager<framework::EventManager>()->Send(key.View());
    EXPECT_EQ(heard, (std::vector<std::string>{"entity", "current bus"}));

    // The drop is not removed by hand. Unregistering its world alone has to end its registration,
    // and the send on the same bus afterwards shows that it did.
    other.UnRegisterProxy<BattleSceneProxy>();
    heard.clear();
    other.GetManager<framework::EventManager>()->Send(key.View());
    EXPECT_TRUE(heard.empty()) << "its world's end takes its registrations";
}

// A failing entity is reported with its id and the walk goes on with the next one.
TEST_F(BattleWorldTest, AnEntityThatThrowsIsReportedAndTheWalkGoesOn) {
    // The throwing player joins first, so an update counted on the second one shows that the walk
    // got past the exception.
    FakePlayer& broken = Join(1, ECamp::TeamA);
    FakePlayer& next = Join(2, ECamp::TeamA);
    broken.throwOnUpdate = true;
    world->UpdateEntities();
    EXPECT_EQ(next.updates, 1);
    EXPECT_EQ(fixture.log().CountContaining("entity 1 failed: broken player"), 1u);
}

TEST_F(BattleWorldTest, PlayersAreCreatedOnceAndEveryCallerIsAnswered) {
    players->Add(4, ECamp::TeamA);
    std::vector<std::string> answers;
    // Makes a callback that writes the caller's name, the id and the outcome, so one list shows
    // both who was answered and in what order.
    auto record = [&](const char* who) {
        return [&answers, who](int id, bool ready) {
            answers.push_back(std::string(who) + " " + std::to_string(id) +
                              (ready ? " ready" : " abandoned"));
        };
    };
    world->InstantiatePlayer(4, record("first"));
    // The second call comes while the template is still loading. It joins the waiting callers
    // instead of starting a load, and one answer then serves both in call order.
    world->InstantiatePlayer(4, record("second"));
    EXPECT_EQ(factory->templateLoads.size(), 1u) << "one template load";
    factory->AnswerAll();
    EXPECT_EQ(answers, (std::vector<std::string>{"first 4 ready", "second 4 ready"}));
    auto& player = *static_cast<FakePlayer*>(world->GetPlayer(4));
    answers.clear();
    // The player exists by now, so the caller is answered within the call: no second Init and no
    // new template load.
    world->InstantiatePlayer(4, record("again"));
    EXPECT_EQ(player.inits, 1);
    EXPECT_EQ(answers, (std::vector<std::string>{"again 4 ready"}));
    EXPECT_TRUE(factory->templateLoads.empty());

    // No battle data when the template arrives: the entry goes and the callers hear of it.
    answers.clear();
    // Id 9 was never added to the registry, so the creation is bound to be abandoned when its
    // template arrives.
    world->InstantiatePlayer(9, record("lost"));
    factory->AnswerAll();
    EXPECT_EQ(answers, (std::vector<std::string>{"lost 9 abandoned"}));
    EXPECT_EQ(world->loadingPlayerCount(), 0u);
    // Had the abandoned entry stayed in the loading list, this call would wait on a load that is
    // already over. A new template load shows that it did not.
    world->InstantiatePlayer(9, record("retry"));
    EXPECT_EQ(factory->templateLoads.size(), 1u) << "a later call loads again";
}

// Until the room join gives the local player data there is no main player id; the queries
// leave out the replay copy (id 0) and the local player as they should.
TEST_F(BattleWorldTest, TheQueriesAndTheMainPlayerId) {
    EXPECT_EQ(world->MainPlayerID(), BattleSceneProxy::kNoMainPlayerID);
    Join(3, ECamp::TeamA, true);
    Join(0, ECamp::TeamA);
    Join(7, ECamp::TeamA);
    Join(8, ECamp::TeamB);
    EXPECT_EQ(world->MainPlayerID(), 3);
    // NoTeam with both flags off filters nothing and gives every player in the order of joining,
    // the replay copy included.
    EXPECT_EQ(Ids(world->GetPlayersAll(ECamp::NoTeam, false, false)), (std::vector<int>{3, 0, 7, 8}));
    EXPECT_EQ(Ids(world->GetOthers()), (std::vector<int>{7, 8}));
    // The camp query keeps the local player 3 but drops id 0, although both are in TeamA.
    // GetOthers above drops both.
    EXPECT_EQ(Ids(world->GetPlayersByCamp(ECamp::TeamA)), (std::vector<int>{3, 7}));
    // The three queries above each borrowed a pooled list. A walk takes them back, so a caller
    // must not keep a returned list past the next UpdateEntities.
    EXPECT_EQ(world->playerSubManager().pooledListCount(), 3u);
    world->UpdateEntities();
    EXPECT_EQ(world->playerSubManager().pooledListCount(), 0u) << "lent lists are back after the next walk";

    players->Add(11, ECamp::TeamB);
    std::vector<bool> told;
    // Player 11 is left loading on purpose: the clear has to cancel a creation under way and tell
    // its caller false, not just remove finished players.
    world->InstantiatePlayer(11, [&](int, bool ready) { told.push_back(ready); });
    world->ClearAllWithOutMainPlayer();
    // The replay copy stays along with the local player; 7 and 8 are gone.
    EXPECT_EQ(Ids(world->GetPlayersAll(ECamp::NoTeam, false, false)), (std::vector<int>{3, 0}));
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(players->GetPlayerData(7), nullptr) << "removed players' data goes too";
}

// An id of another kind's entity is refused without touching it.
TEST_F(BattleWorldTest, AnIdTakenByAnotherKindIsRefusedWithoutSideEffects) {
    FakePlayer& player = Join(12, ECamp::TeamA);
    auto& drop = engine::GameObject::Create("Drop").AddComponent<SuppliesItem>();
    // The drop carries id 12, which the player already holds. Ids are shared by all kinds of
    // entity in a world, so the later one is refused.
    drop.data = std::make_shared<SuppliesData>(12, 1, engine::Vector3::zero(), engine::Vector3::one(),
                                               DropWayEnum::drop_normal, ESuppliesState::active, 0.0f);
    EXPECT_FALSE(world->suppliesManager().Add(12, drop, true));
    EXPECT_EQ(world->GetPlayer(12), &player);
    EXPECT_EQ(world->playerSubManager().items().size(), 1u);
    EXPECT_TRUE(world->suppliesManager().items().empty());
    // Removing through the wrong kind's manager must fail too, or a supply message could take a
    // player out of the world.
    EXPECT_FALSE(world->suppliesManager().Remove(12));
    EXPECT_EQ(world->GetPlayer(12), &player);
    // A null entity is refused and logged with the id it was meant for.
    EXPECT_FALSE(world->AddEntity(13, nullptr));
    EXPECT_EQ(fixture.log().CountContaining("Add A Null Entity : 13"), 1u);
}

TEST_F(BattleWorldTest, TheBattleEndResetRepeatsForHalfASecond) {
    FakePlayer& player = Join(2, ECamp::TeamA);
    world->UpdateEntities();
    EXPECT_EQ(player.resets, 0);
    EndBattle();
    // Both walks add to one clock, 0.12 s a round. Four rounds make 8 resets and 0.48 s; the fifth
    // update still starts below 0.5, so it resets a ninth time and takes the clock to 0.58. Its
    // physics step and the five rounds after it reset nothing.
    for (int i = 0; i < 10; ++i) {
        world->UpdateEntities();       // 0.1 s each
        world->FixedUpdateEntities();  // 0.02 s each
    }
    EXPECT_EQ(player.resets, 9) << "0.5 s reached after five frames and four physics steps";
    EXPECT_GE(world->clearPlayerStateTime(), BattleSceneProxy::kBattleEndResetTime);
}

TEST_F(BattleWorldTest, DistancesUseTheLocalPlayersPositionOfThePreviousFrame) {
    FakePlayer& main = Join(1, ECamp::TeamA, true);
    FakePlayer& other = Join(2, ECamp::TeamB);
    // With the local player at the origin this is a 3-4-5 triangle, hence the distance of 5.
    other.transform().SetPosition({3, 4, 0});
    world->UpdateEntities();
    EXPECT_FLOAT_EQ(other.data->distToMainPlayer, 5.0f);
    // The true distance is now 4, but this walk still measures from the origin. The new position
    // counts from the walk after it.
    main.transform().SetPosition({3, 0, 0});
    world->UpdateEntities();
    EXPECT_FLOAT_EQ(other.data->distToMainPlayer, 5.0f) << "last frame's position";
    world->UpdateEntities();
    EXPECT_FLOAT_EQ(other.data->distToMainPlayer, 4.0f);
    other.SetIsActive(false);
    main.transform().SetPosition({3, 4, 0});
    // Two walks, because the first would show the old distance even for an active player. A
    // refreshed value would be 0 by the second.
    world->UpdateEntities();
    world->UpdateEntities();
    EXPECT_FLOAT_EQ(other.data->distToMainPlayer, 4.0f) << "not refreshed while inactive";
}

TEST_F(BattleWorldTest, MotionModelsArePooledByPathAndPutAtRest) {
    assets->AddTemplate("Mine");
    // The path listed twice asks for two models, and both land in the same pool. "Missing" has no
    // template, so it yields no model and no error.
    world->PreloadMotionModels({"Mine", "Mine", "Missing"}, nullptr);
    EXPECT_EQ(world->PoolSize("Mine"), 2u) << "one pool for a path listed twice";
    EXPECT_EQ(world->PoolSize("Missing"), 0u);
    EXPECT_EQ(world->GetFreeMotionModel("Missing"), nullptr);

    engine::GameObject* model = world->GetFreeMotionModel("Mine");
    ASSERT_NE(model, nullptr);
    // The model is made active and moving, so the checks after its return can tell that it was
    // really put at rest.
    model->SetActive(true);
    auto& body = model->AddComponent<engine::physics::Rigidbody>();
    body.SetVelocity({1, 2, 3});
    world->FreeMotionModel("Mine", model);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(model->transform().parent(), &world->preloadParent());
    EXPECT_EQ(body.velocity(), engine::Vector3::zero());
    // The other "Mine" model is still in the pool, so getting this very one back shows that the
    // last returned is the first lent.
    EXPECT_EQ(world->GetFreeMotionModel("Mine"), model) << "on top of its pool";

    engine::GameObject& stranger = engine::GameObject::Create("Stranger");
    auto handle = stranger.GetHandle();
    world->FreeMotionModel("Unknown", &stranger);
    // The handle is checked after an engine step, which leaves room for a destruction that takes
    // effect at the end of a frame.
    fixture.engine().Step();
    EXPECT_FALSE(handle) << "a path without a pool destroys the model";
}

// The table's entries place the weapon; a name it lacks takes the default placement, at the
// weapon's own size. The registry is ready once the table arrived.
TEST_F(BattleWorldTest, TheAttachTableGivesPlacementsAndAFullSizeDefault) {
    ASSERT_TRUE(world->IsReady());
    // The text asset is given back once it has been read, and just once.
    EXPECT_EQ(assets->unloaded, std::vector<std::string>{BattleSceneProxy::ATTACH_PATH});
    const auto& rifle = world->attachInfo().Get("Rifle");
    EXPECT_EQ(rifle.P, (engine::Vector3{1, 2, 3}));
    // The table's entry has no S, so an absent scale means full size, not zero.
    EXPECT_EQ(rifle.S, engine::Vector3::one());
    EXPECT_EQ(rifle.T, "Back");
    const auto& missing = world->attachInfo().Get("Pistol");
    // The same address for two missing names: they share one default placement instead of each
    // adding an entry.
    EXPECT_EQ(&missing, &world->attachInfo().Get("Knife"));
    EXPECT_EQ(missing.S, engine::Vector3::one());
    EXPECT_EQ(missing.R, engine::Quaternion::identity());

    // read tells whether the text as a whole gives a table, which is a separate question from
    // whether its entry "A" is usable.
    struct Case {
        const char* text;
        bool read;
    };
    // A root or a "d" that is not an object, or text cut short, gives no table. A bad entry spoils
    // only itself: "A" as a number is passed over, and 1e99, beyond a float's range of about
    // 3.4e38, does not become a scale. Both then read as full size.
    for (const Case& c :
         {Case{"[]", false}, Case{"{\"d\": 3}", false}, Case{"{\"d\": {\"A\": 1}}", true},
          Case{"{\"d\": {\"A\": {\"S\": {\"x\": 1e99, \"y\": 0, \"z\": 0}}}}", true}, Case{"{", false}}) {
        auto info = AttachInfo::Read(c.text);
        EXPECT_EQ(info.has_value(), c.read) << c.text;
        if (info) {
            EXPECT_EQ(info->Get("A").S, engine::Vector3::one()) << c.text;
        }
    }
}

}  // namespace
}  // namespace kestrow::battle
