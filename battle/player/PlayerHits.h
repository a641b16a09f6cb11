#pragma once
// A player's hits and death: the confirmed shots on it (each hit reported to the HUD, the hurt
// shake measured against its hit points), the death the server reports with its kill info, and
// the dead body's vanishing in a running teaching battle. A part of the player's entity, which
// owns it; the entity's kind adds its own steps to a hit and a death.

#include <memory>
#include <optional>

#include "app/events/EventNames.h"
#include "app/events/Payloads.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleContext.h"
#include "data/battle/PlayerDataFace.h"

namespace kestrow::battle {

class IPlayerBody;
class IPlayerHitSteps;
class PlayerLooks;

class PlayerHits final {
public:
    static constexpr auto kHitInfoEvent = app::event::names::Battle::HitInfo::HIT;

    // `bodyVanishSeconds`: how long a dead body stays in a running teaching battle.
    PlayerHits(const IPlayerBody& body, IPlayerHitSteps& steps, BattleContextHandle battle,
               std::weak_ptr<data::IPlayerDataRegistry> players, PlayerLooks& looks, int bodyVanishSeconds);
    PlayerHits(const PlayerHits&) = delete;
    PlayerHits& operator=(const PlayerHits&) = delete;

    // The camera-shake strength of one hit event's damage against the maximum hit points.
    static float HurtShakeStrength(float damageSum, float maxHp);
    // The hits of one confirmed shot on this player; none from a team mate or a player gone.
    void OnHit(const app::event::Battle::HitInfo& evt);
    // The death as every kind of player has it: out of the players' layers, values cleared, buffs
    // ended (the permanent ones too in the pick-weapon mode), then the kill info announced.
    // `firePlayerID` -1 without a killer.
    void Die(KillType killType, KillWay killWay, int firePlayerID, int summonedID, int useItemID);

    // The buffs end and their effects leave the display (a revival, the end of a death replay).
    void ClearBuffParticles();

    // A dead body in a running teaching battle goes once its time is up.
    void StartBodyVanish();
    void StepBodyVanish(float deltaTime);
    bool bodyNeedsVanish() const { return m_isBodyNeedVanish; }

private:
    // Sends a hurt on the one event object kept for it: each new event would allocate its long name.
    void SendHurtEvent(int playerUID, const PlayerHurtInfo& info);

    const IPlayerBody& m_body;
    IPlayerHitSteps& m_steps;
    BattleContextHandle m_battle;
    std::weak_ptr<data::IPlayerDataRegistry> m_players;
    PlayerLooks& m_looks;
    int m_bodyVanishSeconds;
    std::optional<PlayerInternal> m_hurtEvent;
    bool m_isBodyNeedVanish = false;
    float m_bodyVanishTime = 0;
};

}  // namespace kestrow::battle
