#include "battle/session/GamePlayProxy.h"

#include "CSP_AimLockCrit.pb.h"
#include "CSP_AimLockCritEnd.pb.h"
#include "CSP_AssaultEnd.pb.h"
#include "CSP_ChangeProfession.pb.h"
#include "CSP_ChangeWeapon.pb.h"
#include "CSP_PlayerExitRequest.pb.h"
#include "CSP_ReloadWeapon.pb.h"
#include "CSP_ReviveNow.pb.h"
#include "CSP_RpgFire.pb.h"
#include "CSP_SkillLock.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "battle/session/BattleOperators.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/HandlerTable.h"
#include "net/clock/GameTimer.h"

namespace kestrow::battle {

namespace ids = protocol::ids;

GamePlayProxy::GamePlayProxy(std::function<float()> serverTime) : m_serverTime(std::move(serverTime)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(GamePlayProxy, serverTime);
}

float GamePlayProxy::Clock() const {
    return m_serverTime ? m_serverTime() : net::GameTimer::Instance().ServerTime();
}

void GamePlayProxy::OnInit() {
    KESTROW_PATCHABLE(GamePlayProxy, OnInit);
    Proxy::OnInit();
    // The operators of the weapons, players and HUD areas join this table with those areas.
    using Row = HandlerRow<GamePlayProxy>;
    static const Row kHandlers[] = {
        Row::Operator<SC_BattleHeartbeat>(ids::SCP_BattleHeartbeat),
        Row::Operator<SC_FrameSync>(ids::SCP_FrameSync),
        Row::Operator<SC_SyncTime>(ids::SCP_SyncTime),
        Row::Operator<SC_ChangeState>(ids::SCP_ChangeState),
    };
    RegisterHandlers(*this, kHandlers);
}

void GamePlayProxy::SendUIChangeWeapon(int gunID) {
    KESTROW_PATCHABLE(GamePlayProxy, SendUIChangeWeapon, gunID);
    message::CSP_ChangeWeapon msg;
    msg.set_weaponkey(gunID);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_ChangeWeapon, msg);
}

void GamePlayProxy::SendPlayerExit() {
    KESTROW_PATCHABLE(GamePlayProxy, SendPlayerExit);
    const bool sent = SendNetworkMessage(EConnection::Gameplay, ids::CSP_PlayerExitRequest,
                                         message::CSP_PlayerExitRequest()) >= 0;
    if (auto* session = GetProxy<GamePlayLoginProxy>(); sent && session != nullptr) {
        session->OnExitRequested();
    }
}

void GamePlayProxy::SendReviveNow() {
    KESTROW_PATCHABLE(GamePlayProxy, SendReviveNow);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_ReviveNow, message::CSP_ReviveNow());
}

void GamePlayProxy::SendRpgFire(const message::MotionInfo& motionInfo) {
    KESTROW_PATCHABLE(GamePlayProxy, SendRpgFire, motionInfo);
    message::CSP_RpgFire msg;
    msg.set_servertime(Clock());
    *msg.mutable_motioninfo() = motionInfo;
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_RpgFire, msg);
}

void GamePlayProxy::SendReloadComplete() {
    KESTROW_PATCHABLE(GamePlayProxy, SendReloadComplete);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_ReloadWeapon, message::CSP_ReloadWeapon());
}

void GamePlayProxy::SendAimLockCrit() {
    KESTROW_PATCHABLE(GamePlayProxy, SendAimLockCrit);
    message::CSP_AimLockCrit msg;
    msg.set_servertime(Clock());
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_AimLockCrit, msg);
}

void GamePlayProxy::SendAimLockCirtEnd() {
    KESTROW_PATCHABLE(GamePlayProxy, SendAimLockCirtEnd);
    message::CSP_AimLockCritEnd msg;
    msg.set_servertime(Clock());
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_AimLockCritEnd, msg);
}

void GamePlayProxy::SendSkillLock(SkillLockType type, const std::vector<SkillLockTarget>* lockList,
                                  const std::vector<SkillLockTarget>* unlockList) {
    KESTROW_PATCHABLE(GamePlayProxy, SendSkillLock, type, lockList, unlockList);
    message::CSP_SkillLock msg;
    msg.set_locktype(static_cast<message::CustomEnum::SkillLockType>(type));
    msg.set_servertime(Clock());
    if (lockList != nullptr) {
        for (const auto& target : *lockList) {
            msg.add_lockid(target.targetId);
        }
    }
    if (unlockList != nullptr) {
        for (const auto& target : *unlockList) {
            msg.add_unlockid(target.targetId);
        }
    }
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_SkillLock, msg);
}

void GamePlayProxy::SendVisorLock(const std::vector<VisorLockTarget>& players) {
    KESTROW_PATCHABLE(GamePlayProxy, SendVisorLock, players);
    m_visorScratch.assign(players.begin(), players.end());
    SendSkillLock(SkillLockType::visor_lock, &m_visorScratch, nullptr);
    m_visorScratch.clear();
}

void GamePlayProxy::SendChangeHero(int professionID, std::int64_t primaryGunUID, std::int64_t seconedGunUID) {
    // The gun uids are not sent.
    KESTROW_PATCHABLE(GamePlayProxy, SendChangeHero, professionID, primaryGunUID, seconedGunUID);
    message::CSP_ChangeProfession msg;
    msg.set_clienttime(Clock());
    msg.set_professionid(professionID);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_ChangeProfession, msg);
}

void GamePlayProxy::SendAssaultEnd(int hitPlayerID) {
    KESTROW_PATCHABLE(GamePlayProxy, SendAssaultEnd, hitPlayerID);
    message::CSP_AssaultEnd msg;
    msg.set_servertime(Clock());
    msg.set_playerid(hitPlayerID);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_AssaultEnd, msg);
}

}  // namespace kestrow::battle
