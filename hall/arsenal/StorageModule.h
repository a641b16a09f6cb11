#pragma once
// The storage screen (module "Storage"): everything the player owns in five tabs (guns, chips,
// gun parts with their fragments, materials, sundries). It changes nothing itself; a click opens
// the screen that acts on the thing clicked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "data/goods/GoodsFactory.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/GunPartOpenData.h"
#include "hall/arsenal/StorageGunPanel.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/Toggles.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::data {
class AccessoryData;
class GunPartFragmentData;
}  // namespace kestrow::data

namespace kestrow::hall {

// One row of materials, sundries or chips: name, icon, amount above one, quality tint.
class MaterialAndSundryItem final : public engine::Cloneable<MaterialAndSundryItem, app::EventHandleItem> {
public:
    using OnClickGoods = std::function<void(const data::GoodsPtr&)>;

    MaterialAndSundryItem();

    engine::Handle<engine::ui::Text> itemName;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> amount;
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<engine::GameObject> selectedTag;

    void SetData(data::GoodsPtr data, bool isSelected, OnClickGoods onClickCbk);
    void OnClickItem();
    const data::GoodsPtr& data() const {
        KESTROW_PATCHABLE(MaterialAndSundryItem, data);
        return m_data;
    }

private:
    data::GoodsPtr m_data;
    OnClickGoods m_onClick;
};

// A tab that lists what a proxy holds.
class StoragePanel : public engine::Component {
public:
    virtual void Show();
    void Hide();
    // The vertical scroll of the tab's list, 1 at the top; tabs without one answer 1.
    virtual float scrollPosition() const { return 1.0f; }
    virtual void SetScrollPosition(float) {}

protected:
    StoragePanel() = default;
    virtual void Fill() {}
};

// The chip tab: the owned chips by the profession proxy's chip order, filtered by profession level
// and suit.
class StorageAccessoryPanel final : public engine::Cloneable<StorageAccessoryPanel, StoragePanel> {
public:
    StorageAccessoryPanel() = default;

    engine::Handle<ui::ListLayoutGroup> itemsListLayout;
    engine::Handle<ui::SelectableBox> levelFilterBox;
    engine::Handle<ui::SelectableBox> suitFilterBox;
    engine::Handle<engine::GameObject> noItemsHint;

    void Show() override;
    void SetFilter(int equipLevel, int suitId);
    const std::vector<std::shared_ptr<data::AccessoryData>>& shown() const { return m_shown; }
    float scrollPosition() const override;
    void SetScrollPosition(float position) override;

protected:
    void Fill() override;

private:
    void BuildFilters();

    int m_filterEquipLevel{-1};
    int m_filterSuitId{-1};
    std::vector<std::shared_ptr<data::AccessoryData>> m_shown;
    // The list's entries: plain pointers into m_shown, which a list holds without a copy each.
    std::vector<const data::AccessoryData*> m_entries;
};

// One row of the parts tab: the part face (the fragment's part with the count of those no gun
// carries) or the fragment face of one fragment. A press anywhere on the row selects it.
class PartWithFragmentItem final : public engine::Cloneable<PartWithFragmentItem, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(data::GunPartFragmentData&, bool isPart)>;

    PartWithFragmentItem();

    engine::Handle<ui::RadioObjects> partOrFragmentRadio;
    engine::Handle<GunPartItem> partTemplate;
    engine::Handle<GunFragmentItem> fragmentTemplate;
    data::GunPartFragmentData* data{nullptr};

    void SetData(data::GunPartFragmentData* fragment, bool isPart, OnSelect action);
    bool isPart() const {
        KESTROW_PATCHABLE(PartWithFragmentItem, isPart);
        return m_isPart;
    }
    void OnClickItem();

private:
    bool m_isPart{false};
    OnSelect m_action;
};

class PartWithFragmentPanel final : public engine::Cloneable<PartWithFragmentPanel, StoragePanel> {
public:
    PartWithFragmentPanel() = default;

