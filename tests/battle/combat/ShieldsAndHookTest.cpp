// The riot shield, the energy shield, the hook and the flying knife as their owners make them in a
// world: where they go, what they report, the shield's one drop and fall, the energy shield's
// colour, the hook's flight back or to its target and the knife's aim past its thrower.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CSP_CancelSkill.pb.h"
#include "CSP_UseSlot.pb.h"
#include "battle/combat/EnergyShieldBehaviour.h"
#include "battle/combat/HookBehaviour.h"
#include "battle/combat/RPGBehaviour.h"
#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/combat/SummonedWorld.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {
namespace {

namespace shieldIds = ::kestrow::protocol::ids;
using data::battle::ESummoned;
using data::battle::ESummonedState;

// Builds summoned objects through their owner's own creation call and checks where they end up,
// how they look and which packets leave the client. SetUp fills the summoned and skill tables,
// registers a template under the path named by each table row, and hands the world to the player
// setup. A test then adds players, creates an object with Make and drives it with Step, which
// moves both clocks, the engine and the world together. The tests share uids between the object,
// its world record and its packet, so one number finds all three.
constexpr int kShieldOwner = 7;
constexpr int kShieldOther = 8;
constexpr int kShieldRiotRow = 81;
constexpr int kShieldEnergyRow = 111;
constexpr int kShieldHookRow = 121;
constexpr int kShieldKnifeRow = 101;
constexpr int kShieldRiotSkill = 510;
constexpr int kShieldSlot = 2;

class ShieldsAndHookTest : public ::testing::Test {
protected:
    // The order matters for the tests: rows, templates and p.setup->summoned are all in place
    // before a test makes its first player. A row's path must equal a template's path, since the
    // path is the link between the two.
    void SetUp() override {
        serverTime = 5;
        net.clockEdge->delay = 0.0f;
        AddRow(kShieldRiotRow, ESummoned::RiotShield, "summoned/riot");
        // AddRow returns the stored row, so the fields that matter to one kind only are set on the
        // spot. This radius comes back as the shield's scale of 2.5 on all three axes.
        AddRow(kShieldEnergyRow, ESummoned::EnergyShield, "summoned/energy").workRadius = 2.5f;
        AddRow(kShieldHookRow, ESummoned::Hook, "summoned/hook").throwSpeed = 10;
        SummonedRow& knife = AddRow(kShieldKnifeRow, ESummoned::FlyKnife, "summoned/knife");
        knife.throwSpeed = 30;
        // The knife gets a spawn offset of its own, 1.5 up and 0.5 forward. It is why the
        // crosshair test below allows a small angle between the ray and the flight.
        knife.createPosOffset = {0, 1.5f, 0.5f};
        SkillLook riot;
        riot.id = kShieldRiotSkill;
        riot.summonedId = kShieldRiotRow;
        // The wait between cancelling the shield and its fall. With 0.5 s, the cancel test finds
        // the shield still in the hand after 0.4 s and free after 0.6 s.
        riot.castAnimationTimeEvent = 0.5f;
        p.tables->skills[kShieldRiotSkill] = riot;

        engine::GameObject& shield = assets->AddTemplate("summoned/riot");
        // The riot shield needs all three parts: the cancel test reads the body's velocity, Shown
        // needs a renderer to look at, and the trigger check looks for a collider among the
        // children.
        shield.AddComponent<engine::physics::Rigidbody>();
        shield.AddComponent<engine::rendering::MeshRenderer>();
        engine::GameObject::Create("Collider", &shield.transform())
            .AddComponent<engine::physics::BoxCollider>();
        engine::GameObject& energy = assets->AddTemplate("summoned/energy");
        // The colour test reads the start colour of this particle system, which sits on a child
        // and not on the shield's root.
        engine::GameObject::Create("Sphere_instance", &energy.transform())
            .AddComponent<engine::effects::ParticleSystem>();
        engine::GameObject& hook = assets->AddTemplate("summoned/hook");
        hook.AddComponent<engine::physics::Rigidbody>();
        // The rope of the hook; the flight-back test expects it to hold two points.
        hook.AddComponent<engine::rendering::LineRenderer>();
        assets->AddTemplate("summoned/knife").AddComponent<engine::physics::Rigidbody>();

        auto services = std::make_shared<SummonedServices>();
        services->client = net.facade->context();
        services->tables = p.tables;
        services->battle = net.battle->Handle();
        // The frame times keep a pointer to the fixture's field, so the addition in Step is seen
        // without setting it again.
        frameTimes.times().realtime = &realtime;
        // The ray is read when a throw asks for it, not when the services are built. A test
        // therefore sets it after SetUp but before Make; a test that leaves it unset gives an
        // empty optional.
        services->crosshairRay = [this] { return ray; };
        p.setup->summoned =
            std::make_shared<SummonedWorld>([this] { return net.world.get(); }, assets, services);
    }

