/*
 * Ties one player's entity to its data, model, guns, life values and hits, and hands the detailed
 * work to parts such as PlayerLife, PlayerHits, PlayerArms and PlayerLooks. Creation runs in two
 * stages: the first Instantiate binds the data and asks for resources, and the second builds the
 * display from them and registers the handlers. Events and packets then arrive here and are passed
 * on to the part concerned. Parts reach back through PartHost, never by owning the player. The
 * display may be missing at any time, so its users check for it, and delayed load callbacks test
 * m_alive before touching the player.
 */
#include "battle/player/PlayerCtrlBase.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UIGeometry.h"
#include "app/util/Utility.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/PlayerEvents.h"
#include "battle/player/PlayerPartFaces.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleGeometry.h"
#include "battle/session/SuppliesItem.h"
#include "config/constants/BattleRoomConfig.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/PlayerAudios.h"
#include "protocol/battle/LifeValues.h"

namespace kestrow::battle {

namespace {

// Matches by the start of the name and by case: "BoxHead" counts, "box" and "HeadBox" do not.
// MoveToLayer relies on this to leave hit boxes on their own layer.
bool IsHitBox(const engine::GameObject& object) {
    return object.name().starts_with("Box");
}

}  // namespace

// The narrow view of the player that its parts receive. It stores nothing but a reference to the
// owner and looks everything up at the time of the call, so parts see a display or buff engine
// that was made after they were.
class PlayerCtrlBase::PartHost final : public IPlayerBody, public IPlayerHitSteps, public IPlayerWeaponSteps {
public:
    explicit PartHost(PlayerCtrlBase& owner) : m_owner(owner) {}

    PlayerData* ownData() const override { return m_owner.playerData(); }
    // Borrowed and possibly null: there is no display before the resources have arrived, or when
    // no display maker was given.
    IPlayerDisplayObject* display() const override { return m_owner.m_playerDisplayObject.get(); }
    IPlayerBuffBehaviour* buffs() const override { return m_owner.m_buffs.get(); }
    bool isMain() const override { return m_owner.IsMainPlayer(); }
    engine::Transform& root() const override { return m_owner.transform(); }
    framework::GameFacade* bus() const override {
        // The entity's client is the one whose scene holds it.
        return framework::ContextOf(m_owner).registryOrNull();
    }

    void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                 float reduceSpeed, float poundSpeed, float reduceAccuracy, const engine::Vector3& hitPos,
                 const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) override {
        m_owner.BeHited(hurtFromId, isHitShield, hurtPart, fireDir, reduceSpeed, poundSpeed, reduceAccuracy,
                        hitPos, hitNormal, hitSourceType);
    }
    void PlayHurtCameraShake(int hurtCameraShake, const engine::Vector3& fireDir, float shakeRatio) override {
        m_owner.PlayHurtCameraShake(hurtCameraShake, fireDir, shakeRatio);
    }
    // Particle systems keep their layer here, as the second argument asks, so effects on the body
    // are not moved with it.
    void MoveToDeadLayer() override { m_owner.MoveToLayer(kDeadPlayerLayer, true); }

    std::unique_ptr<WeaponBehaviour> MakeWeapon() const override { return m_owner.MakeWeapon(); }
    void ChangeGun(int weaponKey) override { m_owner.ChangeGun(weaponKey); }
    void HeldGunDeleted(int weaponKey) override {
        m_owner.SendEntityEventT<framework::Body>(MessageDefine::usedGunDelete, framework::Body(weaponKey));
    }

private:
    PlayerCtrlBase& m_owner;
};

// The sound row of the gun the player holds.
class PlayerGunSounds final : public presentation::IPlayerAudioDisplay {
public:
    explicit PlayerGunSounds(const PlayerCtrlBase& owner) : m_owner(owner) {}
    // Walks from the player's data to the current gun, its row and its sound row at each call, so
    // a change of gun needs no notice to the audio. A gap in that chain gives null.
    std::shared_ptr<const presentation::TableGunAudio> CurrentGunAudio() const override {
        const auto* own = m_owner.playerData();
        const auto* gun = own != nullptr ? own->GetCurrentWeaponData() : nullptr;
        const auto row = gun != nullptr ? config::TableGun::Get(gun->weaponID()) : nullptr;
        return row ? presentation::TableGunAudio::Get(row->gunAudioID) : nullptr;
    }

private:
    const PlayerCtrlBase& m_owner;
};

