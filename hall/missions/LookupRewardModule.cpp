/*
 * Builds one look-up entry per season reward row and draws them as a list of dan groups beside the
 * rewards of the selected group. Opening the module selects the player's current group and
 * invalidates the view; a click on a group changes the selected id and redraws. The view holds
 * only that id and finds the entry in the proxy at each redraw, while the cells receive pointers
 * to entries the proxy owns. Reward cells show either goods or a profession and use what they last
 * showed for the tip.
 */
#include "hall/missions/LookupRewardModule.h"

#include <array>

#include "app/text/LT.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/SeasonRows.h"
#include "data/profession/ProfessionData.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/StringTools.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

// Null when the proxy is not registered; the callers then show an empty selection or leave the
// list as it is.
const LookupRewardProxy* ScreenLookups(const framework::Context& context) {
    return context.proxy<LookupRewardProxy>();
}

// Asks a throwaway entry for the group, so this works without the proxy and without any row
// loaded.
std::int32_t CurrentLookupGroup() {
    return data::LookupRewardData().currentDanGroup();
}

void ShowSection(const engine::Handle<engine::GameObject>& title, bool shown) {
    screen::Show(title, shown);
}

}  // namespace

// --- the proxy ---

void LookupRewardProxy::OnInit() {
    KESTROW_PATCHABLE(LookupRewardProxy, OnInit);
    HallFeatureProxy::OnInit();
    SetData();
}

// Rebuilds the list from nothing, which ends the life of the old entries. Pointers taken from
// lookupDic or held by a cell's click handler must not be used after another call. Without a table
// the list stays empty.
void LookupRewardProxy::SetData() {
    KESTROW_PATCHABLE(LookupRewardProxy, SetData);
    m_lookupDic.clear();
    const auto* rows = config::TableSeasonReward::GetIntAll();
    if (rows == nullptr) {
        return;
    }
    for (const auto& [id, row] : *rows) {
        auto entry = std::make_unique<data::LookupRewardData>();
        entry->SetData(id);
        m_lookupDic.push_back(std::move(entry));
    }
}

// A linear search by id, since the list follows the table's order and an id is not an index into
// it. A miss is logged, so use this only where the row is expected to exist.
const data::LookupRewardData* LookupRewardProxy::GetLookupRewardData(std::int32_t id) const {
    KESTROW_PATCHABLE(LookupRewardProxy, GetLookupRewardData, id);
    for (const auto& entry : m_lookupDic) {
        if (entry->id() == id) {
            return entry.get();
        }
    }
    framework::LogComponent::LogException("LookupRewardProxy", " id ={0}LookupRewardData is null", id);
    return nullptr;
}

// --- the cells ---

void LookupSeasonDanItem::SetData(const data::LookupRewardData* data, bool isSelected,
                                  std::function<void(const data::LookupRewardData*)> onClickItemCallBack) {
    KESTROW_PATCHABLE(LookupSeasonDanItem, SetData, data, isSelected, onClickItemCallBack);
    if (data == nullptr) {
        return;
    }
    // The handler holds the plain entry pointer, not a copy, and so relies on the proxy keeping
    // its list while the cell can be clicked.
    onClick = framework::Callback<>([data, callback = std::move(onClickItemCallBack)] {
        if (callback) {
            callback(data);
        }
    });
    screen::Show(selectObj, isSelected);
    screen::Show(commonObj, !isSelected);
    screen::Sprite(danImage, data->danImage());
    screen::Show(currentDanObj, data->isCurrentDanGroup());
    const std::string name = data->nameID();
    // Both labels get the name, because commonObj and selectObj are shown in turn and either may
    // be the visible one.
    screen::Text(danCommonText, name);
    screen::Text(danSelectText, name);
}

