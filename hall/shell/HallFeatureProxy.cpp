#include "hall/shell/HallFeatureProxy.h"

#include "app/events/EventNames.h"
#include "app/ui/Toast.h"

namespace kestrow::hall {

void HallFeatureProxy::SendReddot(const Reddot& dot) const {
    Announce<Reddot>(app::event::names::Reddot::SET, dot);
}

void HallFeatureProxy::Toast(std::string_view key, std::span<const framework::FormatArg> args) const {
    if (m_toast) {
        m_toast(key, args);
    } else if (app::Toast* toast = context().get<app::Toast>()) {
        toast->Show(key, args);
    }
}

}  // namespace kestrow::hall
