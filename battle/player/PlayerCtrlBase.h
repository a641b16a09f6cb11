#pragma once
// The battle entity of every player (local, remote, and the local player's replay copy, id 0):
// binds the player's battle data to its object, builds the visible model and its weapons from
// loaded resources, receives the player's events and applies the server's life values, hits,
// deaths and revivals.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "battle/player/PlayerAsset.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerDisplayObject.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/WeaponBehaviour.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/OutlineHighlighter.h"
#include "framework/base/Body.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class PlayerCtrlBase;

// Loads a group of paths; answers once, on the main thread, maybe in a later frame.
class IPlayerResourceLoader {
public:
    virtual ~IPlayerResourceLoader() = default;
    virtual void LoadGroup(std::vector<std::string> paths, std::function<void(PlayerResources)> done) = 0;
};

// The model paths of one gun: its model and the clips of its animation set.
struct GunModelPaths {
    int modelID = 0;
    std::string modelPath;
    std::string weaponReload;
    std::string weaponFire;
    std::string weaponChambering;
    std::string attachPoint;
};

// What the player reads of the configuration tables.
class IPlayerTables {
public:
    virtual ~IPlayerTables() = default;
    // Empty without the gun or its model row; paths already through the quality rule.
    virtual std::optional<GunModelPaths> GunModel(int gunID, int gunModelID, bool female,
                                                  bool engineer) const = 0;
    // The hero's battle model, or "null".
    virtual std::string HeroModelPath(int professionID, int skinID) const = 0;
    // The keep time of an effect row, seconds.
    virtual float EffectKeepTime(int effectID) const = 0;
    // The buff effect of the pick-weapon mode's kill hint.
    virtual int PickWeaponBuffParticleID() const = 0;
};

// The local player's count of players that show an outline (its outline renderer is on while
// the count is not 0).
struct OutlineCount {
    int highlightNum = 0;
};

// What every player entity of a battle is handed by the factory that makes it.
struct PlayerServices {
    std::weak_ptr<data::IPlayerDataRegistry> playerData;
    // A player's data to hold while the entity lives; empty once the registry dropped it.
    std::function<std::shared_ptr<PlayerData>(int playerID)> sharedPlayerData;
    std::shared_ptr<IPlayerResourceLoader> resources;
    std::shared_ptr<const IPlayerTables> tables;
    // The display object of a player whose resources arrived.
    std::function<std::unique_ptr<PlayerDisplayObject>(PlayerCtrlBase&, const PlayerResources&)> makeDisplay;
    std::function<bool()> replayPlaying;
    std::function<bool()> replayStarted;
    // How far the running replay shows behind the clock, seconds.
    std::function<float()> replayBackTime;
    // The server's weapon list of a hero change as gun records.
    std::function<std::vector<TGunInfo>(
        const google::protobuf::RepeatedPtrField<::message::SCP_PlayerWeaponInfo>&)>
        translateGuns;
    std::function<bool()> pickWeaponMode;
    std::function<bool()> battleEnded;
    std::function<float()> serverTime;
    // This player's render delay behind the battle clock, seconds.
    std::function<float(int playerID)> playerDelay;
    // The main camera: its position and its world-to-screen conversion.
    std::function<std::optional<engine::Vector3>()> cameraPosition;
    std::function<engine::Vector3(const engine::Vector3&)> worldToScreen;
    // A new copy of a loaded effect, answered at once; not at all while its template is not loaded.
    std::function<void(int effectID, std::function<void(engine::GameObject*)>)> getParticles;
    engine::Color highlightFriendColor;
    engine::Color highlightEnemyColor;
    std::shared_ptr<OutlineCount> outlineCount = std::make_shared<OutlineCount>();
};

// The hit event object the fire resolution sends per target: the hits of one shot.
struct PlayerHitEvent {
    int hurtId = 0;
    HitTypeEnum hurtFromObjType = HitTypeEnum::player;
    int hurtFromId = 0;
    engine::Vector3 firePos;
    struct Hit {
        bool isHit = false;
        bool isCrit = false;
        EHitPart part = EHitPart::None;
        engine::Vector3 localPos;
        engine::Vector3 normal;
        // Thousandths, as on the wire; absent when the hit carried no damage.
        std::optional<std::int32_t> damageHp;
        std::int32_t damageShield = 0;
        std::int32_t damageArmor = 0;
    };
    std::vector<Hit> hitMsg;
};

