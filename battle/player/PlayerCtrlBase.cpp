#include "battle/player/PlayerCtrlBase.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UIGeometry.h"
#include "app/util/Utility.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/PlayerEvents.h"
#include "battle/session/BattleGeometry.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "protocol/battle/LifeValues.h"

namespace kestrow::battle {

namespace {

bool IsHitBox(const engine::GameObject& object) {
    return object.name().starts_with("Box");
}

}  // namespace

PlayerCtrlBase::PlayerCtrlBase(std::shared_ptr<const PlayerServices> services)
    : m_services(std::move(services)),
      m_looks(std::make_unique<PlayerLooks>(*this)),
      m_summonedItems(std::make_unique<PlayerSummonedItems>(*this)) {}

PlayerCtrlBase::~PlayerCtrlBase() {
    *m_alive = false;
}

float PlayerCtrlBase::Now() const {
    return engine::Time::time();
}

data::PlayerDataFace* PlayerCtrlBase::MainPlayerData() const {
    auto registry = m_services->playerData.lock();
    return registry ? registry->mainPlayerData() : nullptr;
}

bool PlayerCtrlBase::IsMainPlayer() const {
    const auto* own = playerData();
    return own != nullptr && own->isMain();
}

void PlayerCtrlBase::SendPlayerEvent(PlayerInternal evt) const {
    // The entity's client is the one whose scene holds it.
    evt.Send(framework::ContextOf(*this).registryOrNull());
}

void PlayerCtrlBase::SendHurtEvent(int playerUID, const PlayerHurtInfo& info) {
    if (!m_hurtEvent) {
        m_hurtEvent.emplace(PlayerInternal::Hurt(playerUID, info));
    } else {
        m_hurtEvent->SetSubKey(playerUID);
        m_hurtEvent->hitInfo = info;
    }
    m_hurtEvent->Send(framework::ContextOf(*this).registryOrNull());
}

void PlayerCtrlBase::SetTag(std::string tag) {
    m_tag = std::move(tag);
    gameObject().SetTag(m_tag);
}

PlayerViewType PlayerCtrlBase::viewType() const {
    return m_playerDisplayObject ? m_playerDisplayObject->viewType() : PlayerViewType::PVT_3P;
}

engine::Vector3 PlayerCtrlBase::GetPosition() const {
    // Without a model the player stands where its entity is, not at the world's origin.
    return m_playerDisplayObject ? m_playerDisplayObject->Position() : transform().position();
}

engine::Vector3 PlayerCtrlBase::GetHeadPosition() const {
    if (m_playerDisplayObject) {
        return m_playerDisplayObject->HeadPosition();
    }
    // Without a model the eyes stand at the body's head height, so shots and sight tests start
    // from the player rather than from the world's origin.
    return transform().position() + engine::Vector3::up() * PlayerConfig::playerRootToHeadOffset.y;
}

engine::Transform* PlayerCtrlBase::lockTransform() {
    return m_playerDisplayObject ? m_playerDisplayObject->LockTransform() : nullptr;
}

engine::Vector3 PlayerCtrlBase::GetPelvisPosition() const {
    return m_playerDisplayObject ? m_playerDisplayObject->PelvisPosition() : engine::Vector3::zero();
}

// --- creation ---

bool PlayerCtrlBase::Instantiate(int clientID, std::function<void(int)> callBack) {
    auto bound = m_services->sharedPlayerData ? m_services->sharedPlayerData(clientID) : nullptr;
    data = bound;
    if (!bound) {
        return false;
    }
    engine::Transform& self = transform();
    self.SetPosition(bound->startPos);
    if (bound->startDirection.magnitude() > 0.000001f) {
        self.SetForward(bound->startDirection);
    }
    SetTag(CampTools::GetCampTag(bound->camp()));
    // Buffs change values before the model is ready: the engine comes with the data.
    if (!m_buffs && m_services->makeBuffs) {
        m_buffs = m_services->makeBuffs(*this);
        AddComponent(m_buffs);
    }

    if (!m_services->resources) {
        return false;
    }
    GunPairs guns;
    for (const auto& gun : bound->carriedGunDatas()) {
        if (gun) {
            PreloadGunFireEffect(gun->weaponID());
            guns.emplace_back(gun->weaponID(), gun->tableGunModelID);
        }
    }
    std::weak_ptr<bool> alive = m_alive;
    m_services->resources->LoadGroup(
        GetResourcesPaths(ProfessionIDOf(*bound), bound->skinID, guns),
        [this, alive, clientID, callBack = std::move(callBack)](PlayerResources resources) {
            // The data may have gone while the resources loaded: then nothing is built.
            if (alive.expired() || !m_services->sharedPlayerData || !m_services->sharedPlayerData(clientID)) {
                return;
            }
            Instantiate(clientID, resources, callBack);
        });
    return true;
}

std::vector<std::string> PlayerCtrlBase::GetResourcesPaths(int professionID, int skinID,
                                                           const GunPairs& guns) const {
    std::vector<std::string> paths;
    const auto* own = playerData();
    if (!m_services->tables || own == nullptr) {
        return paths;
    }
    paths.push_back(m_services->tables->HeroModelPath(professionID, skinID));
    const bool female = professionID == 2 || professionID == 6;
    const bool engineer = professionID == 1;
    for (const auto& [gunID, modelID] : guns) {
        if (auto model = m_services->tables->GunModel(gunID, modelID, female, engineer)) {
            paths.push_back(model->modelPath);
            paths.push_back(model->weaponReload);
            paths.push_back(model->weaponFire);
            if (!model->weaponChambering.empty()) {
                paths.push_back(model->weaponChambering);
            }
        }
    }
    for (auto& path : SkillModelPaths(own->slotsData())) {
        paths.push_back(std::move(path));
    }
    if (own->isMain()) {
        paths.emplace_back("Prefabs/Effect/GrenadeLine");
        paths.emplace_back("Prefabs/Effect/GrenadeWarnSphere");
    }
    paths.emplace_back(PlayerConfig::battleMaleAnimationController);
    return paths;
}

void PlayerCtrlBase::Instantiate(int clientID, const PlayerResources& allRes,
                                 std::function<void(int)> callBack) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    if (m_services->makeDisplay) {
        m_playerDisplayObject = m_services->makeDisplay(*this, allRes);
    }
    InstantiateAllWeapon(own->currentWeaponIndex(), allRes);
    SetModelLayer();
    m_isInit = true;
    // No cooldown runs for a player just made.
    for (const auto& slot : own->slotsData()) {
        if (slot) {
            slot->SetLastUsedTime(-1000);
            slot->SetContinusLastUsedTime(-1000);
        }
    }
    if (own->playerState == EPlayerState::invincible) {
        PlayRespawnParticles();
    }
    // The player's own handlers exist before anyone hears it is made, so an event sent from the
    // creation callback reaches it.
    RegisterHandlers();
    if (callBack) {
        callBack(clientID);
    }
    if (m_playerDisplayObject) {
        m_playerDisplayObject->CacheAllMaterials();
    }
    if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
        facade->SendEvent(kPlayerInstantiateEvent, framework::Body(clientID));
    }
}

