/*
 * Divides the screen into a proxy that owns the entries, a view that holds the selected id, two
 * kinds of cells, and a module that starts the view on opening. Data flows one way, from the proxy
 * through the view into the cells, and a click comes back to the view through a callback. The
 * engine handles are the cells' and the view's links to scene objects.
 */
#pragma once
// The season reward look-up: the rewards of every dan group in four sections (characters, guns,
// accessories, consumables), opened on the player's current group. The look-up data is built once
// from the season reward table when the proxy is registered.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/modules/View.h"
#include "data/season/SeasonRewardsData.h"
#include "engine/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/missions/MissionScreenParts.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/HallFeatureProxy.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::data {
// The declaration is enough here, since the header uses the type only by reference.
class ProfessionData;
}

namespace kestrow::hall {

// Must be initialised before the view can show anything: until OnInit has run, lookupDic is empty
// and no group can be selected.
class LookupRewardProxy final : public HallFeatureProxy {
public:
    LookupRewardProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(LookupRewardProxy); }

    void OnInit() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    void SetData();
    // Null (and one log line) for a group without a row.
    const data::LookupRewardData* GetLookupRewardData(std::int32_t id) const;
    // Every group, in the table's load order.
    const std::vector<std::unique_ptr<data::LookupRewardData>>& lookupDic() const {
        KESTROW_PATCHABLE(LookupRewardProxy, lookupDic);
        return m_lookupDic;
    }

private:
    // Entries sit behind unique_ptr so that their addresses stay the same while the vector grows.
    // Callers get plain pointers and never own them.
    std::vector<std::unique_ptr<data::LookupRewardData>> m_lookupDic;
};

// One dan group in the list. It has separate normal and selected looks, and the mark for the
// player's own group is independent of both, so a group can be current without being selected.
class LookupSeasonDanItem final : public engine::Cloneable<LookupSeasonDanItem, app::EventHandleItem> {
public:
    LookupSeasonDanItem() { KESTROW_PATCHABLE_CONSTRUCTOR(LookupSeasonDanItem); }

    engine::Handle<ui::Image> danImage;
    engine::Handle<engine::ui::Text> danCommonText;
    engine::Handle<engine::ui::Text> danSelectText;
    engine::Handle<engine::GameObject> commonObj;
    engine::Handle<engine::GameObject> selectObj;
    engine::Handle<engine::GameObject> currentDanObj;

    void SetData(const data::LookupRewardData* data, bool isSelected,
                 std::function<void(const data::LookupRewardData*)> onClickItemCallBack);
};

// A reward cell: a goods icon that can also show a profession, with a text tip while pressed.
class LookupRewardGoodItem final : public engine::Cloneable<LookupRewardGoodItem, GoodsItem> {
public:
    LookupRewardGoodItem() { KESTROW_PATCHABLE_CONSTRUCTOR(LookupRewardGoodItem); }

    engine::Handle<engine::ui::Text> level;
    // Optional: without it a gun is shown with the ordinary goods icon.
    engine::Handle<ui::Image> gunIcon;
    engine::Handle<ui::Image> professionImage;
    engine::Handle<ui::Image> professionIcon;
    engine::Handle<engine::ui::Text> professionName;

    void SetData(data::GoodsPtr data) override;
    KESTROW_BASE_CALL(GoodsItem, SetData)
    void SetCharacter(const data::ProfessionData& data);
    void OnDown() override;
    KESTROW_BASE_CALL(GoodsItem, OnDown)
    void OnUp() override;
    KESTROW_BASE_CALL(GoodsItem, OnUp)

private:
    // Set only while the cell shows goods; SetCharacter resets it so a reused cell does not give
    // the tip of its former goods.
    data::GoodsPtr m_goodData;
    // The profession shown, or 0 when the cell shows goods or nothing.
    std::int32_t m_professionID{0};
};

// Redraws completely from the selected id. Call SetContent first to choose the current group, then
// let the refresh draw it.
class LookupRewardView final : public engine::Cloneable<LookupRewardView, app::View> {
public:
    LookupRewardView() { KESTROW_PATCHABLE_CONSTRUCTOR(LookupRewardView); }

    engine::Handle<ui::GridLayoutGroup> danGroup;
    engine::Handle<ui::GridLayoutGroup> characterGroup;
    engine::Handle<ui::GridLayoutGroup> gunGroup;
    engine::Handle<ui::GridLayoutGroup> accessoryGroup;
    engine::Handle<ui::GridLayoutGroup> consumeGroup;
    engine::Handle<engine::ui::ScrollRect> danRewardScrollRect;
    engine::Handle<engine::ui::ScrollRect> danGroupScrollRect;
    engine::Handle<engine::GameObject> characterTitleObj;
    engine::Handle<engine::GameObject> gunTitleObj;
    engine::Handle<engine::GameObject> accessoryTitleObj;
    engine::Handle<engine::GameObject> consumeTitleObj;

    void SetContent();
    void RefreshUI();
    void RefreshDanGroup();
    void RefreshRewardGroups(const data::LookupRewardData* data);
    void OnClickItem(const data::LookupRewardData* data);
    void SetInitContent(bool isOpen);
    // Follows the player's group as of the last SetContent; clicking another group changes
    // selectedGroup but not this.
    int itemIndex() const {
        KESTROW_PATCHABLE(LookupRewardView, itemIndex);
        return m_itemIndex;
    }
    std::int32_t selectedGroup() const {
        KESTROW_PATCHABLE(LookupRewardView, selectedGroup);
        return m_selectedID;
    }
    static std::int32_t scrollRollerValue();

protected:
    void OnRefresh() override;

private:
    const data::LookupRewardData* selected() const;

    // -1 until the first SetContent, then the current group number less one.
    int m_itemIndex{-1};
    // By id: the proxy owns the groups.
    std::int32_t m_selectedID{0};
};

// Adds only the opening step to the stack screen: each opening returns the selection to the
// current group.
class LookupRewardModule final : public framework::StackMediator<LookupRewardView> {
public:
    explicit LookupRewardModule(LookupRewardView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(LookupRewardModule, view);
    }

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