    engine::Handle<ui::ListLayoutGroup> partFragmentGroup;
    engine::Handle<ui::SelectableBox> typeFilterBox;
    engine::Handle<ui::SelectableBox> partTypeFilterBox;
    engine::Handle<engine::GameObject> noItemsHint;
    // The fragment last clicked.
    data::GunPartFragmentData* selected{nullptr};

    void Show() override;
    void SetFilter(int type, int partType);
    void OnSelectedFragement(data::GunPartFragmentData& fragment, bool isPart);
    struct Row {
        data::GunPartFragmentData* fragment = nullptr;
        bool isPart = false;
    };
    const std::vector<Row>& rows() const { return m_rows; }

protected:
    void Fill() override;

private:
    void BuildFilters();

    int m_filterType{-1};
    int m_filterPartType{-1};
    std::vector<Row> m_rows;
};

// The material tab and the sundry tab: the owned items of the kind.
class StorageItemPanel : public StoragePanel {
public:
    engine::Handle<ui::ListLayoutGroup> itemGroup;
    engine::Handle<engine::GameObject> noItemHint;

    const std::vector<data::GoodsPtr>& shown() const { return m_shown; }

protected:
    StorageItemPanel() = default;
    void Fill() override;
    // 1: materials, 2: sundries (the sundry screen's content types).
    virtual int contentType() const = 0;

private:
    std::vector<data::GoodsPtr> m_shown;
    std::vector<const data::GoodsData*> m_entries;  // plain pointers into m_shown, for the list
};

class StorageMaterialPanel final : public engine::Cloneable<StorageMaterialPanel, StorageItemPanel> {
protected:
    int contentType() const override { return 1; }
};

class StorageSundryPanel final : public engine::Cloneable<StorageSundryPanel, StorageItemPanel> {
protected:
    int contentType() const override { return 2; }
};

class StorageView final : public engine::Cloneable<StorageView, app::View> {
public:
    // The tab index equals the value.
    enum class ContentType : std::int32_t {
        None = -1,
        Gun = 0,
        Accessory = 1,
        PartFragment = 2,
        Material = 3,
        Sundry = 4
    };
    static constexpr std::string_view kContentNames[] = {"Gun", "Accessory", "PartFragment", "Material",
                                                         "Sundry"};
    // The content type a text names, or None.
    static ContentType ContentTypeNamed(std::string_view name);
    static std::string_view NameOf(ContentType type);

    StorageView();

    engine::Handle<ui::ToggleAGroup> menuGroup;
    engine::Handle<StorageGunPanel> gunPanel;
    engine::Handle<StorageAccessoryPanel> accessoryPanel;
    engine::Handle<PartWithFragmentPanel> fragmentPanel;
    engine::Handle<StorageMaterialPanel> materialPanel;
    engine::Handle<StorageSundryPanel> sundryPanel;
    engine::Handle<engine::GameObject> gunTagUp;
    engine::Handle<engine::GameObject> accessoryTagUp;

    ContentType contentType{ContentType::Gun};

    void SetContent(ContentType type);
    void ResetUI(float scrollPos);
    float scrollPosition() const;
    void SetScrollPosition(float position);
    void OnSubMenuSelected(int index);
    ContentType lastContentType() const {
        KESTROW_PATCHABLE(StorageView, lastContentType);
        return m_lastContentType;
    }

protected:
    void Awake() override;
    void OnRefresh() override;

private:
    void ShowPanel(ContentType type, bool shown);

    ContentType m_lastContentType{ContentType::None};
};

class StorageModule final : public framework::StackMediator<StorageView> {
public:
    class StorageContext final : public framework::StackContext {
    public:
        float scrollPosition = 1.0f;
        StorageView::ContentType contentType = StorageView::ContentType::Gun;
    };

    explicit StorageModule(StorageView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(StorageModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<StorageView>, OnInit)
    framework::StackContextPtr GetContext() override;
    void SetContext(const framework::StackContextPtr& context) override;
    // The tab an open data names: a content type, or a text naming one; the gun tab otherwise.
    static StorageView::ContentType TabOf(const framework::Body& data);

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OnDataChanged();
};

}  // namespace kestrow::hall
