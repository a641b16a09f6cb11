/*
 * Keeps the last battle result reply and answers questions about it. The gateway handler
 * registered in OnInit leads to HandleBattleResultReply, which has HandleResult store the reply
 * before it sends the event, so a listener already reads the new values. OnInit also offers the
 * object as the data::IBattleResultGains face, and OnDestroy takes it back. winState and
 * mainPlayerCamp search the held score on each call, with ownUid naming the own player.
 */
#include "battle/hud/BattleResultProxy.h"

#include <algorithm>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/FaceSlot.h"
#include "data/account/MainPlayerData.h"
#include "data/battle/BattleServices.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "protocol/hall/BattleResultSides.h"

namespace kestrow::battle {

using protocol::hall::EWinState;

BattleResultProxy::BattleResultProxy(BattleResultServices services) : m_services(std::move(services)) {
    // Passes the member, because the parameter has been moved from by now.
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleResultProxy, m_services);
}

void BattleResultProxy::OnInit() {
    KESTROW_PATCHABLE(BattleResultProxy, OnInit);
    Proxy::OnInit();
    RegisterNetworkHandler<message::BattleResultReply>(
        EConnection::Gateway, protocol::ids::BattleResultReply,
        [this](const message::BattleResultReply& msg) { HandleBattleResultReply(msg); });
    // Needs a shared_ptr to own the proxy already, otherwise shared_from_this throws; this cannot
    // move into the constructor.
    auto self = std::static_pointer_cast<BattleResultProxy>(shared_from_this());
    app::SetFace<data::IBattleResultGains>(context().registryOrNull(),
                                           std::static_pointer_cast<data::IBattleResultGains>(self));
}

void BattleResultProxy::OnDestroy() {
    KESTROW_PATCHABLE(BattleResultProxy, OnDestroy);
    auto* registry = context().registryOrNull();
    // Clears the face only while it still points here, so another object set in the meantime stays
    // in place. The cast gives the address of the interface part, which is what the face holds.
    if (app::FindFace<data::IBattleResultGains>(registry) == static_cast<data::IBattleResultGains*>(this)) {
        app::SetFace<data::IBattleResultGains>(registry, {});
    }
    Proxy::OnDestroy();
}

void BattleResultProxy::HandleBattleResultReply(const message::BattleResultReply& msg) {
    KESTROW_PATCHABLE(BattleResultProxy, HandleBattleResultReply, msg);
    HandleResult(msg);
    // Without a registry the reply is still stored; only the event is left out.
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(kBattleResultEvent);
    }
}

void BattleResultProxy::HandleResult(const message::BattleResultReply& msg) {
    KESTROW_PATCHABLE(BattleResultProxy, HandleResult, msg);
    m_competition = static_cast<data::ECompetition>(msg.battlemode());
    // Each reply raises both flags again, and each is lowered by its own Clear method, so one
    // consumer does not use up the other's.
    m_needShow = true;
    m_needShowAddFund = true;
    // Assigned in both cases, so a reply without a quota removes the one from the battle before.
    m_metalInfo = msg.has_metallimit() ? std::optional(msg.metallimit()) : std::nullopt;
    m_seasonResult.SetData(msg);
    if (msg.has_battleresultscore()) {
        m_scoreData.SetData(msg.battleresultscore());
    }
    // Lets winState log once more for the new reply.
    m_ownMissingReported = false;
    m_gains.SetData(msg.gains());
    // The level before the gain comes from the reply's own account: the account held now may be
    // the one from before the battle or one already past it.
    if (msg.has_playerinfo()) {
        SetMainPlayerLastLevelData(msg.playerinfo(), msg.playeraddexp());
        if (m_services.applyAccount) {
            m_services.applyAccount(msg.playerinfo());
        }
    } else {
        engine::LogWarning("Battle result: the reply holds no account record; the account stays");
    }
}

