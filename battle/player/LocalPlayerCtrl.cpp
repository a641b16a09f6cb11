/*
 * Runs the local player from creation through its steps to teardown, tying input, movement, the
 * action and sight machines, guns and move reports together. The constructor makes the parts that
 * need no player data; OnCreated adds movement, machines, facade and input once that data exists.
 * OnUpdate reads input, sets the gates and places the shown model, while OnFixedUpdate moves the
 * capsule, runs the action machine and reports the frame. The entity's own transform is the model,
 * and the capsule is a separate object. While a replay plays, hits, deaths and shots go to the
 * replay copy if there is one.
 */
#include "battle/player/LocalPlayerCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/events/EventNames.h"
#include "app/net/BattlePingProxy.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/InputManager.h"
#include "battle/player/JumpTrigger.h"
#include "battle/player/LocalPlayerHosts.h"
#include "battle/player/MainPlayerInputHandlerController.h"
#include "battle/player/MsgActionMark.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PackMsgOffset.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

using LocalLog = framework::LogComponent;

// Reset uses this to refuse a born pose before it reaches the transforms.
bool LocalFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The stand-ins for a face the controller was not handed.
class NoLocalWorld final : public ILocalPlayerWorld {
public:
    // Leaves the caller's list as it was handed in.
    void WeaponDrops(std::vector<WeaponDropSpot>&) const override {}
    int Neighbours(MoveNeighbour*, int) const override { return 0; }
    std::optional<LocalCameraView> Camera() const override { return std::nullopt; }
    PickWeaponReach PickReach(std::int32_t) const override { return {}; }
    std::optional<float> BuffResult(const std::string&, float) const override { return std::nullopt; }
    void SetOutlineRenderer(bool) override {}
};

class NoLocalReplay final : public ILocalPlayerReplay {
public:
    NetPlayerCtrl* ReplayCopy() const override { return nullptr; }
    void StartSummonedReplay(std::int32_t, const engine::Vector3&) override {}
    void EndSummonedReplay() override {}
    bool PlayReplay() override { return false; }
    void ShowAliveForReplay(std::optional<std::int32_t>) override {}
    void StopReplay() override {}
};

class NoLocalOptions final : public ILocalPlayerOptions {
public:
    bool AutoFire() const override { return false; }
    bool EnableServerPlayer() const override { return false; }
    bool PickWeaponMode() const override { return false; }
};

template <class Face, class StandIn>
std::shared_ptr<Face> FaceOrStandIn(const std::shared_ptr<Face>& face) {
    // The result is not null, which is why the world, replay and options are used without a test.
    return face ? face : std::make_shared<StandIn>();
}

}  // namespace

// The initialisers depend on one another: m_local must be set before the faces and reports read
// it, and m_partsHost before the guns, skills and rescue parts take it. A null `local` becomes an
// empty set of services. The parts use this->services(), because the parameter of that name has
// already been moved from.
LocalPlayerCtrl::LocalPlayerCtrl(std::shared_ptr<const PlayerServices> services,
                                 std::shared_ptr<const LocalPlayerServices> local)
    : PlayerCtrlBase(std::move(services)),
      m_local(local ? std::move(local) : std::make_shared<const LocalPlayerServices>()),
      m_world(FaceOrStandIn<ILocalPlayerWorld, NoLocalWorld>(m_local->world)),
      m_replay(FaceOrStandIn<ILocalPlayerReplay, NoLocalReplay>(m_local->replay)),
      m_options(FaceOrStandIn<ILocalPlayerOptions, NoLocalOptions>(m_local->options)),
      m_events(m_local->client.sharedManager<framework::EventManager>()),
      m_moveReports(std::make_unique<LocalMoveReports>(m_local->senders, m_local->ping)),
      m_hitEffects(std::make_unique<LocalHitEffects>(*this)),
      m_partsHost(std::make_unique<PartsHost>(*this)),
      m_guns(std::make_unique<LocalPlayerGuns>(*m_partsHost, this->services().tables, m_events)),
      m_weaponsPart(std::make_shared<LocalPlayerWeapons>(*m_partsHost, this->services(), *m_world)),
      m_riotAndRescue(std::make_unique<LocalRiotAndRescue>(*m_partsHost, this->services().tables)) {}

// The handler captures this controller, so it must leave the event manager before the controller
// goes. The flag makes a second call harmless, and if the event manager is already gone only the
// flag is cleared.
void LocalPlayerCtrl::ReleaseResetGunData() {
    if (!m_resetGunDataRegistered) {
        return;
    }
    if (auto events = m_events.lock()) {
        events->UnRegister(framework::DispatchableKey(data::PlayerData::kResetGunDataEvent).View(),
                           m_resetGunDataHandler);
    }
    m_resetGunDataRegistered = false;
}

LocalPlayerCtrl::~LocalPlayerCtrl() {
    // Repeats what Destroy does, for a controller deleted without it; both releases can run twice.
    ReleaseResetGunData();
    ReleaseInputAndMoves();
}

void LocalPlayerCtrl::ReleaseInputAndMoves() {
    // The input, the moves and the facade point into the machines and the movement: they go first.
    m_inputPart.reset();
    m_moves.reset();
    // The facade is a member and outlives the machines, so its pointers are emptied here.
    m_playerState.Init(nullptr, nullptr, nullptr, nullptr);
}

void LocalPlayerCtrl::SetPhysicPlayer(engine::GameObject& physicPlayer) {
    // Kept as a handle, so users ask for the capsule each time and get null once it is gone.
    m_physicPlayer = physicPlayer.GetHandle();
}