    // Uses the id both as the key and as the row's own id, so the two cannot drift apart. Calling
    // it again with the same id changes the existing row.
    SummonedRow& AddRow(int id, ESummoned type, const char* path) {
        SummonedRow& row = p.tables->summoned[id];
        row.id = id;
        row.itemType = type;
        row.motionPrefabPath = path;
        return row;
    }
    // Making the player is not enough: it is also added to the world under the same id, as the
    // hook's target is given to the hook as a bare player id.
    NetPlayerCtrl& Player(int id, bool main) {
        NetPlayerCtrl& player = p.Make(id, data::ECamp::TeamA, main);
        net.world->AddPlayer(id, &player);
        return player;
    }
    // The object `uid` of `owner`, made as the owner's creation makes it.
    template <class T>
    T* Make(PlayerCtrlBase& owner, int row, int uid, int skill = 0, int hp = 100) {
        // The start position (1, 0, 1) is shared by all objects made here. Tests that expect
        // another place, such as the energy shield at its owner's feet, rely on it being different
        // from the owner's position.
        SummonedPlacement placement;
        placement.startPosition = {1, 0, 1};
        owner.summonedItems().InstantiateSummonedItem(serverTime, 10000, true, row, uid,
                                                      static_cast<float>(hp), placement, skill, kShieldSlot,
                                                      ESummonedState::notActive, false);
        // Looks the object up again by uid and gives null both when nothing was made and when the
        // object is of another type. That is why the tests assert on the pointer before using it.
        return dynamic_cast<T*>(net.world->GetSummonedController(uid));
    }
    // Counts by message type over all that was sent since the fixture was built, so a second
    // packet of the same kind shows as 2 even if other messages lie between.
    int SentCount(int id) const {
        int n = 0;
        for (const auto& sent : net.Sent()) {
            n += sent.msgType == id ? 1 : 0;
        }
        return n;
    }
    // Runs whole frames of equal length. Step(0.1f, 6) is six updates of a tenth of a second,
    // which is not the same as one update of 0.6 s for anything that moves or waits per frame. The
    // server time is left alone.
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Both clocks move before the frame runs, so the engine's frame and the world's update
            // that follow see the same new time.
            realtime += seconds;
            // The players' engine is the current one.
            p.fixture.engine().clock().Advance(seconds);
            engine::Engine::Current().Frame();
            net.world->UpdateEntities();
        }
    }
    // One disabled renderer is enough to count as hidden. Inactive children are included, and an
    // object with no renderer at all counts as shown, so the answer means something only for
    // templates that have one.
    static bool Shown(const engine::GameObject& object) {
        for (auto* renderer : object.GetComponentsInChildren<engine::rendering::Renderer>(true)) {
            if (!renderer->enabled()) {
                return false;
            }
        }
        return true;
    }

    PlayersFixture net;
    PlayerFixture p;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    // The objects' battle clock, without a playback delay.
    float& serverTime = net.serverTime;
    float realtime = 100;
    // Declared after net, whose facade it takes, and after realtime, whose address it is given;
    // members are destroyed in reverse order, so it goes before both.
    kestrow::testing::FrameTimeScope frameTimes{*net.facade};
    std::optional<engine::Ray> ray;
};

TEST_F(ShieldsAndHookTest, TheOwnersShieldIsHeldAtOnceAndReported) {
    NetPlayerCtrl& owner = Player(kShieldOwner, true);
    auto* shield = Make<RiotShieldBehaviour>(owner, kShieldRiotRow, 1001, kShieldRiotSkill);
    ASSERT_NE(shield, nullptr);
    // No Step has run yet: the owner's shield must be visible straight from its creation, unlike
    // another player's in the next test.
    EXPECT_TRUE(Shown(shield->gameObject()));
    EXPECT_EQ(shield->transform().parent(), &SummonedBehaviourBase::LeftHand(owner));
    EXPECT_FALSE(owner.riotShieldDropped());
    ASSERT_EQ(SentCount(shieldIds::CSP_UseSlot), 1);
    message::CSP_UseSlot use;
    // The use packet must be the last one sent, as only the back of the list is parsed.
    ASSERT_TRUE(use.ParseFromString(net.Sent().back().body));
    EXPECT_EQ(use.type(), message::CustomEnum::skill_active);
    EXPECT_EQ(use.motioninfo().uid(), 1001);
    EXPECT_EQ(use.skillid(), kShieldRiotSkill);
    // Held but not working: the trigger is off.
    const auto* collider = shield->gameObject().GetComponentInChildren<engine::physics::Collider>(true);
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_FALSE(collider->enabled());
}

