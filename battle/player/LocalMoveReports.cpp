/*
 * Numbers the client's frames and passes their samples to the proxy, holding both proxies weakly
 * so that it does not keep them alive.
 */
#include "battle/player/LocalMoveReports.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/net/BattlePingProxy.h"
#include "battle/player/BattlePlayerProxy.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

LocalMoveReports::LocalMoveReports(std::weak_ptr<BattlePlayerProxy> senders,
                                   std::weak_ptr<app::BattlePingProxy> ping)
    : m_senders(std::move(senders)), m_ping(std::move(ping)) {}

void LocalMoveReports::SendMove(const std::optional<LocalMoveSample>& sample) {
    // Counted before the sample is looked at, so a frame with nothing to send still uses up an id.
    ++m_frameId;
    if (auto ping = m_ping.lock()) {
        ping->AddFrameStart(m_frameId);
    }
    if (sample) {
        Send(*sample);
    }
}

void LocalMoveReports::SendStop(const std::optional<LocalMoveSample>& sample) {
    ++m_frameId;
    if (sample) {
        Send(*sample);
    }
}

void LocalMoveReports::Send(const LocalMoveSample& s) const {
    if (auto senders = m_senders.lock()) {
        senders->SyncMove(m_frameId, s);
    }
}

void LocalMoveReports::OnUpdateFrameID(std::int64_t frameID) {
    // Beyond this the next ids would overflow: such an id is no frame this client sent.
    if (frameID >= std::numeric_limits<std::int64_t>::max() - 2) {
        framework::LogComponent::LogException(
            nullptr, "LocalPlayerCtrl: the server's last frame id {0} is out of range; ignored", frameID);
        return;
    }
    // SendMove increments first, so with a count of 10 a server id of 40 gives 41 and the next
    // frame goes out as 42; a server id of 5 changes nothing.
    m_frameId = std::max(m_frameId, frameID + 1);
}

}  // namespace kestrow::battle