std::unique_ptr<WeaponBehaviour> LocalPlayerCtrl::MakeWeapon() const {
    if (m_local->machines) {
        // The machines may decline by returning null; the base's plain weapon is used then, as it
        // is when there are no machines.
        if (auto weapon = m_local->machines->MakeWeapon()) {
            return weapon;
        }
    }
    return PlayerCtrlBase::MakeWeapon();
}

std::shared_ptr<data::PlayerData> LocalPlayerCtrl::SharedData() const {
    // Null when the data is missing or of another type; OnCreated stops in that case.
    return std::dynamic_pointer_cast<data::PlayerData>(data);
}

// --- creation ---

void LocalPlayerCtrl::Instantiate(int clientID, const PlayerResources& allRes,
                                  std::function<void(int)> callBack) {
    if (auto* physic = m_physicPlayer.Get()) {
        // Fetched before the base creates the player, so it is in place when OnCreated runs.
        m_characterController = engine::Handle<engine::physics::CharacterController>(
            physic->GetComponent<engine::physics::CharacterController>());
    }
    PlayerCtrlBase::Instantiate(clientID, allRes,
                                [this, callBack = std::move(callBack)](int id) { OnCreated(id, callBack); });
    // The callback sets this flag at its end. The steps below therefore run only if creation has
    // succeeded by the time the base call returns.
    if (!m_created) {
        return;
    }
    if (auto* display = playerDisplayObject()) {
        display->SetPhysicPlayer(m_physicPlayer.Get());
    }
    // The flag keeps a repeated Instantiate from registering the handler twice.
    if (auto events = m_events.lock(); events != nullptr && !m_resetGunDataRegistered) {
        m_resetGunDataHandler = framework::Callback<>([this] { m_guns->ResetGunData(); });
        events->Register(framework::DispatchableKey(data::PlayerData::kResetGunDataEvent),
                         m_resetGunDataHandler);
        m_resetGunDataRegistered = true;
    }
    RegisterCommonEvent(MessageDefine::startAssault, framework::Callback<>([this] {
                            // Tested when the event arrives, not when registering, since Destroy
                            // empties the action machine.
                            if (m_actionBehaviour) {
                                m_actionBehaviour->TryAssault(true);
                            }
                        }));
    RegisterCommonEvent(MessageDefine::endAssault, framework::Callback<>([this] {
                            if (m_actionBehaviour) {
                                m_actionBehaviour->TryAssault(false);
                            }
                        }));
    RegisterCommonEventT<std::int64_t>(
        app::event::names::Battle::Player::FRAME_UPDATE,
        framework::Callback<const std::int64_t&>(
            [this](const std::int64_t& id) { m_moveReports->OnUpdateFrameID(id); }));
    // The join snapshot may have come before this controller: its frame id is kept on the data.
    if (const auto* own = playerData(); own != nullptr && own->lastClientFrameId > 0) {
        m_moveReports->OnUpdateFrameID(own->lastClientFrameId);
    }
}

void LocalPlayerCtrl::OnCreated(int playerID, const std::function<void(int)>& callBack) {
    auto registry = services().playerData.lock();
    std::shared_ptr<data::PlayerData> shared = SharedData();
    // Without the registry, an entry for this id and usable data, nothing is built: m_created
    // stays false and the caller's callback is not run.
    if (!registry || registry->GetPlayerData(playerID) == nullptr || !shared) {
        return;
    }
    m_stateForAnimation = PlayerStateForAnimation{};
    IPlayerDisplayObject* display = playerDisplayObject();
    // Has to come before the vault runner and the input are made, as both use the triggers found
    // here.
    TakeClient();
    // The movement is initialised with a reference to this context, so the context is made first
    // and kept as a member.
    m_moveContext = std::make_unique<MoveContext>(*this);
    auto move = std::make_shared<PlayerMoveBehaviour>();
    // The movement is kept only if there is a capsule and Init accepts it. Otherwise
    // m_moveBehaviour stays empty, which is why the code tests it before use.
    if (m_physicPlayer && move->Init(transform(), shared, display != nullptr ? &display->drive() : nullptr,
                                     *m_physicPlayer, *m_moveContext, m_events)) {
        m_moveBehaviour = move;
        AddComponent(move);
        // Owned here and held weakly by the manager, so the triggers lose their runner as soon as
        // Destroy resets it.
        m_vaultRunner = std::make_shared<VaultRunner>(*m_moveBehaviour);
        if (m_triggers != nullptr) {
            m_triggers->SetRunner(m_vaultRunner);
        }
    }
    if (m_local->machines) {
        m_actionBehaviour = m_local->machines->MakeActionBehaviour(transform());
        if (m_actionBehaviour) {
            m_actionBehaviour->Init(shared, display, m_guns->currentLocalWeapon());
        }
        m_sightBehaviour = m_local->machines->MakeSightBehaviour(transform());
        if (m_sightBehaviour) {
            m_sightBehaviour->Init();
        }
    }
    // Comes after the machines are made because the facade takes raw pointers to them; a machine
    // that was not made goes in as null.
    m_playerState.Init(this, m_actionBehaviour.get(), m_moveBehaviour.get(), m_sightBehaviour.get());
    if (m_moveBehaviour) {
        m_moves = std::make_unique<LocalPlayerMoves>(*m_moveBehaviour, m_playerState, display);
    }
    RegisterCommonEventT<framework::Body>(
        MessageDefine::sightModeChanged,
        framework::Callback<const framework::Body&>([this](const framework::Body& body) {
            auto* own = playerData();
            // The pointer form of any_cast gives null for a body of another type, so such a
            // message is ignored. A mode that arrives while the player cannot act is dropped, not
            // kept for later.
            if (const auto* mode = std::any_cast<data::EAimMode>(&body);
                mode != nullptr && own != nullptr && own->canMotion()) {
                own->aimMode = *mode;
            }
        }));
    MakeInput();
    // Set before the callback, so the caller already finds a created player.
    m_created = true;
    if (callBack) {
        callBack(playerID);
    }
}