class PlayerCtrlBase : public PlayerEntity {
public:
    static constexpr int kMainPlayerLayer = 12;
    static constexpr int kRemotePlayerLayer = 9;
    static constexpr int kDeadPlayerLayer = 14;
    static constexpr int kRespawnEffectID = 9;
    static constexpr int kLocationLockEffectID = 99;
    static constexpr const char* kPlayerInstantiateEvent = "playerInstantiate";
    static constexpr const char* kHitInfoEvent = "Kestrow.Event.Battle.HitInfo";
    static constexpr const char* kStatusUpdateEvent = "Kestrow.Event.Battle.Player.StatusUpdate";
    static constexpr const char* kBattleInfoInitEvent = "Kestrow.Event.Battle.Info.Init";
    // A gun model the weapons could not be built from.
    static constexpr const char* kNoWeaponMessage =
        "Can't find Weapon at {0}, parameters:tableGunModelId:{1}, isMain:{2}, female:{3}";

    explicit PlayerCtrlBase(std::shared_ptr<const PlayerServices> services);
    ~PlayerCtrlBase() override;

    // --- entity ---
    bool CanHit() override { return true; }
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;
    void InitData() override;
    engine::Vector3 GetPosition() const override;

    PlayerData* playerData() const { return dynamic_cast<PlayerData*>(data.get()); }
    PlayerDisplayObject* playerDisplayObject() const { return m_playerDisplayObject.get(); }
    bool isInit() const { return m_isInit; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag);
    PlayerViewType viewType() const;
    bool isRotating() const { return m_isRotating; }
    bool isReadyForBattle() const { return m_isRedayForBattle; }
    bool IsMainPlayer() const;
    const PlayerServices& services() const { return *m_services; }

    // --- creation ---
    // Step 1: binds the data of `clientID`, places and tags the object, asks for the resources.
    // `callBack` runs once the model is built and the player's own handlers are registered; never
    // when the data is gone before the resources arrive. False (nothing asked) without the data.
    bool Instantiate(int clientID, std::function<void(int)> callBack);
    // (gun id, promotion) of each gun to build.
    using GunPairs = std::vector<std::pair<int, int>>;
    std::vector<std::string> GetResourcesPaths(int professionID, int skinID, const GunPairs& guns) const;
    // Step 2, with the resources at hand.
    virtual void Instantiate(int clientID, const PlayerResources& allRes, std::function<void(int)> callBack);

    // --- combat-ready pose ---
    virtual void UpdateRedyForBattle();
    void SetEnterRedyForBattleTime(float time) { m_lastEnterRedyForBattle = time; }

    // --- weapons ---
    WeaponBehaviour* currentWeapon() const;
    const std::vector<std::unique_ptr<WeaponBehaviour>>& weapons() const { return m_weapons; }
    virtual void InstantiateAllWeapon(int showIndex, const PlayerResources& allRes);
    // Builds one gun; false (nothing built) when its model is missing from the resources or empty.
    bool InstantiateGun(int weaponID, int promote, int weaponSlot, int weaponModelSlot,
                        const PlayerResources& allRes);
    // Adds or refreshes a gun in the data and builds its model once its resources arrive.
    void AddGun(const TGunInfo& gunInfo, std::function<void()> changeGunHandler);
    void DelGun(int weaponKey);
    virtual void DelGun(int weaponKey, int changeToWeaponKey);
    virtual void ChangeGun(int weaponKey);

    // --- life values ---
    virtual void SetHP(float currentHp);
    virtual void EnergyChange(float currentEnergy);
    void SetExtraHP(float extraHp);
    void ArmorChange(float currentValue);
    void ShieldChange(float currentShield);
    static bool EquasFloat(float a, float b) { return std::abs(a - b) <= 0.01f; }
    void OnStatusUpdated(const framework::Body& e);
    void OnPlayerStateUpdate(const ::message::SCP_PlayerStatusUpdate& stateInfo) override;
    virtual void SetPlayerStateUpdate(EPlayerState newState);
    void OnBornProtectStop();
    void PlayRespawnParticles();

