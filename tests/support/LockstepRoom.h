#pragma once
// A loopback battle room (BattleTestServer::Stepping::ByCaller) stepped in lockstep with a whole
// client's frames, as the KCP tests' simulated link steps both of its ends: before each client
// frame, once the clock has moved on, everything the client's last frame sent on the battle link
// is in the room, the room steps once on the client's clock, and everything it answered is in the
// client's queue. What a frame receives then follows from the frames before it alone, so two runs
// of one seed are one fight.
//
// Both ends still speak real KCP over loopback sockets, each on its own threads; the waits are for
// states each end shows (the request id the room last took, the messages the client holds), with
// kWaitGuard as the guard against a hang. The client's KCP sends what a frame queued once the clock
// has moved on (a frame of 1/30 s is longer than its flush interval), so the first wait ends with
// the frame's last message in the room. The hall server's answers are waited for the same way, so
// the hall's screens come on the same frames too.

#include <chrono>
#include <cstdint>
#include <memory>

#include "net/connection/ConnectionBase.h"
#include "net/manager/EConnection.h"
#include "net/manager/NetworkManager.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::testing {

class LockstepRoom {
public:
    // The room is stepped by its caller and on the client's clock (UseClock); both outlive this.
    LockstepRoom(BattleTestServer& room, LoopbackHallClient& client) : m_room(room), m_client(client) {}

    // LoopbackHallClient::Options::beforeFrame.
    void BeforeFrame() {
        auto& network = m_client.client().network();
        TakeHall(network);
        std::shared_ptr<net::NetMsgRouter> router;
        if (network.IsConnected(net::EConnection::Gameplay)) {
            router = network.GetConnection(net::EConnection::Gameplay)->Router();
        }
        if (router) {
            // The id after 1 is numbered anew: nothing sent yet.
            if (const int last = router->NextRequestId() - 1; last > 0) {
                m_room.AwaitKcpRequest(last);
            }
        }
        const int sent = m_room.KcpSent();
        const std::int64_t held = router ? router->PendingReceived() : 0;
        m_room.Step();
        const int answers = m_room.KcpSent() - sent;
        if (router && answers > 0) {
            m_room.WaitFor([&] { return router->PendingReceived() >= held + answers; });
        }
    }

private:
    // The hall answers on its own thread: before the frame, every request the client sent it is
    // handled and every message it sent since is in the client's queues.
    void TakeHall(net::NetworkManager& network) {
        m_client.AwaitSentRequests();
        const int sent = m_client.server().Sent();
        const int fresh = sent - m_hallSent;
        m_hallSent = sent;
        if (fresh <= 0) {
            return;
        }
        const auto held = [&] {
            std::int64_t count = 0;
            for (const auto kind : {net::EConnection::Account, net::EConnection::Gateway}) {
                if (network.IsConnected(kind)) {
                    count += network.GetConnection(kind)->Router()->PendingReceived();
                }
            }
            return count;
        };
        // Some of what the hall notes never comes here (the announcement goes by HTTP, which the
        // frame polls; a push to a link already gone): a short guard, a few times a run.
        m_room.WaitFor([&] { return held() >= fresh; }, kHallGuard);
    }

    static constexpr std::chrono::milliseconds kHallGuard{2000};

    BattleTestServer& m_room;
    LoopbackHallClient& m_client;
    int m_hallSent = 0;
};

}  // namespace kestrow::testing
