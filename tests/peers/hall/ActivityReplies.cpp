// The loopback hall server's event-mode activity: the fixture's part of the snapshot, the answer
// to the state request and the order server's address.
#include <mutex>

#include "Activity.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

constexpr std::int64_t kADay = 86'400'000;

}  // namespace

void HallTestServer::FillActivityFixture(message::SyncInfoReply& snapshot) {
    auto* activity = snapshot.mutable_deatheliminationwarinfo();
    activity->set_activitystate(1);
    activity->set_activityid(1);
    activity->set_challengetimes(1);
    activity->set_activityticketcount(snapshot.playerinfo().eventticket());
    activity->set_activitybreakremaintime(2 * kADay);
    activity->set_activityendremaintime(3 * kADay);
}

void HallTestServer::ServeActivityRequests(const message::SyncInfoReply& snapshot) {
    Handle(protocol::ids::GetDeathEliminationWarInfoRequest,
           [reply = snapshot.deatheliminationwarinfo()](const Received&) {
               return std::vector{Answer::Of(protocol::ids::GetDeathEliminationWarInfoReply, reply)};
           });
}

void HallTestServer::SetOrderServerUrl(std::string url) {
    std::lock_guard guard(m_lock);
    m_orderUrl = std::move(url);
}

}  // namespace kestrow::testing
