// The local player's skills through its real machines on a manual clock: held skills with their
// cast and their placement ghost, instant skills, skills sent at once, the riot shield in its own
// slot, the skill buttons' refusals and the back-stab and cutter target checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CSP_AssaultEnd.pb.h"
#include "CSP_PickWeapon.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/AssistShadow.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/combat/WeaponControlHandlers.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/GamePlayProxy.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "framework/events/EventManager.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"

namespace kestrow::battle::testing {
namespace {

namespace skillIds = ::kestrow::protocol::ids;

// The main player is set up under id 1 in SetUp and then moved to this id, so buffs, spawned names
// and the world entry must all use 7.
constexpr int kSkillPlayerID = 7;
constexpr int kSkillRifle = 301;
// Seconds per Step. The skill rows give milliseconds, so a 100 ms pre-cast lasts about 5 steps and
// a 200 ms cast about 10; the step counts in the tests are chosen against these figures and must
// change with this value.
constexpr float kSkillStep = 0.02f;
// The slots and their skills: a held mine (drag, 2), an active-cast buff (4), an instant strike
// (click, 1), a skill sent at once (0), a riot shield (3), a back-stab and a cutter (click), and
// a charge's detonator (click).
constexpr int kMineSlot = 1, kMineSkill = 501, kMineSummoned = 901;
constexpr int kActiveSlot = 2, kActiveSkill = 502;
constexpr int kStrikeSlot = 3, kStrikeSkill = 503;
constexpr int kAtOnceSlot = 4, kAtOnceSkill = 504;
// The uid is the id of the shield's summoned record. It is neither the slot nor the skill, and
// ChangeToHoldRiot takes all three as plain ints, so their order matters.
constexpr int kRiotSlot = 5, kRiotSkill = 505, kRiotUID = 4242;
constexpr int kHuntSlot = 6, kHuntSkill = 506;
constexpr int kCutterSlot = 7, kCutterSkill = 507;
constexpr int kDetonatorSlot = 8, kDetonatorSkill = 508;

// The summoned objects' world as the skill states reach it: ghosts answered when the test says.
class SkillTestSummonedWorld final : public ISummonedWorld {
public:
    void RecordCreate(int, const data::battle::ReplaySummonedItemCreate&) override {}
    // Files the record under its own id and replaces an earlier one with the same id. The pointer
    // is dereferenced, so it must not be null.
    bool AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record) override {
        records[record->id] = record;
        return true;
    }
    bool HasSummonedData(int uuID) const override { return records.contains(uuID); }
    engine::GameObject* GetFreeMotionModel(const std::string&) override { return nullptr; }
    // Nothing is loaded here. The callback waits in pending until Answer is called, which lets a
    // test act while the ghost is still on its way. The path stays in loads as a history, even
    // after the answer.
    void LoadModel(const std::string& path, std::function<void(engine::GameObject*)> done) override {
        loads.push_back(path);
        pending.push_back(std::move(done));
    }
    // No behaviour object is ever built here. Whether one is said to exist is decided separately
    // by withBehaviour, so a test can offer a shield with or without its object.
    ISummonedBehaviour* GetSummonedBehaviour(const SummonedRow&,
                                             std::shared_ptr<data::battle::SummonedDataBase>,
                                             engine::GameObject&, const SummonedPlacement&, int) override {
        return nullptr;
    }
    // Returns null for an unknown id. The pointer belongs to the stored record, so it should not
    // be kept across RemoveSummonedData.
    const data::battle::SummonedDataBase* GetSummonedData(int uuID) const override {
        auto it = records.find(uuID);
        return it != records.end() ? it->second.get() : nullptr;
    }
    bool HasSummonedBehaviour(int uuID) const override { return withBehaviour.contains(uuID); }
    // The id is noted even when no record had it, so removed lists the requests rather than the
    // records that went.
    void RemoveSummonedData(int uuID) override {
        records.erase(uuID);
        removed.push_back(uuID);
    }
    // Only notes the request; the record stays in records. A drop and a removal can therefore be
    // told apart by which list the uid lands in.
    void DropRiotShield(int uuID) override { dropped.push_back(uuID); }

    // Answers the oldest load: a ghost, or a failure.
    void Answer(bool arrives) {
        // A fatal assertion leaves only this helper, not the calling test. It guards front() on an
        // empty queue when no load was asked for.
        ASSERT_FALSE(pending.empty());
        // The callback is moved out and its entry erased before it runs, so a callback that asks
        // for another load can push to pending without disturbing the one being called.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(arrives ? &engine::GameObject::Create("ghost") : nullptr);
    }