void PlayerCtrlBase::RegisterHandlers() {
    using BodyCallback = framework::Callback<const framework::Body&>;
    // The players proxy's form: the pooled frame, copied here, goes back to its pool after the send.
    RegisterEntityEventT<MoveSyncEvent>(
        PlayerInternal::MOVE_SYNC,
        framework::Callback<const MoveSyncEvent&>([this](const MoveSyncEvent& evt) {
            if (evt.frame != nullptr && *evt.frame) {
                OnMoveSync(**evt.frame);
            }
        }));
    RegisterEntityEventT<framework::Body>(PlayerInternal::STATUS_UPDATE,
                                          BodyCallback::Bind<&PlayerCtrlBase::OnStatusUpdated>(this));
    RegisterEntityEventT<framework::Body>(PlayerInternal::UPDATE_GUN,
                                          BodyCallback::Bind<&PlayerCtrlBase::OnGunUpdate>(this));
    RegisterEntityEventT<app::event::Battle::HitInfo>(
        kHitInfoEvent,
        framework::Callback<const app::event::Battle::HitInfo&>::Bind<&PlayerCtrlBase::OnHit>(this));
    RegisterEntityEvent(PlayerInternal::BORN_PROTECT_STOP,
                        framework::Callback<>::Bind<&PlayerCtrlBase::OnBornProtectStop>(this));
    // The players proxy sends the rocket packet itself as the body.
    RegisterEntityEventT<::message::SCP_RpgFire>(
        PlayerInternal::RPG_FIRESYNC, framework::Callback<const ::message::SCP_RpgFire&>(
                                          [this](const ::message::SCP_RpgFire& msg) { FireRpgSync(msg); }));
    RegisterEntityEventT<app::event::Battle::FireSync>(
        app::event::Battle::FireSync::FIRE, framework::Callback<const app::event::Battle::FireSync&>(
                                                [this](const app::event::Battle::FireSync& evt) {
                                                    if (evt.fireSync != nullptr) {
                                                        FireSync(*evt.fireSync);
                                                    }
                                                }));

    RegisterCommonEventT<framework::Body>(MessageDefine::showLocationLockEffect,
                                          BodyCallback([this](const framework::Body& body) {
                                              if (const int* id = std::any_cast<int>(&body)) {
                                                  m_looks->ShowLocationLockEffect(*id);
                                              }
                                          }));
    RegisterCommonEventT<framework::Body>(MessageDefine::hideLocationLockEffect,
                                          BodyCallback([this](const framework::Body& body) {
                                              if (const int* id = std::any_cast<int>(&body)) {
                                                  m_looks->HideLocationLockEffect(*id);
                                              }
                                          }));
    RegisterCommonEventT<bool>(
        kBattleInfoInitEvent,
        framework::Callback<const bool&>([this](const bool& begun) { OnBattleStart(begun); }));
    const int ownId = data ? data->id : 0;
    const auto ownIdOf = [](const framework::Body& body) -> std::optional<int> {
        if (const int* id = std::any_cast<int>(&body)) {
            return *id;
        }
        return std::nullopt;
    };
    const auto look = [this, ownIdOf](void (IPlayerDisplayObject::*change)()) {
        return BodyCallback([this, ownIdOf, change](const framework::Body& body) {
            if (ownIdOf(body) == (data ? data->id : 0) && m_playerDisplayObject) {
                (m_playerDisplayObject.get()->*change)();
            }
        });
    };
    RegisterCommonEventT<framework::Body>(MessageDefine::becomeInvisible,
                                          look(&IPlayerDisplayObject::BecomeInvisible));
    RegisterCommonEventT<framework::Body>(MessageDefine::becomeVisible,
                                          look(&IPlayerDisplayObject::BecomeVisible));
    RegisterCommonEventT<framework::Body>(MessageDefine::becomeRebel,
                                          look(&IPlayerDisplayObject::BecomeRebel));
    RegisterCommonEventT<framework::Body>(MessageDefine::cancleRebel,
                                          look(&IPlayerDisplayObject::BecomeOriginal));

    const data::PlayerDataFace* main = MainPlayerData();
    const bool enemyOfMain =
        !IsMainPlayer() && ownId != 0 && main != nullptr && data && data->camp() != main->camp();
    m_looks->CheckTurnOffTacticalVisor();
    if (enemyOfMain) {
        RegisterCommonEvent(MessageDefine::mainPlayerTurnOffTacticalVisor,
                            framework::Callback<>::Bind<&PlayerLooks::ShowNormalEffect>(m_looks.get()));
        RegisterCommonEvent(
            MessageDefine::mainPlayerTurnOnTacticalVisor,
            framework::Callback<>::Bind<&PlayerLooks::ShowTacticalVisorEffect>(m_looks.get()));
    } else {
        m_looks->ShowNormalEffect();
    }
    if (!IsMainPlayer() && ownId != 0) {
        RegisterCommonEventT<framework::Body>(MessageDefine::ShowIllusion,
                                              BodyCallback([this, ownIdOf](const framework::Body& body) {
                                                  if (auto id = ownIdOf(body)) {
                                                      m_looks->ShowIllusion(*id);
                                                  }
                                              }));
        RegisterCommonEventT<framework::Body>(MessageDefine::HideIllusion,
                                              BodyCallback([this, ownIdOf](const framework::Body& body) {
                                                  if (auto id = ownIdOf(body)) {
                                                      m_looks->HideIllusion(*id);
                                                  }
                                              }));
    }
    RegisterCommonEvent(MessageDefine::deadReplayEnd,
                        framework::Callback<>::Bind<&PlayerCtrlBase::ClearBuffParticles>(this));
}

