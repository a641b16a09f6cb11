#pragma once
// The gun part compose screen (module "GunPartCompose"): for one part type the part kinds owned
// and every fragment of the type; the selected entry in detail, its compose, the decompose of one
// fragment kind by a chosen count, and the decompose of every surplus fragment. The selection is
// kept by item id and repaired on every redraw to fit the current type.

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/GunPartOpenData.h"
#include "hall/arsenal/MessageBoxDecompose.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::hall {

// The details of the selected fragment or part kind.
class GunPartComposePanel final : public engine::Cloneable<GunPartComposePanel, app::EventHandleItem> {
public:
    using OnSelectGun = GunPartEquipGunItem::OnSelect;

    GunPartComposePanel() { KESTROW_PATCHABLE_CONSTRUCTOR(GunPartComposePanel); }

    engine::Handle<engine::ui::Text> commonName;
    engine::Handle<engine::GameObject> canCompose;
    engine::Handle<engine::GameObject> cantCompose;
    engine::Handle<engine::GameObject> composed;
    engine::Handle<engine::GameObject> noHint;
    engine::Handle<engine::ui::Text> count;
    engine::Handle<engine::ui::Text> costNum;
    engine::Handle<ui::Image> fragmentIcon;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::GridLayoutGroup> equipGunsGroup;
    engine::Handle<ui::GridLayoutGroup> propertyGroup;
    // What a tap on a gun carrying the part does; set by the screen.
    OnSelectGun onClickEquipGun;

    void SetContent(const data::GunPartFragmentData* fragmentData, bool isFragment);
    void OnClickEquipGunItem(const data::GunData& gun, const data::GunPartData& partData);

private:
    void SetFragmentData(const data::GunPartFragmentData& fragment, bool isFragment);
    void SetFragmentProperty(const data::GunPartFragmentData& fragment);
    void SetEquipGunsParts(const data::GunPartFragmentData& fragment);
};

class GunPartComposeView final : public engine::Cloneable<GunPartComposeView, app::View> {
public:
    GunPartComposeView();

    engine::Handle<ui::MenuPanel> instantiate;
    engine::Handle<ui::GridLayoutGroup> partsGroup;
    engine::Handle<ui::GridLayoutGroup> fragmentGroup;
    engine::Handle<GunPartComposePanel> composePanel;
    engine::Handle<CostItemGroup> cost;
    engine::Handle<engine::GameObject> exchangeButton;
    engine::Handle<engine::GameObject> composed;
    engine::Handle<engine::ui::Text> totalExpCount;
    engine::Handle<MessageBoxDecompose> boxDecompose;
    engine::Handle<MessageBoxDecomposeAll> decomposeAll;
    engine::Handle<engine::ui::RectTransform> verticalTrans;

    bool isFragment{false};
    std::int32_t typeID{0};
    std::int32_t id{0};
    std::int64_t boxDecomposeCount{0};
    // Where the screen opens another; by default the facade's module stack. Tests set a recorder.
    std::function<void(std::string_view moduleId, framework::Body data)> openModule;

    void SetContent(std::int32_t type, std::int32_t itemID, bool fragment);
    void OnClickMenu(int index);
    void OnSelectedFragment(const data::GunPartFragmentData& data, bool fragment);
    // The selected fragment from the inventory, or null.
    data::GunPartFragmentData* selected() const;
    // The single-decompose bound: every fragment of the selected kind.
    std::int64_t boxDecomposeMaxCount() const;
    void ShowDecomposeBox(bool shown);
    void ShowDecomposeAllBox(bool shown);

protected:
    void OnRefresh() override;

private:
    void FixSelected();
    void RefreshMenu();
    void RefreshParts();
    void RefreshFrements();
    void RefrshOther();
    void ForwardClicks(app::EventHandleItem& box);

    std::int32_t m_selectedID{0};
};

class GunPartComposeModule final : public framework::StackMediator<GunPartComposeView> {
public:
    using OpenData = GunPartComposeOpenData;

    explicit GunPartComposeModule(GunPartComposeView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GunPartComposeModule, view);
    }

    ScreenToast toast;

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunPartComposeView>, OnInit)
    void OnClickCompose();
    void OnClickExchange();
    void OnClickMessageBoxAdd();
    void OnClickMessageBoxRemove();
    void OnClickMessageBoxMax();
    void OnClickMessageBoxSure();
    void OnClickMessageBoxCancal();
    void OnClickAddFragmentExp();
    void OnClickMessageAllSure();
    void OnClickMessageAllCancel();
    void OnClickMessageAllClose();

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OnComposed(const framework::Body& body);
    void OnDecomposed(const framework::Body& body);
    void ShowBoxCount();
};

}  // namespace kestrow::hall