    std::map<int, std::shared_ptr<data::battle::SummonedDataBase>> records;
    std::set<int> withBehaviour;
    std::vector<std::string> loads;
    std::vector<std::function<void(engine::GameObject*)>> pending;
    std::vector<int> removed;
    std::vector<int> dropped;
};

// A guide that answers whether the item may be placed as the test sets it.
class SkillTestGuide final : public AssistShadow {
public:
    // Keeps a reference to the maker's flag and not a copy, so changing placeable also reaches a
    // guide that is already made. The maker must therefore outlive its guides.
    explicit SkillTestGuide(const bool& placeable) : m_placeable(placeable) {}
    PlacePositionInfo GetItemInstallPosition() override { return placePositionInfo; }
    // The flag is read at each update, so a change shows from the next update on. The position is
    // a fixed spot that no aim would give by chance, and the mine test looks for exactly this
    // value.
    void UpdateAssistShadow() override {
        placePositionInfo.canPlace = m_placeable;
        placePositionInfo.position = {1, 0, 4};
    }
    void Reset() override { placePositionInfo = {}; }

private:
    const bool& m_placeable;
};

class SkillTestGuideMaker final : public IAssistShadowMaker {
public:
    std::unique_ptr<AssistShadow> Make(const AssistShadowSettings& settings, engine::GameObject&,
                                       const SummonedRow&) override {
        // Every request is recorded before the guide is built, so an empty list proves that no
        // guide was asked for.
        made.push_back(settings);
        return std::make_unique<SkillTestGuide>(placeable);
    }
    std::vector<AssistShadowSettings> made;
    bool placeable = true;
};

// The player's settings: auto fire as the test wants it, the rest off.
class SkillTestOptions final : public IAssistOptions {
public:
    bool assist() const override { return false; }
    bool autoFire() const override { return autoFireWanted; }
    float assistSensitivityValue() const override { return 1.0f; }
    bool autoFireWanted = false;
};

// The stock defaults to one use, which is why a single paid cast brings the slot to 0. The state
// is normal, so any refusal in a test comes from what that test arranged.
message::SlotInfo SkillSlot(int slotID, int skillID, message::CustomEnum::SlotType type, int num = 1) {
    message::SlotInfo slot;
    slot.set_slotid(slotID);
    slot.set_type(type);
    slot.set_state(message::CustomEnum::slot_state_normal);
    slot.set_skillid(skillID);
    slot.set_num(num);
    return slot;
}

// SetUp builds the world, the tables and the services but no player. Each test calls Make() first,
// because player, physic and shown are null until then and Step() uses player unchecked.
class SkillStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace cols = data::testing::columns;
        data::testing::DataFixture::Load<config::TableGun>(cols::kTableGun,
                                                           R"({"id": 301, "maxMoveSpeed": 4})");
        data::testing::DataFixture::Load<config::TableGunData>(
            cols::kTableGunData, R"({"id": 301, "gunTypeID": 1, "loadBulletNumOnce": -1})");
        // Times in milliseconds; "null" item models keep the gun in hand.
        data::testing::DataFixture::Load<config::TableSkill>(
            cols::kTableSkill,
            R"({"id": 501, "buttonType": 2, "summonedId": 901, "animationModelPath": "null",)"
            R"( "preCastAnimationTime": 100, "castAnimationTime": 200},)"
            R"({"id": 502, "buttonType": 4, "animationModelPath": "null", "preCastAnimationTime": 100,)"
            R"( "castAnimationTime": 200},)"
            R"({"id": 503, "buttonType": 1, "animationModelPath": "null", "castAnimationTime": 200},)"
            R"({"id": 504, "buttonType": 0, "animationModelPath": "null"},)"
            R"({"id": 505, "buttonType": 3, "skillType": 4, "coolDown": 1000, "animationModelPath": "null",)"
            R"( "preCastAnimationTime": 100, "castAnimationTime": 200},)"
            R"({"id": 506, "buttonType": 1, "precondition": "backHunt", "limitDistance": 5,)"
            R"( "animationModelPath": "null", "castAnimationTime": 200},)"
            R"({"id": 507, "buttonType": 1, "precondition": "forwardHunt", "limitDistance": 5,)"
            R"( "animationModelPath": "null", "castAnimationTime": 200},)"
            R"({"id": 508, "buttonType": 1, "precondition": "remoteControl", "animationModelPath": "null",)"
            R"( "castAnimationTime": 200})");
        // Skill 501 reaches this row through its summonedId. The ghost's load asks for
        // motionPrefabPath, and the area length of 6 comes back as the guide's checkLength.
        SummonedRow mine;
        mine.id = kMineSummoned;
        mine.itemType = data::battle::ESummoned::Mine;
        mine.targetAreaCenterLength = 6;
        mine.createPosOffset = {0, 1, 0.5f};
        mine.motionPrefabPath = "Prefabs/Mine";
        tables->summoned[kMineSummoned] = mine;

        InputManager::CreateInstance();
        // The main player has to exist before own() is used, since own() dereferences it. The
        // values below are then set on the player under its final id.
        f.players.SetMainPlayerFromHall(1, "me");
        f.players.MoveMainPlayerTo(kSkillPlayerID);
        own().SetIsAlive(true);
        own().SetCamp(data::ECamp::TeamA);
        own().SetMaxHP(1000);
        own().SetHp(1000);
        own().SetProfessionData(std::make_unique<data::battle::ProfessionData>());
        own().movePreset.moveFrictionAccleration = 10;
        // The same gun id links the two gun table rows, this carried weapon and the gun added to
        // the resources further down. A change in one place has to be made in all of them.
        data::TGunInfo rifle = Gun(kSkillRifle, 30, 90);
        rifle.magazineCapacity = 30;
        rifle.fireRate = 10;
        rifle.rechargeCd = 1;
        rifle.oneShotBulletNumber = 1;
        rifle.weaponCreateType = data::WeaponCreateType::priority;
        own().SetCarriedWeaponsInfo({rifle}, kSkillRifle);
        using Slot = message::CustomEnum;
        own().SetSlotInfo(SkillSlot(kMineSlot, kMineSkill, Slot::slot_type_skill), 0);
        own().SetSlotInfo(SkillSlot(kActiveSlot, kActiveSkill, Slot::slot_type_skill), 0);
        own().SetSlotInfo(SkillSlot(kStrikeSlot, kStrikeSkill, Slot::slot_type_consume), 0);
        own().SetSlotInfo(SkillSlot(kAtOnceSlot, kAtOnceSkill, Slot::slot_type_consume), 0);
        own().SetSlotInfo(SkillSlot(kRiotSlot, kRiotSkill, Slot::slot_type_skill), 0);
        own().SetSlotInfo(SkillSlot(kHuntSlot, kHuntSkill, Slot::slot_type_consume), 0);
        own().SetSlotInfo(SkillSlot(kCutterSlot, kCutterSkill, Slot::slot_type_consume), 0);
        own().SetSlotInfo(SkillSlot(kDetonatorSlot, kDetonatorSkill, Slot::slot_type_consume), 0);
        resources->AddGun(kSkillRifle);