// The parts take *m_host, *m_looks and m_services while they are built. C++ initialises members in
// the order of their declaration, whatever this list says, so those three must stay declared
// before the parts that use them.
PlayerCtrlBase::PlayerCtrlBase(std::shared_ptr<const PlayerServices> services)
    : m_services(std::move(services)),
      m_looks(std::make_unique<PlayerLooks>(*this)),
      m_summonedItems(std::make_unique<PlayerSummonedItems>(*this)),
      m_host(std::make_unique<PartHost>(*this)),
      m_life(std::make_unique<PlayerLife>(*m_host, m_services->battle, m_services->tables, *m_looks)),
      m_hits(std::make_unique<PlayerHits>(*m_host, *m_host, m_services->battle, m_services->playerData,
                                          *m_looks, m_services->tutorialBodyVanishTime)),
      m_arms(std::make_unique<PlayerArms>(
          *m_host, *m_host,
          PlayerArms::Sources{m_services->tables, m_services->resources, m_services->effects,
                              static_cast<bool>(m_services->makeDisplay)},
          *m_looks)),
      m_audioBehaviour(std::make_unique<presentation::PlayerAudiosBehaviour>(
          config::BattleRoomConfig::playerHurtAudioPlaySpace())),
      m_gunSounds(std::make_shared<PlayerGunSounds>(*this)) {}

PlayerCtrlBase::~PlayerCtrlBase() {
    *m_alive = false;
}

float PlayerCtrlBase::Now() const {
    return engine::Time::time();
}

// The registry is held weakly: once it is gone, this and SharedData answer null, as they do for a
// player it does not know.
data::PlayerDataFace* PlayerCtrlBase::MainPlayerData() const {
    auto registry = m_services->playerData.lock();
    return registry ? registry->mainPlayerData() : nullptr;
}

std::shared_ptr<data::PlayerDataFace> PlayerCtrlBase::SharedData(int playerID) const {
    auto registry = m_services->playerData.lock();
    return registry ? registry->SharePlayerData(playerID) : nullptr;
}

// The kind of weapon this player carries. PlayerArms asks for it through PartHost::MakeWeapon and
// so does not need to know the class.
std::unique_ptr<WeaponBehaviour> PlayerCtrlBase::MakeWeapon() const {
    return std::make_unique<NetWeapon>();
}

// False while no data is bound, so such a player is treated as a remote one, for example when its
// layer is chosen.
bool PlayerCtrlBase::IsMainPlayer() const {
    const auto* own = playerData();
    return own != nullptr && own->isMain();
}

void PlayerCtrlBase::SendPlayerEvent(PlayerInternal evt) const {
    // The entity's client is the one whose scene holds it.
    evt.Send(framework::ContextOf(*this).registryOrNull());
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
    return m_playerDisplayObject ? m_playerDisplayObject->rig().Position() : transform().position();
}

engine::Vector3 PlayerCtrlBase::GetHeadPosition() const {
    if (m_playerDisplayObject) {
        return m_playerDisplayObject->rig().HeadPosition();
    }
    // Without a model the eyes stand at the body's head height, so shots and sight tests start
    // from the player rather than from the world's origin.
    return transform().position() + engine::Vector3::up() * PlayerConfig::playerRootToHeadOffset.y;
}

// Null without a model, unlike the position getters, which have a value to fall back on.
engine::Transform* PlayerCtrlBase::lockTransform() {
    return m_playerDisplayObject ? m_playerDisplayObject->rig().LockTransform() : nullptr;
}

engine::Vector3 PlayerCtrlBase::GetPelvisPosition() const {
    return m_playerDisplayObject ? m_playerDisplayObject->rig().PelvisPosition() : engine::Vector3::zero();
}

// --- creation ---

bool PlayerCtrlBase::Instantiate(int clientID, std::function<void(int)> callBack) {
    // False means that no load was begun: the data is missing or of another kind, or there is no
    // resource source. In the second case the data, the tag and the buff engine are already in
    // place. True means only that the load was asked for; callBack tells when the player is made.
    auto bound = std::dynamic_pointer_cast<PlayerData>(SharedData(clientID));
    data = bound;
    if (!bound) {
        return false;
    }
    engine::Transform& self = transform();
    self.SetPosition(bound->startPos);
    // A direction of nearly zero length has no facing to give, so the entity keeps its rotation.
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
    // The guns are listed as pairs of gun and model so that GetResourcesPaths can serve both a new
    // player and a change of hero, whose guns are not in the data yet.
    GunPairs guns;
    for (const auto& gun : bound->carriedGunDatas()) {
        if (gun) {
            m_arms->PreloadGunFireEffect(gun->weaponID());
            guns.emplace_back(gun->weaponID(), gun->tableGunModelID);
        }
    }
    // Only watches m_alive. When the player is destroyed the pointer expires, and the callback has
    // to test that before it uses this.
    std::weak_ptr<bool> alive = m_alive;
    m_services->resources->LoadGroup(
        GetResourcesPaths(ProfessionIDOf(*bound), bound->skinID, guns),
        [this, alive, clientID, callBack = std::move(callBack)](PlayerResources resources) {
            // The data may have gone while the resources loaded (the player left, the world was
            // cleared): then nothing is built, and the half-made player goes with its object.
            if (alive.expired()) {
                return;
            }
            if (!SharedData(clientID)) {
                Destroy();
                return;
            }
            Instantiate(clientID, resources, callBack);
        });
    return true;
}

