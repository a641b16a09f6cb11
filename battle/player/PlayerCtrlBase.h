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
#include "battle/player/BattlePlayer.h"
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
#include "battle/player/PlayerServices.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/player/PlayerSummonedItems.h"
#include "battle/player/WeaponBehaviour.h"
#include "battle/session/BattleContext.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"
#include "framework/base/Body.h"
#include "presentation/audio/PlayerAudios.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class PlayerCtrlBase : public IBattlePlayer {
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

    IPlayerDisplayObject* playerDisplayObject() const override { return m_playerDisplayObject.get(); }
    bool isInit() const override { return m_isInit; }
    const std::string& Tag() const override { return m_tag; }
    void SetTag(std::string tag);
    PlayerViewType viewType() const override;
    bool isRotating() const { return m_isRotating; }
    bool isReadyForBattle() const override { return m_isRedayForBattle; }
    bool IsMainPlayer() const override;
    const PlayerServices& services() const { return *m_services; }
    const IPlayerWorld* world() const override { return m_services->world.get(); }
    const IPlayerEffects* effects() const override { return m_services->effects.get(); }
    const IPlayerTables* tables() const override { return m_services->tables.get(); }
    std::shared_ptr<ISummonedWorld> summonedWorld() const override { return m_services->summoned; }
    std::shared_ptr<data::IPlayerDataRegistry> playerRegistry() const override {
        return m_services->playerData.lock();
    }
    // Empty in a world built without buff engines.
    IPlayerBuffBehaviour* buffBehaviour() const override { return m_buffs.get(); }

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
    void SetEnterRedyForBattleTime(float time) override { m_lastEnterRedyForBattle = time; }

    // --- arms ---
    // The guns and skill items; the entity's kind makes the weapons and changes guns.
    PlayerArms& Arms() const override { return *m_arms; }
    WeaponBehaviour* currentWeapon() const override { return m_arms->current(); }
    void DelGun(int weaponKey, int changeToWeaponKey) override;
    void ChangeGun(int weaponKey) override;

    // --- life values ---
    PlayerLife& Life() const { return *m_life; }
    void EnergyChange(float currentEnergy) override;
    void OnPlayerStateUpdate(const ::message::SCP_PlayerStatusUpdate& stateInfo) override;
    virtual void SetPlayerStateUpdate(EPlayerState newState);

    // --- hits and death ---
    PlayerHits& Hits() const { return *m_hits; }
    // A hit of another player's shot: the entity's kind adds its effects and reactions.
    void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                 float reduceSpeed, float poundSpeed, float reduceAccuracy, const engine::Vector3& hitPos,
                 const engine::Vector3& hitNormal, HitTypeEnum hitSourceType) override;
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
    void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
               float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
               bool isDead, bool isSubmitingResource) override;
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
    void IsBattleEnd() override;
    void ResetReplayBegin() override {}

    // --- summoned objects ---
    // The making of this player's summoned objects and rockets.
    PlayerSummonedItems& summonedItems() const override { return *m_summonedItems; }
    // The hook the making runs: the local player's placement preview, which goes once its
    // object is made.
    virtual void ClearSummonedAssistShadow() {}
    bool riotShieldDropped() const override { return m_riotShieldDropped; }
    void SetRiotShieldDropped(bool dropped) override { m_riotShieldDropped = dropped; }

    // --- looks ---
    // The outline, the visor's look, the illusion, the effects on the display and the strike mark.
    PlayerLooks& looks() const override { return *m_looks; }
    bool isSquat() const override { return false; }

    // --- points on the screen ---
    // Empty without a display object or its bones.
    std::optional<PivotalPoints> GetPivotalBones() const override;
    // The nearest point of the player's body segments on the screen to `aimPoint`; the zero point
    // without bones.
    engine::Vector2 GetNearestPointByBones(engine::Vector2 aimPoint) const override;
    engine::Vector3 GetHeadPosition() const override;
    engine::Vector3 GetPelvisPosition() const override;
    // Where the aim assist locks on and measures from: the display object's; none without one.
    engine::Transform* lockTransform() override;
    // The player's sounds: steps, reloads, hurt, death, a drawn gun.
    presentation::PlayerAudiosBehaviour& audios() const override { return *m_audioBehaviour; }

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
    bool m_riotShieldDropped = true;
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
