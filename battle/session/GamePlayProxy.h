#pragma once
// The battle's command desk: registers the battle packet operators, sends the battle commands
// outside movement and fire, and takes the room's end and the battle's result.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_RoomOver.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "app/events/EventNames.h"
#include "battle/session/BattleContext.h"
#include "battle/session/LockTargets.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

enum class SkillLockType : int { skill_lock_type_unknown = 0, visor_lock = 1, precise_strike_lock = 2 };

class ReplayManager;

// What the desk acts on beside its registry: the battle's context (its clock; the server clock's
// when empty), the game's states and the battle's death replay.
struct GamePlayServices {
    BattleContextHandle battle;
    app::GameStatesHandle gameStates;
    std::weak_ptr<ReplayManager> replay;
};

// How a battle ended for the own camp.
enum class BattleOutcome { Win, Lose, Draw };
std::string_view BattleOutcomeName(BattleOutcome outcome);
// The room's end notice: 0 is a draw, the own camp a win, any other camp a loss.
BattleOutcome RoomOverOutcome(std::int32_t winTeam, std::int32_t ownCamp);
// The result: the own camp wins, the enemy camp loses, anything else is a draw.
BattleOutcome ResultOutcome(std::int32_t winTeam, std::int32_t ownCamp);

class GamePlayProxy : public app::Proxy {
public:
    static constexpr auto kShowBattleEndTips = app::event::names::Battle::Message::showBattleEndTips;
    // The result type that ends the battle; every other one is ignored.
    static constexpr std::int32_t kResultTypeEnd = 2;

    // The battle clock is the server clock's without a battle context.
    explicit GamePlayProxy(BattleContextHandle battle = {});
    explicit GamePlayProxy(GamePlayServices services);

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)

    void SendUIChangeWeapon(int gunID);
    void SendPlayerExit();
    void SendReviveNow();
    void SendRpgFire(const message::MotionInfo& motionInfo);
    void SendReloadComplete();
    void SendAimLockCrit();
    void SendAimLockCirtEnd();
    void SendSkillLock(SkillLockType type, const std::vector<SkillLockTarget>* lockList,
                       const std::vector<SkillLockTarget>* unlockList);
    void SendVisorLock(const std::vector<VisorLockTarget>& players);
    void SendChangeHero(int professionID, std::int64_t primaryGunUID, std::int64_t seconedGunUID);
    void SendAssaultEnd(int hitPlayerID);
    // Picks up the weapon drop the player stands at.
    void SendPickWeapon(int dropID);

    // The room's end (128): "showBattleEndTips" with the winning camp.
    void OnRoomOver(const message::SCP_RoomOver& msg);
    // The battle's result (28): type 2 closes the link; while loading back to the hall, in the
    // battle the players freeze, the battle is marked ended and the end screen opens; the death
    // replay stops. A second result in the same battle does nothing.
    void OnBattleResult(const message::SCP_BattleResult& msg);
    // The battle link timed out: a death replay that started ends, so the reconnect's answer is
    // handled, not held back.
    void StopDeathReplay();
    bool resultTaken() const {
        KESTROW_PATCHABLE(GamePlayProxy, resultTaken);
        return m_resultTaken;
    }

    // The battle clock the requests carry: the server clock's unless another was given.
    float ServerTime() const {
        KESTROW_PATCHABLE(GamePlayProxy, ServerTime);
        return Clock();
    }

    int connectIndex() const {
        KESTROW_PATCHABLE(GamePlayProxy, connectIndex);
        return m_connectIndex;
    }
    void SetConnectIndex(int index) {
        KESTROW_PATCHABLE(GamePlayProxy, SetConnectIndex, index);
        m_connectIndex = index;
    }

private:
    float Clock() const;
    std::int32_t OwnCamp() const;

    GamePlayServices m_services;
    int m_connectIndex = 0;
    bool m_resultTaken = false;
    bool m_roomOver = false;
    bool m_missingScreenReported = false;
    std::vector<SkillLockTarget> m_visorScratch;
};

}  // namespace kestrow::battle