// The hero, skin and guns come from the arguments, while the skill slots and the main player test
// come from the bound data. ChangeHero depends on this split: it passes the next hero while the
// data still holds the old one. Without tables or data the list is empty.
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
        // A gun without a model row adds no paths and does not stop the others.
        if (auto model = m_services->tables->GunModel(gunID, modelID, female, engineer)) {
            paths.push_back(model->modelPath);
            paths.push_back(model->weaponReload);
            paths.push_back(model->weaponFire);
            // Not every gun has this clip, and an empty path must not be asked for as an asset.
            if (!model->weaponChambering.empty()) {
                paths.push_back(model->weaponChambering);
            }
        }
    }
    for (auto& path : m_arms->SkillModelPaths(own->slotsData())) {
        paths.push_back(std::move(path));
    }
    // The grenade line and warning sphere are loaded for the local player alone.
    if (own->isMain()) {
        paths.emplace_back("Prefabs/Effect/GrenadeLine");
        paths.emplace_back("Prefabs/Effect/GrenadeWarnSphere");
    }
    paths.emplace_back(PlayerConfig::battleMaleAnimationController);
    return paths;
}

// Second stage, run when the resources are here. The display comes first, then the guns, then the
// layers, and only after that is the player announced.
void PlayerCtrlBase::Instantiate(int clientID, const PlayerResources& allRes,
                                 std::function<void(int)> callBack) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    if (m_services->makeDisplay) {
        m_playerDisplayObject = m_services->makeDisplay(*this, allRes);
    }
    m_audioBehaviour->Init(m_gunSounds, transform(), clientID);
    m_arms->InstantiateAllWeapon(own->currentWeaponIndex(), allRes);
    // Comes after the display and the guns, because the layer walk reaches only what already hangs
    // under the entity.
    SetModelLayer();
    m_isInit = true;
    // No cooldown runs for a player just made.
    for (const auto& slot : own->slotsData()) {
        if (slot) {
            // Far enough back that the time since the last use exceeds ordinary cooldowns: at a
            // time of 5 the slot was last used 1005 ago.
            slot->SetLastUsedTime(-1000);
            slot->SetContinusLastUsedTime(-1000);
        }
    }
    if (own->playerState == EPlayerState::invincible) {
        m_life->PlayRespawnParticles();
    }
    // The player's own handlers exist before anyone hears it is made, so an event sent from the
    // creation callback reaches it.
    RegisterHandlers();
    if (callBack) {
        callBack(clientID);
    }
    if (m_playerDisplayObject) {
        m_playerDisplayObject->looks().CacheAllMaterials();
    }
    // Sent last, so a listener finds the display, the guns and the handlers in place.
    if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
        facade->SendEvent(kPlayerInstantiateEvent, framework::Body(clientID));
    }
}

