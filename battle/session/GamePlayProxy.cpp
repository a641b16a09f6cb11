/*
 * Turns what the player does into timed battle messages for the gameplay connection, and takes the
 * two steps by which a battle ends. The room's end comes first and keeps the link up for its
 * closing display; the battle's result then closes the link, and either ends the battle on screen
 * or goes back to the hall. Two flags, set once and not reset here, keep each step from running
 * twice, so one instance serves one battle. OnInit has to run before packets reach these steps, as
 * it registers their operators.
 */
#include "battle/session/GamePlayProxy.h"

#include <fmt/format.h>

#include "CSP_AimLockCrit.pb.h"
#include "CSP_AimLockCritEnd.pb.h"
#include "CSP_AssaultEnd.pb.h"
#include "CSP_ChangeProfession.pb.h"
#include "CSP_ChangeWeapon.pb.h"
#include "CSP_PickWeapon.pb.h"
#include "CSP_PlayerExitRequest.pb.h"
#include "CSP_ReloadWeapon.pb.h"
#include "CSP_ReviveNow.pb.h"
#include "CSP_RpgFire.pb.h"
#include "CSP_SkillLock.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/BattleEndScreen.h"
#include "app/base/HandlerTable.h"
#include "app/events/EventNames.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleOperators.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/PlayerEntity.h"
#include "battle/session/ReplayManager.h"
#include "engine/Log.h"
#include "net/clock/GameTimer.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::battle {

namespace ids = protocol::ids;

// The views point at string literals, so a caller may keep them.
std::string_view BattleOutcomeName(BattleOutcome outcome) {
    switch (outcome) {
        case BattleOutcome::Win:
            return "win";
        case BattleOutcome::Lose:
            return "lose";
        case BattleOutcome::Draw:
            return "draw";
    }
    // Reached only by a value outside the enumerators. A new enumerator without its own case would
    // also be logged as a draw.
    return "draw";
}

// Zero is tested first, so an own camp of 0 (no player yet) can't turn a draw into a win. Every
// other camp that isn't the own one counts as a loss, unlike in ResultOutcome.
BattleOutcome RoomOverOutcome(std::int32_t winTeam, std::int32_t ownCamp) {
    if (winTeam == 0) {
        return BattleOutcome::Draw;
    }
    return winTeam == ownCamp ? BattleOutcome::Win : BattleOutcome::Lose;
}

BattleOutcome ResultOutcome(std::int32_t winTeam, std::int32_t ownCamp) {
    const auto teamA = static_cast<std::int32_t>(data::ECamp::TeamA);
    const auto teamB = static_cast<std::int32_t>(data::ECamp::TeamB);
    // An own camp that is neither team gets -1 as its enemy, so a win by TeamA or TeamB is then a
    // draw and not a loss. With an own camp of TeamB the enemy is TeamA: TeamA winning is a loss,
    // and 0 is a draw.
    const std::int32_t enemy = ownCamp == teamA ? teamB : ownCamp == teamB ? teamA : -1;
    if (winTeam != 0 && winTeam == ownCamp) {
        return BattleOutcome::Win;
    }
    return winTeam != 0 && winTeam == enemy ? BattleOutcome::Lose : BattleOutcome::Draw;
}

// Leaves the states and the replay empty. Without states a room end is taken whatever the game is
// doing, and a result closes the link but shows nothing and returns nowhere.
GamePlayProxy::GamePlayProxy(BattleContextHandle battle)
    : m_services{.battle = std::move(battle), .gameStates = {}, .replay = {}} {
    KESTROW_PATCHABLE_CONSTRUCTOR(GamePlayProxy, battle);
}

GamePlayProxy::GamePlayProxy(GamePlayServices services) : m_services(std::move(services)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(GamePlayProxy, services);
}

float GamePlayProxy::Clock() const {
    // The battle's own clock goes first; the registry's game timer is looked up only when no
    // battle context was given.
    return m_services.battle ? m_services.battle.ServerTime()
                             : net::GameTimer::Of(context().registry()).ServerTime();
}