// Turns the account after the battle into one running exp total, takes the gain off and looks up
// the level of the rest. Level and result are held at 1 or more, so an unset or negative level is
// treated as the first.
void BattleResultProxy::SetMainPlayerLastLevelData(const message::PlayerInfo& account, std::int64_t addExp) {
    KESTROW_PATCHABLE(BattleResultProxy, SetMainPlayerLastLevelData, account, addExp);
    const std::int32_t level = std::max(account.player_level(), 1);
    const std::int64_t total =
        std::clamp<std::int64_t>(data::MainPlayerData::GetTotalLevelExp(level), 0, std::int64_t{1} << 48);
    // Both amounts come from the server: a huge gain must not wrap the sum.
    constexpr std::int64_t kBound = std::int64_t{1} << 48;
    const std::int64_t exp = std::clamp<std::int64_t>(account.exp_value(), 0, kBound);
    // A negative gain is allowed and raises the total. With each of the three amounts within 2^48,
    // the sum stays far inside 64 bits.
    const std::int64_t gain = std::clamp<std::int64_t>(addExp, -kBound, kBound);
    // With 1000 as the level's total, 50 exp and a gain of 120, the lookup gets 930, less than the
    // level's own 1000.
    const std::int32_t before = std::max(data::MainPlayerData::GetLevelFromTotalExp(total + exp - gain), 1);
    if (m_services.setLastLevel) {
        m_services.setLastLevel(before);
    }
}

void BattleResultProxy::ClearNeedShow() {
    KESTROW_PATCHABLE(BattleResultProxy, ClearNeedShow);
    m_needShow = false;
}

void BattleResultProxy::ClearNeedShowAddFund() {
    KESTROW_PATCHABLE(BattleResultProxy, ClearNeedShowAddFund);
    m_needShowAddFund = false;
}

bool BattleResultProxy::needShowAddFund() const {
    KESTROW_PATCHABLE(BattleResultProxy, needShowAddFund);
    return m_needShowAddFund;
}

// Points at the member, so it is never null; the next reply changes what it shows.
const data::GoodsDataCollection* BattleResultProxy::gains() const {
    KESTROW_PATCHABLE(BattleResultProxy, gains);
    return &m_gains;
}

// Gives 0 when there is neither a service nor a player registry.
std::int64_t BattleResultProxy::ownUid() const {
    KESTROW_PATCHABLE(BattleResultProxy, ownUid);
    if (m_services.ownUid) {
        return m_services.ownUid();
    }
    const data::IBattlePlayerRegistry* players = data::BattlePlayerRegistry();
    return players != nullptr ? players->mainPlayerHallUID() : 0;
}

std::int32_t BattleResultProxy::mainPlayerCamp() const {
    KESTROW_PATCHABLE(BattleResultProxy, mainPlayerCamp);
    const auto& score = m_scoreData.battleResultData();
    return score ? protocol::hall::FindBattleResultSides(*score, ownUid()).ownTeamId : 0;
}

EWinState BattleResultProxy::winState() const {
    KESTROW_PATCHABLE(BattleResultProxy, winState);
    const auto& score = m_scoreData.battleResultData();
    if (!score) {
        return EWinState::Draw;
    }
    const std::int64_t uid = ownUid();
    // Without the own row nobody can say which side won for us: a draw, not the win the
    // missing own entry would otherwise read as.
    if (!protocol::hall::FindBattleResultSides(*score, uid).ownTeamFound && score->teamscore_size() > 0) {
        // The flag is mutable because this const method is asked repeatedly and should log only
        // once per reply. A score with no team entries skips this branch and goes to
        // BattleResultWinState.
        if (!m_ownMissingReported) {
            m_ownMissingReported = true;
            engine::LogWarning("Battle result: the scoreboard does not list the own player; shown as a draw");
        }
        return EWinState::Draw;
    }
    return protocol::hall::BattleResultWinState(&*score, uid);
}

}  // namespace kestrow::battle