void LocalPlayerCtrl::TakeClient() {
    // The triggers come and go with the map: the ones there now are the ones this player vaults.
    m_triggers = m_local->client.get<JumpTriggerManager>();
    // Travels with the raw trigger pointer into the input part, so that part can tell when the
    // manager has gone.
    m_triggersAlive = m_triggers != nullptr ? m_triggers->alive() : framework::LifetimeWatch();
}

void LocalPlayerCtrl::MakeInput() {
    // These are plain pointers into this controller's own machines and state, null for any that
    // were not made; the input must not outlive them.
    MainPlayerInputHandlerController::Parts handlerParts;
    handlerParts.mainPlayer = this;
    handlerParts.moveBehaviour = m_moveBehaviour.get();
    handlerParts.actionBehaviour = m_actionBehaviour.get();
    handlerParts.sightBehaviour = m_sightBehaviour.get();
    handlerParts.playerState = &m_playerState;
    handlerParts.senders = m_local->senders;
    auto handlers = std::make_unique<MainPlayerInputHandlerController>(handlerParts);
    if (m_local->machines) {
        // The machines add their handlers while the controller is still at hand; it is moved into
        // the input part below.
        m_local->machines->AddInputHandlers(*handlers);
    }
    LocalPlayerInput::Parts parts;
    // The client's input queue lives as long as the client's registry.
    parts.queue = m_local->client.get<InputManager>();
    parts.handlers = std::move(handlers);
    parts.action = m_actionBehaviour.get();
    parts.sight = m_sightBehaviour.get();
    parts.state = &m_playerState;
    parts.triggers = m_triggers;
    parts.triggersAlive = m_triggersAlive;
    m_inputPart = std::make_unique<LocalPlayerInput>(std::move(parts));
}

// --- steps ---

void LocalPlayerCtrl::OnUpdate() {
    if (!isInit()) {
        return;
    }
    auto* own = playerData();
    // Refreshed ahead of the input, so whatever the input sets off in this frame finds the current
    // drop.
    if (m_options->PickWeaponMode()) {
        m_weaponsPart->canPickWeaponDropItemID = m_weaponsPart->GetPickWeaponDropItemID();
    }
    if (m_inputPart) {
        m_inputPart->Update();
    }
    // Holds OnFixedUpdate back until a first frame has passed through here and set the gates.
    m_clientSync = true;
    // Called outside the running check below, so that the gates also close when the game stops
    // running.
    SetGates();
    if (own != nullptr && own->gameCanRun()) {
        // Done for a dead player too, so the model keeps following the capsule; display, assist
        // shadow and weapon are updated only while alive.
        SetDisplayModelPosition();
        if (own->isAlive()) {
            if (auto* display = playerDisplayObject()) {
                display->Update();
            }
            if (m_actionBehaviour) {
                m_actionBehaviour->UpdateAssistShadow();
            }
            if (auto* weapon = m_guns->currentLocalWeapon()) {
                weapon->Update();
            }
        }
    }
    PlayerCtrlBase::OnUpdate();
}

// Sets three gates from the same data. Stagger shows the difference: on its own it stops movement
// and new actions, yet the action machine's states go on updating. Hook, stun, resource submitting
// and revive protection close all three.
void LocalPlayerCtrl::SetGates() {
    const auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    const bool reviveProtect = own->playerState == EPlayerState::reviveProtect;
    // The only gate that also asks the current action, so saving, executing or a limited vault
    // holds the feet without stopping the states.
    const bool canMove = own->gameCanRun() && !own->isHooked && !own->isStun && !own->stagger &&
                         !own->isSubmitingResource && !reviveProtect && currentActionCanMove();
    if (m_moveBehaviour) {
        m_moveBehaviour->SetCanMove(canMove);
    }
    const bool runStates =
        own->canMotion() && !own->isHooked && !own->isStun && !own->isSubmitingResource && !reviveProtect;
    if (m_actionBehaviour) {
        m_actionBehaviour->SetNeedUpdateState(runStates);
        m_actionBehaviour->SetCanAction(runStates && !own->stagger);
    }
}

// The order within a step is input, movement, free-fall test, action machine, report. The report
// comes last so that its sample holds the position and action this step ended with. A dead player
// takes the other branch, with its own movement and a stop frame.
void LocalPlayerCtrl::OnFixedUpdate() {
    if (!isInit() || !m_clientSync) {
        return;
    }
    const auto* own = playerData();
    if (own != nullptr && own->gameCanRun()) {
        if (own->isAlive()) {
            if (m_inputPart) {
                m_inputPart->FixedUpdate();
            }
            if (m_moveBehaviour) {
                m_moveBehaviour->MoveFixedUpdate();
            }
            // Off a ledge higher than a jump: the fall's own state, which holds the others until
            // the landing.
            if (m_actionBehaviour && isFreeFall()) {
                m_actionBehaviour->BeginFreeFall();
            }
            if (m_actionBehaviour) {
                m_actionBehaviour->UpdateAction();
            }
            SendMoveFrame();
        } else {
            if (m_moveBehaviour) {
                m_moveBehaviour->DeadMoveUpdate();
            }
            SendStopMoveFrame();
        }
    }
    PlayerCtrlBase::OnFixedUpdate();
}