        engine::GameObject& ground = engine::GameObject::Create("ground");
        // The box is 1 high and sits at -0.5, so its top lies at height 0, just below the body's
        // start at 0.02.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::physics::BoxCollider>().size = {40, 1, 40};
        // Terrain: the ground under a back-stab spot, not in its way.
        ground.SetLayer(8);
        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();

        f.facade->RegisterProxy(std::make_shared<GamePlayProxy>(f.battle->Handle()));
        // The options object is shared with the fixture, so a test can change autoFireWanted after
        // Assist has been made.
        Assist::MakeIn(*f.facade, {.options = options});
        Aim::MakeIn(*f.facade).Init();

        // The client's own player services and machines; the content, the display, the placement
        // guides, the clock and the guns' kick are the test's.
        const app::LocalPlayerLinks links = f.SteadyLinks();
        // The scene is looked up on each call instead of being captured as a pointer now, so the
        // services see whatever world the fixture holds at that moment.
        auto made = app::MakePlayerServices(f.facade->context(), links,
                                            [this]() -> BattleSceneProxy* { return f.world.get(); });
        made->resources = resources;
        made->tables = tables;
        made->summoned = summoned;
        made->makeDisplay = [this](IBattlePlayer&, const PlayerResources&) {
            auto display = std::make_unique<RecordingDisplay>();
            // Only the first display is remembered. The local player must be made before any other
            // player, or shown would point at the wrong one. The pointer does not own: the display
            // leaves with the unique_ptr.
            if (shown == nullptr) {
                shown = display.get();
            }
            return display;
        };
        services = made;
        local = app::MakeLocalPlayerServices(
            f.facade->context(), links, [this]() -> BattleSceneProxy* { return f.world.get(); }, guides);