void PlayerCtrlBase::SetModelLayer() {
    MoveToLayer(IsMainPlayer() ? kMainPlayerLayer : kRemotePlayerLayer, false);
}

void PlayerCtrlBase::MoveToLayer(int layer, bool skipParticles) {
    // Taken, not borrowed: a nested call (from a layer change's callback) walks its own.
    std::vector<engine::Transform*> stack = std::move(m_layerWalk);
    stack.clear();
    stack.push_back(&transform());
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        engine::GameObject& object = node->gameObject();
        if (!object.activeSelf()) {
            continue;
        }
        const bool keep =
            IsHitBox(object) ||
            (skipParticles && object.GetComponent<engine::effects::ParticleSystem>() != nullptr);
        if (!keep) {
            object.SetLayer(layer);
        }
        for (engine::Transform* child : node->children()) {
            stack.push_back(child);
        }
    }
    m_layerWalk = std::move(stack);
}

// --- frame hooks ---

void PlayerCtrlBase::OnUpdate() {
    UpdateRedyForBattle();
}

void PlayerCtrlBase::UpdateRedyForBattle() {
    if (!m_playerDisplayObject) {
        return;
    }
    const engine::Vector3 position = transform().position();
    const float now = Now();
    if ((m_lastPosition - position).sqrMagnitude() > 0.2f) {
        m_lastPosition = position;
        m_lastEnterRedyForBattle = m_isRedayForBattle ? now : 0.0f;
    }
    m_isRedayForBattle = now - m_lastEnterRedyForBattle <= PlayerConfig::redyForBattleKeepTime;
    m_playerDisplayObject->SetIsReadyForBattle(m_isRedayForBattle);
}

