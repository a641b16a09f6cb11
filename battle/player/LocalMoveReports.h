#pragma once
// The local player's move reports: one move frame per physics step and the stop frame, numbered
// by the client's frame id. The id never goes back below what the server last saw, so a
// reconnected client does not send a frame the server takes for an old one.

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/player/LocalMoveSample.h"

namespace kestrow::app {
class BattlePingProxy;
}  // namespace kestrow::app

namespace kestrow::battle {

class BattlePlayerProxy;

class LocalMoveReports final {
public:
    // Both empty once their proxies are gone: frames are still numbered, nothing goes out.
    LocalMoveReports(std::weak_ptr<BattlePlayerProxy> senders, std::weak_ptr<app::BattlePingProxy> ping);

    // Numbers the next frame, tells the ping it starts, and sends the sample when there is one.
    void SendMove(const std::optional<LocalMoveSample>& sample);
    // Numbers the next frame and sends the sample when there is one; the ping is not told.
    void SendStop(const std::optional<LocalMoveSample>& sample);
    // The last frame id the server saw from this client: numbering never goes back.
    void OnUpdateFrameID(std::int64_t frameID);
    std::int64_t frameId() const { return m_frameId; }

private:
    void Send(const LocalMoveSample& sample) const;

    std::weak_ptr<BattlePlayerProxy> m_senders;
    std::weak_ptr<app::BattlePingProxy> m_ping;
    std::int64_t m_frameId = 0;
};

}  // namespace kestrow::battle
