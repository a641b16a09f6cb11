#pragma once
// The battle entity of every player (local, remote, and the local player's replay copy, id 0):
// binds the player's battle data to its object, builds the visible model from loaded resources,
// receives the player's events and plays the server's revivals. Its parts hold the rest: looks,
// life values, hits and death, arms (guns and skill items) and the making of summoned objects.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SCP_FireSync.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_RpgFire.pb.h"
#include "app/events/EventNames.h"
#include "app/events/Payloads.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerArms.h"
#include "battle/player/PlayerAsset.h"
#include "battle/player/PlayerBuffs.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerHits.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/PlayerLife.h"
#include "battle/player/PlayerLooks.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/player/PlayerSummonedItems.h"
#include "battle/player/WeaponBehaviour.h"
#include "battle/session/BattleContext.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"
#include "framework/base/Body.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::presentation {
class IPlayerAudioDisplay;
class PlayerAudiosBehaviour;
}  // namespace kestrow::presentation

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

// A skill as the player shows it; times in seconds.
struct SkillLook {
    int id = 0;
    // Through the quality rule; "null" when the skill shows no item.
    std::string modelPath;
    // The row names an item model of its own (neither empty nor "null").
    bool hasItem = false;
    std::string precondition;
    float preCastAnimationTime = 0;
    float castAnimationTime = 0;
    int buttonType = 0;
    int summonedId = 0;
    // Seconds into the cast at which the item acts (a dropped riot shield's wait); the cast's
    // effect and sound ids (0: none).
    float castAnimationTimeEvent = 0;
    int castEffect = 0;
    int sound = 0;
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
    // Empty without the skill's row.
    virtual std::optional<SkillLook> Skill(int /*skillID*/) const { return std::nullopt; }
    // Empty without the summoned row or its motion row.
    virtual std::optional<SummonedRow> Summoned(int /*summonedID*/) const { return std::nullopt; }
    // The gun's weapon type and the summoned row its shots make (rockets); 0 without a row.
    virtual int WeaponType(int /*gunID*/) const { return 0; }
    virtual int GunSummonedID(int /*gunID*/) const { return 0; }
    // The gun's impact effect; 0 without a row.
    virtual int ShellDecalParticle(int /*gunID*/) const { return 0; }
    // The gun's fire, shell-case and shell-decal effects; empty without its row.
    virtual std::vector<int> GunFireEffects(int /*gunID*/) const { return {}; }
    // A model path that is not a weapon's through the quality rule ("null" stays "null").
    virtual std::string NonWeaponPath(const std::string& path) const { return path; }
};

// The local player's count of players that show an outline (its outline renderer is on while
// the count is not 0).
struct OutlineCount {
    int highlightNum = 0;
};

// What every player entity of a battle is handed by the factory that makes it.
struct PlayerServices {
    // The battle's clock, its delays, its end and the replay's state.
    BattleContextHandle battle;
    // Every player's data; the entity holds its own player's while it lives.
    std::weak_ptr<data::IPlayerDataRegistry> playerData;
    std::shared_ptr<IPlayerResourceLoader> resources;
    std::shared_ptr<const IPlayerTables> tables;
    // The display object of a player whose resources arrived.
    std::function<std::unique_ptr<IPlayerDisplayObject>(PlayerCtrlBase&, const PlayerResources&)> makeDisplay;
    // A uniform draw from [min, max]; the player factory fills one in when none is given.
    std::function<float(float min, float max)> randomRange;
    // The other players, the local player's place and the shooters' queued fire; none alone.
    std::shared_ptr<const IPlayerWorld> world;
    // The main camera the player is seen through; none in a world without one.
    std::shared_ptr<const IPlayerCamera> camera;
    // Pooled effects, bullet trails and the sniper warning line; none: nothing shows.
    std::shared_ptr<const IPlayerEffects> effects;
    // How long a dead body stays in a running teaching battle, whole seconds.
    int tutorialBodyVanishTime = 0;
    bool enableShield = true;
    // How far along the hit normal a body hit's effect is placed off the body, metres.
    float hurtEffectOffset = 0;
    // The summoned objects' records, models and behaviours; none in a world without them.
    std::shared_ptr<ISummonedWorld> summoned;
    engine::Color highlightFriendColor;
    engine::Color highlightEnemyColor;
    std::shared_ptr<OutlineCount> outlineCount = std::make_shared<OutlineCount>();
    // The buff engine of each player; without one buffs are recorded and change nothing.
    PlayerBuffMaker makeBuffs;
};

class PlayerCtrlBase : public PlayerEntity {
public:
    static constexpr int kMainPlayerLayer = 12;
    static constexpr int kRemotePlayerLayer = 9;
    static constexpr int kDeadPlayerLayer = 14;
    static constexpr auto kPlayerInstantiateEvent = app::event::names::Battle::Message::playerInstantiate;
    static constexpr auto kBattleInfoInitEvent = app::event::names::Battle::Info::INIT;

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
    IPlayerDisplayObject* playerDisplayObject() const { return m_playerDisplayObject.get(); }
    bool isInit() const { return m_isInit; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag);
    PlayerViewType viewType() const;
    bool isRotating() const { return m_isRotating; }
    bool isReadyForBattle() const { return m_isRedayForBattle; }
    bool IsMainPlayer() const;
    const PlayerServices& services() const { return *m_services; }
    // Empty in a world built without buff engines.
    IPlayerBuffBehaviour* buffBehaviour() const { return m_buffs.get(); }

