/*
 * Sends red dots over the registry's event bus and toasts to the sink from SetToast, or else to
 * the client's own toast; without a receiver, either call does nothing.
 */
#include "hall/shell/HallFeatureProxy.h"

#include "app/events/EventNames.h"
#include "app/ui/Toast.h"

namespace kestrow::hall {

void HallFeatureProxy::SendReddot(const Reddot& dot) const {
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(app::event::names::Reddot::SET, framework::Body(&dot));
    }
}

void HallFeatureProxy::Toast(std::string_view key, std::span<const framework::FormatArg> args) const {
    if (m_toast) {
        m_toast(key, args);
    } else if (app::Toast* toast = context().get<app::Toast>()) {
        toast->Show(key, args);
    }
}

}  // namespace kestrow::hall
