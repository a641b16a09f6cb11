#pragma once
// A player's life values as the server reports them: hit points, extra hit points, energy,
// armour and the shield with its bubble's install, full and broken bursts; the state the server
// puts the player in, with its stand-up and its respawn effect. The values live in the player's
// data; this part applies them. A part of the player's entity, which owns it.

#include <cmath>
#include <memory>

#include "SCP_PlayerStatusUpdate.pb.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/session/BattleContext.h"

namespace kestrow::battle {

class IPlayerBody;
class IPlayerTables;
class PlayerInternal;
class PlayerLooks;

class PlayerLife final {
public:
    static constexpr int kRespawnEffectID = 9;

    // The looks show the pick-weapon mode's outline.
    PlayerLife(const IPlayerBody& body, BattleContextHandle battle,
               std::shared_ptr<const IPlayerTables> tables, PlayerLooks& looks);
    PlayerLife(const PlayerLife&) = delete;
    PlayerLife& operator=(const PlayerLife&) = delete;

    // Values below 0 are not hit points: they change nothing.
    void SetHP(float currentHp);
    void SetEnergy(float currentEnergy);
    // Held at 0 or more.
    void SetExtraHP(float extraHp);
    void ArmorChange(float currentValue);
    // The bubble bursts when the shield breaks, installs when it comes back, and shows full once
    // it reaches its maximum.
    void ShieldChange(float currentShield);
    static bool EquasFloat(float a, float b) { return std::abs(a - b) <= 0.01f; }

    // The rest of a status event once its energy is applied: extra hit points, rush power, the
    // pick-weapon mode's level with its kill hint and outline; then the HUD hears the player.
    void ApplyStatus(const PlayerInternal& status);
    // The life values a status packet carries; none while a death replay shows the past.
    void ApplyLifeChange(const ::message::SCP_PlayerStatusUpdate& stateInfo);
    // The server's state: a revival protection ends the buffs; the display stands up or drops
    // its near-death pose.
    void ApplyState(EPlayerState newState);
    void OnBornProtectStop();
    // Not on the replay copy unless the replay plays.
    void PlayRespawnParticles();

private:
    const IPlayerBody& m_body;
    BattleContextHandle m_battle;
    std::shared_ptr<const IPlayerTables> m_tables;
    PlayerLooks& m_looks;
};

}  // namespace kestrow::battle