        if (auto* events = f.facade->context().events()) {
            // Failures carry the skill's id and are kept in order of arrival. The three messages
            // below carry nothing, so their callbacks just count.
            events->RegisterT<std::int32_t>(
                framework::DispatchableKey(MessageDefine::mainPlayerUseSkillFailed), m_onFailed);
            events->Register(framework::DispatchableKey(MessageDefine::playerCastSkillError), m_onDistance);
            events->Register(framework::DispatchableKey(MessageDefine::cancleHoldItem), m_onHoldEnded);
            events->Register(framework::DispatchableKey(MessageDefine::endAssault), m_onAssaultEnded);
        }
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: Aim, then Assist, then the proxy that was
        // registered before both.
        Aim::RemoveFrom(*f.facade);
        Assist::RemoveFrom(*f.facade);
        f.facade->UnRegisterProxy<GamePlayProxy>();
    }

    // Builds the body first, hands it to the player, and only then instantiates the player on it.
    // The player joins the world once its resources have been answered, so the first step finds it
    // complete.
    LocalPlayerCtrl& Make() {
        physic = &engine::GameObject::Create("physic");
        physic->transform().SetPosition({0, 0.02f, 0});
        physic->SetLayer(PlayerCtrlBase::kMainPlayerLayer);
        auto& capsule = physic->AddComponent<engine::physics::CharacterController>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        // Half of the 1.8 height, which puts the bottom of the capsule at the body's own position
        // and so 2 cm above the ground.
        capsule.center = {0, 0.9f, 0};
        capsule.collisionMask = 1;
        player = &engine::GameObject::Create("Player7").AddComponent<LocalPlayerCtrl>(services, local);
        player->SetPhysicPlayer(*physic);
        player->Instantiate(kSkillPlayerID, nullptr);
        // Has to follow Instantiate, so that what the player asked for there is delivered before
        // the first step.
        resources->AnswerAll();
        f.world->AddPlayer(kSkillPlayerID, player);
        // Ten steps are 0.2 s, enough for the player to come to rest before a test presses
        // anything. They also move the server time on by 0.2.
        for (int i = 0; i < 10; ++i) {
            Step();
        }
        return *player;
    }
    // A player `distance` m along the aim ray, its hit box under the crosshair, its back to the
    // local player.
    NetPlayerCtrl& Other(int id, data::ECamp camp, float distance) {
        // Camp and life are set before the controller is instantiated for this id, so it never
        // starts on blank data.
        data::PlayerData& values = f.players.CreateAndGetPlayerData(id);
        values.id = id;
        values.SetCamp(camp);
        values.SetIsAlive(true);
        auto& other =
            engine::GameObject::Create("Player" + std::to_string(id)).AddComponent<NetPlayerCtrl>(services);
        other.Instantiate(id, nullptr);
        resources->AnswerAll();
        const engine::Ray& ray = Aim::In(*f.facade)->aimScreenPointToRay();
        // The ray has a height of its own. The hit box is put on this exact point, while the
        // player's root keeps only its x and z and stands at height 0.
        const engine::Vector3 aimed = ray.origin + ray.direction * distance;
        other.transform().SetPosition({aimed.x, 0, aimed.z});
        // The look direction runs from the origin, where the local player stands, to the new
        // player. It therefore looks away from the local player, which is the pose the back-stab
        // needs.
        other.transform().SetRotation(engine::Quaternion::LookRotation({aimed.x, 0, aimed.z}));
        engine::GameObject& box = engine::GameObject::Create("Box_Body");
        box.transform().SetParent(&other.transform());
        // Set after the parent and after the player has been turned, so the box ends on the ray
        // whatever the parent's pose. The ray then passes through the middle of the 0.6 cube.
        box.transform().SetPosition(aimed);
        box.SetLayer(ECustomLayerMask::HitBoxLayer);
        box.AddComponent<engine::physics::BoxCollider>().size = {0.6f, 0.6f, 0.6f};
        f.world->AddPlayer(id, &other);
        return other;
    }
    engine::Transform& Camera() { return engine::GameObject::Find("camera")->transform(); }
    data::PlayerData& own() { return *f.players.mainPlayerData(); }
    // Usable only after Make(). The reference cast throws std::bad_cast if the player runs on some
    // other action behaviour, so a wrong set-up fails at once.
    PlayerActionMachine& machine() { return dynamic_cast<PlayerActionMachine&>(*player->actionBehaviour()); }
    EActionState state() { return player->actionBehaviour()->actionState(); }
    // Runs one whole frame and returns the state after it. Both clocks move first, so everything
    // in the frame sees the new time; an input pushed beforehand is acted on within this step.
    EActionState Step() {
        f.clock.Advance(kSkillStep);
        f.serverTime += kSkillStep;
        engine::Engine::Current().Frame();
        // Aim is refreshed after the engine's frame and before the player's updates, so target
        // checks made by the machine use this frame's ray and not the last one.
        if (Aim* aim = Aim::In(*f.facade)) {
            aim->Update();
        }
        player->EntityUpdate();
        player->EntityFixedUpdate();
        player->EntityLateUpdate();
        return state();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
        }
    }
    // Starts the held skills. The param takes the slot first and the skill second; both are ints,
    // so a swap would compile.
    void Press(int slotID, int skillID) {
        InputManager::instance()->Push(
            InputState(EInputType::SkillButtonPress, SlotUseInputParam{slotID, skillID}));
    }
    // Casts a held skill, and is also what starts the click, at-once and riot skills here: those
    // tests push a release with no press before it.
    void Release(int slotID, int skillID) {
        InputManager::instance()->Push(
            InputState(EInputType::SkillButtonRelease, SlotUseInputParam{slotID, skillID}));
    }
    void Cancel() { InputManager::instance()->Push(InputState(EInputType::CancelHoldSkill)); }
    // Reads every message sent since the test began, on each call. To see what one action sent,
    // compare the size before and after it, or look at the last entry.
    std::vector<message::CSP_UseSlot> Uses() const {
        std::vector<message::CSP_UseSlot> uses;
        for (const auto& sent : f.Sent()) {
            if (sent.msgType == skillIds::CSP_UseSlot) {
                uses.emplace_back().ParseFromString(sent.body);
            }
        }
        return uses;
    }

    PlayersFixture f;
    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    std::shared_ptr<FakePlayerTables> tables = std::make_shared<FakePlayerTables>();
    std::shared_ptr<SkillTestSummonedWorld> summoned = std::make_shared<SkillTestSummonedWorld>();
    std::shared_ptr<SkillTestGuideMaker> guides = std::make_shared<SkillTestGuideMaker>();
    std::shared_ptr<const LocalPlayerServices> local;
    std::shared_ptr<const PlayerServices> services;
    // These three do not own what they point to. Make() sets the first two, and shown is filled by
    // the display factory.
    engine::GameObject* physic = nullptr;
    LocalPlayerCtrl* player = nullptr;
    RecordingDisplay* shown = nullptr;
    // Holds the ids of refused or failed skills. One use may be reported more than once, so a test
    // that cares about the count compares the whole list.
    std::vector<int> failed;
    int distanceErrors = 0;
    int holdsEnded = 0;
    framework::Callback<const std::int32_t&> m_onFailed{
        [this](const std::int32_t& id) { failed.push_back(id); }};
    framework::Callback<> m_onDistance{[this] { ++distanceErrors; }};
    framework::Callback<> m_onHoldEnded{[this] { ++holdsEnded; }};
    std::shared_ptr<SkillTestOptions> options = std::make_shared<SkillTestOptions>();
    int assaultsEnded = 0;
    framework::Callback<> m_onAssaultEnded{[this] { ++assaultsEnded; }};
};

// --- held skills ---

TEST_F(SkillStatesTest, AnActiveCastSkillSendsItsUseWhenHeldAndAgainWhenCast) {
    Make();
    Press(kActiveSlot, kActiveSkill);
    EXPECT_EQ(Step(), EActionState::HoldSkill);
    Steps(10);  // past the pre-cast, into the hold
    EXPECT_EQ(machine().holdSkillSubState(), EHoldSkillSubState::hold);
    Release(kActiveSlot, kActiveSkill);
    Steps(2);
    EXPECT_EQ(state(), EActionState::CastSkill);
    const auto uses = Uses();
    ASSERT_EQ(uses.size(), 2u);
    for (const auto& use : uses) {
        EXPECT_EQ(use.type(), message::CustomEnum::skill_active);
        EXPECT_EQ(use.slotid(), kActiveSlot);
        EXPECT_EQ(use.skillid(), kActiveSkill);
        // Zero means that the use names no target; the back-stab test sees a real id in the same
        // field.
        EXPECT_EQ(use.targetplayerid(), 0);
    }
    // 20 steps are 0.4 s, twice the 200 ms cast, so the skill must have ended and its use been
    // cleared.
    Steps(20);
    EXPECT_NE(state(), EActionState::CastSkill);
    EXPECT_EQ(machine().currentUsingSkillID(), 0);
}

