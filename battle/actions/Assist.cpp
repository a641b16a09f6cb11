/*
 * Runs the local player's aim assist for one battle: it picks an enemy near the aim circle,
 * computes how fast the view may turn with it, reports sniper lock-crits, drives auto fire and
 * shows the grenade line. Init binds the event handlers and clears the state, then Update runs
 * each frame. UpdateLockTarget comes first there, because the turn speed and the auto fire read
 * the lock it leaves behind. That lock is an entity id, -1 for none, plus an offset from the
 * entity's position. Player, gun, world and aim are looked up on each call, and most getters
 * answer with a neutral value when one is missing.
 */
#include "battle/actions/Assist.h"

#include <algorithm>
#include <cmath>

#include "app/base/BattleEntryFaces.h"
#include "app/events/EventNames.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/ActionGun.h"
#include "battle/actions/Aim.h"
#include "battle/actions/UIAimConfig.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/ITouchPad.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SummonedData.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

Assist* Assist::In(const framework::RegistryBase& registry) {
    // The cast is unchecked: it relies on the slot under this type key holding an Assist, which is
    // what MakeIn puts there.
    return static_cast<Assist*>(registry.FindService(typeid(Assist)));
}

Assist& Assist::MakeIn(framework::GameFacade& registry, AssistServices services) {
    return *static_cast<Assist*>(registry.SetService(
        typeid(Assist), std::make_shared<Assist>(registry.context(), std::move(services))));
}

void Assist::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(Assist)).reset();
}

// m_eventObserver is built from the member m_client, not from the parameter, which has been moved
// from by then. Members are initialised in the order the class declares them, so m_client has to
// stay declared before it.
Assist::Assist(framework::Context client, AssistServices services)
    : m_client(std::move(client)),
      m_services(std::move(services)),
      m_eventObserver(m_client.sharedManager<framework::EventManager>()),
      m_lockCritCD(config::CommonConfig::aimLockCritDelayTime()),
      m_lockedCd(UIAimConfig::lockDuration) {}

Assist::~Assist() {
    // The handlers registered in Init capture this, so none may stay registered once the object is
    // gone.
    m_eventObserver.ClearAll();
}

BattleSceneProxy* Assist::world() const {
    return m_client.get<BattleSceneProxy>();
}

PlayerEntity* Assist::mainPlayerEntity() const {
    const BattleSceneProxy* scene = world();
    return scene != nullptr ? scene->mainPlayer() : nullptr;
}

IBattlePlayer* Assist::mainPlayer() const {
    return AsBattlePlayer(mainPlayerEntity());
}

IMainPlayerCtrl* Assist::mainPlayerCtrl() const {
    // A dynamic_cast of a null pointer gives null, so a missing player entity needs no check of
    // its own.
    return dynamic_cast<IMainPlayerCtrl*>(mainPlayerEntity());
}

const MainPlayerState* Assist::mainPlayerState() const {
    const IMainPlayerCtrl* player = mainPlayerCtrl();
    return player != nullptr ? player->mainPlayerState() : nullptr;
}

