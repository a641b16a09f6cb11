#pragma once
// The hall's horizontal tab strip: tabs built from data on a select button group, each with a
// localised title styled by its selection, an icon with a selected variant and a sale tag, and
// an underline across the screen width with a gap under the selected tab.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/text/GameText.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "framework/util/CountDownTimer.h"
#include "ui/UIImage.h"
#include "ui/widgets/SelectButton.h"

namespace kestrow::ui {

class MenuPanelItem : public engine::Cloneable<MenuPanelItem> {
public:
    // Titles wider than this shrink their font to fit.
    static constexpr float kMaxTitleWidth = 260.0f;

    struct Data {
        std::string title;
        std::string icon;
        bool isSale = false;
        float saleCountDown = 0.0f;
        bool useRedDot = false;
        std::string redDotModule;
        std::string redDotSubName;
        std::int64_t redDotID = 0;
        void SetRedDot(std::string module, std::string subname, std::int64_t id);
    };

    MenuPanelItem();

    engine::Handle<SelectButtonItem> selectBtnItem;
    engine::Handle<app::GameText> title;
    engine::Handle<engine::ui::Shadow> titleShadow;
    engine::Handle<Image> icon;
    engine::Handle<engine::GameObject> selectedTag;
    engine::Handle<engine::GameObject> saleTag;
    engine::Handle<app::GameText> saleDesc;
    engine::Handle<engine::ui::RectTransform> reddotRoot;
    framework::CountDownTimer saleCD{0.0f};

    const Data* data() const;
    void SetData(const Data& data);
    void Refresh();
    // The font size that keeps a title of `preferredWidth` at `fontSize` within the tab.
    static int FitFontSize(int fontSize, float preferredWidth);

protected:
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    bool m_hasData{false};
    Data m_cachedData;
};

class MenuPanel : public engine::Cloneable<MenuPanel> {
public:
    MenuPanel();

    engine::Handle<SelectButtonGroup> group;
    engine::Handle<MenuPanelItem> itemTemplate;
    engine::Handle<engine::ui::RectTransform> lineLeft, lineRight;

    const std::function<void(int)>& onSelect() const;
    void SetOnSelect(std::function<void(int)> callback);
    int selectedIndex() const;
    const app::SceneObjectHelper::ItemList<MenuPanelItem>& items() const;

    void SetData(const std::vector<std::string>& titles);
    // One tab per value; `setDataFunc` turns each value into the tab's description.
    template <class Range, class F>
    void SetData(const Range& datas, F&& setDataFunc) {
        SelectButtonGroup* owner = group.Get();
        MenuPanelItem* templ = itemTemplate.Get();
        if (owner == nullptr || templ == nullptr) {
            LogMissingParts();
            return;
        }
        app::SceneObjectHelper::SetListContent(*templ, &owner->transform(), &m_items, &datas,
                                               [&](int index, MenuPanelItem& item, const auto& value) {
                                                   MenuPanelItem::Data tab;
                                                   setDataFunc(index, tab, value);
                                                   item.SetData(tab);
                                               });
        AfterFill();
    }
    void Select(int index);
    void RefreshAll();
    void RefreshLine();

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void AfterFill();
    void LogMissingParts() const;
    void OnGroupChanged(int index);

    std::function<void(int)> m_onSelect;
    app::SceneObjectHelper::ItemList<MenuPanelItem> m_items;
};

}  // namespace kestrow::ui