// Press and release are queued together, so the cast is asked for before the pre-cast has run and
// before the ghost has arrived. The request must be kept, neither dropped nor carried out early.
TEST_F(SkillStatesTest, ACastAskedDuringThePreCastWaitsForTheHoldsFirstStep) {
    Make();
    Press(kMineSlot, kMineSkill);
    Release(kMineSlot, kMineSkill);
    Step();
    summoned->Answer(true);
    std::vector<EActionState> seen;
    // Stops at the first cast step. The bound of 12 steps, 0.24 s, covers the 100 ms pre-cast and
    // keeps a lost request from looping for ever.
    for (int i = 0; i < 12 && state() != EActionState::CastSkill; ++i) {
        seen.push_back(Step());
    }
    ASSERT_EQ(state(), EActionState::CastSkill);
    const auto hold = std::find(shown->calls.begin(), shown->calls.end(), "hold 501");
    const auto cast = std::find(shown->calls.begin(), shown->calls.end(), "cast 501");
    ASSERT_NE(hold, shown->calls.end());
    EXPECT_LT(hold, cast) << "the hold plays before the cast";
    ASSERT_EQ(guides->made.size(), 1u);
    EXPECT_EQ(guides->made[0].kind, AssistShadowKind::Mine);
    EXPECT_FLOAT_EQ(guides->made[0].checkLength, 6);
    EXPECT_FLOAT_EQ(guides->made[0].maxPlaceHeightDifferent, 0.5f);
    // The spot is the one the guide reported, so the machine has taken its placement from the
    // guide and not from the aim.
    EXPECT_EQ(machine().assistShadowPosition(), (engine::Vector3{1, 0, 4}));
    EXPECT_EQ(own().GetSlotInfo(kMineSlot)->num(), 0) << "the cast pays one use";
}

TEST_F(SkillStatesTest, AnUnplaceableItemIsRefusedAndTheGunDrawnAgain) {
    // Set before anything is held, so the guide reports the spot as unplaceable from its first
    // update.
    guides->placeable = false;
    Make();
    Press(kMineSlot, kMineSkill);
    Step();
    summoned->Answer(true);
    // 0.2 s takes the skill past its 100 ms pre-cast, so the cast is asked for in the hold itself,
    // where the guide's answer counts.
    Steps(10);
    machine().TryCastSkill();
    Step();
    EXPECT_EQ(failed, (std::vector<int>{kMineSkill})) << "the refusal";
    // The check comes before sending: a refused placement must cost no message to the server.
    EXPECT_TRUE(Uses().empty());
    // The item is cancelled: the gun in hand is drawn again, which leaves the hold.
    Steps(3);
    EXPECT_EQ(state(), EActionState::Drawout);
    EXPECT_EQ(machine().currentUsingSkillID(), 0);
}

// The ghost's load used to swallow a leave request and could hold the skill for good.
TEST_F(SkillStatesTest, ALeaveAskedWhileTheGhostLoadsIsKeptUntilItArrives) {
    Make();
    Press(kMineSlot, kMineSkill);
    EXPECT_EQ(Step(), EActionState::HoldSkill);
    ASSERT_EQ(summoned->loads, (std::vector<std::string>{"Prefabs/Mine"}));
    // The load asked for in the first step is still pending, so this request cannot be carried out
    // yet.
    machine().TryExistHoldSkillState();
    Steps(5);
    EXPECT_EQ(state(), EActionState::HoldSkill) << "no leave while the ghost loads";
    summoned->Answer(true);
    // One step after the answer is enough, and no second request is made, which shows that the
    // first one was remembered.
    EXPECT_EQ(Step(), EActionState::Idle) << "the kept request leaves once the ghost is there";
    EXPECT_EQ(holdsEnded, 1);
    EXPECT_EQ(machine().placement().ghost(), nullptr) << "the ghost goes with the hold";
}

TEST_F(SkillStatesTest, AGhostThatFailsToLoadEndsTheHoldAsAFailedUse) {
    Make();
    Press(kMineSlot, kMineSkill);
    Step();
    // The callback runs with a null model. The hold cannot go on without a ghost, so it has to end
    // by itself, with no input from the player.
    summoned->Answer(false);
    Step();
    EXPECT_NE(state(), EActionState::HoldSkill);
    EXPECT_EQ(holdsEnded, 1);
    EXPECT_FALSE(failed.empty());
    EXPECT_EQ(failed.back(), kMineSkill);
    EXPECT_EQ(machine().currentUsingSkillID(), 0);
}

TEST_F(SkillStatesTest, AGhostLandingAfterTheHoldEndedIsDestroyedWithoutAGuide) {
    Make();
    Press(kMineSlot, kMineSkill);
    ASSERT_EQ(Step(), EActionState::HoldSkill);
    // The stagger ends the hold while the load is still pending. The callback therefore outlives
    // the hold it was meant for, and the answer below reaches it late.
    own().stagger_Num = 1;
    ASSERT_NE(Step(), EActionState::HoldSkill);
    summoned->Answer(true);
    Step();
    // Looks for the name that Answer gives the model. Not keeping the late ghost is not enough: it
    // has to be destroyed, or it would stay in the scene with no owner.
    EXPECT_EQ(engine::GameObject::Find("ghost"), nullptr) << "the late ghost is not left in the scene";
    EXPECT_EQ(machine().placement().ghost(), nullptr);
    EXPECT_TRUE(guides->made.empty());
}

TEST_F(SkillStatesTest, AHoldLeftByAStaggerEndsTheItemUse) {
    Make();
    Press(kActiveSlot, kActiveSkill);
    // Three steps are 0.06 s, so the stagger strikes inside the 100 ms pre-cast.
    Steps(3);
    ASSERT_EQ(state(), EActionState::HoldSkill);
    own().stagger_Num = 1;
    EXPECT_NE(Step(), EActionState::HoldSkill);
    EXPECT_EQ(holdsEnded, 1);
    // The whole list is compared, so the interrupted use must be reported exactly once.
    EXPECT_EQ(failed, (std::vector<int>{kActiveSkill}));
    EXPECT_NE(std::find(shown->calls.begin(), shown->calls.end(), "cancelSkill"), shown->calls.end());
    EXPECT_EQ(machine().currentUsingSkillID(), 0);
}

