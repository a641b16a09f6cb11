/*
 * Turns a tutorial's "send this message" event into a call on the proxy that owns the request.
 * LoginBonusProxy asks for the seven-day list and, once the reply is stored, reports back with
 * BattleTutorialEvent::RECEIVE_MESSAGE.
 */
#include "hall/missions/EventForProxyModule.h"

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "hall/missions/LoginBonusProxy.h"

namespace kestrow::hall {

void EventForProxyModule::OnInit() {
    KESTROW_PATCHABLE(EventForProxyModule, OnInit);
    LogicController::OnInit();
    eventObserver()->RegisterT<std::int32_t>(
        app::event::names::BattleTutorialEvent::SEND_MESSAGE,
        framework::Callback<const std::int32_t&>(
            [this](const std::int32_t& msgID) { OnSendNetworkMessage(msgID); }));
}

void EventForProxyModule::OnSendNetworkMessage(std::int32_t msgID) {
    KESTROW_PATCHABLE(EventForProxyModule, OnSendNetworkMessage, msgID);
    // Ids outside the enum and known ids of other requests are both dropped without a trace.
    if (!protocol::ids::MsgTypeEnumProto_IsValid(msgID) ||
        msgID != protocol::ids::SevenDaysBonusListRequest) {
        return;
    }
    if (auto* bonus = GetProxy<LoginBonusProxy>()) {
        bonus->RefreshSevenDaysBonus();
    }
}

}  // namespace kestrow::hall