void LookupRewardGoodItem::SetData(data::GoodsPtr data) {
    KESTROW_PATCHABLE(LookupRewardGoodItem, SetData, data);
    GoodsItem::SetData(data);
    m_goodData = data;
    // A cell holds goods or a profession, not both: each setter clears the other's field, and
    // OnDown picks the tip by what is left. With null goods both are empty and a press shows
    // nothing.
    m_professionID = 0;
    if (!data) {
        return;
    }
    // The argument views its text: the text lives until the format is done.
    const std::string label = app::LT::GetText("GENRAL_LEVEL");
    const std::array<framework::FormatArg, 2> text{framework::FormatArg(label),
                                                   framework::FormatArg(data->level())};
    // The label and the level are joined without a space: a label "Lv." and level 3 give "Lv.3".
    screen::Text(level, framework::StringTools::FormatStr("{0}{1}", text));
    // Guns use their own image if the cell has one; the usual icon is then hidden so the two do
    // not overlap. Cells without a gunIcon keep what GoodsItem::SetData drew.
    if (gunIcon.Get() != nullptr && data->isGun()) {
        screen::ShowPart(icon, false);
        screen::Sprite(gunIcon, data->image());
    }
}

void LookupRewardGoodItem::SetCharacter(const data::ProfessionData& data) {
    KESTROW_PATCHABLE(LookupRewardGoodItem, SetCharacter, data);
    m_goodData.reset();
    m_professionID = data.id();
    screen::Sprite(professionImage, data.image());
    screen::Sprite(professionIcon, data.icon());
    screen::Text(professionName, data.name());
}

void LookupRewardGoodItem::OnDown() {
    KESTROW_PATCHABLE(LookupRewardGoodItem, OnDown);
    ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>();
    if (tips == nullptr) {
        return;
    }
    // Goods bring their own texts. A profession is known only by id here and is looked up again at
    // press time, so no pointer into the store is kept; if the store or the entry is missing, no
    // tip appears.
    if (m_goodData) {
        tips->Show(m_goodData->name(), m_goodData->description());
    } else if (m_professionID != 0) {
        const data::IProfessionStore* store = data::ProfessionStore();
        if (const data::ProfessionData* profession =
                store != nullptr ? store->GetData(m_professionID) : nullptr) {
            tips->Show(profession->name(), profession->description());
        }
    }
}

void LookupRewardGoodItem::OnUp() {
    KESTROW_PATCHABLE(LookupRewardGoodItem, OnUp);
    GoodsItem::OnUp();
}

// --- the screen ---

std::int32_t LookupRewardView::scrollRollerValue() {
    KESTROW_PATCHABLE_STATIC(LookupRewardView, scrollRollerValue);
    return config::CommonConfig::scrollRollerValue();
}

// Searches the list itself instead of calling GetLookupRewardData, so a redraw without a match
// does not write a log line each time. Id 0 means nothing is selected.
const data::LookupRewardData* LookupRewardView::selected() const {
    const LookupRewardProxy* proxy = ScreenLookups(context());
    if (proxy == nullptr || m_selectedID == 0) {
        return nullptr;
    }
    for (const auto& entry : proxy->lookupDic()) {
        if (entry->id() == m_selectedID) {
            return entry.get();
        }
    }
    return nullptr;
}

void LookupRewardView::SetContent() {
    KESTROW_PATCHABLE(LookupRewardView, SetContent);
    const std::int32_t group = CurrentLookupGroup();
    // The index counts from 0 and is taken from the group number even if that group has no row:
    // group 5 gives index 4, while the selected id below becomes 0 when the row is missing.
    m_itemIndex = group - 1;
    const LookupRewardProxy* proxy = ScreenLookups(context());
    const data::LookupRewardData* data = proxy != nullptr ? proxy->GetLookupRewardData(group) : nullptr;
    m_selectedID = data != nullptr ? data->id() : 0;
}

void LookupRewardView::OnRefresh() {
    RefreshUI();
}

