#pragma once
// The full-screen loading screen: a progress bar the loading code drives through the loading
// event (`event::GameState`), and the text of the current step. The hall's parts of it (the
// background by map, the splash title, the matchmaking cancel button) are not built.

#include <string_view>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/ui/StackMediator.h"

namespace kestrow::app {

namespace event {
class GameState;
}

class LoadingView final : public engine::Cloneable<LoadingView, View> {
public:
    LoadingView() { KESTROW_PATCHABLE_CONSTRUCTOR(LoadingView); }
    LoadingView(const LoadingView& other) : Cloneable(other) {}

    // References set in the template.
    engine::Handle<engine::ui::Slider> processBar;
    engine::Handle<engine::ui::Text> label;

    float target = 1.0f;  // where the bar runs to
    float speed = 0.1f;   // bar units per second
    // Seconds a new label fades in over, when its object has an alpha fade.
    float labelFadeTime = 0.3f;
    framework::Callback<> onFinishedCallBack;

    float progress() const;
    void SetProgress(float value);
    // A new text fades in through an alpha fade on the label's object, when it has one.
    void SetLabel(std::string_view text);
    // Runs and drops the pending callback.
    void OnFinished();

protected:
    void OnUpdate() override;
};

class LoadingModule final : public framework::StackMediator<LoadingView> {
public:
    explicit LoadingModule(LoadingView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(LoadingModule, view);
    }

    void OnInit() override;

private:
    void OnSetProgress(const framework::Body& body);
};

}  // namespace kestrow::app