// Entity events concern this player alone. Common events are heard by other players too, so their
// handlers compare the id in the body or pass it on to the looks. Several callbacks are bound to
// raw pointers of the parts, so a part must not be replaced while its handlers are registered.
void PlayerCtrlBase::RegisterHandlers() {
    using BodyCallback = framework::Callback<const framework::Body&>;
    // The players proxy's form: the pooled frame, copied here, goes back to its pool after the send.
    RegisterEntityEventOf<MoveSyncEvent>(
        PlayerInternal::MOVE_SYNC,
        framework::Callback<const MoveSyncEvent&>([this](const MoveSyncEvent& evt) {
            // Both the pointer and the pooled frame behind it may be empty; such an event is
            // ignored.
            if (evt.frame != nullptr && *evt.frame) {
                OnMoveSync(**evt.frame);
            }
        }));
    RegisterEntityEventT<framework::Body>(
        PlayerInternal::STATUS_UPDATE, BodyCallback([this](const framework::Body& body) {
            // The energy first, through the kind's own step; the life part does the rest.
            if (const auto* evt = PlayerInternal::From(body); evt != nullptr && playerData() != nullptr) {
                EnergyChange(evt->playerEnergy);
                m_life->ApplyStatus(*evt);
            }
        }));
    RegisterEntityEventT<framework::Body>(
        PlayerInternal::UPDATE_GUN, BodyCallback([this](const framework::Body& body) {
            if (const auto* evt = PlayerInternal::From(body)) {
                // Copied: the body belongs to the send.
                m_arms->ReconcileGuns(std::vector<TGunInfo>(evt->gunInfos), evt->currentGun);
            }
        }));
    RegisterEntityEventOf<app::event::Battle::HitInfo>(
        PlayerHits::kHitInfoEvent,
        framework::Callback<const app::event::Battle::HitInfo&>::Bind<&PlayerHits::OnHit>(m_hits.get()));
    RegisterEntityEvent(PlayerInternal::BORN_PROTECT_STOP,
                        framework::Callback<>::Bind<&PlayerLife::OnBornProtectStop>(m_life.get()));
    // The players proxy sends the rocket packet itself as the body.
    RegisterEntityEventOf<::message::SCP_RpgFire>(
        PlayerInternal::RPG_FIRESYNC, framework::Callback<const ::message::SCP_RpgFire&>(
                                          [this](const ::message::SCP_RpgFire& msg) { FireRpgSync(msg); }));
    RegisterEntityEventOf<app::event::Battle::FireSync>(
        app::event::Battle::FireSync::FIRE, framework::Callback<const app::event::Battle::FireSync&>(
                                                [this](const app::event::Battle::FireSync& evt) {
                                                    if (evt.fireSync != nullptr) {
                                                        FireSync(*evt.fireSync);
                                                    }
                                                }));

    RegisterCommonEventT<framework::Body>(MessageDefine::showLocationLockEffect,
                                          BodyCallback([this](const framework::Body& body) {
                                              // The pointer form of any_cast gives null for a body
                                              // of another type instead of throwing, so a body
                                              // that is not an int is passed over.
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
    // The local player's pick-up of a drop: the drop row's sound.
    RegisterCommonEventT<framework::Body>(
        BattleDropProxy::kEatItemEvent, BodyCallback([this](const framework::Body& body) {
            const auto* held = std::any_cast<engine::Handle<SuppliesItem>>(&body);
            // The event carries a handle and not the item itself; the lookup may give null, and
            // then no sound is played.
            const SuppliesItem* item = held != nullptr ? held->Get() : nullptr;
            // Every player hears the event. The main player test and the id comparison leave one
            // player to play the sound, and only for its own pick-up.
            if (item != nullptr && item->itemTable && IsMainPlayer() && data &&
                item->eatedByPlayerID == data->id) {
                m_audioBehaviour->PlayItemAudio(item->itemTable->audioPath);
            }
        }));
    RegisterCommonEventT<bool>(
        kBattleInfoInitEvent,
        framework::Callback<const bool&>([this](const bool& begun) { m_arms->OnBattleStart(begun); }));
    // Taken once, to decide which handlers are registered below; 0 stands for a player without
    // data and gets no illusion or enemy handlers.
    const int ownId = data ? data->id : 0;
    const auto ownIdOf = [](const framework::Body& body) -> std::optional<int> {
        if (const int* id = std::any_cast<int>(&body)) {
            return *id;
        }
        return std::nullopt;
    };
    // Builds the handler for one look change from a member pointer, so the four events below share
    // the same id test and display check.
    const auto look = [this, ownIdOf](void (IDisplayLooks::*change)()) {
        return BodyCallback([this, ownIdOf, change](const framework::Body& body) {
            // The id is read anew at each event. A body without an int gives an empty optional,
            // which never equals a number, so it changes nobody's look.
            if (ownIdOf(body) == (data ? data->id : 0) && m_playerDisplayObject) {
                (m_playerDisplayObject->looks().*change)();
            }
        });
    };
    RegisterCommonEventT<framework::Body>(MessageDefine::becomeInvisible,
                                          look(&IDisplayLooks::BecomeInvisible));
    RegisterCommonEventT<framework::Body>(MessageDefine::becomeVisible, look(&IDisplayLooks::BecomeVisible));
    RegisterCommonEventT<framework::Body>(MessageDefine::becomeRebel, look(&IDisplayLooks::BecomeRebel));
    RegisterCommonEventT<framework::Body>(MessageDefine::cancleRebel, look(&IDisplayLooks::BecomeOriginal));

    const data::PlayerDataFace* main = MainPlayerData();
    // Decided here, with the camps as they are at registration. Without main player data, or for
    // the local player itself, the answer is false and the normal look is shown.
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
    // The same clearing that a revival does, so buff effects shown during the replay do not stay
    // on after it.
    RegisterCommonEvent(MessageDefine::deadReplayEnd,
                        framework::Callback<>::Bind<&PlayerHits::ClearBuffParticles>(m_hits.get()));
}

// Run again after a change of hero, since the new model and guns need the player's layer and the
// voice belongs to the model.
void PlayerCtrlBase::SetModelLayer() {
    MoveToLayer(IsMainPlayer() ? kMainPlayerLayer : kRemotePlayerLayer, false);
    // The hero model's voice: the role row its model row names.
    std::shared_ptr<const presentation::TableRoleAudio> voice;
    if (const auto* own = playerData()) {
        const auto model = config::TableProfessionModel::Get([&](const config::TableProfessionModel& r) {
            return r.professionID == ProfessionIDOf(*own) && r.skinID == own->skinID;
        });
        // A missing model row gives null, which is still passed on below, so the voice of an
        // earlier hero does not stay.
        voice = model ? presentation::TableRoleAudio::Get(model->audioPath) : nullptr;
    }
    m_audioBehaviour->SetRoleAudio(std::move(voice));
}

// Walks the tree with a stack of its own instead of recursion. m_layerWalk only lends its memory
// from one call to the next.
void PlayerCtrlBase::MoveToLayer(int layer, bool skipParticles) {
    // Taken, not borrowed: a nested call (from a layer change's callback) walks its own.
    std::vector<engine::Transform*> stack = std::move(m_layerWalk);
    stack.clear();
    stack.push_back(&transform());
    while (!stack.empty()) {
        engine::Transform* node = stack.back();
        stack.pop_back();
        engine::GameObject& object = node->gameObject();
        // An inactive object ends its branch: neither it nor its children change, and they keep
        // their old layer until a later walk finds them active.
        if (!object.activeSelf()) {
            continue;
        }
        // Keeping an object's layer does not end the branch. The children are still pushed, so a
        // model part below a hit box is moved.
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
    // Hands the emptied stack back so that the next walk can reuse its capacity.
    m_layerWalk = std::move(stack);
}

// --- frame hooks ---

void PlayerCtrlBase::OnUpdate() {
    UpdateRedyForBattle();
}

// A hit makes the player ready for battle for redyForBattleKeepTime, and moving while ready starts
// that time again. Hit at 100 and standing still, the player is ready until 110; moving at 105
// extends it to 115. Once the time has run out, movement alone does not bring it back later in the
// battle.
void PlayerCtrlBase::UpdateRedyForBattle() {
    if (!m_playerDisplayObject) {
        return;
    }
    const engine::Vector3 position = transform().position();
    const float now = Now();
    // Compares squares, so the threshold is about 0.45 units. The distance is taken from the last
    // stored position, not from the last frame, so slow steps add up until they count.
    if ((m_lastPosition - position).sqrMagnitude() > 0.2f) {
        m_lastPosition = position;
        m_lastEnterRedyForBattle = m_isRedayForBattle ? now : 0.0f;
    }
    m_isRedayForBattle = now - m_lastEnterRedyForBattle <= PlayerConfig::redyForBattleKeepTime;
    m_playerDisplayObject->drive().SetIsReadyForBattle(m_isRedayForBattle);
}

void PlayerCtrlBase::OnFixedUpdate() {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->FixedUpdate();
    }
    const engine::Quaternion rotation = transform().rotation();
    // True when the rotation differs from that of the previous fixed step. Reset stores the
    // current rotation so the comparison starts afresh.
    m_isRotating = !(rotation == m_lastFrameRotation);
    m_lastFrameRotation = rotation;
}

void PlayerCtrlBase::OnLateUpdate() {
    if (m_playerDisplayObject) {
        m_playerDisplayObject->LateUpdate();
    }
}

// Brings the entity in line with values already in the data, by the same Reset that a revival
// uses. Does nothing until there is a display.
void PlayerCtrlBase::InitData() {
    auto* own = playerData();
    if (own == nullptr || !m_playerDisplayObject) {
        return;
    }
    Reset(own->startPos, own->startDirection, own->hp(), own->maxHP(), own->currentShield(), own->maxShield(),
          own->currentArmor(), own->currentUseGunID, !own->isAlive(), own->isSubmitingResource);
}

// Of its arguments this form reads only isDead; the unnamed ones have no effect here. A dead
// player goes to the dead layer, a living one back to the main or remote layer.
void PlayerCtrlBase::Reset(const engine::Vector3&, const engine::Vector3&, float, float, float, float, float,
                           int, bool isDead, bool) {
    m_lastFrameRotation = transform().rotation();
    MoveToLayer(isDead ? kDeadPlayerLayer : (IsMainPlayer() ? kMainPlayerLayer : kRemotePlayerLayer), true);
    m_looks->HideIllusion(data ? data->id : 0);
    // The data's reset thaws the player; once the result is in (a late revival, the end screen's
    // showcase) it must neither move nor send into the closed link.
    if (m_services->battle.BattleEnded()) {
        // Comes last, so that nothing earlier in the reset can let the player move again.
        FreezeMotion(true);
    }
}

void PlayerCtrlBase::ChangeCamp(data::ECamp camp) {
    if (data) {
        data->SetCamp(camp);
    }
    gameObject().SetTag(CampTools::GetCampTag(camp));
}

// --- arms ---

void PlayerCtrlBase::DelGun(int weaponKey, int changeToWeaponKey) {
    // The gun leaves the arms before the change is announced, so listeners do not find the deleted
    // gun there.
    m_arms->DelGun(weaponKey);
    ChangeGun(changeToWeaponKey);
}

// Only announces the change: currentUseGunID is not written here. With gun 3 in use, ChangeGun(3)
// sends nothing and ChangeGun(4) sends the event.
void PlayerCtrlBase::ChangeGun(int weaponKey) {
    if (const auto* own = playerData(); own != nullptr && weaponKey != own->currentUseGunID) {
        SendEntityEvent(MessageDefine::gunChangeToGun);
    }
}

// Ends in the same reconciling step as the UPDATE_GUN event, so both routes treat the gun list
// alike.
void PlayerCtrlBase::UpdateGun(const std::vector<TGunInfo>& guns, int useWeaponId) {
    m_arms->ReconcileGuns(guns, useWeaponId);
}

void PlayerCtrlBase::UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) {
    m_arms->UpdateSlot(slotInfo, serverTime);
}

// --- life values ---

void PlayerCtrlBase::EnergyChange(float currentEnergy) {
    // The STATUS_UPDATE handler passes through this step before the life part applies the rest.
    m_life->SetEnergy(currentEnergy);
}

void PlayerCtrlBase::OnPlayerStateUpdate(const ::message::SCP_PlayerStatusUpdate& stateInfo) {
    // The state is set first, so the life change below is applied with the new state in place.
    SetPlayerStateUpdate(static_cast<EPlayerState>(stateInfo.state()));
    m_life->ApplyLifeChange(stateInfo);
}

void PlayerCtrlBase::SetPlayerStateUpdate(EPlayerState newState) {
    m_life->ApplyState(newState);
}

// --- hits and death ---

void PlayerCtrlBase::BeHited(int, bool, EHitPart, const engine::Vector3&, float, float, float,
                             const engine::Vector3&, const engine::Vector3&, HitTypeEnum) {
    // Starts the ready time that UpdateRedyForBattle measures on the following frames.
    m_lastEnterRedyForBattle = Now();
    m_audioBehaviour->PlayBulletHurt();
}

void PlayerCtrlBase::BeDead(const PlayerDeath& death) {
    // Null when the handle is empty or the killer is not a player of this class; the death still
    // goes on, without a killer.
    const auto* killer = dynamic_cast<const PlayerCtrlBase*>(death.killer.Get());
    BeDead(death.killType, death.killWay, death.fireDirection, killer, death.firePosition, death.repulseRatio,
           death.summonedId, death.itemId);
}

// Reduces the killer to its id for PlayerHits, with -1 for no killer or a killer without data. The
// directions, the position and the repulse ratio are not used here.
void PlayerCtrlBase::BeDead(KillType killType, KillWay killWay, const engine::Vector3&,
                            const PlayerCtrlBase* firePlayer, const engine::Vector3&, float, int summonedID,
                            int useItemID) {
    // The death sound is the display's, played by the local and remote forms with their death.
    m_hits->Die(killType, killWay, firePlayer != nullptr && firePlayer->data ? firePlayer->data->id : -1,
                summonedID, useItemID);
}

// A command despite its name: it returns nothing, and if the battle has ended it puts the display
// into the end animation.
void PlayerCtrlBase::IsBattleEnd() {
    if (!m_services->battle.BattleEnded() || m_playerDisplayObject == nullptr) {
        return;
    }
    // Bounds of the drawn animation speed. Their middle, used without a draw, is 1.0, and
    // different draws keep the players from moving in step.
    constexpr float kSlowest = 0.5f;
    constexpr float kFastest = 1.5f;
    // The factory always hands a draw in; without one every player plays at the middle speed.
    const float speed =
        m_services->randomRange ? m_services->randomRange(kSlowest, kFastest) : (kSlowest + kFastest) / 2;
    // Movement and aiming are cleared before the end animation starts, so neither carries over
    // into it.
    m_playerDisplayObject->drive().ResetMove();
    m_playerDisplayObject->drive().SetAnimationAimMode(false);
    m_playerDisplayObject->drive().SetAniPlaySpeed(speed);
    m_playerDisplayObject->drive().BattleEndAni();
    m_playerDisplayObject->rig().ShowShadow(false);
}

void PlayerCtrlBase::DisplayInBattleEndView() {
    // The step for this kind of player runs first; the original look is put back after it.
    OnDisplayInBattleEndView();
    if (m_playerDisplayObject) {
        m_playerDisplayObject->looks().BecomeOriginal();
    }
}

void PlayerCtrlBase::SubmitResource(bool submitResource) {
    if (auto* own = playerData()) {
        own->isSubmitingResource = submitResource;
    }
}

// --- revival ---

void PlayerCtrlBase::Revive(const ::message::SCP_PlayerRevive& msg) {
    // Set at once for both branches. With a change of hero the rest of the revival may come much
    // later, when the resources are loaded.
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

// Revives the player directly if the hero and guns are unchanged. Otherwise it loads the new ones
// and revives in the callback, so the caller must not expect a living player on return.
void PlayerCtrlBase::ChangeHero(const ::message::SCP_PlayerRevive& msg) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    const auto& hero = msg.changeprofessioninfo();
    // Built apart from the player's data, which keeps the old hero until the new resources are
    // here.
    auto next = std::make_shared<data::battle::ProfessionData>();
    next->SetProfessionData(hero.professionpromoteid(), hero.professionlevelid(),
                            std::vector<std::int32_t>(hero.rigsuitlist().begin(), hero.rigsuitlist().end()));
    const auto& carried = own->carriedGunDatas();
    // The counts are compared first, which keeps the index below within the carried list. Guns are
    // compared place by place: 101, 205 against 205, 101 counts as a change.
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
        m_arms->PreloadGunFireEffect(info.weaponid());
        guns.emplace_back(info.weaponid(),
                          data::battle::GunData::GetGunModelID(info.weaponid(), info.promote()));
    }
    // Has to come before GetResourcesPaths, which takes the skill models from the data's slots and
    // would otherwise list the old hero's.
    own->SetSlotInfo(msg.slotinfo(), msg.servertime());
    if (!m_services->resources) {
        return;
    }
    // The player stays dead until the new hero's resources are here; a gun handed over meanwhile
    // waits for the new hero's guns, which would replace it.
    m_arms->HoldAdds();
    // A copy, because the packet belongs to the caller and the callback may run after it is gone.
    // Shared, so copies of the callback do not copy the packet again.
    auto revive = std::make_shared<::message::SCP_PlayerRevive>(msg);
    const int id = own->id;
    std::weak_ptr<bool> alive = m_alive;
    // The new hero is loaded with skin 1 and not with the skin in the data.
    m_services->resources->LoadGroup(
        GetResourcesPaths(next->professionID, 1, guns),
        [this, alive, id, next, revive](PlayerResources resources) {
            if (alive.expired()) {
                return;
            }
            // Looked up again instead of keeping own, which may no longer be valid after the load.
            auto* values = playerData();
            if (values == nullptr) {
                m_arms->ReleaseAdds(false);
                return;
            }
            const auto& changed = revive->changeprofessioninfo();
            // The data gets a clone and so does not share its record with the callback.
            values->SetProfessionData(next->Clone());
            // The server's records become the new hero's guns.
            values->SetCarriedWeaponsInfo(BattlePlayerProxy::TranslateToGunInfoList(changed.weaponinfo()),
                                          changed.useweaponid());
            // The player left while its new hero loaded.
            if (!SharedData(id)) {
                m_arms->ReleaseAdds(false);
                return;
            }
            if (m_playerDisplayObject) {
                m_playerDisplayObject->slots().SetHeroModel(resources, values->isUsingFemaleModel());
                // The old guns go before the new ones are made, so the new hero never holds both
                // sets.
                m_playerDisplayObject->slots().DestroyAllWeapons();
            }
            // Needs the gun records set above: the index of the current weapon is read from the
            // new hero's data.
            m_arms->InstantiateAllWeapon(values->currentWeaponIndex(), resources);
            m_arms->ReleaseAdds(true);
            SetModelLayer();
            // The revival puts the original materials back: those of the new model's renderers,
            // never of the old one's, which are gone.
            if (m_playerDisplayObject) {
                m_playerDisplayObject->looks().CacheAllMaterials();
            }
            // The last step, so Reset and the REVIVE event meet the new model, guns and layers.
            DoPlayerRevive(*revive);
        });
}

// The common end of both revival routes: refills the guns, clears buff effects, resets the entity,
// and only then marks it alive and tells the listeners.
void PlayerCtrlBase::DoPlayerRevive(const ::message::SCP_PlayerRevive& msg) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    // Every carried gun starts again with a full magazine and its bag at the gun row's maximum.
    for (const auto& gun : own->carriedGunDatas()) {
        if (gun) {
            // A copy is changed and handed back whole, so the fields not named here keep their
            // values. A gun with 12 rounds in a magazine of 30 comes back with 30.
            TGunInfo refilled = gun->info();
            refilled.bulletNumInMagazine = refilled.magazineCapacity;
            refilled.bulletNumInBag = gun->rawGunAttribute().maxBulletsCount;
            gun->SetGunData(refilled);
        }
    }
    // A packet without a position or direction gives the zero vector.
    const engine::Vector3 bornPos =
        msg.has_bornpos() ? app::Utility::ToVec3(msg.bornpos()) : engine::Vector3::zero();
    const engine::Vector3 bornDir =
        msg.has_borndir() ? app::Utility::ToVec3(msg.borndir()) : engine::Vector3::zero();
    m_hits->ClearBuffParticles();
    // The maximum shield is whole points, the current keeps its fraction: held under the maximum.
    const auto maxShield = static_cast<float>(protocol::battle::WholeLifePoints(msg.maxshield()));
    // With a whole maximum of 100 and a current value of 100.4, the player gets 100.
    const float currentShield = std::min(protocol::battle::LifePoints(msg.currentshield()), maxShield);
    // Armour starts at 0, and the two false values say that the player is neither dead nor
    // submitting, which takes the body off the dead layer.
    Reset(bornPos, bornDir, protocol::battle::LifePoints(msg.currenthp()),
          protocol::battle::LifePoints(msg.maxhp()), currentShield, maxShield, 0, msg.weaponkey(), false,
          false);
    // Set before the event, so a listener that asks during REVIVE finds a living player with its
    // values reset.
    own->SetIsAlive(true);
    SendPlayerEvent(PlayerInternal::Create(PlayerInternal::REVIVE, own->id));
    if (m_playerDisplayObject) {
        m_playerDisplayObject->looks().BecomeOriginal();
    }
}