    // --- hits and death ---
    // The camera-shake strength of one hit event's damage against the maximum hit points.
    static float HurtShakeStrength(float damageSum, float maxHp);
    void OnHit(const PlayerHitEvent& evt);
    virtual void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                         float reduceSpeed, float poundSpeed, float reduceAccuracy,
                         const engine::Vector3& hitPos, const engine::Vector3& hitNormal,
                         HitTypeEnum hitSourceType);
    virtual void PlayHurtCameraShake(int /*hurtCameraShake*/, const engine::Vector3& /*fireDir*/,
                                     float /*shakeRatio*/) {}
    // The death the players' packets hand over, as the entity's own death.
    void BeDead(const PlayerDeath& death) override;
    virtual void BeDead(KillType killType, KillWay killWay, const engine::Vector3& fireDir,
                        const PlayerCtrlBase* firePlayer, const engine::Vector3& firePos, float repulseRatio,
                        int summonedID, int useItemID);
    void ClearBuffParticles();

    // --- revival ---
    void Revive(const ::message::SCP_PlayerRevive& msg) override;
    virtual void DoPlayerRevive(const ::message::SCP_PlayerRevive& msg);
    // Revival as another hero: in place when hero and guns stay; otherwise once the new hero's
    // resources arrived.
    virtual void ChangeHero(const ::message::SCP_PlayerRevive& msg);
    virtual void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
                       float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
                       bool isDead, bool isSubmitingResource);
    void ChangeCamp(data::ECamp camp);
    virtual void FireRpgSync(const framework::Body& /*msg*/) {}

    // --- looks ---
    void AddHighlight(bool yes_no);
    void HighlightReinitMaterials();
    engine::rendering::OutlineHighlighter* cacheHighLighter() const { return m_cacheHighLighter.Get(); }
    const engine::Color& highlightColor() const { return m_highlightColor; }
    void CheckTurnOffTacticalVisor();
    void ShowTacticalVisorEffect();
    void ShowNormalEffect();
    virtual bool isSquat() const { return false; }
    void ShowIllusion(int id);
    void HideIllusion(int id);
    void PlayBuffEffect(int parID, float playTime);
    void StopBuffEffect(int partID);
    void ShowGrenadeCautionEffect(bool isShow);
    // The precise-strike mark on this player (effect 99), made on the first show that finds it
    // loaded and kept.
    void ShowLocationLockEffect(int playerID);
    void HideLocationLockEffect(int playerID);
    engine::GameObject* locationEffect() const { return m_locationEffect.Get(); }

    // --- points on the screen ---
    // Empty without a display object or its bones.
    std::optional<PivotalPoints> GetPivotalBones() const;
    // The nearest point of the player's body segments on the screen to `aimPoint`; the zero point
    // without bones.
    engine::Vector2 GetNearestPointByBones(engine::Vector2 aimPoint) const;
    engine::Vector3 GetHeadPosition() const;
    engine::Vector3 GetPelvisPosition() const;

protected:
    // The main player's weapon is the local player's; every other player gets a NetWeapon.
    virtual std::unique_ptr<WeaponBehaviour> MakeWeapon() const;
    void SetModelLayer();
    // Moves the object and its active children to `layer`, leaving the hit boxes (names beginning
    // "Box") and, when asked, objects with a particle system where they are.
    void MoveToLayer(int layer, bool skipParticles);
    float Now() const;
    data::PlayerDataFace* MainPlayerData() const;
    void SendPlayerEvent(PlayerInternal evt) const;

    std::unique_ptr<PlayerDisplayObject> m_playerDisplayObject;
    std::vector<std::unique_ptr<WeaponBehaviour>> m_weapons;

private:
    void RegisterHandlers();
    void OnGunUpdate(const framework::Body& e);
    void OnHitEvent(const framework::Body& e);
    virtual void OnMoveSync(const PlayerMoveFrame& /*playerFrame*/) {}

    std::shared_ptr<const PlayerServices> m_services;
    std::string m_tag = "Player";
    bool m_isInit = false;
    engine::Quaternion m_lastFrameRotation;
    bool m_isRotating = false;
    float m_lastEnterRedyForBattle = 0;
    bool m_isRedayForBattle = false;
    engine::Vector3 m_lastPosition;
    engine::Handle<engine::rendering::OutlineHighlighter> m_cacheHighLighter;
    engine::Handle<engine::GameObject> m_locationEffect;
    engine::Color m_highlightColor{0, 0, 0, 0};
    // Ends with the entity: a resource answer that comes later does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kestrow::battle