// Gives 0 when the scene, the main player or its data isn't there. Both callers use the camp only
// to word the log, while events and the end screen get the winning camp as it arrived.
std::int32_t GamePlayProxy::OwnCamp() const {
    const auto* world = context().proxy<BattleSceneProxy>();
    const PlayerEntity* own = world != nullptr ? world->mainPlayer() : nullptr;
    const auto* data = own != nullptr ? own->playerData() : nullptr;
    return data != nullptr ? static_cast<std::int32_t>(data->camp()) : 0;
}

void GamePlayProxy::OnRoomOver(const message::SCP_RoomOver& msg) {
    KESTROW_PATCHABLE(GamePlayProxy, OnRoomOver, msg);
    auto states = m_services.gameStates.lock();
    // Three cases are turned away: a room end after the result, a second room end, and one that
    // arrives while the game states say no battle is on. When the states are gone, that last test
    // is skipped.
    if (m_resultTaken || m_roomOver || (states != nullptr && !states->isInBattle())) {
        engine::LogWarning(
            fmt::format("Battle: a room end (winning camp {}) out of turn; ignored", msg.winteamid()));
        return;
    }
    m_roomOver = true;
    const BattleOutcome outcome = RoomOverOutcome(msg.winteamid(), OwnCamp());
    engine::LogInfo(
        fmt::format("Battle: room over, winning camp {} ({})", msg.winteamid(), BattleOutcomeName(outcome)));
    if (auto* registry = context().registryOrNull()) {
        registry->SendEventT<int>(kShowBattleEndTips, static_cast<int>(msg.winteamid()));
    }
    // The end shows over the battle while its link is still up: the players rest, and the local
    // player's last move frame reaches the room before the result closes the link.
    if (auto* world = context().proxy<BattleSceneProxy>()) {
        world->PlayerDisplayInBattleEndView();
    }
}

void GamePlayProxy::OnBattleResult(const message::SCP_BattleResult& msg) {
    KESTROW_PATCHABLE(GamePlayProxy, OnBattleResult, msg);
    // Tested before the flag below, so a result of another type doesn't use up the one result this
    // battle takes.
    if (msg.resulttype() != kResultTypeEnd) {
        return;
    }
    if (m_resultTaken) {
        engine::LogWarning("Battle: a second battle result in this battle; ignored");
        return;
    }
    // Set before any other object is called, so a result that arrives during the calls below is
    // already a second one.
    m_resultTaken = true;
    if (auto* network = context().get<net::NetworkManager>()) {
        network->Disconnect(EConnection::Gameplay);
    }
    auto states = m_services.gameStates.lock();
    const auto stateId = states != nullptr ? states->currentStateId() : std::nullopt;
    // An absent state compares unequal, so loading can be true only when states isn't null; the
    // hall return at the end relies on this. The value is read once, before the steps below run.
    const bool loading = stateId == app::GameStateId::GameplayLoading;
    // Loading is ruled out by name, so the freeze and the end screen are kept for a battle already
    // being played.
    if (states != nullptr && !loading && states->isInBattle()) {
        const BattleOutcome outcome = ResultOutcome(msg.winteam(), OwnCamp());
        engine::LogInfo(fmt::format("Battle: result {}, winning camp {} ({})", msg.resulttype(),
                                    msg.winteam(), BattleOutcomeName(outcome)));
        if (auto* registry = context().registryOrNull()) {
            registry->SendEvent(app::event::names::Battle::Info::ENDED);
        }
        if (auto* world = context().proxy<BattleSceneProxy>()) {
            world->FreezeAllMotion(true);
        }
        if (auto* info = context().proxy<BattleInfoProxy>()) {
            info->SetBattleEnd();
        }
        if (auto* screen = app::BattleEndScreen(context().registryOrNull())) {
            screen->Show(msg.winteam());
        } else if (!m_missingScreenReported) {
            m_missingScreenReported = true;
            engine::LogWarning("Battle: no end screen in this build; the battle ends without one");
        }
    }
    // Runs in every state, even without game states, and before the hall return.
    StopDeathReplay();
    // Last: leaving the loading takes this desk down with the battle.
    if (loading) {
        engine::LogInfo("Battle: result 2 while loading; back to the hall");
        states->ReturnToHallFromBattle(false);
    }
}

