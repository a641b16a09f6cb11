#include "app/login/TutorialProgress.h"

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace ids = protocol::ids;

void TutorialProgressProxy::OnInit() {
    Proxy::OnInit();
    RegisterNetworkHandler(EConnection::Gateway, ids::PlayerTutorialStepUpdateReply,
                           MsgHandler::Bind<&TutorialProgressProxy::OnStepUpdateReply>(this));
}

void TutorialProgressProxy::SendStepUpdate(const message::PlayerTutorialStepUpdateRequest& update) {
    Send(std::make_shared<const message::PlayerTutorialStepUpdateRequest>(update), 1);
}

void TutorialProgressProxy::Send(std::shared_ptr<const message::PlayerTutorialStepUpdateRequest> update,
                                 int sends) {
    // The reply reaches the registered handler; the wait only watches for its time-out.
    SendNetworkMessage<message::PlayerTutorialStepUpdateReply>(
        EConnection::Gateway, ids::PlayerTutorialStepUpdateRequest, *update,
        ids::PlayerTutorialStepUpdateReply, nullptr, false, kReplyTimeout, [this, update, sends] {
            if (sends < kMaxSends) {
                Send(update, sends + 1);
                return;
            }
            ++m_unanswered;
            engine::LogError(fmt::format(
                "Tutorial: a step update went unanswered {} times; it is not sent again", kMaxSends));
        });
}

void TutorialProgressProxy::OnStepUpdateReply(net::NetMsgRouter& /*router*/, net::NetworkMessage& msg) {
    const auto* reply = msg.As<message::PlayerTutorialStepUpdateReply>();
    if (reply == nullptr) {
        return;
    }
    m_segments.assign(reply->segmentinfo().begin(), reply->segmentinfo().end());
    if (auto* facade = framework::GameFacade::instance()) {
        facade->SendEvent(event::names::BattleTutorialEvent::SERVICE_KEYSTEP_REPLY);
    }
}

}  // namespace kestrow::app
