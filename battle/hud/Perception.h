#pragma once
// The local player's knowledge of the other players: one record per other player with a low
// level (the marker shows the name) and a high level (name and bars). A level is active while it
// is held this frame or while its cooldown runs. Closeness, the aim resting on a player, the local
// player's shots and summoned objects hitting him, his hits on the local player and mark effects
// raise the levels; invisibility suppresses the closeness and aim rules.
//
// One per battle, a service of the battle's registry made by battle loading with the facts of the
// aim layer handed in; the perception module reads it from its client context.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/player/PlayerActionBehaviour.h"
#include "data/battle/EntityData.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Math.h"
#include "framework/base/Body.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/pool/ObjectPool.h"
#include "framework/registry/Context.h"

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework

namespace kestrow::battle {

class BattleSceneProxy;
class PlayerEntity;
struct THitInfo;

// What the aim, the aim assist and the action machine answer perception and its markers.
class IPerceptionFacts {
public:
    virtual ~IPerceptionFacts() = default;
    // The entity the shot resolver's aim rests on; 0 for none.
    virtual std::int32_t aimTargetID() const = 0;
    // The crosshair's lag behind the view, as the assist keeps it.
    virtual engine::Vector2 hangLerp() const = 0;
    virtual EActionState actionState() const = 0;
    // In aim mode with a sniper rifle: markers over the local player's body are not flagged.
    virtual bool isSniperAiming() const = 0;
};

struct PerceptionLevel {
    static constexpr std::int32_t None = 0;
    static constexpr std::int32_t Low = 1;
    static constexpr std::int32_t High = 2;
};

class PerceptionLevelInfo {
public:
    float cooldown() const { return m_cooldown; }
    bool isKeep() const { return m_isKeep; }
    bool isActive() const { return m_isKeep || m_cooldown > 0; }

    void Update(float deltaTime);
    // Nothing once the cooldown has reached `max`; else up by `add`, at most to `max`.
    void AddCoolDown(float add, float max);
    // Raises the cooldown to `cooldown` when that is larger.
    void SetCoolDown(float cooldown);
    void SetKeep(bool keep) { m_isKeep = keep; }
    void Reset() { m_cooldown = 0, m_isKeep = false; }

private:
    float m_cooldown = 0;
    bool m_isKeep = false;
};

class Perception;

class PerceptionInfo {
public:
    PerceptionLevelInfo& highLevel() { return highInfo; }
    PerceptionLevelInfo& lowLevel() { return lowInfo; }
    const PerceptionLevelInfo& highLevel() const { return highInfo; }
    const PerceptionLevelInfo& lowLevel() const { return lowInfo; }
    std::int32_t playerID() const { return m_playerID; }

    // Derived on each read from the world the record's perception reads.
    PlayerEntity* player() const;
    data::PlayerData* playerData() const;
    data::ECamp camp() const;
    bool isTeammate() const;
    bool isAimed() const;
    bool isMarked() const;
    bool isInvisible() const;
    float perceptionRadius() const;
    std::int32_t curLevel() const;

    void Update(float deltaTime);
    // The player did `damage` (hit points plus shield) to the local player.
    void OnHitMainPlayer(float damage);

    bool isEdgeShow = false;
    bool isIgnoreBlock = false;

private:
    friend class Perception;
    void Bind(const Perception* owner, std::int32_t playerID);
    void UpdateState();

    PerceptionLevelInfo highInfo;
    PerceptionLevelInfo lowInfo;
    std::int32_t m_playerID = 0;
    const Perception* m_owner = nullptr;
};

// One attacker that hurt the local player: the perception view keeps them, the hurt markers show them.
struct HurtPerceptionInfo {
    std::int32_t hitFromObjGuid = 0;
    float damagRatioeMax = 0;
    float coolDown = 0;
    data::HitTypeEnum hitType = data::HitTypeEnum::environment;

    bool isLive() const { return coolDown > 0; }
    // One frame of decay; true while the record lives.
    bool Step(float deltaTime, float decreaseRatio);
};

class Perception {
public:
    static constexpr float perceptionAimedKeepDuration = 1.0f;
    static constexpr float perceptionHitKeepDuration = 1.0f;
    static constexpr float perceptoonSummonedHitKeepDuration = 3.0f;
    static constexpr float perceptoonBeHitMaxKeepDuration = 2.0f;
    // The radius of a teammate: everywhere.
    static constexpr float kEverywhere = 3.4028235e38f;

    using Records = framework::OrderedSlotMap<std::int32_t, std::unique_ptr<PerceptionInfo>>;

    // `registry`'s perception, or nullptr.
    static Perception* In(const framework::RegistryBase& registry);
    // A new perception for `registry`'s battle (replacing one left over); RemoveFrom ends it.
    static Perception& MakeIn(framework::GameFacade& registry, std::shared_ptr<const IPerceptionFacts> facts);
    static void RemoveFrom(framework::RegistryBase& registry);

    // `client`: the battle's registry, whose world, players' data and bus perception reads.
    Perception(framework::Context client, std::shared_ptr<const IPerceptionFacts> facts);
    Perception(const Perception&) = delete;
    Perception& operator=(const Perception&) = delete;
    ~Perception();

    // At the start of the battle state: the fire and hurt handlers.
    void Init();
    // Once per battle frame, after the shot resolver.
    void Update();
    void OnDestroy();

    // One frame over `players` (the world's other players).
    void UpdateOtherPlayers(const std::vector<engine::Handle<PlayerEntity>>& players, float deltaTime);
    void OnFireOneBullet(const THitInfo& hit);
    void OnPlayerHurt(const data::PlayerHurtInfo& hit);

    const Records& perceptions() const { return m_perceptions; }
    const PerceptionInfo* Find(std::int32_t playerID) const;
    PerceptionInfo* Find(std::int32_t playerID);

    const IPerceptionFacts* facts() const { return m_facts.get(); }
    BattleSceneProxy* world() const;
    data::PlayerData* mainPlayerData() const;
    std::int32_t mainPlayerID() const;
    const framework::Context& client() const { return m_client; }

private:
    void OnHurtBody(const framework::Body& body);

    framework::Context m_client;
    std::shared_ptr<const IPerceptionFacts> m_facts;
    framework::CommonEventObserver m_eventObserver;
    Records m_perceptions;
    framework::ObjectPool<PerceptionInfo> m_pool;
    std::vector<std::int32_t> m_keys;  // the walk's copy of the keys, kept for its capacity
};

// The facts over the battle's aim, assist and the local player's action machine (read anew
// through `client` on each question).
std::shared_ptr<const IPerceptionFacts> MakeBattlePerceptionFacts(framework::Context client);

}  // namespace kestrow::battle
