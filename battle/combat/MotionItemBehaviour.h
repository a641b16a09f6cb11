#pragma once
// The entity of every summoned object (grenades, mines, shields, hooks…): its data record, its
// rows, its body, the server's states with the entry operation of each, and its removal. The
// kinds derive from SummonedBehaviourBase below it; the battle server owns every state change.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleContext.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/SummonedData.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class BattleSceneProxy;
class NavMeshHelper;

// What every summoned object of a battle reaches of it, handed by the world that makes them.
struct SummonedServices {
    // The battle's registry: the world, the players' proxy and the bus.
    framework::Context client;
    std::shared_ptr<const IPlayerTables> tables;
    // The battle's clock with the playback delay other players' objects are shown behind, its end
    // and the replay's state.
    BattleContextHandle battle;
    // Seconds of the client's clock since start-up (its frame times'); 0 without a client.
    float Realtime() const;
    // The crosshair's ray from the main camera; empty without a camera.
    std::function<std::optional<engine::Ray>()> crosshairRay;
    // A pooled effect attached under `parent`, handed back once delivered (maybe never); and its
    // return to the pool.
    std::function<void(int effectID, engine::Transform& parent, std::function<void(engine::GameObject*)>)>
        playEffect;
    std::function<void(int effectID, engine::GameObject& effect)> releaseEffect;
    // --- what the kinds read ---
    std::function<void(int soundID, const engine::Vector3& position)> playSound;
    // A pooled effect once at a point facing `forward` (not attached), when the visibility test
    // passes; the object, once delivered, goes to the callback (maybe never).
    std::function<void(int effectID, const engine::Vector3& position, const engine::Vector3& forward,
                       std::function<void(engine::GameObject*)>)>
        playEffectAt;
    // A material asset by path, answered once (empty when it cannot be had).
    std::function<void(const std::string& path,
                       std::function<void(std::shared_ptr<engine::rendering::Material>)>)>
        loadMaterial;
    // The map's surface, its mesh handed in once battle loading has built it.
    std::shared_ptr<NavMeshHelper> navigation;
};

class MotionItemBehaviour : public SummonedEntity {
public:
    static constexpr int kFriendLayer = 18;
    static constexpr int kEnemyLayer = 19;
    static constexpr int kEnvironmentMask = 273;
    static constexpr const char* kLockNode = "Lock_Pos";

    // --- the entity ---
    // Hands the model back to the world's pool (or destroys it) and stops the object's timers.
    void Destroy() override;
    // Lets only the row's share of gravity act on a free body.
    void OnFixedUpdate() override;
    engine::Transform* lockTransform() override { return m_lockTransform.Get(); }

    // --- the object's life ---
    virtual void Init();
    virtual void Hide();
    // The owner's own placement: each kind aims, places and reports itself.
    virtual void Throw() {}
    virtual void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                       data::battle::EMotionType motionType);
    // A server status: hit points and life in thousandths and milliseconds.
    void UpdateState(float serverTime, bool isVisible, int lifeTimeMs, const engine::Vector3& position,
                     const engine::Quaternion& rotation, data::battle::ESummonedState state, int hpServer,
                     int maxHpServer, int targetID, int targetType, bool isLifeTimeCosting,
                     bool forceEnter) override;
    virtual void BeginWorking();
    virtual void BeginInstall() {}
    virtual void BeginStandby() {}
    virtual void BeginShow() {}
    virtual void ExistShow() {}
    virtual void ExplosionMainPlayer() { Hide(); }
    // Releases the work effect and leaves the world, which destroys the object.
    void HandleDelete() override;
    virtual void ChangeLayer();
    void ChangeStateEffect(data::battle::ESummonedState state, data::battle::ESummoned itemType,
                           const engine::Vector3& position, const engine::Quaternion& rotation);
    // Keeps a freshly spawned object in front of the first obstacle seen from the camera.
    void CheckAndSetPos();
    float CenterOffset() const override { return centerOffset; }

    // The effects of an object's end, by its summoned row (nothing without the rows or an id).
    static void PlayExplisionParticles(const SummonedServices& services, const engine::Vector3& position,
                                       int summonedID);
    static void PlayNeturalDeadParticles(const SummonedServices& services, const engine::Vector3& position,
                                         int summonedID);
    // A 0.2 m ray through `pos` along `dir` against the environment.
    static bool CheckEnvironment(const engine::Vector3& pos, const engine::Vector3& dir,
                                 engine::physics::RaycastHit& hit);

    data::battle::SummonedDataBase* itemData() const;
    void SetServices(std::shared_ptr<const SummonedServices> services) { m_services = std::move(services); }

    bool isShow = true;
    bool isMainPlayer = false;
    float throwTime = 0;
    float flyTime = 0;
    float currentStateBeginServerTime = 0;
    float centerOffset = 0;
    std::string realPath;

protected:
    const SummonedServices* services() const { return m_services.get(); }
    BattleSceneProxy* World() const;
    engine::physics::Rigidbody* body() const { return m_rigidbody.Get(); }
    // The summoned row with its motion row's values; empty without either.
    virtual const std::optional<SummonedRow>& row() const = 0;
    float Now() const;

    engine::Handle<engine::GameObject> m_installParticles;

private:
    std::shared_ptr<const SummonedServices> m_services;
    engine::Handle<engine::physics::Rigidbody> m_rigidbody;
    engine::Handle<engine::Transform> m_lockTransform;
};

}  // namespace kestrow::battle
