#pragma once
// Where the arsenal's screens send their toasts: by default the scene's toast, in its failure or
// normal style; tests set a recorder.

#include <functional>
#include <span>
#include <string_view>

#include "app/ui/Toast.h"
#include "framework/text/Format.h"

namespace kestrow::hall {

using ScreenToast =
    std::function<void(std::string_view key, bool failure, std::span<const framework::FormatArg> args)>;

inline void ShowScreenToast(const ScreenToast& sink, std::string_view key, bool failure,
                            std::span<const framework::FormatArg> args = {}) {
    if (sink) {
        sink(key, failure, args);
    } else if (app::Toast* toast = app::Toast::instance()) {
        if (failure) {
            toast->Show(key, args);
        } else {
            toast->ShowNormal(key, args);
        }
    }
}

}  // namespace kestrow::hall
