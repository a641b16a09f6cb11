/*
 * Holds the tutorial segments and the novice choice the gateway reports, and sends a step update
 * again until it is answered or the send bound is reached. Both replies come in through the
 * handlers registered in OnInit, which change the held state before they raise their event, so a
 * listener that reads the proxy from the event sees the new values. The send path leaves the
 * segments alone and only counts the updates it gives up.
 */
#include "app/login/TutorialProgress.h"

#include <algorithm>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "protocol/hall/SessionRequests.h"

namespace kestrow::app {

namespace ids = protocol::ids;

void TutorialProgressProxy::OnInit() {
    KESTROW_PATCHABLE(TutorialProgressProxy, OnInit);
    Proxy::OnInit();
    RegisterNetworkHandler(EConnection::Gateway, ids::PlayerTutorialStepUpdateReply,
                           MsgHandler::Bind<&TutorialProgressProxy::OnStepUpdateReply>(this));
    RegisterNetworkHandler(EConnection::Gateway, ids::SCP_NoviceState,
                           MsgHandler::Bind<&TutorialProgressProxy::OnNoviceState>(this));
}

void TutorialProgressProxy::OnNoviceState(net::NetMsgRouter& /*router*/, net::NetworkMessage& msg) {
    const auto* reply = msg.As<message::SCP_NoviceState>();
    if (reply == nullptr) {
        return;
    }
    m_noviceState = reply->novicestate();
    if (m_noviceState == kExperienced) {
        // The experienced player skips the first segment: it reads as finished.
        auto it = std::find_if(m_segments.begin(), m_segments.end(),
                               [](const message::SegmentMsg& segment) { return segment.id() == 0; });
        if (it == m_segments.end()) {
            it = m_segments.emplace(m_segments.end());
            it->set_id(0);
        }
        // Cleared first, so the finished marker is the only step left and a repeated message adds
        // no second one.
        it->clear_stepid();
        it->add_stepid(protocol::hall::kFinishedStep);
    }
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<std::int32_t>(event::names::BattleTutorialEvent::NOVICE_CHOICE, m_noviceState);
    }
}

void TutorialProgressProxy::SendStepUpdate(const message::PlayerTutorialStepUpdateRequest& update) {
    KESTROW_PATCHABLE(TutorialProgressProxy, SendStepUpdate, update);
    Send(std::make_shared<const message::PlayerTutorialStepUpdateRequest>(update), 1);
}

// `sends` includes the send being made, so a new update starts at 1. The time-out handler shares
// ownership of the update, which keeps it alive for the next send.
void TutorialProgressProxy::Send(std::shared_ptr<const message::PlayerTutorialStepUpdateRequest> update,
                                 int sends) {
    // The reply reaches the registered handler; the wait only watches for its time-out.
    SendNetworkMessage(Request<message::PlayerTutorialStepUpdateReply>{
        .serverType = EConnection::Gateway,
        .requestProto = ids::PlayerTutorialStepUpdateRequest,
        .msg = *update,
        .responseProto = ids::PlayerTutorialStepUpdateReply,
        .handler = nullptr,
        .showTimeout = false,
        .timeout = kReplyTimeout,
        .timeOutHandler =
            [this, update, sends] {
                // With kMaxSends at 6, time-outs of sends 1 to 5 lead to another send and that of
                // send 6 gives up, after six waits of kReplyTimeout.
                if (sends < kMaxSends) {
                    Send(update, sends + 1);
                    return;
                }
                ++m_unanswered;
                engine::LogError(fmt::format(
                    "Tutorial: a step update went unanswered {} times; it is not sent again", kMaxSends));
            },
        .refusalHandler = nullptr});
}

void TutorialProgressProxy::OnStepUpdateReply(net::NetMsgRouter& /*router*/, net::NetworkMessage& msg) {
    const auto* reply = msg.As<message::PlayerTutorialStepUpdateReply>();
    if (reply == nullptr) {
        return;
    }
    // The whole list is replaced, including a segment 0 that OnNoviceState marked as finished
    // here.
    m_segments.assign(reply->segmentinfo().begin(), reply->segmentinfo().end());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(event::names::BattleTutorialEvent::SERVICE_KEYSTEP_REPLY);
    }
}

}  // namespace kestrow::app
