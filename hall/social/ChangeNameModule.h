#pragma once
// The name screen (module "ChangeName"): a name input over a full-screen background, sent as
// typed; the server decides. The screen closes only once the account took the new name, and holds
// its background only while open.

#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

class ChangeNameView final : public engine::Cloneable<ChangeNameView, app::View> {
public:
    static constexpr std::string_view defaultBgPath = "Loading/Texture/splash_bg";

    // Its keyed captions are filled by the redraw that opening asks for.
    ChangeNameView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(ChangeNameView);
    }

    engine::Handle<engine::ui::InputField> nameInputField;
    engine::Handle<engine::ui::Selectable> btnOK;
    engine::Handle<engine::ui::Text> btnText;
    engine::Handle<engine::ui::RawImage> bgImage;

    // The typed name, empty without an input.
    std::string inputText() const;
    // The loaded background's path, empty while none is held.
    const std::string& bgPath() const;
    void LoadBg();
    void ReleaseBg();

protected:
    void OnUpdate() override;

private:
    std::string m_bgPath;
    // Bumped by each release: a load answered after it is dropped.
    int m_loadGeneration{0};
};

class ChangeNameModule final : public framework::StackMediator<ChangeNameView> {
public:
    static constexpr std::string_view kModuleId = "ChangeName";

    explicit ChangeNameModule(ChangeNameView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ChangeNameModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChangeNameView>, OnInit)
    void OnClickConfirm();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;
};

}  // namespace kestrow::hall