// --- instant skills and skills sent at once ---

TEST_F(SkillStatesTest, AnInstantSkillWithoutObjectSendsItsUseOnEntryAndReturnsToIdle) {
    Make();
    Release(kStrikeSlot, kStrikeSkill);
    EXPECT_EQ(Step(), EActionState::ChargeSkill);
    const auto uses = Uses();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].type(), message::CustomEnum::skill_normal);
    EXPECT_EQ(uses[0].skillid(), kStrikeSkill);
    // The skill places nothing, so the message must leave the field out altogether and not send a
    // zero position.
    EXPECT_FALSE(uses[0].has_motioninfo());
    // 15 steps are 0.3 s, beyond the 200 ms cast.
    Steps(15);
    EXPECT_EQ(state(), EActionState::Idle);
    // A cleared slot reads -1, while a cleared skill reads 0 in the other tests. The two must not
    // be checked against the same value.
    EXPECT_EQ(machine().currentUsingSlotID(), -1);
}

// The detonator's press is the hands' press of the remote (the hold of the action preset), then
// the gun again; the server is told at once, since it sets the charge off.
TEST_F(SkillStatesTest, ADetonatorsPressHoldsTheRemoteTellsTheServerAndDrawsTheGunAgain) {
    Make();
    Release(kDetonatorSlot, kDetonatorSkill);
    EXPECT_EQ(Step(), EActionState::DetonateC4);
    const auto uses = Uses();
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].skillid(), kDetonatorSkill);
    EXPECT_EQ(uses[0].slotid(), kDetonatorSlot);
    EXPECT_EQ(uses[0].type(), message::CustomEnum::skill_normal);
    EXPECT_FALSE(uses[0].has_motioninfo());
    // About 95 steps on top of the first one, so roughly 1.92 s into the press. The next 15 steps
    // reach about 2.22 s, which pins the end of the hold between these two times.
    Steps(static_cast<int>(1.9f / kSkillStep));
    EXPECT_EQ(state(), EActionState::DetonateC4) << "the press lasts the preset's hold";
    Steps(static_cast<int>(0.3f / kSkillStep));
    EXPECT_NE(state(), EActionState::DetonateC4);
    EXPECT_EQ(own().currentUseGunID, kSkillRifle);
    EXPECT_EQ(Uses().size(), 1u) << "one press, one use";
}

TEST_F(SkillStatesTest, TheSkillButtonsRefuseWhatTheSlotOrThePlayerDoesNotAllow) {
    Make();
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int slot;
        int skill;
    };
    const Case cases[] = {
        {"a consumable without stock", [this] { own().GetSlotInfo(kAtOnceSlot)->SetNum(0); }, kAtOnceSlot,
         kAtOnceSkill},
        {"a silenced player", [this] { own().SetSilent(true); }, kAtOnceSlot, kAtOnceSkill},
        {"a skill while another is in use",
         [this] { machine().SetCurrentUsingSlotID(kMineSlot, kMineSkill); }, kStrikeSlot, kStrikeSkill},
    };
    for (const Case& c : cases) {
        // Each case starts with one use in stock, an unsilenced player and no skill in use.
        // Without this reset, the emptied slot of the first case would also explain the refusal in
        // the second.
        own().SetSlotInfo(SkillSlot(kAtOnceSlot, kAtOnceSkill, message::CustomEnum::slot_type_consume), 0);
        own().SetSilent(false);
        machine().ClearCurrentUsingSlotID();
        // Uses() covers the whole test, so a refusal shows as an unchanged count.
        const std::size_t before = Uses().size();
        c.arrange();
        Release(c.slot, c.skill);
        Step();
        EXPECT_EQ(Uses().size(), before) << c.what;
        EXPECT_NE(state(), EActionState::ChargeSkill) << c.what;
    }
    // The last case leaves the mine's slot marked as in use, which would block the skill sent
    // next.
    machine().ClearCurrentUsingSlotID();
    Release(kAtOnceSlot, kAtOnceSkill);
    Step();
    ASSERT_FALSE(Uses().empty());
    EXPECT_EQ(Uses().back().skillid(), kAtOnceSkill) << "a skill of no button type goes out at once";
    // A skill sent at once takes up no state: the use goes out and the player stays idle.
    EXPECT_EQ(state(), EActionState::Idle);
}

// --- the riot shield ---

TEST_F(SkillStatesTest, TheRiotShieldIsRaisedBesideTheMainSlotHeldAndDropped) {
    Make();
    // Moves the server time well past the shield's 1000 ms cool-down, counted from the start of
    // the test, before the shield is first used.
    f.serverTime = 10;
    Release(kRiotSlot, kRiotSkill);
    Step();
    // The shield has a state of its own beside the main one, so both are checked after the same
    // step.
    EXPECT_EQ(machine().riotActionState(), EActionState::HoldRiot);
    EXPECT_TRUE(machine().isRiotPreCast());
    EXPECT_EQ(state(), EActionState::Idle) << "the main slot runs on";
    Steps(10);
    EXPECT_TRUE(machine().isRiotHold());
    const float held = own().GetSlotInfo(kRiotSlot)->lastUsedTime();
    // The last use is moved up to the current time while the shield is held. Eleven steps after 10
    // both read about 10.22, so the cool-down starts to count only when the hold ends.
    EXPECT_FLOAT_EQ(held, f.serverTime) << "a held cool-down shield keeps its cool-down back";

    auto shield = std::make_shared<data::battle::SummonedDataBase>();
    shield->id = kRiotUID;
    shield->summonedTableID = 902;
    SummonedRow riot;
    riot.id = 902;
    riot.itemType = data::battle::ESummoned::RiotShield;
    tables->summoned[902] = riot;
    summoned->AddSummonedData(shield);
    // Marks the shield's object as present, which sends the drop through DropRiotShield and not
    // through the removal of its record.
    summoned->withBehaviour.insert(kRiotUID);
    // Ties the shield already being held to its record's uid, which the drop needs to name the
    // right object.
    machine().ChangeToHoldRiot(kRiotUID, kRiotSlot, kRiotSkill);
    Cancel();
    Step();
    EXPECT_TRUE(machine().isRiotDrop());
    EXPECT_EQ(summoned->dropped, (std::vector<int>{kRiotUID}));
    // 0.3 s lets the drop play out. Only then does the shield return to its idle state and free
    // the skill in use.
    Steps(15);
    EXPECT_EQ(machine().riotActionState(), EActionState::RiotIdle);
    EXPECT_EQ(machine().currentUsingSkillID(), 0);
}

