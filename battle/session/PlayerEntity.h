#pragma once
// The player and summoned-object entities as the world registry knows them, and the factory
// that builds the players: the player and summoned-object areas derive from these.

#include <functional>
#include <memory>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "battle/session/BattleEntity.h"
#include "data/battle/PlayerDataFace.h"
#include "data/battle/PlayerRecords.h"
#include "data/battle/SummonedData.h"
#include "data/battle/TGunInfo.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class PlayerEntity;

// A death as the player entity plays it; the killer may have left (empty handle).
struct PlayerDeath {
    data::KillType killType = data::KillType::Body;
    data::KillWay killWay = data::KillWay::killByGun;
    engine::Vector3 fireDirection;
    engine::Handle<PlayerEntity> killer;
    engine::Vector3 firePosition;
    float repulseRatio = 0;
    int summonedId = -1;
    int itemId = -1;
};

class PlayerEntity : public BattleEntity {
public:
    virtual engine::Vector3 GetPosition() const { return transform().position(); }
    // Refreshes the entity from its battle data (a player already in the world joins again).
    virtual void InitData() {}
    virtual void FreezeMotion(bool /*isFreezed*/) {}
    // The reset of the half second after the battle's end: stopped, at its place, values 0.
    virtual void ResetForBattleEnd() {}
    // The end screen shows this player: the local player rests its machines and sends one last frame.
    virtual void DisplayInBattleEndView() = 0;
    // A remote player's interpolated move, once per rendered frame.
    virtual void UpdateNetMove(float /*deltaTime*/) {}
    // A remote player dead in the replayed seconds is shown alive again when the replay starts.
    virtual void ShowAliveForReplay() {}

    // What the players proxy and the player packets hand the entity.
    virtual bool HasDisplay() const { return true; }
    virtual void OnPlayerStateUpdate(const message::SCP_PlayerStatusUpdate& /*status*/) {}
    virtual void BeDead(const PlayerDeath& /*death*/) {}
    virtual void Revive(const message::SCP_PlayerRevive& /*revive*/) {}
    // The buffs of the entity's buff behaviour end.
    virtual void ClearBuffs() {}
    // Carried guns missing from the list go; listed ones are updated or added.
    virtual void UpdateGun(const std::vector<data::TGunInfo>& /*guns*/, int /*useWeaponId*/) {}
    virtual void UpdateSlot(const message::SlotInfo& /*slot*/, float /*serverTime*/) {}
    virtual void SubmitResource(bool /*submitting*/) {}
    // The local player's own: the server's new values of a gun, and the riot shield after a reconnect.
    virtual void UpdateGunInfo(const data::TGunInfo& /*gun*/) {}
    virtual void ChangeToHoldRiot(int /*riotUid*/) {}
    virtual void ChangeToRiotIdle() {}

    data::PlayerDataFace* playerData() const { return dynamic_cast<data::PlayerDataFace*>(data.get()); }
};

// A summoned object as the world registry and its queues know it; the kinds (battle/combat) give
// it its behaviour.
class SummonedEntity : public BattleEntity {
public:
    // A server status: hit points in thousandths, life time in milliseconds; `forceEnter` reruns
    // the state's entry even when the state is unchanged.
    virtual void UpdateState(float /*serverTime*/, bool /*isVisible*/, int /*lifeTimeMs*/,
                             const engine::Vector3& /*position*/, const engine::Quaternion& /*rotation*/,
                             data::battle::ESummonedState /*state*/, int /*hpServer*/, int /*maxHpServer*/,
                             int /*targetID*/, int /*targetType*/, bool /*isLifeTimeCosting*/,
                             bool /*forceEnter*/) {}
    // Height of the object's centre above its install point: server poses place it that high.
    virtual float CenterOffset() const { return 0; }
    // The summoned row's item type; None while the object has no row.
    virtual data::battle::ESummoned ItemType() const { return data::battle::ESummoned::None; }
    // Leaves the battle through the kind's own end (its effects, its place in the world).
    virtual void HandleDelete() = 0;
    // A repeated creation of the object hands it the newer record.
    virtual void ReplaceRecord(std::shared_ptr<data::battle::SummonedDataBase> record) {
        data = std::move(record);
    }
};

// Builds the player entities. Both steps answer once, on the main thread; an answer may come in
// a later frame.
class IPlayerFactory {
public:
    virtual ~IPlayerFactory() = default;
    // Loads the player template; `loaded` gets whether it arrived.
    virtual void LoadTemplate(std::function<void(bool loaded)> loaded) = 0;
    // Builds the player of `data` (the local player when its data says so) and hands it over
    // when its model is ready.
    virtual void Build(const data::PlayerDataFace& data,
                       std::function<void(engine::Handle<PlayerEntity>)> done) = 0;
};

}  // namespace kestrow::battle