TEST_F(ShieldsAndHookTest, AnotherPlayersShieldShowsAfterAShortDelayAndReportsNothing) {
    NetPlayerCtrl& other = Player(kShieldOther, false);
    auto* shield = Make<RiotShieldBehaviour>(other, kShieldRiotRow, 1002, kShieldRiotSkill);
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(Shown(shield->gameObject()));
    // The two steps put the delay between 0.03 s and 0.06 s: still hidden after the first, shown
    // after the second.
    Step(0.03f);
    EXPECT_FALSE(Shown(shield->gameObject()));
    Step(0.03f);
    EXPECT_TRUE(Shown(shield->gameObject()));
    EXPECT_EQ(SentCount(shieldIds::CSP_UseSlot), 0);
}

TEST_F(ShieldsAndHookTest, ACancelledShieldFallsOnceAndTheServersDeletionAddsNothing) {
    NetPlayerCtrl& owner = Player(kShieldOwner, true);
    auto* shield = Make<RiotShieldBehaviour>(owner, kShieldRiotRow, 1003, kShieldRiotSkill);
    ASSERT_NE(shield, nullptr);
    // The drop and the server's deletion come one after the other with no frame between them, so
    // the deletion arrives while the shield still waits in the hand. Only the drop may send a
    // cancel packet.
    shield->Drop(true);
    shield->HandleDelete();
    EXPECT_EQ(SentCount(shieldIds::CSP_CancelSkill), 1);
    EXPECT_EQ(shield->gameObject().layer(), RiotShieldBehaviour::kIngoreRaycastLayer);
    // It waits the skill's cast event time in the hand, then falls free once.
    Step(0.4f);
    EXPECT_FALSE(owner.riotShieldDropped());
    Step(0.2f);
    EXPECT_TRUE(owner.riotShieldDropped());
    // Falling free means three things together: no parent, a body moved by physics, and the push
    // speed on it.
    EXPECT_EQ(shield->transform().parent(), nullptr);
    const auto* body = shield->gameObject().GetComponent<engine::physics::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(body->velocity().magnitude(), RiotShieldBehaviour::kPushSpeed, 1e-4f);
    // A second deletion, this time after the fall, must not send another cancel or start the fall
    // again.
    shield->HandleDelete();
    EXPECT_EQ(SentCount(shieldIds::CSP_CancelSkill), 1);
    // Counted from the frame of the fall, the object still exists after 2.9 s and is gone after
    // 3.1 s. The controller and the record must both go, or the world would keep data for an
    // object that no longer exists.
    Step(2.9f);
    EXPECT_NE(net.world->GetSummonedController(1003), nullptr);
    Step(0.2f);
    EXPECT_EQ(net.world->GetSummonedController(1003), nullptr);
    EXPECT_EQ(net.world->GetSummonedData(1003), nullptr);
}

TEST_F(ShieldsAndHookTest, AShieldWithoutItsSkillRowFallsAtOnceAndHurtsStopAtZero) {
    NetPlayerCtrl& other = Player(kShieldOther, false);
    // Skill 999 has no row here, so there is no cast event time to wait for. With 30 life, two
    // hurts of 20 would give -10, and the life must stop at 0.
    auto* shield = Make<RiotShieldBehaviour>(other, kShieldRiotRow, 1004, 999, 30);
    ASSERT_NE(shield, nullptr);
    shield->DoHurt(20);
    shield->DoHurt(20);
    EXPECT_FLOAT_EQ(shield->itemData()->hp(), 0);
    shield->HandleDelete();
    // No Step lies between the deletion and this check, so the fall happens inside HandleDelete.
    // No cancel is sent, because the shield belongs to another player.
    EXPECT_TRUE(other.riotShieldDropped());
    EXPECT_EQ(SentCount(shieldIds::CSP_CancelSkill), 0);
}