TEST_F(SkillStatesTest, ADroppedShieldWithoutItsObjectOnlyLosesItsRecord) {
    Make();
    auto shield = std::make_shared<data::battle::SummonedDataBase>();
    shield->id = kRiotUID;
    summoned->AddSummonedData(shield);
    // The uid has a record but no entry in withBehaviour, so there is no object to drop. The
    // cancel must then remove the record, or it would be left behind.
    machine().ChangeToHoldRiot(kRiotUID, kRiotSlot, kRiotSkill);
    Steps(10);
    Cancel();
    Step();
    EXPECT_EQ(summoned->removed, (std::vector<int>{kRiotUID}));
    EXPECT_TRUE(summoned->dropped.empty());
}

// --- the target checks ---

TEST_F(SkillStatesTest, TheBackStabFindsTheSpotBehindAnEnemyWithRoomAndGround) {
    Make();
    NetPlayerCtrl& enemy = Other(8, data::ECamp::TeamB, 3);
    // Two frames with the new player in place, so that the engine and the aim have both taken it
    // in before a target is asked for.
    Steps(2);
    std::int32_t target = 0;
    engine::Vector3 spot;
    engine::Quaternion facing;
    // The 5 matches limitDistance in the row of skill 506, and the enemy stands 3 along the ray,
    // so it is in range.
    ASSERT_TRUE(machine().skillTargets().CheckHuntPlayer(5, target, spot, facing));
    EXPECT_EQ(target, 8);
    // The enemy looks away from the local player, so the spot 1.2 behind it lies on the near side,
    // between the two.
    const engine::Vector3 behind = enemy.transform().position() - enemy.transform().forward() * 1.2f;
    EXPECT_NEAR((spot - behind).magnitude(), 0, 1e-3f);
    EXPECT_NEAR(engine::Quaternion::Angle(facing, enemy.transform().rotation()), 0, 0.5f)
        << "facing its back";

    Release(kHuntSlot, kHuntSkill);
    EXPECT_EQ(Step(), EActionState::ChargeSkill);
    ASSERT_FALSE(Uses().empty());
    // The click goes through the same target check, and the id it finds has to reach the server.
    EXPECT_EQ(Uses().back().targetplayerid(), 8) << "the target goes with the use";
}

TEST_F(SkillStatesTest, TheBackStabFailsAgainstAWallATeammateOrAFarTarget) {
    Make();
    NetPlayerCtrl& enemy = Other(8, data::ECamp::TeamB, 3);
    Steps(2);
    std::int32_t target = 0;
    engine::Vector3 spot;
    engine::Quaternion facing;
    engine::GameObject& wall = engine::GameObject::Create("wall");
    // Puts the wall right on the back-stab spot. It is 2 high and its centre is raised by 1, so it
    // stands on the ground and fills the room a player would need.
    wall.transform().SetPosition(enemy.transform().position() - enemy.transform().forward() * 1.2f +
                                 engine::Vector3{0, 1, 0});
    wall.AddComponent<engine::physics::BoxCollider>().size = {2, 2, 0.2f};
    Step();
    EXPECT_FALSE(machine().skillTargets().CheckHuntPlayer(5, target, spot, facing)) << "its back to a wall";
    // Destroyed at once and not at the end of a frame, so the next step already runs without it.
    engine::Object::DestroyImmediate(&wall);
    Step();
    // The same call that failed now succeeds, so the wall was the reason. It also shows that the
    // target is valid before range and camp are tried one by one.
    ASSERT_TRUE(machine().skillTargets().CheckHuntPlayer(5, target, spot, facing)) << "the wall gone";
    EXPECT_FALSE(machine().skillTargets().CheckHuntPlayer(1, target, spot, facing)) << "out of range";

    // Changes the local player's side and leaves the enemy alone, so distance, facing and room
    // stay as they were and the camp is the one difference.
    own().SetCamp(data::ECamp::TeamB);
    EXPECT_FALSE(machine().skillTargets().CheckHuntPlayer(5, target, spot, facing)) << "a teammate";

    Release(kHuntSlot, kHuntSkill);
    Step();
    // The button's route reports twice for one refused click: the distance message once, and the
    // failure with the skill's id.
    EXPECT_EQ(distanceErrors, 1);
    EXPECT_EQ(failed, (std::vector<int>{kHuntSkill}));
    EXPECT_NE(state(), EActionState::ChargeSkill);
}

