#pragma once

#include <cstdint>
#include <vector>

#include "GameServerInfos.pb.h"
#include "Player.pb.h"
#include "app/base/Proxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// The player's tutorial progress as the server records it: step updates go to the gateway and
// are sent again after each time-out until answered, up to a bound; every answer replaces the
// progress held here. The tutorial graph, when it exists, reads and drives this.
class TutorialProgressProxy : public Proxy {
public:
    static constexpr float kReplyTimeout = 10.0f;
    // Sends of one update before it is given up and reported.
    static constexpr int kMaxSends = 6;

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)

    void SendStepUpdate(const message::PlayerTutorialStepUpdateRequest& update);
    const std::vector<message::SegmentMsg>& segments() const {
        KESTROW_PATCHABLE(TutorialProgressProxy, segments);
        return m_segments;
    }
    // The player's novice choice as the server confirmed it (1 newcomer, 2 experienced).
    std::int32_t noviceState() const {
        KESTROW_PATCHABLE(TutorialProgressProxy, noviceState);
        return m_noviceState;
    }
    static constexpr std::int32_t kExperienced = 2;
    // Updates given up after kMaxSends unanswered sends.
    int unanswered() const {
        KESTROW_PATCHABLE(TutorialProgressProxy, unanswered);
        return m_unanswered;
    }

private:
    void Send(std::shared_ptr<const message::PlayerTutorialStepUpdateRequest> update, int sends);
    void OnStepUpdateReply(net::NetMsgRouter& router, net::NetworkMessage& msg);
    void OnNoviceState(net::NetMsgRouter& router, net::NetworkMessage& msg);

    std::vector<message::SegmentMsg> m_segments;
    int m_unanswered = 0;
    std::int32_t m_noviceState = 0;
};

}  // namespace kestrow::app