void LocalPlayerCtrl::OnLateUpdate() {
    PlayerCtrlBase::OnLateUpdate();
    if (m_sightBehaviour) {
        m_sightBehaviour->PlayerLateUpdate();
    }
}

std::int32_t LocalPlayerCtrl::GetMsgActionMark() const {
    const bool ended = services().battle.BattleEnded();
    const bool autoFire = m_options->AutoFire();
    // The namespace is needed: the method's own name hides the free function, and an unqualified
    // call would look for a member with these arguments.
    return battle::GetMsgActionMark(m_playerState, ended, autoFire);
}

// Without capsule or movement the sample stays empty, but it is still handed on so that the frame
// is numbered.
void LocalPlayerCtrl::SendMoveFrame() {
    const auto* physic = m_physicPlayer.Get();
    std::optional<LocalMoveSample> sample;
    if (physic != nullptr && m_moveBehaviour) {
        const IPlayerDisplayObject* display = playerDisplayObject();
        // The values are matched to the fields of LocalMoveSample by position. Several neighbours
        // share a type, so reordering either list would compile and report the wrong values.
        sample = LocalMoveSample{physic->transform().position(),
                                 m_moveBehaviour->CurFrameMoveOffet(),
                                 physic->transform().rotation(),
                                 display != nullptr ? display->drive().aimDirectionForAnimation() : 0,
                                 GetMsgActionMark(),
                                 m_actionBehaviour ? m_actionBehaviour->currentUsingSkillID() : 0,
                                 m_actionBehaviour ? m_actionBehaviour->currentUsingSlotID() : 0,
                                 m_stateForAnimation.lastMoveSpeed,
                                 m_stateForAnimation.nextMoveDirectionType,
                                 m_moveBehaviour->isBlink};
    }
    m_moveReports->SendMove(sample);
    // A blink is reported in exactly one frame.
    if (m_moveBehaviour) {
        m_moveBehaviour->isBlink = false;
    }
}

void LocalPlayerCtrl::SendStopMoveFrame() {
    const auto* own = playerData();
    const auto* physic = m_physicPlayer.Get();
    std::optional<LocalMoveSample> sample;
    // With no hp left nothing is sent, though the frame id still moves on.
    if (own != nullptr && own->hp() != 0 && physic != nullptr) {
        const IPlayerDisplayObject* display = playerDisplayObject();
        // Starts from the defaults, so action mark, skill, slot and speed go out as zero and blink
        // as false.
        sample = LocalMoveSample{};
        sample->position = physic->transform().position();
        sample->offset = engine::Vector3::zero();
        sample->rotation = physic->transform().rotation();
        sample->aimDirection = display != nullptr ? display->drive().aimDirectionForAnimation() : 0;
    }
    m_moveReports->SendStop(sample);
}

// Applies a server move frame to the local player. A pull puts the capsule at the position at once
// and keeps its rotation; a hook moves it there by interpolation and takes the frame's rotation
// too. Each frame without the hook flag ends the hooked state.
void LocalPlayerCtrl::OnMoveSync(const PlayerMoveFrame& playerFrame) {
    auto* own = playerData();
    auto* physic = m_physicPlayer.Get();
    if (own == nullptr || physic == nullptr || !m_moveBehaviour) {
        return;
    }
    const bool pull = playerFrame.Has(PackMsgOffset::PullPlayer);
    const bool hook = playerFrame.Has(PackMsgOffset::HookPlayer);
    if ((pull || hook) && !playerFrame.hasPosition) {
        LocalLog::LogException(nullptr,
                               "LocalPlayerCtrl: a pull or hook frame {0} without a position; not moved",
                               playerFrame.clientFrameId);
    }
    // The movement refuses a target that is not finite or lies far off, with its own log line.
    if (pull && playerFrame.hasPosition) {
        m_moveBehaviour->ResetPos(playerFrame.position, physic->transform().rotation());
    }
    if (hook) {
        // Set even when the position is missing: the player is then held by SetGates but not
        // moved.
        own->isHooked = true;
        if (playerFrame.hasPosition) {
            m_moveBehaviour->InterpolationSetPos(playerFrame.position, playerFrame.rotation);
        }
    } else {
        own->isHooked = false;
    }
    // With this option on, the copy is fed the same frame, whether or not it pulled or hooked the
    // player.
    if (m_options->EnableServerPlayer()) {
        if (NetPlayerCtrl* copy = ReplayCopy();
            copy != nullptr && copy->IsActive() && copy->netPlayerMove()) {
            copy->netPlayerMove()->addMoveFrame(playerFrame);
        }
    }
}

void LocalPlayerCtrl::SetDisplayModelPosition() {
    if (!m_moveBehaviour) {
        return;
    }
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;
    // Asks for the pose one physics step before now, for example 9.98 at time 10.00 with a step of
    // 0.02. The model takes this pose and not the capsule's latest one.
    m_moveBehaviour->GetDisplayState(position, rotation, velocity, Now() - engine::Time::fixedDeltaTime());
    SetStateForAnimator(velocity);
    transform().SetPositionAndRotation(position, rotation);
}

