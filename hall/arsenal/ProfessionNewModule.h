#pragma once
// The new profession screen (module "ProfessionNew"): a profession the player has just received,
// its hero holding its gun and playing the upgrade animation, and its properties. Its one button
// closes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "app/text/LT.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/UIModel.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::data {
class ProfessionData;
}

namespace kestrow::hall {

class ProfessionNewView final : public engine::Cloneable<ProfessionNewView, app::View> {
public:
    ProfessionNewView() { KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionNewView); }

    engine::Handle<ui::Image> typeIcon;
    engine::Handle<ui::GridLayoutGroup> propertyGroup;
    engine::Handle<ui::UIModel> avatarModel;

    void SetContent(std::int32_t id);
    // Redraws at once and starts the showcase.
    void ResetUI();
    std::int32_t profID() const;
    // The profession's name as last drawn.
    const std::string& professionType() const;
    // The profession store's profession of profID, or null.
    const data::ProfessionData* prof() const;
    // Its keyed texts name the profession as "{professionType}".
    std::optional<app::PathValue> TryGetFieldPathValue(std::string_view path) const override;
    KESTROW_BASE_CALL(app::View, TryGetFieldPathValue)

protected:
    void OnRefresh() override;

private:
    std::int32_t m_profID{0};
    std::string m_professionType;
};

class ProfessionNewModule final : public framework::StackMediator<ProfessionNewView> {
public:
    explicit ProfessionNewModule(ProfessionNewView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionNewModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ProfessionNewView>, OnInit)
    void OnClickConfirm();
    // Opened again while it shows (two heroes received in a row): the later hero is shown.
    void Open(const framework::Body& data) override;
    KESTROW_BASE_CALL(framework::StackMediator<ProfessionNewView>, Open)

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void ShowProfession(const framework::Body& data);
};

}  // namespace kestrow::hall