data::PlayerData* Assist::mainPlayerData() const {
    const auto* players = m_client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

std::int32_t Assist::mainPlayerID() const {
    const data::PlayerData* own = mainPlayerData();
    // Shares the value -1 with "no lock". Init builds the keys of its death and revive handlers
    // from this id a single time, so the player data has to exist before Init runs.
    return own != nullptr ? own->id : -1;
}

engine::Camera* Assist::mainCamera() {
    engine::Camera* camera = m_camera.Get();
    if (camera == nullptr || !camera->isActiveAndEnabled()) {
        // The scene's search lists every tagged object: done only when the camera changed.
        camera = engine::Camera::main();
        // A null result is stored too, so without a main camera each call searches again. Callers
        // have to check for null.
        m_camera = engine::Handle<engine::Camera>(camera);
    }
    return camera;
}

bool Assist::isAimingMode() const {
    const MainPlayerState* state = mainPlayerState();
    return state != nullptr && state->isAimMode();
}

engine::Vector2 Assist::screenCenter() const {
    return app::UIConfig::realScreenCenter();
}

// The screen box that both the search and the release test use. Its x and y are the centre of the
// box, not a corner. An empty rect comes back when the entity or the camera is missing.
app::TRect Assist::GetObjectScreenRect(std::int32_t guid) {
    const BattleSceneProxy* scene = world();
    BattleEntity* entity = scene != nullptr ? scene->GetEntity(guid) : nullptr;
    engine::Camera* camera = mainCamera();
    if (entity == nullptr || camera == nullptr) {
        return {};
    }
    engine::Vector3 base = engine::Vector3::zero();
    LockBox box;
    const int type = entity->data ? entity->data->type() : data::kEntityTypeNone;
    if (type == data::kEntityTypePlayer) {
        const auto* player = AsBattlePlayer(entity);
        // A player entity of no body of its own keeps its head where a body would.
        base = player != nullptr ? player->GetHeadPosition()
                                 : entity->transform().position() +
                                       engine::Vector3::up() * PlayerConfig::playerRootToHeadOffset.y;
        box = UIAimConfig::lockPlayerBox;
    } else if (type == data::kEntityTypeSummoned) {
        base = entity->transform().position();
        box = UIAimConfig::lockSummonedBox;
    }
    // The box offset is added along the world's x and y axes, so it does not turn with the entity
    // or with the camera.
    const engine::Vector3 centre = base + engine::Vector3(box.x, box.y, 0);
    return app::UIScreenSpace::GetObjectScreenRect(*camera, centre, box.width, box.height);
}

// --- the frame ---

ITouchPad* Assist::touchPad() const {
    // The shared pointer taken here ends with this statement, so the raw pointer lasts only as
    // long as the pad's owner keeps it. Use it at once and do not store it.
    return m_touchPad.lock().get();
}

bool Assist::isDragging() const {
    const auto pad = m_touchPad.lock();
    return pad != nullptr && pad->isDragging();
}

void Assist::Init() {
    const std::int32_t mainId = mainPlayerID();
    m_eventObserver.Register(framework::DispatchableKey(MessageDefine::playerFireOnce),
                             framework::Callback<>([this] { OnFireOnce(); }));
    m_eventObserver.Register(PlayerInternal::DEAD.At(data::kEntityTypePlayer, mainId),
                             framework::Callback<const framework::Body&>(
                                 [this](const framework::Body& body) { OnPlayerDead(body); }));
    m_eventObserver.Register(PlayerInternal::REVIVE.At(data::kEntityTypePlayer, mainId),
                             framework::Callback<const framework::Body&>(
                                 [this](const framework::Body&) { OnMainPlayerRevive(); }));
    m_eventObserver.RegisterT<bool>(app::event::names::Battle::Info::INIT,
                                    framework::Callback<const bool&>([this](const bool&) { ResetValue(); }));
    // The held skill's line: shown once the hold begins, hidden when the throw leaves the hand
    // (after the cast's event time) or at once when the hold is given up.
    m_eventObserver.RegisterT<std::int32_t>(
        framework::DispatchableKey(MessageDefine::mainPlayerUseSkillSucess),
        framework::Callback<const std::int32_t&>(
            [this](const std::int32_t& skillID) { ShowGrenadeTrack(skillID); }));
    // Neither this event nor the one for giving up the hold carries a skill id, so both handlers
    // use the skill that ShowGrenadeTrack last set up.
    m_eventObserver.Register(framework::DispatchableKey(MessageDefine::OnGrenadeThrowOut),
                             framework::Callback<>([this] { HideGrenadeTrack(m_grenadeTrackSkill, false); }));
    m_eventObserver.Register(framework::DispatchableKey(MessageDefine::cancleHoldItem),
                             framework::Callback<>([this] { HideGrenadeTrack(m_grenadeTrackSkill, true); }));
    PreloadGrenadeTrack();
    // Nothing of a battle before this one is kept: its lock, lock window and lock-crit.
    CleanLockData();
    // A stopped lock window makes UpdateLockTarget return before it searches, so a fresh battle
    // has no lock until the first drag starts the window.
    m_lockedCd.Stop();
    m_lockCritCD.Stop();
    m_keepFireIntervalCD.Stop();
    m_lastIsAimLocked4LockCrit = false;
    m_isSendLockCrit = false;
    m_previousFrameIsLocked = false;
    ResetValue();
}

void Assist::OnDestroy() {
    m_eventObserver.ClearAll();
    m_grenadeTrack.reset();
}

// --- the grenade line ---

bool Assist::NeedShowGrenadeTrack(std::int32_t skillID) {
    const auto skill = config::TableSkill::Get(skillID);
    // A summonedId of 0 or less means the skill summons nothing, and the second table is not
    // asked.
    if (!skill || skill->summonedId <= 0) {
        return false;
    }
    const auto summoned = config::TableSummoned::Get(skill->summonedId);
    return summoned && summoned->itemType == static_cast<std::int32_t>(data::battle::ESummoned::Grenade);
}

// Makes the line at the start of the battle, so that the first hold does not have to. It goes
// through ShowGrenadeTrack, which also starts the line, and therefore stops it again at once. The
// first grenade skill found is enough: there is one line object, and ShowGrenadeTrack sets it up
// anew when another skill is held.
void Assist::PreloadGrenadeTrack() {
    if (m_grenadeTrack != nullptr || m_services.grenadeTracks == nullptr) {
        return;
    }
    const data::PlayerData* player = mainPlayerData();
    if (player == nullptr) {
        return;
    }
    for (const auto& slot : player->slotsData()) {
        if (slot == nullptr) {
            continue;
        }
        for (const std::int32_t skillID : {slot->firstSkillID(), slot->secondSkillID()}) {
            if (NeedShowGrenadeTrack(skillID)) {
                ShowGrenadeTrack(skillID);
                if (m_grenadeTrack != nullptr) {
                    m_grenadeTrack->SetStart(false);
                }
                return;
            }
        }
    }
}

void Assist::ShowGrenadeTrack(std::int32_t skillID) {
    const auto skill = config::TableSkill::Get(skillID);
    if (m_services.grenadeTracks == nullptr || !skill || !NeedShowGrenadeTrack(skillID)) {
        return;
    }
    if (m_grenadeTrack == nullptr) {
        m_grenadeTrack = m_services.grenadeTracks->Make();
        if (m_grenadeTrack == nullptr) {
            return;
        }
    }
    // The table data is set only when the skill changes. Holding the same skill again just
    // restarts the line.
    if (skillID != m_grenadeTrackSkill) {
        SummonedRow row;
        row.id = skill->summonedId;
        m_grenadeTrack->SetTableData(row);
        m_grenadeTrackSkill = skillID;
    }
    m_grenadeTrack->SetStart(true);
}

void Assist::HideGrenadeTrack(std::int32_t skillID, bool immediately) {
    const auto skill = config::TableSkill::Get(skillID);
    if (m_grenadeTrack == nullptr || !skill || !NeedShowGrenadeTrack(skillID)) {
        return;
    }
    // The table's event time is divided by 1000 for the delay, so 350 is passed on as 0.35.
    m_grenadeTrack->HideTrackLine(immediately ? 0.0f : skill->castAnimationTimeEvent / 1000.0f);
}

void Assist::ResetValue() {
    if (const auto pad = m_touchPad.lock()) {
        pad->ResetAll();
    }
}

void Assist::Update() {
    UpdateLockTarget();
    UpdateLockRotSpeed();
    m_hangLerp = app::UIScreenSpace::GetHangLerp();
    UpdateCheckLockCrit();
    UpdateAutoFire();
}

void Assist::OnFireOnce() {
    m_keepFireIntervalCD.Start();
    // A shot ends the lock-crit on this side without an end report.
    m_isSendLockCrit = false;
}

void Assist::OnPlayerDead(const framework::Body& /*body*/) {
    ResetValue();
}

void Assist::OnMainPlayerRevive() {
    ResetValue();
}

// --- the lock ---

void Assist::CleanLockData() {
    m_smoothRotateSpeed = 0;
    m_lockedTargetID = -1;
    m_lockedPoint = engine::Vector3::zero();
}

engine::Transform* Assist::LockTransform(BattleEntity& entity) {
    return entity.lockTransform();
}

bool Assist::mainPlayerAlive() const {
    const data::PlayerData* own = mainPlayerData();
    return own != nullptr && own->isAlive();
}

void Assist::UpdateLockTarget() {
    // A drag drops the lock and restarts the lock window in each frame it lasts, so the target is
    // chosen anew every frame while the finger moves. After release the last choice can be kept
    // until the window runs out, and then nothing is searched for until the next drag.
    if (isDragging()) {
        CleanLockData();
        m_lockedCd.Start();
    }
    // Death or a held skill closes the window as well as the lock. Reviving or finishing the skill
    // does not bring the lock back; that takes a new drag.
    if (m_lockedCd.IsStopOrExpired() || !mainPlayerAlive() || isHoldSkill()) {
        CleanLockData();
        m_lockedCd.Stop();
        return;
    }
    const Aim* aim = m_client.get<Aim>();
    const BattleSceneProxy* scene = world();
    if (aim == nullptr || scene == nullptr) {
        CleanLockData();
        return;
    }
    const app::TCircle lockCircle(aim->aimScreenCircle().x, aim->aimScreenCircle().y, GetLockRadius());
    if (m_lockedTargetID != -1) {
        if (BattleEntity* locked = scene->GetEntity(m_lockedTargetID)) {
            const app::TRect rect = GetObjectScreenRect(m_lockedTargetID);
            const data::battle::GunData* gun = curUseGun();
            // A held target is tested with a scaled box, while the search uses the plain one. With
            // a scale of 1.5 a box 100 wide counts as 150, so the lock lets go later than it
            // catches. Without a gun the scale is 0 and the box shrinks to its centre point.
            const float scale = gun != nullptr ? gun->currentGunAttribute().lockDisablePlayerBoxScale : 0.0f;
            const app::TEllipse scaled(rect.x, rect.y, rect.width * scale, rect.height * scale);
            const auto* player =
                locked->data ? dynamic_cast<const data::PlayerData*>(locked->data.get()) : nullptr;
            if ((player != nullptr && !player->canBeLocked) || !scaled.IsOverLapWith(lockCircle)) {
                // Letting go here skips the search for this frame. The window is still running, so
                // the next frame searches again.
                CleanLockData();
                return;
            }
        }
        // Keeping the target also keeps its lock point and its turn speed. If any condition fails,
        // the lock is dropped and a new search runs in the same frame. That also happens each
        // frame while the assist option is off, and the search still matters then, because auto
        // fire reads the lock through isLocked.
        if (isNeedAssist() && lockedEntityAlive() != nullptr &&
            LockTargetRaycastNoneBlock(lockedEntityAlive())) {
            return;
        }
    }
    CleanLockData();
    SearchLockTarget(lockCircle);
}

void Assist::SearchLockTarget(const app::TCircle& lockCircle) {
    // Cleared before the early return, so a search that cannot run leaves no candidates from an
    // earlier frame.
    nearestPointList.clear();
    const data::PlayerData* own = mainPlayerData();
    PlayerEntity* self = mainPlayerEntity();
    const Aim* aim = m_client.get<Aim>();
    const BattleSceneProxy* scene = world();
    engine::Transform* selfLock = self != nullptr ? LockTransform(*self) : nullptr;
    if (own == nullptr || aim == nullptr || scene == nullptr || selfLock == nullptr) {
        return;
    }
    const float reach = maxAssistDist();
    const engine::Vector2 centre = screenCenter();
    {
        const std::unique_ptr<BattleSceneProxy::EntityList> alive =
            scene->GetAllEntityAlive(own->enemyCamp());
        for (const engine::Handle<BattleEntity>& handle : *alive) {
            BattleEntity* entity = handle.Get();
            engine::Transform* lock = entity != nullptr ? LockTransform(*entity) : nullptr;
            if (lock == nullptr || !entity->data) {
                continue;
            }
            // Null for an entity that is not a player, such as a summoned object. Those have no
            // canBeLocked flag to fail.
            const auto* player = dynamic_cast<const data::PlayerData*>(entity->data.get());
            if (player != nullptr && !player->canBeLocked) {
                continue;
            }
            if (engine::Vector3::Distance(lock->position(), selfLock->position()) >= reach ||
                !aim->isFrontOfMainPlayer(*entity)) {
                continue;
            }
            const app::TRect rect = GetObjectScreenRect(entity->data->id);
            if (!app::TEllipse(rect).IsOverLapWith(lockCircle)) {
                continue;
            }
            CheckInfo info;
            info.entity = entity;
            info.rect = rect;
            // Taking the smaller and the larger edge keeps the bounds in the order std::clamp
            // requires, whichever sign the height has.
            const float low = std::min(rect.y - rect.height / 2, rect.y + rect.height / 2);
            const float high = std::max(rect.y - rect.height / 2, rect.y + rect.height / 2);
            // The point on the box's vertical middle line closest to the screen centre. For a box
            // at y 300 with height 100 the range is 250 to 350, so a centre at y 360 gives 350.
            info.nearestPoint = engine::Vector2(rect.x, std::clamp(centre.y, low, high));
            const float screenWidth = app::UIConfig::realScreenSize().x;
            // The smallest key is tried first: distance to the screen centre, weighted by the
            // box's share of the screen width. On a screen 1000 wide, distance 50 with width 100
            // gives 5, and distance 80 with width 40 gives 3.2, so the second goes first. A screen
            // width of 0 gives key 0 instead of a division by zero.
            info.key = screenWidth > 0
                           ? engine::Vector2::Distance(info.nearestPoint, centre) * rect.width / screenWidth
                           : 0.0f;
            nearestPointList.push_back(info);
        }
        // The world's list goes back to its pool here.
    }
    std::sort(nearestPointList.begin(), nearestPointList.end(),
              [](const CheckInfo& a, const CheckInfo& b) { return a.key < b.key; });
    // The ray cast comes last and in key order, so it runs only until the first candidate in clear
    // sight. If all are blocked, no lock is set.
    for (const CheckInfo& info : nearestPointList) {
        if (LockTargetRaycastNoneBlock(info.entity)) {
            Lock(info);
            return;
        }
    }
}

// Expects an entity that has data, which the search has already checked. The id is set first, so
// without a camera the lock still stands, with its point at the entity's own position.
void Assist::Lock(const CheckInfo& info) {
    m_lockedTargetID = info.entity->data->id;
    engine::Camera* camera = mainCamera();
    if (camera == nullptr) {
        m_lockedPoint = engine::Vector3::zero();
        return;
    }
    const engine::Ray ray =
        camera->ScreenPointToRay(engine::Vector3(info.nearestPoint.x, info.nearestPoint.y, 0));
    const engine::Vector3 up = engine::Vector3::up();
    // The horizontal view direction, reversed: the lock point lies on the screen ray at the
    // entity's depth along it.
    const engine::Vector3 n = engine::Vector3::Cross(up, engine::Vector3::Cross(up, ray.direction));
    const engine::Vector3 position = info.entity->transform().position();
    const float along = engine::Vector3::Dot(ray.direction, n);
    // Looking straight up or down leaves no horizontal direction to measure depth along, and the
    // division below would blow up.
    if (std::fabs(along) < 1e-6f) {
        m_lockedPoint = engine::Vector3::zero();
        return;
    }
    // With view direction (0, -0.6, 0.8), n is (0, 0, -0.8) and along is -0.64. A target at (1,
    // -2, 8) from the camera gives -6.4 / -0.64, so t is 10.
    const float t = engine::Vector3::Dot(position - camera->transform().position(), n) / along;
    // Stored relative to the entity, so that lockTargetPoint follows the target as it moves.
    m_lockedPoint = ray.GetPoint(t) - position;
}

BattleEntity* Assist::lockedEntityAlive() const {
    const BattleSceneProxy* scene = world();
    if (scene == nullptr || m_lockedTargetID == -1) {
        return nullptr;
    }
    BattleEntity* entity = scene->GetEntityAlive(m_lockedTargetID);
    return entity != nullptr && entity->data && entity->data->isAlive() ? entity : nullptr;
}

bool Assist::isLocked() const {
    return lockedEntityAlive() != nullptr;
}

bool Assist::isNormalLocked() const {
    // Looks at the id alone, unlike isLocked. It can still be true for a target that has just
    // died, until the next UpdateLockTarget clears the id.
    return !isAimingMode() && m_lockedTargetID != -1;
}

engine::Vector3 Assist::lockTargetPoint() const {
    const BattleEntity* entity = lockedEntityAlive();
    return entity != nullptr ? entity->transform().position() + m_lockedPoint : engine::Vector3::zero();
}

bool Assist::isNeedAssist() const {
    const framework::GameFacade* registry = m_client.registryOrNull();
    return m_services.options != nullptr && m_services.options->assist() && m_lockedTargetID != -1 &&
           app::IsOverTeachBattle(registry);
}

float Assist::GetLockRadius() const {
    const Aim* aim = m_client.get<Aim>();
    float radius = aim != nullptr ? aim->aimScreenCircle().radius * UIAimConfig::lockCircleRadiusScale : 0.0f;
    const data::PlayerData* own = mainPlayerData();
    if (own != nullptr && own->usingTacticalVisor) {
        radius *= UIAimConfig::lockCircleRadiusMultiInVisor;
    }
    return radius;
}

// Tells whether the player has a clear line to the entity. A null entity gives false, so callers
// can pass the result of lockedEntityAlive directly.
bool Assist::LockTargetRaycastNoneBlock(BattleEntity* entity) const {
    PlayerEntity* self = mainPlayerEntity();
    const Aim* aim = m_client.get<Aim>();
    engine::Transform* lock = entity != nullptr ? LockTransform(*entity) : nullptr;
    engine::Transform* selfLock = self != nullptr ? LockTransform(*self) : nullptr;
    if (lock == nullptr || selfLock == nullptr || aim == nullptr) {
        return false;
    }
    const float reach = maxAssistDist();
    const engine::Vector3 d = lock->position() - selfLock->position();
    // The search has made these tests already, but a held lock comes here without a search, and
    // the target may have moved out of reach or behind the player since.
    if (d.magnitude() >= reach || !aim->isFrontOfMainPlayer(*entity)) {
        return false;
    }
    engine::physics::RaycastHit hit;
    // The first thing hit must belong to the entity itself. Anything else in the mask that lies in
    // between blocks the line, and a ray that hits nothing counts as blocked too.
    return engine::physics::Physics::Raycast(selfLock->position(), d.normalized(), hit, reach,
                                             kLineOfSightMask) &&
           hit.rootObject() == &entity->gameObject();
}

float Assist::maxAssistDist() const {
    const data::battle::GunData* gun = curUseGun();
    // Without a gun the reach is 0. Both range tests reject a distance equal to the reach or above
    // it, so nothing can be locked then.
    return gun != nullptr ? gun->currentGunAttribute().maxAimLength : 0.0f;
}

// --- turning ---

float Assist::GetLockRotSpeed(float linear, float max) const {
    const Aim* aim = m_client.get<Aim>();
    if (!isLocked() || aim == nullptr) {
        return 0;
    }
    const float distance = aim->GetTargetDistance(m_lockedTargetID);
    // Written as a negation so that NaN is caught along with zero and negative distances, before
    // the division below.
    if (!(distance > 0)) {
        return max;
    }
    // The angle that a length of linear covers at this distance, in degrees. A length of 2 at
    // distance 10 gives 2 * atan(0.1), about 11.4; at distance 1 it gives 90, unless max is lower.
    // Near targets thus allow faster turning, up to the cap.
    return std::min(max, 2 * std::atan(linear / distance / 2) * engine::Mathf::Rad2Deg);
}

float Assist::lockRotSpeed() const {
    const data::battle::GunData* gun = curUseGun();
    if (gun == nullptr) {
        return 0;
    }
    const data::battle::GunAttribute& values = gun->currentGunAttribute();
    return isAimingMode() ? GetLockRotSpeed(values.aimLockRotSpeed, values.aimLockRotSpeedMax)
                          : GetLockRotSpeed(values.normalLockRotSpeed, values.normalLockRotSpeedMax);
}

void Assist::UpdateLockRotSpeed() {
    // Nothing needs resetting here: whenever the assist is not needed, UpdateLockTarget has
    // already cleared the lock in this frame, and the speed with it.
    if (!isNeedAssist()) {
        return;
    }
    if (isDragging()) {
        m_smoothRotateSpeed = 0;
        return;
    }
    const float target = lockRotSpeed();
    // The step is proportional to the target speed, so from standstill a steady target is reached
    // after 1 / kRotateSpeedGain seconds, however large it is.
    const float next = m_smoothRotateSpeed + target * engine::Time::deltaTime() * kRotateSpeedGain;
    // When the target speed falls, for example because the enemy moves away, the clamp lowers the
    // speed at once instead of easing it down. The inner max keeps the upper bound from falling
    // below the lower one.
    m_smoothRotateSpeed = std::clamp(next, 0.0f, std::max(0.0f, target));
}

float Assist::smoothRotateSpeed() const {
    const float sensitivity =
        m_services.options != nullptr ? m_services.options->assistSensitivityValue() : 0.0f;
    // The sensitivity is applied on reading and not stored, so a changed option takes effect
    // immediately. Without options the result is 0.
    return m_smoothRotateSpeed * sensitivity;
}

// --- lock-crit and auto fire ---

bool Assist::isAimedEnemy() const {
    const Aim* aim = m_client.get<Aim>();
    return aim != nullptr && aim->aimTargetIsEnemy();
}

void Assist::UpdateCheckLockCrit() {
    if (!mainPlayerAlive()) {
        return;
    }
    const Aim* aim = m_client.get<Aim>();
    const data::PlayerData* own = mainPlayerData();
    const bool aimed = isAimedEnemy();
    auto* gameplay = m_client.proxy<GamePlayProxy>();
    // own needs no null check here, because mainPlayerAlive passes only when there is player data.
    if (aim != nullptr && aim->isUseSniper() && (isAimingMode() || own->usingTacticalVisor)) {
        if (aimed && m_lockCritCD.IsExpired()) {
            if (gameplay != nullptr) {
                gameplay->SendAimLockCrit();
            }
            m_lockCritCD.Stop();
            m_isSendLockCrit = true;
        }
        // The delay starts on the frame the aim comes onto an enemy, not on each frame it stays
        // there; otherwise it would be restarted all the time and never run out.
        if (!m_lastIsAimLocked4LockCrit && aimed) {
            m_lockCritCD.Start();
        }
        m_lastIsAimLocked4LockCrit = aimed;
    } else {
        m_lockCritCD.Stop();
        m_lastIsAimLocked4LockCrit = false;
    }
    // Stands outside the sniper branch, so the end is also reported when the aim leaves the enemy
    // after the scope has been lowered.
    if (m_isSendLockCrit && !aimed) {
        if (gameplay != nullptr) {
            gameplay->SendAimLockCirtEnd();
        }
        m_isSendLockCrit = false;
    }
}

void Assist::UpdateAutoFire() {
    auto* input = m_client.get<InputManager>();
    const auto push = [input](bool locked) {
        if (input != nullptr) {
            input->Push(InputState(EInputType::AimEnemy, locked));
        }
    };
    if (isAutoFire()) {
        const bool locked = isLocked();
        // Only changes are pushed, so a steady lock sends one input and not one per frame.
        if (locked != m_previousFrameIsLocked) {
            push(locked);
            m_previousFrameIsLocked = locked;
        }
        return;
    }
    // Auto fire can go off while the input is held, through the option or a change of gun. This
    // releases it, or the weapon would be left with a lock that nobody takes back.
    if (m_previousFrameIsLocked) {
        push(false);
    }
    m_previousFrameIsLocked = false;
}

bool Assist::canAutoFire() const {
    const data::battle::GunData* gun = curUseGun();
    if (gun == nullptr) {
        return false;
    }
    const auto type = static_cast<std::int32_t>(gun->weaponType());
    // A range test on the enum's order: every type declared from RPG to Mine is barred from auto
    // fire, including one inserted between them later.
    const bool special = type >= static_cast<std::int32_t>(data::battle::EWeaponType::RPG) &&
                         type <= static_cast<std::int32_t>(data::battle::EWeaponType::Mine);
    return !special && !action_gun::IsSpiner(gun);
}

bool Assist::isAutoFire() const {
    return autoFireOption() && canAutoFire();
}

bool Assist::autoFireOption() const {
    return m_services.options != nullptr && m_services.options->autoFire();
}

void Assist::SetAutoFireOption(bool value) const {
    if (m_services.options != nullptr) {
        m_services.options->SetAutoFire(value);
    }
}

// --- the HUD's questions ---

bool Assist::isFrozen() const {
    return IsMainPlayerFrozen(m_client);
}

float Assist::magazinePercent() const {
    const data::battle::GunData* gun = curUseGun();
    if (gun == nullptr) {
        return 0;
    }
    const MainPlayerState* state = mainPlayerState();
    // During a reload the HUD gets the progress of the action. A step reload is left out and shows
    // the real bullet count, as when not reloading: 12 of 30 gives 0.4.
    if (state != nullptr && actionState() == EActionState::Reload && !gun->isStepReload()) {
        return state->actionProcessPercent();
    }
    // A magazine of no capacity is empty, not a division by zero.
    if (gun->magazineCapacity() <= 0) {
        return 0;
    }
    return static_cast<float>(gun->remainMagazineBullets()) / static_cast<float>(gun->magazineCapacity());
}

std::int32_t Assist::anotherGunID() const {
    const data::PlayerData* own = mainPlayerData();
    const data::battle::GunData* current = curUseGun();
    if (own == nullptr) {
        return -1;
    }
    for (const auto& gun : own->carriedGunDatas()) {
        // Guns that a skill added are passed over, so the answer is the first other carried gun,
        // or -1 if there is none.
        if (gun != nullptr && gun.get() != current && !gun->isSkillAddGun()) {
            return gun->weaponID();
        }
    }
    return -1;
}

const data::battle::GunData* Assist::curUseGun() const {
    const data::PlayerData* own = mainPlayerData();
    return own != nullptr ? own->GetCurrentWeaponData() : nullptr;
}

EActionState Assist::actionState() const {
    const MainPlayerState* state = mainPlayerState();
    return state != nullptr ? state->actionStateType() : EActionState::None;
}

bool Assist::isHoldRiot() const {
    const MainPlayerState* state = mainPlayerState();
    return state != nullptr && state->isRiotHold();
}

bool Assist::isHoldSkill() const {
    const EActionState state = actionState();
    // Covers the cast as well as the hold, so UpdateLockTarget keeps the lock off until the skill
    // is finished.
    return state == EActionState::HoldSkill || state == EActionState::CastSkill;
}

bool Assist::isBattleEnd() const {
    const auto* info = m_client.proxy<BattleInfoProxy>();
    return info != nullptr && info->isBattleEnd();
}

bool Assist::isTutorial() const {
    // The assist lives only while a battle runs: the battle state is the current one.
    const auto* selection = m_client.get<data::BattleSelection>();
    return selection != nullptr && selection->gameMode() == data::EGameMode::Teach;
}

bool Assist::IsTeammate(std::int32_t playerID) const {
    const auto* players = m_client.get<data::GameDataManager>();
    const data::PlayerData* own = mainPlayerData();
    const data::PlayerData* other = players != nullptr ? players->GetPlayerData(playerID) : nullptr;
    // Compares camps only, so nothing here excludes the player's own id. An id without player data
    // is no teammate.
    return own != nullptr && other != nullptr && other->camp() == own->camp();
}

bool Assist::IsTeammate(data::ECamp camp) const {
    const data::PlayerData* own = mainPlayerData();
    return own != nullptr && own->camp() == camp;
}

data::battle::BuffInfo* Assist::GetMainPlayerBuff(std::string_view effect, std::int32_t fromID) const {
    const data::PlayerData* own = mainPlayerData();
    return own != nullptr ? own->skillBuffData().GetBuffInfoByEffectType(effect, fromID) : nullptr;
}

}  // namespace kestrow::battle
