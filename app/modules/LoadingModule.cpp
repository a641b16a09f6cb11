#include "app/modules/LoadingModule.h"

#include "app/events/GameState.h"
#include "app/text/LT.h"
#include "app/ui/UIFaces.h"
#include "engine/Time.h"

namespace kestrow::app {

float LoadingView::progress() const {
    KESTROW_PATCHABLE(LoadingView, progress);
    return processBar ? processBar->value() : 0.0f;
}

void LoadingView::SetProgress(float value) {
    KESTROW_PATCHABLE(LoadingView, SetProgress, value);
    if (processBar) {
        processBar->SetValue(value);
    }
}

void LoadingView::SetLabel(std::string_view text) {
    KESTROW_PATCHABLE(LoadingView, SetLabel, text);
    engine::ui::Text* shown = label.Get();
    if (shown == nullptr || shown->text() == text) {
        return;
    }
    shown->SetText(text);
    for (engine::Component* c : shown->GetComponents<engine::Component>()) {
        if (auto* fade = dynamic_cast<IAlphaFade*>(c)) {
            fade->BeginFade(labelFadeTime, 0.0f, 1.0f);
            break;
        }
    }
}

void LoadingView::OnFinished() {
    KESTROW_PATCHABLE(LoadingView, OnFinished);
    if (auto callback = std::exchange(onFinishedCallBack, nullptr)) {
        callback();
    }
}

void LoadingView::OnUpdate() {
    float value = progress() + speed * engine::Time::deltaTime();
    if (target <= value) {
        // A target below the bar makes it jump back to the target.
        OnFinished();
        value = target;
    }
    SetProgress(value);
}

void LoadingModule::OnInit() {
    KESTROW_PATCHABLE(LoadingModule, OnInit);
    StackMediator::OnInit();
    eventObserver()->Register(
        event::GameState::LOADING_PROGRESS,
        framework::Callback<const framework::Body&>::Bind<&LoadingModule::OnSetProgress>(this));
    Close();
}

void LoadingModule::OnSetProgress(const framework::Body& body) {
    auto* const* request = std::any_cast<event::GameState*>(&body);
    LoadingView* view = innerView();
    if (request == nullptr || *request == nullptr || view == nullptr) {
        return;
    }
    const event::GameState& e = **request;
    if (!e.descKey.empty()) {
        view->SetLabel(LT::GetText(e.descKey));
    }
    view->OnFinished();
    if (e.begin >= 0) {
        view->SetProgress(e.begin);
    }
    if (e.target >= 0) {
        view->target = e.target;
    }
    view->speed = e.speed;
    view->onFinishedCallBack = e.onFinishedCallBack;
    if (e.immediately) {
        if (e.target >= 0) {
            view->SetProgress(e.target);
        }
        view->OnFinished();
    }
}

}  // namespace kestrow::app
