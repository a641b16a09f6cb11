#pragma once
// The gun part screen (module "GunPart"): one gun with its part slots beside the part kinds the
// player owns, one tab per part type; a picked kind previews what it adds to the gun and installs
// a free copy. Gun and picked kind are kept by uid and item id and looked up on every redraw.

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/modules/View.h"
#include "data/property/PropertyData.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/GunPartOpenData.h"
#include "hall/arsenal/GunPartTemplate.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::hall {

class GunPartView final : public engine::Cloneable<GunPartView, app::View> {
public:
    GunPartView();

    engine::Handle<UIWeaponTransfer> weaponModel;
    engine::Handle<PropertyPanel> gunProperty;
    engine::Handle<ui::MenuPanel> menuHolder;
    engine::Handle<ui::ListLayoutGroup> composedPartsGroup;
    engine::Handle<engine::GameObject> noPartsHint;
    engine::Handle<ui::GridLayoutGroup> composedPartPropertyGroup;
    engine::Handle<GunPartSelectedItem> item;
    engine::Handle<engine::GameObject> partPropertyPanelObj;
    engine::Handle<ui::GridLayoutGroup> equipParts;

    std::int64_t gunUID{0};
    std::int32_t selectedType{0};
    std::function<void()> needCloseCallback;
    ScreenToast toast;
    // Where the screen opens another; by default the facade's module stack. Tests set a recorder.
    std::function<void(std::string_view moduleId, framework::Body data)> openModule;

    void SetContent(std::int64_t uid);
    void OnClickMenu(int index);
    void OnSelectedFragment(const data::GunPartFragmentData& fragment);
    void OnSelectedPart(const data::GunPartData* part);
    // The picked part kind, from the inventory; null when none is picked or it is gone.
    data::GunPartFragmentData* selected() const;
    // The composed fragments of the current tab, by item id, after the last redraw.
    const std::vector<std::int32_t>& listedKinds() const {
        KESTROW_PATCHABLE(GunPartView, listedKinds);
        return m_listedKinds;
    }

protected:
    void OnRefresh() override;

private:
    void RefreshGun(const data::GunData& gun);
    void RefreshMenu();
    void RefreshParts();
    void RefreshComposedPartProperty();
    void SetSelectedParts(const data::GunData& gun);

    std::int32_t m_selectedFragmentID{0};
    std::vector<std::int32_t> m_listedKinds;
    data::PropertySpanCollectionData m_installSpan;
    std::int64_t m_slotsReportedFor{0};  // the gun whose slot count was reported
};

class GunPartModule final : public framework::StackMediator<GunPartView> {
public:
    using OpenData = GunPartOpenData;

    explicit GunPartModule(GunPartView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GunPartModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunPartView>, OnInit)
    void OnClickInlay();
    // The install checks in order; true when one failed and its toast was shown.
    bool CheckOrToast();

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OnPartsChanged();
};

}  // namespace kestrow::hall
