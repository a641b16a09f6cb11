#pragma once
// The battle's command desk: registers the battle packet operators and sends the battle
// commands outside movement and fire.

#include <cstdint>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "app/base/Proxy.h"
#include "battle/session/LockTargets.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

enum class SkillLockType : int { skill_lock_type_unknown = 0, visor_lock = 1, precise_strike_lock = 2 };

class GamePlayProxy : public app::Proxy {
public:
    // The battle clock is the server clock's unless another is given.
    explicit GamePlayProxy(std::function<float()> serverTime = nullptr);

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

    std::function<float()> m_serverTime;
    int m_connectIndex = 0;
    std::vector<SkillLockTarget> m_visorScratch;
};

}  // namespace kestrow::battle