// --- points on the screen ---

std::optional<PivotalPoints> PlayerCtrlBase::GetPivotalBones() const {
    // Points on the screen need both a model and a camera; without either the result is empty and
    // not a list of zeros.
    if (!m_playerDisplayObject || !m_services->camera) {
        return std::nullopt;
    }
    auto points = m_playerDisplayObject->rig().PivotalWorldPoints();
    if (!points) {
        return std::nullopt;
    }
    for (auto& point : *points) {
        // Overwrites the world point in place, so from here on x and y are screen coordinates.
        point = m_services->camera->WorldToScreen(point);
    }
    return points;
}

// Finds the place on the body's bones closest to the aim point on the screen. Without bones it
// gives (0, 0), which a caller cannot tell from a real point in that corner.
engine::Vector2 PlayerCtrlBase::GetNearestPointByBones(engine::Vector2 aimPoint) const {
    engine::Vector2 nearest{0, 0};
    const auto points = GetPivotalBones();
    if (!points) {
        return nearest;
    }
    float best = std::numeric_limits<float>::max();
    // The points are taken in pairs, each the two ends of one segment: 0 with 1, 2 with 3. The
    // bound leaves out an odd last point, which has no partner.
    for (std::size_t i = 0; i + 1 < points->size(); i += 2) {
        engine::Vector2 point;
        float dist = 0;
        app::UIGeometry::GetPointToSegmentNearestPointAndDist(
            aimPoint, engine::Vector2((*points)[i].x, (*points)[i].y),
            engine::Vector2((*points)[i + 1].x, (*points)[i + 1].y), point, dist);
        // Strictly less, so of two segments at the same distance the earlier one wins. The
        // starting value lets the first measured segment win.
        if (dist < best) {
            best = dist;
            nearest = point;
        }
    }
    return nearest;
}

}  // namespace kestrow::battle