// Uses m_moveBehaviour without a test; SetDisplayModelPosition has already made sure of it.
void LocalPlayerCtrl::SetStateForAnimator(const engine::Vector3& velocity) {
    const auto* own = playerData();
    IPlayerDisplayObject* display = playerDisplayObject();
    const engine::Vector2 joystick = m_moveBehaviour->uiJoystickValue();
    if (display != nullptr) {
        // A hooked or stunned player may still be moving, but zero direction keeps the legs from
        // walking.
        if (own != nullptr && (own->isHooked || own->isStun)) {
            display->drive().SetMoveDirection(engine::Vector3::zero(), engine::Vector2::zero());
        } else {
            display->drive().SetMoveDirection(velocity, joystick);
        }
    }
    engine::Vector2 target = joystick;
    const float angle = m_moveBehaviour->moveDirectionAngleForAnimation();
    // Being unable to move outranks the angle. Otherwise 200 degrees becomes full left and 330
    // full right, while 270 leaves the joystick value as it is.
    if (!m_moveBehaviour->canMove() || !currentActionCanMove()) {
        target = engine::Vector2::zero();
    } else if (angle > 180.0f && angle < 225.0f) {
        target = engine::Vector2(-1, 0);
    } else if (angle > 315.0f) {
        target = engine::Vector2(1, 0);
    }
    PlayerStateForAnimation& record = m_stateForAnimation;
    // Each call covers half of what remains: from 0 towards 1 it goes 0.5, 0.75, 0.875. The step
    // is per frame and does not depend on the frame's length.
    record.joystickValue = engine::Vector2::Lerp(record.joystickValue, target, 0.5f);
    // Using a skill wins over a raised gun, so the sight pose is not shown during a skill.
    if (m_playerState.isUsingSkill()) {
        record.aimMode = data::EAimMode::NormalMode;
    } else if (m_playerState.isNeedPutUpGunForAnimator() || m_playerState.isChambering()) {
        record.aimMode = data::EAimMode::SightMode;
    } else {
        record.aimMode = data::EAimMode::NormalMode;
    }
    record.moveSpeed = m_playerState.moveSpeed();
    record.lastMoveSpeed = m_playerState.lastMoveSpeed();
    record.moveDirectAngle = m_playerState.moveDirectionAngleForAnimation();
    record.holdShield = m_playerState.isUsingRiot() ? 1 : 0;
    const EActionState state = m_playerState.actionStateType();
    record.sheldAim = state == EActionState::Aim || state == EActionState::Fire ? 1 : 0;
    record.nextMoveDirectionType = static_cast<int>(m_playerState.nextMoveDirectionType());
    record.isRotating = isRotating();
    // The record is updated even without a display, because SendMoveFrame reads speed and
    // direction from it.
    if (display != nullptr) {
        display->drive().SetPlayerState(record);
        display->drive().SetIsSquat(m_moveBehaviour->isSquat());
        display->drive().SetIsRoll(m_playerState.isRolling());
    }
}

// --- respawn, death, revival, hits ---

void LocalPlayerCtrl::Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection,
                            float currentHp, float maxHp, float currentShield, float maxShield,
                            float currentArmor, int weaponKey, bool isDead, bool isSubmitingResource) {
    // Everything below writes to the data or compares with it, so without data the whole reset is
    // skipped.
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    // Read before the data is reset further down. A current gun of -1 counts as none, and the last
    // used gun is taken instead.
    m_guns->nextWeaponKey = own->currentUseGunID != -1 ? own->currentUseGunID : own->lastUsedGunID;
    IPlayerDisplayObject* display = playerDisplayObject();
    if (display != nullptr) {
        // Undoes the hiding done by BeginDeathReplay.
        display->slots().ShowRenderers(true);
    }
    // The copy is given the same values and switched off, so it does not stay standing beside the
    // respawned player.
    if (NetPlayerCtrl* copy = ReplayCopy(); copy != nullptr && copy->playerDisplayObject() != nullptr) {
        if (auto* copyData = copy->playerData()) {
            copyData->Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor,
                            weaponKey, isDead, isSubmitingResource);
        }
        copy->SetIsActive(false);
    }
    if (display != nullptr) {
        if (!isDead) {
            // Ends the death pose for a living respawn. In the other branch isAlive still gives
            // the state before this reset, so the death is played only for a player who was alive
            // until now.
            display->drive().PlayDie(false, engine::Vector3::zero(), static_cast<int>(KillType::Body), 0.5f);
        } else if (own->isAlive()) {
            display->drive().PlayDie(true, engine::Vector3::zero(), static_cast<int>(KillType::Body), 0.5f);
        }
    }
    auto* physic = m_physicPlayer.Get();
    // A pose with an infinite or undefined component moves neither model nor capsule.
    if (LocalFinite(bornPos) && LocalFinite(bornDirection)) {
        const engine::Vector3 flat(bornDirection.x, 0, bornDirection.z);
        // Only the heading counts. A direction such as (0, 1, 0) has no flat part to look along,
        // so the identity rotation is used.
        const engine::Quaternion facing = flat.sqrMagnitude() > 1e-8f ? engine::Quaternion::LookRotation(flat)
                                                                      : engine::Quaternion::identity();
        transform().SetPositionAndRotation(bornPos, facing);
        if (physic != nullptr) {
            // Model, capsule and movement must agree on the new pose, otherwise the next display
            // state would pull the model away from it.
            physic->transform().SetPositionAndRotation(bornPos, facing);
            if (m_moveBehaviour) {
                m_moveBehaviour->ResetPos(bornPos, physic->transform().rotation());
            }
        }
    } else {
        LocalLog::LogException(nullptr,
                               "LocalPlayerCtrl.Reset: the born pose is not finite; the player stays");
    }
    for (const auto& weapon : Arms().carried()) {
        if (weapon) {
            weapon->Reset();
        }
    }
    Life().ShieldChange(currentShield);
    own->Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor, weaponKey,
               isDead, isSubmitingResource);
    // Comes before the history is filled below, so the fresh poses are the last thing written to
    // the movement here.
    if (m_moveBehaviour) {
        m_moveBehaviour->Reset();
    }
    if (display != nullptr) {
        // Uses the model's transform, so it has to follow the placing above.
        display->rig().ResetShadowTransform(transform().position(), transform().rotation());
    }
    if (m_moveBehaviour && physic != nullptr) {
        // The whole history: the model must not glide in from the place of death.
        for (int i = 0; i < kPhysicHistoryFill; ++i) {
            m_moveBehaviour->AddPhysicState(physic->transform().position(), physic->transform().rotation(),
                                            Now());
        }
    }
    if (m_sightBehaviour) {
        m_sightBehaviour->Reset();
    }
    if (m_actionBehaviour) {
        m_actionBehaviour->Reset();
    }
    if (display != nullptr) {
        display->slots().SetAllowPlayerChangeWeapon(false);
    }
    m_guns->ChangeGunModelAndData(weaponKey);
    m_weaponsPart->SetUpdateEnergyFlag(true);
    PlayerCtrlBase::Reset(bornPos, bornDirection, currentHp, maxHp, currentShield, maxShield, currentArmor,
                          weaponKey, isDead, isSubmitingResource);
}

