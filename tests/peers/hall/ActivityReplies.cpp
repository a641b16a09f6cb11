// The loopback hall server's event-mode activity: the fixture's part of the snapshot, the answer
// to the state request and the order server's address.
#include <algorithm>
#include <chrono>
#include <mutex>

#include "Activity.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

namespace {

// In milliseconds, the unit in which the state request measures elapsed time.
constexpr std::int64_t kADay = 86'400'000;
constexpr std::int32_t kActivityOpen = 1;
constexpr std::int32_t kActivityClosed = 2;

}  // namespace

// The ticket count is copied from the snapshot's player info, so that part has to be filled before
// this call.
void HallTestServer::FillActivityFixture(message::SyncInfoReply& snapshot) {
    auto* activity = snapshot.mutable_deatheliminationwarinfo();
    activity->set_activitystate(1);
    activity->set_activityid(1);
    activity->set_challengetimes(1);
    activity->set_activityticketcount(snapshot.playerinfo().eventticket());
    activity->set_activitybreakremaintime(2 * kADay);
    activity->set_activityendremaintime(3 * kADay);
}

// The handler keeps its own copy of the activity and one start time for all players, so later
// changes to the snapshot do not reach it. With the fixture's two and three days, 200,000,000 ms
// after the start the reply says closed, 0 left to the break and 59,200,000 left to the end.
void HallTestServer::ServeActivityRequests(const message::SyncInfoReply& snapshot) {
    Handle(protocol::ids::GetDeathEliminationWarInfoRequest,
           [served = snapshot.deatheliminationwarinfo(),
            start = std::chrono::steady_clock::now()](const Received&) {
               const std::int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count();
               message::GetDeathEliminationWarInfoReply reply = served;
               const auto left = [elapsed](std::int64_t remain) {
                   return std::max<std::int64_t>(0, remain - elapsed);
               };
               // Compared before the remaining time is overwritten below; against the reduced
               // value a two-day activity would already close after one day.
               if (reply.activitystate() == kActivityOpen && elapsed >= reply.activitybreakremaintime()) {
                   reply.set_activitystate(kActivityClosed);
               }
               reply.set_activitybreakremaintime(left(reply.activitybreakremaintime()));
               reply.set_activityendremaintime(left(reply.activityendremaintime()));
               return std::vector{Answer::Of(protocol::ids::GetDeathEliminationWarInfoReply, reply)};
           });
}

// Shortens only the time to the break and has to come before ServeActivityRequests copies the
// activity.
void HallTestServer::EndActivitySoon(message::SyncInfoReply& snapshot) {
    snapshot.mutable_deatheliminationwarinfo()->set_activitybreakremaintime(kActivityEndsSoon);
}

void HallTestServer::SetOrderServerUrl(std::string url) {
    std::lock_guard guard(m_lock);
    m_orderUrl = std::move(url);
}

}  // namespace kestrow::testing