TEST_F(ShieldsAndHookTest, TheEnergyShieldSizesToItsRadiusAndColoursByItsLife) {
    NetPlayerCtrl& owner = Player(kShieldOwner, true);
    owner.transform().SetPosition({3, 0, 4});
    auto* shield = Make<EnergyShieldBehaviour>(owner, kShieldEnergyRow, 1101, 7);
    ASSERT_NE(shield, nullptr);
    // The shield stands where its owner stands, at (3, 0, 4), and not at the placement's (1, 0,
    // 1).
    EXPECT_EQ(shield->transform().position(), engine::Vector3(3, 0, 4));
    EXPECT_EQ(shield->transform().localScale(), engine::Vector3(2.5f, 2.5f, 2.5f));
    ASSERT_EQ(SentCount(shieldIds::CSP_UseSlot), 1);
    message::CSP_UseSlot use;
    ASSERT_TRUE(use.ParseFromString(net.Sent().back().body));
    // The energy shield reports a normal skill with an install position, where the riot shield
    // reports an active one.
    EXPECT_EQ(use.type(), message::CustomEnum::skill_normal);
    EXPECT_TRUE(use.motioninfo().has_installposition());

    // Make gave the object 100 life, so with this maximum the share starts at exactly 1.
    shield->itemData()->SetMaxHP(100);
    // Held by reference, so the later reads see the colour that DoHurt has just written.
    const auto& sphere =
        shield->gameObject().GetComponentInChildren<engine::effects::ParticleSystem>(true)->main;
    struct Case {
        float hurt;
        engine::Color expected;
    };
    // Full life shows the death colour; the blend follows the share of life left.
    for (const Case& c : {Case{0, EnergyShieldBehaviour::deathColor},
                          Case{50, engine::Color::Lerp(EnergyShieldBehaviour::normalColor,
                                                       EnergyShieldBehaviour::deathColor, 0.5f)},
                          Case{50, EnergyShieldBehaviour::normalColor}}) {
        // The hurts add up over the loop, so the order of the cases counts: 0 leaves 100 of 100,
        // then 50 leaves half, then 50 more leaves nothing, for blends of 1, 0.5 and 0.
        shield->DoHurt(c.hurt);
        EXPECT_NEAR(sphere.startColor.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(sphere.startColor.a, c.expected.a, 1e-5f);
    }
    // The battle ends as its state proxy takes the room's word.
    net.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
    net.facade->GetProxy<BattleInfoProxy>()->SetBattleEnd();
    // The end of the battle is noticed in an update, so a frame must run before the shield is
    // found inactive.
    Step(0.1f);
    EXPECT_FALSE(shield->gameObject().activeSelf());
}

TEST_F(ShieldsAndHookTest, AHookWorkingWithoutATargetFliesBackAndStopsNearItsStart) {
    NetPlayerCtrl& other = Player(kShieldOther, false);
    auto* hook = Make<HookBehaviour>(other, kShieldHookRow, 1201);
    ASSERT_NE(hook, nullptr);
    // Puts the hook 5 m out along z from the placement's start at z = 1, with the same x and y, so
    // the whole way back shows in z alone.
    hook->transform().SetPosition({1, 0, 6});
    hook->UpdateState(serverTime, true, 1000, {1, 0, 6}, engine::Quaternion::identity(),
                      ESummonedState::working, 1000, 1000, 0, 0, false, false);
    Step(0.1f);
    EXPECT_TRUE(hook->flyingBack());
    // 10 m/s for a tenth of a second each frame.
    EXPECT_NEAR(hook->transform().position().z, 5.0f, 1e-3f);
    // After the first frame 4 m are left. Four frames cover them at 1 m each, and the two spare
    // ones show that the hook stays near its start and does not fly past.
    Step(0.1f, 6);
    EXPECT_TRUE(hook->flightBackFinished());
    EXPECT_LT((hook->transform().position() - hook->startPosition).magnitude(), 0.1f);
    const auto* rope = hook->gameObject().GetComponent<engine::rendering::LineRenderer>();
    EXPECT_EQ(rope->positionCount(), 2);
}

TEST_F(ShieldsAndHookTest, AHookWithATargetFollowsThatPlayer) {
    NetPlayerCtrl& other = Player(kShieldOther, false);
    // The target must be in the world before the update that names it by its id, 5.
    NetPlayerCtrl& target = Player(5, false);
    auto* hook = Make<HookBehaviour>(other, kShieldHookRow, 1202);
    ASSERT_NE(hook, nullptr);
    hook->UpdateState(serverTime, true, 1000, {}, engine::Quaternion::identity(), ESummonedState::working,
                      1000, 1000, 5, 1, false, false);
    // Two places show that the target is followed and not read once. They lie about 5.5 m apart,
    // while a hook at 10 m/s covers 0.5 m in a frame of 0.05 s, so it is set on the chest and does
    // not fly there.
    for (const engine::Vector3& at : {engine::Vector3(2, 0, 2), engine::Vector3(4, 1, -3)}) {
        target.transform().SetPosition(at);
        Step(0.05f);
        EXPECT_EQ(hook->transform().position(), SummonedBehaviourBase::ChestPosition(target));
    }
    EXPECT_FALSE(hook->flyingBack());
}

TEST_F(ShieldsAndHookTest, AHookAimedAtTheOpenSkyFliesTowardsTheFarPointOfTheRay) {
    NetPlayerCtrl& owner = Player(kShieldOwner, true);
    // Starts 50 m up and points upwards, so it meets nothing and the aim falls back to the point
    // at kAimDistance along the ray.
    ray = engine::Ray({0, 50, 0}, {0, 1, 1});
    auto* hook = Make<HookBehaviour>(owner, kShieldHookRow, 1203, 7);
    ASSERT_NE(hook, nullptr);
    const engine::Vector3 far = ray->GetPoint(HookBehaviour::kAimDistance);
    // The direction runs from the hook's own start to the far point, not along the ray, because
    // the two do not begin at the same place.
    const engine::Vector3 expected = (far - hook->startPosition).normalized();
    EXPECT_NEAR(engine::Vector3::Dot(hook->transform().forward(), expected), 1.0f, 1e-4f);
    message::CSP_UseSlot use;
    ASSERT_TRUE(use.ParseFromString(net.Sent().back().body));
    EXPECT_EQ(use.motioninfo().type(), message::CustomEnum::motion_type_straightLine);
    // The reported velocity is the unit direction times the row's throw speed of 10.
    EXPECT_NEAR(use.motioninfo().startvelocity().z(), expected.z * 10, 1e-3f);
}

// The camera behind the thrower looks through its body at a wall 10 m ahead: a throw aimed along
// the crosshair goes to the wall, not back at the body.
TEST_F(ShieldsAndHookTest, KnifeAndHookFlyAtWhatTheCrosshairShowsBeyondTheThrowersOwnBody) {
    NetPlayerCtrl& owner = Player(kShieldOwner, true);
    engine::GameObject& body = engine::GameObject::Create("Box_chest", &owner.transform());
    // The ray starts at z = -3 and height 1.5, so it enters this box at z = -0.5, well before the
    // wall's near face at z = 9.5. Taking the first hit would aim the throw backwards.
    body.transform().SetLocalPosition({0, 1.5f, 0});
    body.SetLayer(10);
    body.AddComponent<engine::physics::BoxCollider>().size = {1, 1, 1};
    engine::GameObject& wall = engine::GameObject::Create("wall");
    wall.transform().SetPosition({0, 1.5f, 10});
    wall.AddComponent<engine::physics::BoxCollider>().size = {4, 4, 1};
    Step(0.02f);
    ray = engine::Ray({0, 1.5f, -3}, {0, 0, 1});
    struct Throw {
        const char* what;
        SummonedBehaviourBase* made;
        float speed;
    };
    // The entries of a braced list are evaluated in order, so the knife's packet is sent before
    // the hook's. The loop over the packets below depends on that.
    const Throw throws[] = {
        {"knife", Make<FlyKnifeBehaviour>(owner, kShieldKnifeRow, 1204, 7), 30},
        {"hook", Make<HookBehaviour>(owner, kShieldHookRow, 1205, 7), 10},
    };
    for (const Throw& thrown : throws) {
        SCOPED_TRACE(thrown.what);
        ASSERT_NE(thrown.made, nullptr);
        // Its spawn point lies a little aside of the ray: towards the wall, nearly straight ahead.
        EXPECT_GT(thrown.made->transform().forward().z, 0.95f) << "not back at its thrower";
    }
    // Each use went out with its flight towards the wall.
    ASSERT_GE(net.Sent().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        message::CSP_UseSlot use;
        // Reads the last two packets, oldest first: i = 0 is the knife, i = 1 the hook. The limits
        // are 28.5 of 30 and 9.5 of 10.
        ASSERT_TRUE(use.ParseFromString(net.Sent()[net.Sent().size() - 2 + i].body));
        EXPECT_GT(use.motioninfo().startvelocity().z(), 0.95f * throws[i].speed) << throws[i].what;
        EXPECT_EQ(use.motioninfo().type(), message::CustomEnum::motion_type_straightLine);
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