bool LocalPlayerCtrl::animationStagger() const {
    const IPlayerDisplayObject* display = playerDisplayObject();
    return display != nullptr && display->drive().IsStagger();
}

void LocalPlayerCtrl::SetAnimationStagger(bool on) {
    if (IPlayerDisplayObject* display = playerDisplayObject()) {
        display->drive().PlayStagger(on);
    }
}

bool LocalPlayerCtrl::ReplayPlaying() const {
    return services().battle.ReplayPlaying();
}

NetPlayerCtrl* LocalPlayerCtrl::ReplayCopy() const {
    return m_replay->ReplayCopy();
}

void LocalPlayerCtrl::BeDead(KillType killType, KillWay killWay, const engine::Vector3& fireDir,
                             const PlayerCtrlBase* firePlayer, const engine::Vector3& firePos,
                             float repulseRatio, int summonedID, int useItemID) {
    // During a replay the copy dies in place of the own body and nothing below runs. If a replay
    // plays but has no copy, the own body takes the death.
    if (NetPlayerCtrl* copy = ReplayPlaying() ? ReplayCopy() : nullptr) {
        m_replay->EndSummonedReplay();
        copy->BeDead(killType, killWay, fireDir, firePlayer, firePos, repulseRatio, summonedID, useItemID);
        return;
    }
    if (m_moveBehaviour) {
        m_moveBehaviour->Reset();
    }
    IPlayerDisplayObject* display = playerDisplayObject();
    const auto* own = playerData();
    const float maxHp = own != nullptr ? own->maxHP() : 0.0f;
    if (display != nullptr) {
        display->drive().PlayDie(true, fireDir, static_cast<int>(killType),
                                 maxHp > 0 ? repulseRatio / maxHp : 0.0f);
        display->drive().PlayDeathSound();
    }
    if (m_sightBehaviour) {
        // Without a killer, or with one that has no data, the sight is told there is nobody to
        // follow.
        m_sightBehaviour->TraceFirePlayer(firePlayer != nullptr && firePlayer->data
                                              ? std::optional<std::int32_t>(firePlayer->data->id)
                                              : std::nullopt);
    }
    if (display != nullptr) {
        display->effects().StopAllBuffEffect();
    }
    // A death holds the record from now on; a player that joined dead has no death to replay.
    if (own != nullptr && own->isAlive()) {
        m_replay->StartSummonedReplay(summonedID, firePos);
    }
    if (m_actionBehaviour) {
        m_actionBehaviour->ChangeToRiotIdle();
        m_actionBehaviour->HideAssistShadow();
    }
    if (m_moveBehaviour) {
        // Comes after the movement's Reset above, so the direction of the thrown body is not set
        // first and then reset. The body flies against fireDir.
        m_moveBehaviour->SetDeadMoveDirection(-fireDir,
                                              display != nullptr ? display->drive().flySpeed() : 0.0f);
    }
    PlayerCtrlBase::BeDead(killType, killWay, fireDir, firePlayer, firePos, repulseRatio, summonedID,
                           useItemID);
}

