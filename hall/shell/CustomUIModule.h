#pragma once
// The HUD layout screen (module "CustomUI") around the battle HUD's layout editor group: save,
// reset, and leaving with a question when something is not stored. The top bar hides over it.
// Its tools panel docks at the edge it is dragged to, so that no edge of the HUD is out of reach.

#include <string_view>
#include <vector>

#include "app/events/MessageBox.h"
#include "app/modules/View.h"
#include "data/battle/HudLayoutEditor.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/widgets/DragAndDrop.h"

namespace kestrow::hall {

class CustomUIView final : public engine::Cloneable<CustomUIView, app::View> {
public:
    // Its keyed captions are filled by the redraw that opening asks for.
    CustomUIView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(CustomUIView);
    }

    // The editor group: a component of the template that is the HUD's layout editor.
    engine::Handle<engine::Component> group;
    // The sliders' panel, and the edges it docks at: its grip dropped on one moves it there.
    engine::Handle<engine::ui::RectTransform> panel;
    std::vector<engine::Handle<ui::DropableArea>> docks;

    // The group as the editor it is, or null (no group, or a component that is none).
    data::IHudLayoutEditor* editGroup() const;
};

class CustomUIModule final : public framework::UIMediator<CustomUIView> {
public:
    static constexpr std::string_view kMoveMode = "Move";
    static constexpr std::string_view kSaveTitle = "GENRAL_SAVE";
    static constexpr std::string_view kSaveQuestion = "MESSAGE_CUSTOM_SAVE_DES";

    explicit CustomUIModule(CustomUIView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(CustomUIModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<CustomUIView>, OnInit)

    void OnClickSave();
    void OnClickReset();
    void OnClickQuit();
    // The answer to the question on leaving: OK stores first; every answer closes.
    void OnQuitAnswer(app::event::MessageBoxResult result);
    // The panel takes the dock's place (same parent, so its anchors and position).
    void DockPanel(const ui::DropableArea& dock);

protected:
    void OnOpen(const framework::Body& data) override;

private:
    data::IHudLayoutEditor* Editor() const;
};

}  // namespace kestrow::hall
