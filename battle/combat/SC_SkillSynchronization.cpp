/*
 * Queues a buff packet under its target and, when the frame runs, checks it, stores the buff in
 * the target's data and then broadcasts it. The checks come before the first write, so a dropped
 * packet leaves neither a record nor an event. A buff hidden by its display rule stops at the same
 * point, but without a log line.
 */
#include "battle/combat/SC_SkillSynchronization.h"

#include <cmath>

#include "battle/player/PlayerConfig.h"
#include "config/rows/BattleRows.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillBuffData.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

using Log = framework::LogComponent;

// A day: no buff runs longer; a longer one is a broken packet, not a buff.
constexpr std::int32_t kMaxBuffMilliseconds = 24 * 3600 * 1000;

// Compared with the row's buffDisplayRule. Any other value hides the buff when its target is not
// the local player.
enum BuffDisplayRule : std::int32_t { kShownToAll = 0, kShownToCaster = 1 };

}  // namespace

SC_SkillSynchronization::SC_SkillSynchronization(framework::Context client,
                                                 std::weak_ptr<ReplayManager> replay)
    : m_world(std::move(client), std::move(replay)) {}

void SC_SkillSynchronization::ProcessMsg() {
    if (!msg) {
        return;
    }
    // The target is looked up in DoExecute and not here, so a player missing on arrival can still
    // be found when the frame runs.
    AddPendingFrame(msg->servertime(), msg->targetplayerid(), m_world.ReplayStarted());
}

void SC_SkillSynchronization::DoExecute(const std::shared_ptr<const message::SCP_SkillSynchronization>& obj) {
    if (!obj) {
        return;
    }
    const message::SCP_SkillSynchronization& m = *obj;
    // A negative time is a buff that never runs out.
    if (m.lasttime() > kMaxBuffMilliseconds || !std::isfinite(m.buffcreatetime())) {
        Log::LogException(nullptr,
                          "SCP_SkillSynchronization: buff {0} on player {1}: time {2} ms from {3}; dropped",
                          m.buffid(), m.targetplayerid(), m.lasttime(), m.buffcreatetime());
        return;
    }
    // Milliseconds become seconds: 2500 gives 2.5. A negative time passes the check above and
    // stays negative here.
    const float duration = static_cast<float>(m.lasttime()) * 0.001f;
    data::PlayerData* target = m_world.PlayerData(m.targetplayerid());
    const auto row = config::TableSkillBuff::Get(m.buffid());
    if (target == nullptr || !row) {
        Log::LogException(nullptr, "SCP_SkillSynchronization: buff {0} on player {1}: {2}; dropped",
                          m.buffid(), m.targetplayerid(),
                          target == nullptr ? "no such player" : "no such buff");
        return;
    }
    // Buffs on the local player skip the display rule. On another player, kShownToCaster lets the
    // buff through when the local player cast it; a third player's client returns here.
    if (!m_world.IsMainPlayer(m.targetplayerid())) {
        const bool shown = row->buffDisplayRule == kShownToAll ||
                           (row->buffDisplayRule == kShownToCaster && m_world.IsMainPlayer(m.castplayerid()));
        if (!shown) {
            return;
        }
    }
    target->skillBuffData().AddBuff(m.skillid(), m.buffid(), m.castplayerid(), m.buffcreatetime(), duration);
    // During the replay the buff is only recorded: no engine acts on player 0.
    const bool replay = m_world.ReplayPlaying();
    data::battle::TSkillInfoFull info;
    info.targetPlayerUID = replay ? 0 : m.targetplayerid();
    info.triggerTime = m.buffcreatetime();
    info.skillInfo.skillID = m.skillid();
    info.skillInfo.buffID = m.buffid();
    info.skillInfo.scale = m.effectscale();
    info.skillInfo.duration = duration;
    info.skillInfo.castPlayerID = replay ? 0 : m.castplayerid();
    // The buff is already stored at this point, so without a registry the record stays and just
    // the event is missing.
    if (auto* registry = m_world.client().registryOrNull()) {
        registry->SendEventT(MessageDefine::refreshBuff, info);
    }
}

}  // namespace kestrow::battle