void PlayerCtrlBase::OnFixedUpdate() {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->FixedUpdate();
    }
    const engine::Quaternion rotation = transform().rotation();
    m_isRotating = !(rotation == m_lastFrameRotation);
    m_lastFrameRotation = rotation;
}

void PlayerCtrlBase::OnLateUpdate() {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->LateUpdate();
    }
}

void PlayerCtrlBase::InitData() {
    auto* own = playerData();
    if (own == nullptr || !m_playerDisplayObject) {
        return;
    }
    Reset(own->startPos, own->startDirection, own->hp(), own->maxHP(), own->currentShield(), own->maxShield(),
          own->currentArmor(), own->currentUseGunID, !own->isAlive(), own->isSubmitingResource);
}

void PlayerCtrlBase::Reset(const engine::Vector3&, const engine::Vector3&, float, float, float, float, float,
                           int, bool isDead, bool) {
    m_lastFrameRotation = transform().rotation();
    MoveToLayer(isDead ? kDeadPlayerLayer : (IsMainPlayer() ? kMainPlayerLayer : kRemotePlayerLayer), true);
    m_looks->HideIllusion(data ? data->id : 0);
}

void PlayerCtrlBase::ChangeCamp(data::ECamp camp) {
    if (data) {
        data->SetCamp(camp);
    }
    gameObject().SetTag(CampTools::GetCampTag(camp));
}

// --- life values ---

void PlayerCtrlBase::SetHP(float currentHp) {
    if (auto* own = playerData(); own != nullptr && currentHp >= 0) {
        own->SetHp(currentHp);
    }
}

void PlayerCtrlBase::EnergyChange(float currentEnergy) {
    if (auto* own = playerData()) {
        own->SetCurrentEnergy(currentEnergy);
    }
}

void PlayerCtrlBase::SetExtraHP(float extraHp) {
    if (auto* own = playerData()) {
        own->SetExtraHp(std::max(0.0f, extraHp));
    }
}

void PlayerCtrlBase::ArmorChange(float currentValue) {
    if (auto* own = playerData()) {
        own->SetCurrentArmor(currentValue);
    }
}

