/*
 * Passes a toast to the sink when one is set, else to the global toast instance; with neither,
 * nothing is shown.
 */
#include "hall/missions/ScreenParts.h"

#include "app/ui/Toast.h"

namespace kestrow::hall::screen {

void ShowToast(const ToastSink& sink, std::string_view key, std::span<const framework::FormatArg> args) {
    if (sink) {
        sink(key, args);
    } else if (app::Toast* toast = app::Toast::instance()) {
        toast->Show(key, args);
    }
}

}  // namespace kestrow::hall::screen
