#include "hall/missions/MissionScreenParts.h"

#include "app/ui/Toast.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall::screen {

void ShowToast(const ToastSink& sink, const framework::Context& context, std::string_view key,
               std::span<const framework::FormatArg> args) {
    if (sink) {
        sink(key, args);
    } else if (app::Toast* toast = context.get<app::Toast>()) {
        toast->Show(key, args);
    }
}

}  // namespace kestrow::hall::screen