void PlayerCtrlBase::ShieldChange(float currentShield) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    const float old = own->currentShield();
    own->SetCurrentShield(currentShield);
    if (!m_playerDisplayObject) {
        return;
    }
    if (old > 0 && currentShield <= 0) {
        m_playerDisplayObject->PlayShieldBroken();
    } else if (old <= 0 && currentShield > 0) {
        m_playerDisplayObject->PlayShieldInstall();
    }
    if (!EquasFloat(old, own->maxShield()) && EquasFloat(currentShield, own->maxShield())) {
        m_playerDisplayObject->PlayShieldFull();
    }
}

void PlayerCtrlBase::OnStatusUpdated(const framework::Body& e) {
    const auto* evt = PlayerInternal::From(e);
    auto* own = playerData();
    if (evt == nullptr || own == nullptr) {
        return;
    }
    EnergyChange(evt->playerEnergy);
    SetExtraHP(evt->extraHP);
    own->SetCurrentRushPower(evt->rushPower);
    own->SetPickWeaponBuffLevel(evt->pickWeaponBuffLevel);
    if (IsPickWeaponBattle(m_services->battle)) {
        if (own->pickWeaponShowKillHint() && m_playerDisplayObject && m_services->tables) {
            const int effect = m_services->tables->PickWeaponBuffParticleID();
            m_playerDisplayObject->PlayBuffEffect(effect, m_services->tables->EffectKeepTime(effect));
        }
        if (!IsMainPlayer()) {
            m_looks->AddHighlight(own->IsPickWeaponBuffOverThreshold());
        }
    }
    if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
        facade->SendEvent(kStatusUpdateEvent, framework::Body(own->id));
    }
}

void PlayerCtrlBase::OnPlayerStateUpdate(const ::message::SCP_PlayerStatusUpdate& stateInfo) {
    SetPlayerStateUpdate(static_cast<EPlayerState>(stateInfo.state()));
    if (m_services->battle.ReplayStarted() || !stateInfo.has_changelifeinfo()) {
        return;
    }
    const auto change = protocol::battle::ReadLifeChange(stateInfo.changelifeinfo());
    if (change.hitPoints) {
        SetHP(*change.hitPoints);
    }
    if (change.armor) {
        ArmorChange(*change.armor);
    }
    if (change.shield) {
        // The maximum is held in whole points while the current keeps its fraction.
        const auto* own = playerData();
        ShieldChange(own != nullptr ? std::min(*change.shield, own->maxShield()) : *change.shield);
    }
}

void PlayerCtrlBase::SetPlayerStateUpdate(EPlayerState newState) {
    auto* own = playerData();
    if (own != nullptr && m_buffs && newState == EPlayerState::reviveProtect &&
        newState != own->playerState) {
        m_buffs->Clear();
    }
    if (own == nullptr || newState == own->playerState || !m_playerDisplayObject) {
        return;
    }
    if (m_services->battle.ReplayPlaying() && own->playerState == EPlayerState::dead) {
        own->playerState = EPlayerState::normal;
        if (newState == own->playerState) {
            return;
        }
    }
    switch (newState) {
        case EPlayerState::normal:
        case EPlayerState::invincible:
            if (own->playerState != EPlayerState::reviveProtect) {
                m_playerDisplayObject->PlayNeardeathNullForce();
            }
            break;
        case EPlayerState::reviveProtect:
            if (own->playerState != EPlayerState::normal) {
                m_playerDisplayObject->PlayNeardeathStandUp();
            }
            break;
        case EPlayerState::dead:
            break;
    }
    own->playerState = newState;
}

void PlayerCtrlBase::OnBornProtectStop() {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->StopBuffEffect(kRespawnEffectID);
    }
    if (auto* own = playerData()) {
        own->playerState = EPlayerState::normal;
    }
}

void PlayerCtrlBase::PlayRespawnParticles() {
    const bool replayCopy = data && data->id == 0;
    if (replayCopy && !m_services->battle.ReplayPlaying()) {
        return;
    }
    if (m_playerDisplayObject) {
        const float keep = m_services->tables ? m_services->tables->EffectKeepTime(kRespawnEffectID) : 0.0f;
        m_playerDisplayObject->PlayBuffEffect(kRespawnEffectID, keep);
    }
}

// --- hits and death ---