void LocalPlayerCtrl::BeginDeathReplay(std::optional<std::int32_t> killerID) {
    // Once the result is in, the link is closed and nothing would end a replay started now.
    if (services().battle.BattleEnded() || !m_replay->PlayReplay()) {
        return;
    }
    if (IPlayerDisplayObject* display = playerDisplayObject()) {
        display->slots().ShowRenderers(false);
    }
    // The copy stands where the record has the local player, with the gun in hand.
    if (NetPlayerCtrl* copy = ReplayCopy(); copy != nullptr && copy->playerDisplayObject() != nullptr) {
        copy->SetIsActive(true);
        copy->ShowAliveForReplay();
        copy->ResetReplayBegin();
        if (const WeaponBehaviour* weapon = currentWeapon()) {
            // Uses the slot of the gun held now, so the copy shows the same one.
            copy->playerDisplayObject()->slots().TakeOutWeapon(weapon->slotIndex);
        }
    }
    const auto* own = playerData();
    // For a player who killed himself the killer is left out, as his own id would name the very
    // player being replayed.
    const bool killedBySelf = own != nullptr && killerID && *killerID == own->id;
    m_replay->ShowAliveForReplay(killedBySelf ? std::nullopt : killerID);
}

// Drops waiting input and the trace of the killer before the base revives the player, so neither
// carries over into the new life. The replay is stopped after that, and the particles come last.
void LocalPlayerCtrl::Revive(const ::message::SCP_PlayerRevive& msg) {
    if (m_inputPart) {
        m_inputPart->Clear();
    }
    if (m_sightBehaviour) {
        m_sightBehaviour->ClearTracePlayer();
    }
    PlayerCtrlBase::Revive(msg);
    m_replay->StopReplay();
    Life().PlayRespawnParticles();
}

void LocalPlayerCtrl::BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart,
                              const engine::Vector3& fireDir, float reduceSpeed, float poundSpeed,
                              float reduceAccuracy, const engine::Vector3& hitPos,
                              const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) {
    // Raised before the replay test, so it is set even when the copy takes the hit.
    lastFrameBeHited = true;
    // The copy takes the hit during a replay; movement, machines and effects of the own body are
    // left alone.
    if (NetPlayerCtrl* copy = ReplayPlaying() ? ReplayCopy() : nullptr) {
        copy->BeHited(hurtFromId, isHitShield, hurtPart, fireDir, reduceSpeed, poundSpeed, reduceAccuracy,
                      hitPos, hitNormal, hitSourceType);
        return;
    }
    if (m_moveBehaviour) {
        m_moveBehaviour->BeHited(hurtPart, fireDir, reduceSpeed, poundSpeed, reduceAccuracy);
    }
    if (m_actionBehaviour) {
        m_actionBehaviour->BeHited(hurtPart, reduceAccuracy);
    }
    if (m_sightBehaviour) {
        m_sightBehaviour->BeHited(hurtFromId, hurtPart);
    }
    m_hitEffects->Show(isHitShield, fireDir, hitPos, hitNormal, m_playerState.isWASDMove());
    PlayerCtrlBase::BeHited(hurtFromId, isHitShield, hurtPart, fireDir, reduceSpeed, poundSpeed,
                            reduceAccuracy, hitPos, hitNormal, hitSourceType);
}

// --- the other overrides ---

void LocalPlayerCtrl::FreezeMotion(bool isFreezed) {
    if (auto* own = playerData()) {
        own->freezeMotion = isFreezed;
    }
}

void LocalPlayerCtrl::FireSync(const ::message::SCP_FireSync& msg) {
    // Outside a replay the message has no effect here, and the base is not called either.
    if (NetPlayerCtrl* copy = ReplayPlaying() ? ReplayCopy() : nullptr) {
        copy->FireSync(msg);
    }
}

void LocalPlayerCtrl::SetPlayerStateUpdate(EPlayerState newState) {
    const auto* own = playerData();
    // An unchanged state stops here, so a repeated message does not reset the action machine in
    // the middle of an action.
    if (own == nullptr || own->playerState == newState) {
        return;
    }
    PlayerCtrlBase::SetPlayerStateUpdate(newState);
    // Comes after the base has taken the new state, so the reset happens with the player already
    // back to normal.
    if (newState == EPlayerState::normal && m_actionBehaviour) {
        m_actionBehaviour->Reset();
    }
}

// Brings a surviving player to rest for the end view: the riot shield is put to idle, action and
// sight are reset, and a rush is ended. A dead player is left as he lies.
void LocalPlayerCtrl::OnDisplayInBattleEndView() {
    const auto* own = playerData();
    if (own == nullptr || !own->isAlive()) {
        return;
    }
    if (m_actionBehaviour) {
        m_actionBehaviour->ChangeToRiotIdle();
        m_actionBehaviour->Reset();
    }
    if (m_sightBehaviour) {
        m_sightBehaviour->Reset();
    }
    if (m_actionBehaviour) {
        m_actionBehaviour->TryEndRush();
    }
    // Sent directly, after the resets, so the report holds the resting state and not the action
    // that was under way.
    SendMoveFrame();
}

// The order follows who points at whom. The event handler, input and moves go first, then the
// display and the capsule, then the machines. The movement object itself is released last, after
// the base's Destroy, because it was also added to the base as a component.
void LocalPlayerCtrl::Destroy() {
    ReleaseResetGunData();
    ReleaseInputAndMoves();
    m_playerDisplayObject.reset();
    if (auto* physic = m_physicPlayer.Get()) {
        engine::Object::Destroy(physic);
    }
    m_physicPlayer = {};
    if (m_moveBehaviour) {
        m_moveBehaviour->Destroy();
    }
    // Built on a reference to the movement, so it goes before the movement does.
    m_vaultRunner.reset();
    m_sightBehaviour.reset();
    m_actionBehaviour.reset();
    PlayerCtrlBase::Destroy();
    m_moveBehaviour.reset();
}

