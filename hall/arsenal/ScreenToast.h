#pragma once
// Where the arsenal's screens send their toasts: by default the scene toast of their client, in
// its failure or normal style; tests set a recorder.

#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "app/ui/Toast.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"

namespace kestrow::hall {

using ScreenToast =
    std::function<void(std::string_view key, bool failure, std::span<const framework::FormatArg> args)>;

// `context` is the client whose scene toast shows it when no sink is set.
inline void ShowScreenToast(const framework::Context& context, const ScreenToast& sink, std::string_view key,
                            bool failure, std::span<const framework::FormatArg> args = {}) {
    if (sink) {
        sink(key, failure, args);
    } else if (app::Toast* toast = context.get<app::Toast>()) {
        if (failure) {
            toast->Show(key, args);
        } else {
            toast->ShowNormal(key, args);
        }
    }
}

// A sink on the scene toast of `context`'s client, for the plain objects a screen makes.
inline ScreenToast SceneToast(framework::Context context) {
    return [context = std::move(context)](std::string_view key, bool failure,
                                          std::span<const framework::FormatArg> args) {
        ShowScreenToast(context, nullptr, key, failure, args);
    };
}

}  // namespace kestrow::hall