float PlayerCtrlBase::HurtShakeStrength(float damageSum, float maxHp) {
    // A player without maximum hit points (not yet filled) does not shake.
    if (!(maxHp > 0)) {
        return 0.0f;
    }
    const float range = PlayerConfig::highDamagePercent - PlayerConfig::lowDamagePercent;
    const float ratio = std::clamp((damageSum / maxHp - PlayerConfig::lowDamagePercent) / range, 0.0f, 1.0f);
    return ratio * PlayerConfig::highDamagePercent;
}

void PlayerCtrlBase::OnHit(const app::event::Battle::HitInfo& evt) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    auto registry = m_services->playerData.lock();
    const auto source = static_cast<HitTypeEnum>(evt.hurtFromObjType);
    const bool fromPlayer = source == HitTypeEnum::player;
    if (fromPlayer) {
        const data::PlayerDataFace* attacker = registry ? registry->GetPlayerData(evt.hurtFromId) : nullptr;
        if (attacker == nullptr || attacker->camp() == own->camp()) {
            return;
        }
    }
    const data::PlayerDataFace* main = registry ? registry->mainPlayerData() : nullptr;
    const bool fromMain = fromPlayer && main != nullptr && main->id == evt.hurtFromId;
    float damageSum = 0;
    engine::Vector3 fireDir = engine::Vector3::zero();
    for (const ::message::HitInfo* entry : evt.hitMsg) {
        const ::message::HitInfo& h = *entry;
        const engine::Vector3 hitPos = transform().TransformPoint(app::Utility::ToVec3(h.localpos()));
        fireDir = (hitPos - evt.firePos).normalized();
        const auto part = static_cast<EHitPart>(h.part());
        // Damage counts only when the server sent it.
        const std::optional<std::int32_t> damageHp =
            h.has_damageinfo() ? std::optional<std::int32_t>(h.damageinfo().damagehp()) : std::nullopt;
        if (h.ishit()) {
            PlayerHurtInfo info;
            info.isCrit = h.iscrit();
            info.hurtFromId = evt.hurtFromId;
            info.hurtId = own->id;
            info.hurtPart = part;
            info.hitPos = hitPos;
            info.hpDamage = damageHp.value_or(0) / 1000.0f;
            info.shieldDamage = damageHp ? h.damageinfo().damageshield() / 1000.0f : 0.0f;
            info.hurtArmor = damageHp ? h.damageinfo().damagearmor() / 1000.0f : 0.0f;
            info.hitType = EHitType::Fire;
            info.hitSourceType = source;
            if (!fromMain) {
                BeHited(evt.hurtFromId, info.shieldDamage > 0, part, fireDir, 0, 0, 0, hitPos,
                        app::Utility::ToVec3(h.normal()), source);
            }
            SendHurtEvent(own->id, info);
        }
        if (damageHp && fromPlayer && !fromMain) {
            damageSum += *damageHp / 1000.0f;
        }
    }
    PlayHurtCameraShake(1, fireDir, HurtShakeStrength(damageSum, own->maxHP()));
    if (m_playerDisplayObject) {
        m_playerDisplayObject->PlayHurt(fireDir);
    }
}

void PlayerCtrlBase::BeHited(int, bool, EHitPart, const engine::Vector3&, float, float, float,
                             const engine::Vector3&, const engine::Vector3&, HitTypeEnum) {
    m_lastEnterRedyForBattle = Now();
}

void PlayerCtrlBase::BeDead(const PlayerDeath& death) {
    const auto* killer = dynamic_cast<const PlayerCtrlBase*>(death.killer.Get());
    BeDead(death.killType, death.killWay, death.fireDirection, killer, death.firePosition, death.repulseRatio,
           death.summonedId, death.itemId);
}