bool LocalPlayerCtrl::isSquat() const {
    return m_moveBehaviour && m_moveBehaviour->isSquat();
}

// --- guns, skills, riot shield, rescue ---

void LocalPlayerCtrl::ChangeGun(int weaponKey) {
    // Runs ahead of the base, while the old gun is still the current one.
    m_guns->BeforeChangeGun(weaponKey);
    PlayerCtrlBase::ChangeGun(weaponKey);
}

void LocalPlayerCtrl::DelGun(int weaponKey, int changeToWeaponKey) {
    // The guns part is told on both sides of the removal: before, while the gun is still carried,
    // and after, when it is gone.
    m_guns->BeforeDelGun(weaponKey);
    PlayerCtrlBase::DelGun(weaponKey, changeToWeaponKey);
    m_guns->AfterDelGun(weaponKey);
}

void LocalPlayerCtrl::UpdateGunInfo(const TGunInfo& gunInfo) {
    m_guns->UpdateGunInfo(gunInfo);
}

void LocalPlayerCtrl::UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) {
    // Checked before the base takes over the new slot values, so a use in progress can be compared
    // with the slot's arrival.
    m_weaponsPart->CheckCancelUseItem(slotInfo.slotid(),
                                      static_cast<data::battle::SkillCastType>(slotInfo.skillcasttype()));
    PlayerCtrlBase::UpdateSlot(slotInfo, serverTime);
}

void LocalPlayerCtrl::ClearSummonedAssistShadow() {
    m_weaponsPart->ClearSummonedAssistShadow();
}

void LocalPlayerCtrl::ChangeToHoldRiot(int currentHoldRiotUID) {
    m_riotAndRescue->ChangeToHoldRiot(currentHoldRiotUID);
}

void LocalPlayerCtrl::ChangeToRiotIdle() {
    m_riotAndRescue->ChangeToRiotIdle();
}

void LocalPlayerCtrl::TryPlaySaving(std::int32_t playerID) {
    m_riotAndRescue->TryPlaySaving(playerID);
}

void LocalPlayerCtrl::TryExecute(std::int32_t playerID) {
    m_riotAndRescue->TryExecute(playerID);
}

void LocalPlayerCtrl::EnergyChange(float currentEnergy) {
    // While the skills part takes no energy, the new value is dropped and not stored for later.
    if (m_weaponsPart->takesEnergy()) {
        PlayerCtrlBase::EnergyChange(currentEnergy);
    }
}

void LocalPlayerCtrl::PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir,
                                          float shakeRatio) {
    m_weaponsPart->PlayHurtCameraShake(hurtCameraShake, fireDir, shakeRatio);
}

// --- what the handlers and the HUD call ---

void LocalPlayerCtrl::UIJump() {
    // Empty before creation, without a movement and after release; the call then does nothing.
    if (m_moves) {
        m_moves->UIJump();
    }
}

void LocalPlayerCtrl::UIChangeAimMode(data::EAimMode mode) {
    if (m_inputPart) {
        m_inputPart->UIChangeAimMode(mode);
    }
}

void LocalPlayerCtrl::ChangeStandStype() {
    if (m_moves) {
        m_moves->ChangeStandStype();
    }
}

// --- queries ---

data::PlayerData* LocalPlayerCtrl::mainPlayerData() const {
    return playerData();
}

engine::Vector2 LocalPlayerCtrl::uiJoystickValue() const {
    return m_moveBehaviour ? m_moveBehaviour->uiJoystickValue() : engine::Vector2::zero();
}

// Whether the action under way lets the player walk, asked by both the movement gate and the
// animation. Saving and executing do not. A cast blocks only when its skill summons a
// BatteryRobot, and every other state depends on the vault's move limit.
bool LocalPlayerCtrl::currentActionCanMove() const {
    switch (m_playerState.actionStateType()) {
        case EActionState::PlaySaving:
        case EActionState::Execute:
            return false;
        case EActionState::CastSkill:
            return !CastSkillSummons(data::battle::ESummoned::BatteryRobot);
        default:
            return !m_playerState.isMoveLimit4SpeedValut();
    }
}

bool LocalPlayerCtrl::CastSkillSummons(data::battle::ESummoned type) const {
    // A skill without a summon row gives false, so such a cast leaves the player free to move.
    const auto row = m_weaponsPart->SummonedOfSkill(m_playerState.currentCastingSkillID());
    return row && row->itemType == type;
}

// Casts a sphere as wide as the capsule downwards from a little above the feet. Ground 1.2 below
// the root is too near to count, ground 2 below makes it a free fall. The cast must find ground
// within its length, and the contact point is read only after a hit.
bool LocalPlayerCtrl::isFreeFall() const {
    // Tested first, so the physics query is made only for a player who is off the ground and
    // allowed to fall.
    if (!m_playerState.canFreeFall() || m_playerState.isOnGround() || !m_moveBehaviour) {
        return false;
    }
    constexpr float kProbeRaise = 0.65f;
    constexpr float kProbeLength = 30.0f;
    constexpr float kFallDepth = 1.65f;
    const engine::Vector3 root = transform().position();
    engine::physics::RaycastHit hit;
    return engine::physics::Physics::SphereCast(
               root + engine::Vector3::up() * kProbeRaise, m_moveBehaviour->moveControllerRadius(),
               engine::Vector3::down(), hit, kProbeLength, kEnvironmentMask) &&
           engine::Vector3::Distance(hit.point, root) > kFallDepth;
}

}  // namespace kestrow::battle