TEST_F(SkillStatesTest, TheCutterNeedsTheLocalPlayersOwnKnifeMark) {
    Make();
    Other(8, data::ECamp::TeamB, 3);
    Steps(2);
    namespace battleCols = data::testing::columns;
    // The mark is recognised through its rows: buff 60 lists effect 61, and the effect's upAction
    // names the kill it waits for. Both rows are needed for AddBuff below to count as a knife
    // mark.
    data::testing::DataFixture::Load<config::TableSkillBuff>(battleCols::kTableSkillBuff,
                                                             R"({"id": 60, "effectID": [61]})");
    data::testing::DataFixture::Load<config::TableSkillEffect>(
        battleCols::kTableSkillEffect, R"({"id": 61, "upAction": "wait_fly_knife_kill"})");
    auto& marks = f.players.GetPlayerData(static_cast<std::int64_t>(8))->skillBuffData();
    std::int32_t target = 0;
    EXPECT_FALSE(machine().CheckCutterPlayer(5, target)) << "no mark";
    // The mark lies on the target's data, and the third argument is the player it came from. 99 is
    // nobody in this world, so the buff is right but its owner is not.
    marks.AddBuff(kCutterSkill, 60, 99, 0, 30);
    EXPECT_FALSE(machine().CheckCutterPlayer(5, target)) << "another player's mark";
    // The foreign mark is not taken off first. The check has to find the local player's own mark
    // although another one was added before it.
    marks.AddBuff(kCutterSkill, 60, kSkillPlayerID, 0, 30);
    EXPECT_TRUE(machine().CheckCutterPlayer(5, target));
    EXPECT_EQ(target, 8);
}

// --- the pick-up and auto-fire controls and the dash's contacts ---

TEST_F(SkillStatesTest, APickInputAsksTheServerForTheDrop) {
    Make();
    InputManager::instance()->Push(InputState(EInputType::PickWeapon, std::int32_t{55}));
    Step();
    std::vector<message::CSP_PickWeapon> picks;
    for (const auto& sent : f.Sent()) {
        if (sent.msgType == skillIds::CSP_PickWeapon) {
            picks.emplace_back().ParseFromString(sent.body);
        }
    }
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].dropid(), 55);
    // Step moves the server time before the input is handled, so the message carries the time of
    // that same step.
    EXPECT_FLOAT_EQ(picks[0].servertime(), f.serverTime);
}

TEST_F(SkillStatesTest, TurningAutoFireOffWhileFiringStopsTheGun) {
    Make();
    options->autoFireWanted = true;
    // Changing the option alone does nothing here; this input is what makes the machine take the
    // new value.
    InputManager::instance()->Push(InputState(EInputType::AutoFireChange));
    Step();
    EXPECT_TRUE(machine().autoFire());
    InputManager::instance()->Push(InputState(EInputType::FireButtonPress));
    Steps(3);
    ASSERT_TRUE(machine().firing());
    options->autoFireWanted = false;
    InputManager::instance()->Push(InputState(EInputType::AutoFireChange));
    Step();
    EXPECT_FALSE(machine().autoFire());
    // No release of the fire button was pushed. Turning auto fire off has to stop the gun within
    // the same step, or it would go on firing with nothing left to end it.
    EXPECT_FALSE(machine().firing()) << "the release ran at once";
}

TEST_F(SkillStatesTest, AContactDuringTheDashEndsItNamingTheRemotePlayerHit) {
    Make();
    // The test never adds this component; it is found on the body that Make() handed to the
    // player.
    auto* watch = physic->GetComponent<PhysicMessageHandler>();
    ASSERT_NE(watch, nullptr) << "the local player's body carries the contact watch";
    NetPlayerCtrl& other = Other(8, data::ECamp::TeamB, 3);
    engine::GameObject& body = engine::GameObject::Create("OtherBody");
    // The collider sits on a child object, so the player's id has to be found through the parent.
    body.transform().SetParent(&other.transform());
    body.SetLayer(PhysicMessageHandler::kPlayerLayer);
    auto& otherCollider = body.AddComponent<engine::physics::BoxCollider>();
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    auto& wallCollider = wall.AddComponent<engine::physics::BoxCollider>();
    auto& groundCollider = *engine::GameObject::Find("ground")->GetComponent<engine::physics::BoxCollider>();
    // Calls the handler directly with just the collider filled in, so each contact happens exactly
    // when the test wants it and no movement is needed.
    auto contact = [&](engine::physics::Collider& collider) {
        engine::physics::ControllerColliderHit hit;
        hit.collider = &collider;
        watch->OnControllerColliderHit(hit);
    };
    contact(otherCollider);
    EXPECT_EQ(assaultsEnded, 0) << "not dashing";
    // Enters the dash without its input or skill. No step follows, so the dash cannot run out
    // between the contacts.
    machine().ForceChangeState(EActionState::Assault);
    ASSERT_TRUE(player->mainPlayerState()->isAssault());
    // The ground is on layer 8, the terrain layer. A player dashing over it touches it all the
    // time, so counting it would end every dash at once.
    contact(groundCollider);
    EXPECT_EQ(assaultsEnded, 0) << "the terrain is not a contact";
    contact(otherCollider);
    contact(wallCollider);
    // Both contacts are reported, as no step runs between them and the state is still the dash.
    EXPECT_EQ(assaultsEnded, 2);
    std::vector<int> hitPlayers;
    for (const auto& sent : f.Sent()) {
        if (sent.msgType == skillIds::CSP_AssaultEnd) {
            message::CSP_AssaultEnd end;
            end.ParseFromString(sent.body);
            hitPlayers.push_back(end.playerid());
        }
    }
    // The messages keep the order of the contacts: 8 for the remote player's body, and 0 for the
    // wall, which belongs to no player.
    EXPECT_EQ(hitPlayers, (std::vector<int>{8, 0}));
}

}  // namespace
}  // namespace kestrow::battle::testing