void PlayerCtrlBase::BeDead(KillType killType, KillWay killWay, const engine::Vector3&,
                            const PlayerCtrlBase* firePlayer, const engine::Vector3&, float, int summonedID,
                            int useItemID) {
    auto* own = playerData();
    if (own != nullptr) {
        own->SetIsAlive(false);
    }
    MoveToLayer(kDeadPlayerLayer, true);
    if (m_playerDisplayObject) {
        m_playerDisplayObject->ShowGrenadeCautionEffect(false);
    }
    if (own != nullptr) {
        own->ResetStaggerState();
        own->ClearOwnResources();
        own->playerState = EPlayerState::dead;
    }
    const bool pickWeapon = IsPickWeaponBattle(m_services->battle);
    if (m_buffs) {
        // In the pick-weapon mode a death ends the permanent buffs too.
        if (pickWeapon) {
            m_buffs->ClearAll();
        } else {
            m_buffs->Clear();
        }
    }
    if (pickWeapon && !IsMainPlayer()) {
        m_looks->AddHighlight(false);
    }
    PlayerDeadInfo info;
    info.hurtFromId = firePlayer != nullptr && firePlayer->data ? firePlayer->data->id : -1;
    info.hurtId = own != nullptr ? own->id : 0;
    info.killlType = killType;
    info.killWay = killWay;
    info.objectUID = summonedID;
    info.useItemID = useItemID;
    SendPlayerEvent(PlayerInternal::Dead(info.hurtId, info));
}

void PlayerCtrlBase::OnBattleStart(bool yes_no) {
    const auto* own = playerData();
    if (!yes_no || own == nullptr) {
        return;
    }
    InstantiateSkillAnim(own->slotsData());
    InstantiateSkillModel(own->slotsData());
}

void PlayerCtrlBase::IsBattleEnd() {
    if (!m_services->battle.BattleEnded() || m_playerDisplayObject == nullptr) {
        return;
    }
    constexpr float kSlowest = 0.5f;
    constexpr float kFastest = 1.5f;
    // The factory always hands a draw in; without one every player plays at the middle speed.
    const float speed =
        m_services->randomRange ? m_services->randomRange(kSlowest, kFastest) : (kSlowest + kFastest) / 2;
    m_playerDisplayObject->ResetMove();
    m_playerDisplayObject->SetAnimationAimMode(false);
    m_playerDisplayObject->SetAniPlaySpeed(speed);
    m_playerDisplayObject->BattleEndAni();
    m_playerDisplayObject->ShowShadow(false);
}

void PlayerCtrlBase::DisplayInBattleEndView() {
    OnDisplayInBattleEndView();
    if (m_playerDisplayObject) {
        m_playerDisplayObject->BecomeOriginal();
    }
}

void PlayerCtrlBase::SubmitResource(bool submitResource) {
    if (auto* own = playerData()) {
        own->isSubmitingResource = submitResource;
    }
}

void PlayerCtrlBase::ClearBuffParticles() {
    if (m_buffs) {
        m_buffs->Clear();
    }
    if (m_playerDisplayObject) {
        m_playerDisplayObject->StopAllBuffEffect();
    }
}

// --- revival ---

void PlayerCtrlBase::Revive(const ::message::SCP_PlayerRevive& msg) {
    SetPlayerStateUpdate(EPlayerState::invincible);
    if (auto* own = playerData()) {
        own->SetReviveTime(msg.servertime());
    }
    if (msg.has_changeprofessioninfo()) {
        ChangeHero(msg);
    } else {
        DoPlayerRevive(msg);
    }
}

