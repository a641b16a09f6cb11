/*
 * Runs the screen on which a player arranges the battle HUD. The module holds no layout of its
 * own: each action resolves the editor through the open view, so a missing view or editor turns
 * the editing part into a no-op while closing still works. Opening arms the docks and selects the
 * move mode, and quitting asks first when the editor reports changes.
 */
#include "hall/shell/CustomUIModule.h"

#include "engine/GameObject.h"

namespace kestrow::hall {

data::IHudLayoutEditor* CustomUIView::editGroup() const {
    KESTROW_PATCHABLE(CustomUIView, editGroup);
    // The handle is typed as a plain component, so the cast decides at run time whether it
    // implements the editor interface; casting null gives null.
    return dynamic_cast<data::IHudLayoutEditor*>(group.Get());
}

data::IHudLayoutEditor* CustomUIModule::Editor() const {
    const CustomUIView* view = innerView();
    return view != nullptr ? view->editGroup() : nullptr;
}

void CustomUIModule::OnInit() {
    KESTROW_PATCHABLE(CustomUIModule, OnInit);
    UIMediator::OnInit();
    RegisterUIHandler("OnClickSave", [this](framework::UIArgs) { OnClickSave(); });
    RegisterUIHandler("OnClickReset", [this](framework::UIArgs) { OnClickReset(); });
    RegisterUIHandler("OnClickQuit", [this](framework::UIArgs) { OnClickQuit(); });
}

void CustomUIModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    if (CustomUIView* view = innerView()) {
        for (const engine::Handle<ui::DropableArea>& handle : view->docks) {
            if (ui::DropableArea* dock = handle.Get()) {
                // Assigned rather than added, so reopening the screen leaves one handler per dock.
                // The handle is captured instead of the raw pointer and resolved again on the
                // drop, when the dock may be gone.
                dock->onDrop = [this, handle](ui::DragAndDrop&) {
                    if (const ui::DropableArea* target = handle.Get()) {
                        DockPanel(*target);
                    }
                };
            }
        }
    }
    if (data::IHudLayoutEditor* editor = Editor()) {
        editor->Select(kMoveMode);
    }
}

void CustomUIModule::OnClickSave() {
    KESTROW_PATCHABLE(CustomUIModule, OnClickSave);
    if (data::IHudLayoutEditor* editor = Editor()) {
        editor->SaveAll();
    }
    Close();
}

void CustomUIModule::OnClickReset() {
    KESTROW_PATCHABLE(CustomUIModule, OnClickReset);
    if (data::IHudLayoutEditor* editor = Editor()) {
        editor->ResetAll();
    }
}

void CustomUIModule::OnClickQuit() {
    KESTROW_PATCHABLE(CustomUIModule, OnClickQuit);
    const data::IHudLayoutEditor* editor = Editor();
    // With no editor there is nothing to store, so the screen closes unasked.
    if (editor == nullptr || !editor->CheckChanged()) {
        Close();
        return;
    }
    app::event::MessageBox::Show(
        context(), kSaveTitle, kSaveQuestion, app::event::EMessageBoxStyle::OKCancelClose,
        app::event::MessageBox::ResultCallback::Bind<&CustomUIModule::OnQuitAnswer>(this));
}

void CustomUIModule::OnQuitAnswer(app::event::MessageBoxResult result) {
    KESTROW_PATCHABLE(CustomUIModule, OnQuitAnswer, result);
    if (result.result == app::event::EMessageBoxResult::OK) {
        if (data::IHudLayoutEditor* editor = Editor()) {
            editor->SaveAll();
        }
    }
    Close();
}

}  // namespace kestrow::hall

namespace kestrow::hall {

void CustomUIModule::DockPanel(const ui::DropableArea& dock) {
    KESTROW_PATCHABLE(CustomUIModule, DockPanel, dock);
    const CustomUIView* view = innerView();
    engine::ui::RectTransform* panel = view != nullptr ? view->panel.Get() : nullptr;
    const auto* place = dock.gameObject().GetComponent<engine::ui::RectTransform>();
    if (panel == nullptr || place == nullptr) {
        return;
    }
    // An anchored position is measured from the anchors to the pivot, so it gives the dock's place
    // only together with these three. The size is not copied.
    panel->SetAnchorMin(place->anchorMin());
    panel->SetAnchorMax(place->anchorMax());
    panel->SetPivot(place->pivot());
    panel->SetAnchoredPosition(place->anchoredPosition());
}

}  // namespace kestrow::hall