    // --- creation ---
    // Step 1: binds the data of `clientID`, places and tags the object, asks for the resources.
    // `callBack` runs once the model is built and the player's own handlers are registered; never
    // when the data is gone before the resources arrive. False (nothing asked) without the data.
    bool Instantiate(int clientID, std::function<void(int)> callBack);
    // (gun id, gun model row id) of each gun to build.
    using GunPairs = std::vector<std::pair<int, int>>;
    std::vector<std::string> GetResourcesPaths(int professionID, int skinID, const GunPairs& guns) const;
    // Step 2, with the resources at hand.
    virtual void Instantiate(int clientID, const PlayerResources& allRes, std::function<void(int)> callBack);

    // --- combat-ready pose ---
    virtual void UpdateRedyForBattle();
    void SetEnterRedyForBattleTime(float time) { m_lastEnterRedyForBattle = time; }

    // --- arms ---
    // The guns and skill items; the entity's kind makes the weapons and changes guns.
    PlayerArms& Arms() const { return *m_arms; }
    WeaponBehaviour* currentWeapon() const { return m_arms->current(); }
    virtual void DelGun(int weaponKey, int changeToWeaponKey);
    virtual void ChangeGun(int weaponKey);

    // --- life values ---
    PlayerLife& Life() const { return *m_life; }
    virtual void EnergyChange(float currentEnergy);
    void OnPlayerStateUpdate(const ::message::SCP_PlayerStatusUpdate& stateInfo) override;
    virtual void SetPlayerStateUpdate(EPlayerState newState);

    // --- hits and death ---
    PlayerHits& Hits() const { return *m_hits; }
    // A hit of another player's shot: the entity's kind adds its effects and reactions.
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

    // --- what the players proxy and the packets hand the entity ---
    void ClearBuffs() override { m_hits->ClearBuffParticles(); }
    void UpdateGun(const std::vector<TGunInfo>& guns, int useWeaponId) override;
    void UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) override;
    void SubmitResource(bool submitResource) override;
    // A shot of this player the server reports, and its rocket.
    virtual void FireSync(const ::message::SCP_FireSync& /*msg*/) {}
    virtual void FireRpgSync(const ::message::SCP_RpgFire& /*msg*/) {}
    virtual void OnDisplayInBattleEndView() {}
    // The end-of-battle view: the subclass's pose, then the normal materials.
    void DisplayInBattleEndView() override;
    // On its result spot after the battle: the battle-end animation at a speed drawn from
    // [0.5, 1.5], aim off, movement reset, shadow hidden. Nothing before the battle has ended.
    void IsBattleEnd();
    virtual void ResetReplayBegin() {}

    // --- summoned objects ---
    // The making of this player's summoned objects and rockets.
    PlayerSummonedItems& summonedItems() const { return *m_summonedItems; }
    // The hook the making runs: the local player's placement preview, which goes once its
    // object is made.
    virtual void ClearSummonedAssistShadow() {}
    // Cleared while a riot shield is held in the left hand, set once it has fallen away.
    bool riotShieldDroped = true;

    // --- looks ---
    // The outline, the visor's look, the illusion, the effects on the display and the strike mark.
    PlayerLooks& looks() const { return *m_looks; }
    virtual bool isSquat() const { return false; }

    // --- points on the screen ---
    // Empty without a display object or its bones.
    std::optional<PivotalPoints> GetPivotalBones() const;
    // The nearest point of the player's body segments on the screen to `aimPoint`; the zero point
    // without bones.
    engine::Vector2 GetNearestPointByBones(engine::Vector2 aimPoint) const;
    engine::Vector3 GetHeadPosition() const;
    engine::Vector3 GetPelvisPosition() const;
    // Where the aim assist locks on and measures from: the display object's; none without one.
    engine::Transform* lockTransform() override;
    // The player's sounds: steps, reloads, hurt, death, a drawn gun.
    presentation::PlayerAudiosBehaviour& audios() const { return *m_audioBehaviour; }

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

    std::unique_ptr<IPlayerDisplayObject> m_playerDisplayObject;
    // Shared with the entity's component list, which steps it before the entity's frame.
    std::shared_ptr<IPlayerBuffBehaviour> m_buffs;

private:
    // What the parts read of the entity and the steps of it they run.
    class PartHost;

    void RegisterHandlers();
    virtual void OnMoveSync(const PlayerMoveFrame& /*playerFrame*/) {}
    // The held data of `playerID`; empty once the registry dropped it.
    std::shared_ptr<data::PlayerDataFace> SharedData(int playerID) const;

    std::shared_ptr<const PlayerServices> m_services;
    std::unique_ptr<PlayerLooks> m_looks;
    std::unique_ptr<PlayerSummonedItems> m_summonedItems;
    std::unique_ptr<PartHost> m_host;
    std::unique_ptr<PlayerLife> m_life;
    std::unique_ptr<PlayerHits> m_hits;
    std::unique_ptr<PlayerArms> m_arms;
    std::unique_ptr<presentation::PlayerAudiosBehaviour> m_audioBehaviour;
    // What the sounds read of the gun in hand.
    std::shared_ptr<presentation::IPlayerAudioDisplay> m_gunSounds;
    std::string m_tag = "Player";
    bool m_isInit = false;
    engine::Quaternion m_lastFrameRotation;
    bool m_isRotating = false;
    float m_lastEnterRedyForBattle = 0;
    bool m_isRedayForBattle = false;
    engine::Vector3 m_lastPosition;
    // MoveToLayer's walk, kept so a death or a revival allocates nothing once it has grown.
    std::vector<engine::Transform*> m_layerWalk;
    // Ends with the entity: a resource answer that comes later does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kestrow::battle