void PlayerCtrlBase::ChangeHero(const ::message::SCP_PlayerRevive& msg) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    const auto& hero = msg.changeprofessioninfo();
    auto next = std::make_shared<data::battle::ProfessionData>();
    next->SetProfessionData(hero.professionpromoteid(), hero.professionlevelid(),
                            std::vector<std::int32_t>(hero.rigsuitlist().begin(), hero.rigsuitlist().end()));
    const auto& carried = own->carriedGunDatas();
    bool same = next->professionID == ProfessionIDOf(*own) &&
                static_cast<std::size_t>(hero.weaponinfo_size()) == carried.size();
    for (int i = 0; same && i < hero.weaponinfo_size(); ++i) {
        const auto& gun = carried[static_cast<std::size_t>(i)];
        same = gun && gun->weaponID() == hero.weaponinfo(i).weaponid();
    }
    if (same) {
        DoPlayerRevive(msg);
        return;
    }
    GunPairs guns;
    for (const auto& info : hero.weaponinfo()) {
        PreloadGunFireEffect(info.weaponid());
        guns.emplace_back(info.weaponid(),
                          data::battle::GunData::GetGunModelID(info.weaponid(), info.promote()));
    }
    own->SetSlotInfo(msg.slotinfo(), msg.servertime());
    if (!m_services->resources) {
        return;
    }
    // The player stays dead until the new hero's resources are here.
    auto revive = std::make_shared<::message::SCP_PlayerRevive>(msg);
    const int id = own->id;
    std::weak_ptr<bool> alive = m_alive;
    m_services->resources->LoadGroup(
        GetResourcesPaths(next->professionID, 1, guns),
        [this, alive, id, next, revive](PlayerResources resources) {
            auto* values = alive.expired() ? nullptr : playerData();
            if (values == nullptr) {
                return;
            }
            const auto& changed = revive->changeprofessioninfo();
            values->SetProfessionData(next->Clone());
            // The server's records become the new hero's guns.
            values->SetCarriedWeaponsInfo(BattlePlayerProxy::TranslateToGunInfoList(changed.weaponinfo()),
                                          changed.useweaponid());
            // The player left while its new hero loaded.
            if (!m_services->sharedPlayerData || !m_services->sharedPlayerData(id)) {
                return;
            }
            if (m_playerDisplayObject) {
                m_playerDisplayObject->SetHeroModel(resources, values->isUsingFemaleModel());
                m_playerDisplayObject->DestroyAllWeapons();
            }
            InstantiateAllWeapon(values->currentWeaponIndex(), resources);
            SetModelLayer();
            DoPlayerRevive(*revive);
            if (m_playerDisplayObject) {
                m_playerDisplayObject->CacheAllMaterials();
            }
        });
}

void PlayerCtrlBase::DoPlayerRevive(const ::message::SCP_PlayerRevive& msg) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    // Every carried gun starts again with a full magazine and its bag at the gun row's maximum.
    for (const auto& gun : own->carriedGunDatas()) {
        if (gun) {
            TGunInfo refilled = gun->info();
            refilled.bulletNumInMagazine = refilled.magazineCapacity;
            refilled.bulletNumInBag = gun->rawGunAttribute().maxBulletsCount;
            gun->SetGunData(refilled);
        }
    }
    const engine::Vector3 bornPos =
        msg.has_bornpos() ? app::Utility::ToVec3(msg.bornpos()) : engine::Vector3::zero();
    const engine::Vector3 bornDir =
        msg.has_borndir() ? app::Utility::ToVec3(msg.borndir()) : engine::Vector3::zero();
    ClearBuffParticles();
    // The maximum shield is whole points, the current keeps its fraction: held under the maximum.
    const auto maxShield = static_cast<float>(protocol::battle::WholeLifePoints(msg.maxshield()));
    const float currentShield = std::min(protocol::battle::LifePoints(msg.currentshield()), maxShield);
    Reset(bornPos, bornDir, protocol::battle::LifePoints(msg.currenthp()),
          protocol::battle::LifePoints(msg.maxhp()), currentShield, maxShield, 0, msg.weaponkey(), false,
          false);
    own->SetIsAlive(true);
    SendPlayerEvent(PlayerInternal::Create(PlayerInternal::REVIVE, own->id));
    if (m_playerDisplayObject) {
        m_playerDisplayObject->BecomeOriginal();
    }
}

// --- points on the screen ---

std::optional<PivotalPoints> PlayerCtrlBase::GetPivotalBones() const {
    if (!m_playerDisplayObject || !m_services->camera) {
        return std::nullopt;
    }
    auto points = m_playerDisplayObject->PivotalWorldPoints();
    if (!points) {
        return std::nullopt;
    }
    for (auto& point : *points) {
        point = m_services->camera->WorldToScreen(point);
    }
    return points;
}

engine::Vector2 PlayerCtrlBase::GetNearestPointByBones(engine::Vector2 aimPoint) const {
    engine::Vector2 nearest{0, 0};
    const auto points = GetPivotalBones();
    if (!points) {
        return nearest;
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < points->size(); i += 2) {
        engine::Vector2 point;
        float dist = 0;
        app::UIGeometry::GetPointToSegmentNearestPointAndDist(
            aimPoint, engine::Vector2((*points)[i].x, (*points)[i].y),
            engine::Vector2((*points)[i + 1].x, (*points)[i + 1].y), point, dist);
        if (dist < best) {
            best = dist;
            nearest = point;
        }
    }
    return nearest;
}

}  // namespace kestrow::battle