void LookupRewardView::RefreshUI() {
    KESTROW_PATCHABLE(LookupRewardView, RefreshUI);
    RefreshDanGroup();
    const data::LookupRewardData* data = selected();
    // Called even with null, because that is what hides the section titles; the scroll positions
    // below need a real entry.
    RefreshRewardGroups(data);
    if (data == nullptr) {
        return;
    }
    if (engine::ui::ScrollRect* scroll = danGroupScrollRect.Get()) {
        // Only the two ends of the list are used. With a roller value of 4, group 3 sets 1.0 and
        // group 4 sets 0.0.
        scroll->SetVerticalNormalizedPosition(data->id() < scrollRollerValue() ? 1.0f : 0.0f);
    }
    // The reward side goes back to the same position for every group, so a scroll made in one
    // group is not carried into the next.
    if (engine::ui::ScrollRect* scroll = danRewardScrollRect.Get()) {
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void LookupRewardView::RefreshDanGroup() {
    KESTROW_PATCHABLE(LookupRewardView, RefreshDanGroup);
    const LookupRewardProxy* proxy = ScreenLookups(context());
    ui::GridLayoutGroup* list = danGroup.Get();
    if (proxy == nullptr || list == nullptr) {
        return;
    }
    list->SetData<LookupSeasonDanItem>(
        &proxy->lookupDic(),
        [this](int, LookupSeasonDanItem& item, const std::unique_ptr<data::LookupRewardData>& entry) {
            // The selection is compared by id, so exactly the cells whose entry has the chosen id
            // are highlighted, and clearing the id highlights none.
            item.SetData(entry.get(), entry->id() == m_selectedID,
                         [this](const data::LookupRewardData* clicked) { OnClickItem(clicked); });
        });
}

void LookupRewardView::RefreshRewardGroups(const data::LookupRewardData* data) {
    KESTROW_PATCHABLE(LookupRewardView, RefreshRewardGroups, data);
    if (data == nullptr) {
        SetInitContent(false);
        return;
    }
    // Collected into a local list of pointers, which the title check and the character grid below
    // both use.
    const std::vector<const data::ProfessionData*> professions = data->professionList();
    ShowSection(characterTitleObj, !professions.empty());
    ShowSection(gunTitleObj, !data->gunList().empty());
    ShowSection(accessoryTitleObj, !data->accessoryList().empty());
    ShowSection(consumeTitleObj, !data->consumeList().empty());
    if (ui::GridLayoutGroup* grid = characterGroup.Get()) {
        grid->SetData<LookupRewardGoodItem>(
            &professions, [](int, LookupRewardGoodItem& item, const data::ProfessionData* const& profession) {
                item.SetCharacter(*profession);
            });
    }
    const auto fill = [](int, LookupRewardGoodItem& item, const data::GoodsPtr& goods) {
        item.SetData(goods);
    };
    // Guns, accessories and consumables differ only in grid and list, so one loop fills them; a
    // grid that is not present is passed over without stopping the others.
    for (const auto& [grid, list] :
         {std::pair{&gunGroup, &data->gunList()}, std::pair{&accessoryGroup, &data->accessoryList()},
          std::pair{&consumeGroup, &data->consumeList()}}) {
        if (ui::GridLayoutGroup* target = grid->Get()) {
            target->SetData<LookupRewardGoodItem>(list, fill);
        }
    }
}

void LookupRewardView::OnClickItem(const data::LookupRewardData* data) {
    KESTROW_PATCHABLE(LookupRewardView, OnClickItem, data);
    // Only the id is kept before redrawing, as the full refresh looks the entry up again through
    // selected().
    m_selectedID = data != nullptr ? data->id() : 0;
    RefreshUI();
}

void LookupRewardView::SetInitContent(bool isOpen) {
    KESTROW_PATCHABLE(LookupRewardView, SetInitContent, isOpen);
    for (const auto* title : {&characterTitleObj, &gunTitleObj, &accessoryTitleObj, &consumeTitleObj}) {
        ShowSection(*title, isOpen);
    }
}

void LookupRewardModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (LookupRewardView* view = innerView()) {
        // The selection must be set before the redraw is asked for, or the view would draw the
        // group chosen at the last opening.
        view->SetContent();
        view->Invalidate();
    }
}

}  // namespace kestrow::hall