// Locking the weak pointer keeps the replay alive through the call; one that has expired or was
// never given is simply passed over.
void GamePlayProxy::StopDeathReplay() {
    KESTROW_PATCHABLE(GamePlayProxy, StopDeathReplay);
    // Only a replay that started is stopped: a live one's buffer holds packets already handled,
    // which its catch-up would hand to their handlers a second time.
    if (auto replay = m_services.replay.lock(); replay != nullptr && replay->IsStart()) {
        replay->Stop();
    }
}

void GamePlayProxy::OnInit() {
    KESTROW_PATCHABLE(GamePlayProxy, OnInit);
    Proxy::OnInit();
    // The operators of the weapons, players and HUD areas join this table with those areas.
    using Row = app::HandlerRow<GamePlayProxy>;
    // Built on the first call and shared by later instances; the instance to serve comes in
    // through the first argument below.
    static const Row kHandlers[] = {
        Row::Operator<SC_BattleHeartbeat>(ids::SCP_BattleHeartbeat),
        Row::Operator<SC_FrameSync>(ids::SCP_FrameSync),
        Row::Operator<SC_SyncTime>(ids::SCP_SyncTime),
        Row::Operator<SC_ChangeState>(ids::SCP_ChangeState),
        Row::Operator<SC_RoomOver>(ids::SCP_RoomOver),
        Row::Operator<SC_BattleResult>(ids::SCP_BattleResult),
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
    // The exit is noted only when the send gave zero or more. After a failed send the session
    // keeps its flag down, so an exit reply would not count as asked for.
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
    // Clock() is read as the message is built, so the stamp is the time of this call.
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

// Either list may be null, which sends the same as an empty one. Ids keep their order and
// duplicates: locks on 7 and 9 with a null unlock list send the lock ids 7, 9 and no unlock ids.
void GamePlayProxy::SendSkillLock(SkillLockType type, const std::vector<SkillLockTarget>* lockList,
                                  const std::vector<SkillLockTarget>* unlockList) {
    KESTROW_PATCHABLE(GamePlayProxy, SendSkillLock, type, lockList, unlockList);
    message::CSP_SkillLock msg;
    // A cast by number, so the values of the local enum must stay equal to those of the message's
    // enum.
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
    // SendSkillLock wants the other target type, so the players are converted into a member vector
    // whose storage is reused from call to call. The ids are copied into the message before the
    // clear below. An empty player list still sends a message, with no ids in it.
    m_visorScratch.assign(players.begin(), players.end());
    SendSkillLock(SkillLockType::visor_lock, &m_visorScratch, nullptr);
    m_visorScratch.clear();
}

void GamePlayProxy::SendChangeHero(int professionID, std::int64_t primaryGunUID, std::int64_t seconedGunUID) {
    // The gun uids are not sent.
    KESTROW_PATCHABLE(GamePlayProxy, SendChangeHero, professionID, primaryGunUID, seconedGunUID);
    message::CSP_ChangeProfession msg;
    // Despite the field's name, this is the same battle clock the other requests send as server
    // time.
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

void GamePlayProxy::SendPickWeapon(int dropID) {
    KESTROW_PATCHABLE(GamePlayProxy, SendPickWeapon, dropID);
    message::CSP_PickWeapon msg;
    msg.set_servertime(Clock());
    // The drop id goes out as given; nothing is checked here or changed locally.
    msg.set_dropid(dropID);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_PickWeapon, msg);
}

}  // namespace kestrow::battle
