/*
 * Turns the client's teaching packets into the loopback battle server's answers and records them
 * for the test. A request goes through its commands, queues a forced move for a placing one, then
 * queues the confirmation. A reached step is only recorded and gets no answer. The return value
 * tells the caller whether the packet was claimed here.
 */
#include "tests/peers/battle/TeachScript.h"

#include <fmt/format.h>

#include "CSP_SendTeachCommandInfo.pb.h"
#include "CSP_UpdateTeach.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_SendTeachCommandInfo.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::testing {

namespace {
namespace teach_ids = ::kestrow::protocol::ids;
}  // namespace

bool TeachScript::Answer(int msgType, std::span<const std::uint8_t> body, std::int32_t ownPlayerId,
                         std::vector<LoopbackPeer::Answer>& out, const Notice& notice) {
    if (msgType == teach_ids::CSP_SendTeachCommandInfo) {
        message::CSP_SendTeachCommandInfo request;
        // An unreadable body is still claimed, but nothing is queued, recorded or told for it.
        if (!request.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
            return true;
        }
        for (const message::TeachCommandInfo& command : request.info()) {
            // Other command types and placements with fewer than three values are skipped, yet the
            // request is confirmed all the same.
            if (command.type() != kPlaceOwnPlayer || command.info_size() < 3) {
                continue;
            }
            message::SCP_MoveSync move;
            auto* own = move.add_moveinfolist();
            own->set_playerid(ownPlayerId);
            own->set_actmark(kPullMark);
            own->mutable_position()->set_x(command.info(0));
            own->mutable_position()->set_y(command.info(1));
            own->mutable_position()->set_z(command.info(2));
            // Moves are queued ahead of the confirmation, so values 10, 0, -4 go out as that
            // position first.
            out.push_back(LoopbackPeer::Answer::Of(teach_ids::SCP_MoveSync, move));
        }
        message::SCP_SendTeachCommandInfo done;
        done.set_requesttype(request.requesttype());
        out.push_back(LoopbackPeer::Answer::Of(teach_ids::SCP_SendTeachCommandInfo, done));
        m_confirmed.push_back(request.requesttype());
        if (notice) {
            notice(fmt::format("loopback battle server: teach request {} confirmed", request.requesttype()));
        }
        return true;
    }
    if (msgType == teach_ids::CSP_UpdateTeach) {
        message::CSP_UpdateTeach step;
        if (step.ParseFromArray(body.data(), static_cast<int>(body.size()))) {
            m_steps.push_back(step.teachstep());
            if (notice) {
                notice(fmt::format("loopback battle server: teach step {}", step.teachstep()));
            }
        }
        return true;
    }
    return false;
}

}  // namespace kestrow::testing
