/*
 * Runs the screen that lists the player's chips, filters them, shows one in detail and asks
 * ProfessionProxy to put it on, take it off, upgrade it or dismantle it. The module hands over the
 * opening data with SetContent and then calls ResetUI, in that order, because ResetUI draws and
 * scrolls from the stored ids. The view keeps ids rather than chips and looks them up in the proxy
 * when needed. Button handlers check the request, then send it without touching the screen; the
 * outcome comes back as profession events, which make the module invalidate the view or close.
 */
#include "hall/arsenal/ChipsStorageModule.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/events/EventNames.h"
#include "app/text/ColorConfig.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "app/ui/UITimeTexts.h"
#include "config/rows/AccessoryRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/ProfessionProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::LevelText;
using arsenal::ShowObject;
using arsenal::ShowPart;
using ViewType = ChipsStorageView::ViewType;

// Without a profession every requirement reads as met.
constexpr std::int32_t kNoProfessionLevel = std::numeric_limits<std::int32_t>::max();
// The info panel's property rows and their pitch.
constexpr int kChipInfoRows = 5;
constexpr float kChipInfoRowHeight = 64.0f;

// A chip without a table row counts as stage 0: it is drawn with no stars, and a stage filter such
// as 2 drops it.
std::int32_t ChipStage(const data::AccessoryData& chip) {
    return chip.table() ? chip.table()->stage : 0;
}

void SetChipSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

// Takes the colour by value, so the caller can derive several shades from one quality colour, as
// the info panel does with 0.4 and 0.8.
engine::Color ChipWithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

// None has no group and gives null. Fade skips a null group, which is how the first fade after a
// reset has nothing to fade out.
ui::FadeGroup* ChipFadeOf(ChipsStorageView& view, ViewType type) {
    switch (type) {
        case ViewType::Normal:
            return view.normalFadeGroup.Get();
        case ViewType::Upgrade:
            return view.upgradeFadeGroup.Get();
        case ViewType::None:
            break;
    }
    return nullptr;
}

}  // namespace

// ---- ChipTemplate ----

ChipTemplate::ChipTemplate() {
    RegisterHandlers<ChipTemplate>({{"OnClickItem", &ChipTemplate::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(ChipTemplate);
}

// Draws one row of the list. The chip and the callback are stored before the null check, so a row
// given no chip keeps its old drawing but no longer reacts to clicks, since OnClickItem tests the
// stored chip.
void ChipTemplate::SetData(std::shared_ptr<data::AccessoryData> chip, bool isSelected,
                           OnClickChip onClickItemCallBack) {
    // The macro names the arguments, so it has to stand ahead of the moves below, which empty
    // them. After the moves, read the member and not the parameter.
    KESTROW_PATCHABLE(ChipTemplate, SetData, chip, isSelected, onClickItemCallBack);
    data = std::move(chip);
    m_onClick = std::move(onClickItemCallBack);
    if (data == nullptr) {
        return;
    }
    engine::ui::SetText(level, LevelText(data->level()));
    engine::ui::SetText(chipName, data->name());
    SetChipSprite(chipIcon, data->icon());
    if (ui::Image* mask = qualityMask.Get()) {
        mask->SetColor(app::UIQualityTables::GetQualityColor(data->quality()));
    }
    // The stage comes from a table row, so it is held between 0 and the number of stars a goods
    // item can show.
    if (ui::UIRepeat* stars = star.Get()) {
        stars->SetRepeatCount(std::clamp(ChipStage(*data), 0, GoodsItem::kMaxStars));
    }
    ShowObject(selected, isSelected);
    // A wearer id of 0 or less means nobody wears the chip, and the sign is hidden. For a worn
    // chip the sprite is set even if the profession cannot be found, then with an empty name.
    const std::int32_t wearer = data->equipedProfessionID();
    ShowPart(sign, wearer > 0);
    if (wearer > 0) {
        const ProfessionProxy* professions = framework::ContextOf(*this).proxy<ProfessionProxy>();
        const data::ProfessionData* profession =
            professions != nullptr ? professions->GetData(wearer) : nullptr;
        SetChipSprite(sign, profession != nullptr ? profession->icon() : std::string());
    }
    ShowObject(tagNew, data->isNew());
    ShowObject(tagUp, data->canUpgrade());
    SetChipSprite(chipType, data->typeIcon());
    SetChipSprite(chipSlot, data->iconBg());
}

void ChipTemplate::OnClickItem() {
    KESTROW_PATCHABLE(ChipTemplate, OnClickItem);
    if (m_onClick && data != nullptr) {
        m_onClick(data);
    }
}

// ---- AccessoryInfoPanel ----

float AccessoryInfoPanel::NewPropertyHintHeight(std::size_t spans) {
    // More rows than the panel holds leave no room: no hint rather than a negative height.
    const float rows = static_cast<float>(std::min<std::size_t>(spans, kChipInfoRows));
    // Gives the hint the height the property rows leave free, less a gap of 4. With 2 spans that
    // is (5 - 2) * 64 - 4 = 188; with 5 it would be -4 and becomes 0, and 7 spans count as 5 and
    // give 0 too.
    return std::max(0.0f, (static_cast<float>(kChipInfoRows) - rows) * kChipInfoRowHeight - 4.0f);
}

// Fills the panel for either view: Normal uses propertyGroup and shows the level requirement, any
// other value uses propertyGroupUpgrade and hides it. The level passed in is the one the
// requirement is measured against. A null chip leaves the panel as it was.
void AccessoryInfoPanel::SetData(const std::shared_ptr<data::AccessoryData>& chip, int viewType,
                                 std::int32_t professionLevel) {
    if (chip == nullptr) {
        return;
    }
    if (GoodsItem* goods = item.Get()) {
        goods->SetData(chip);
    }
    engine::ui::SetText(itemName, chip->name());
    if (engine::ui::Text* text = requireLevel.Get()) {
        text->SetText(app::LT::GetText("CHIP_HERO_LV") + std::to_string(chip->professionLevel()));
        // Red means the level is too low; an equal level is enough and shows green.
        // kNoProfessionLevel is the largest value of its type, so it can never be below the
        // requirement and shows green as well.
        text->SetColor(professionLevel < chip->professionLevel() ? app::ColorConfig::red2()
                                                                 : app::ColorConfig::green1());
    }
    const bool normal = viewType == static_cast<int>(ViewType::Normal);
    ShowObject(requireObj, normal);

    // The spans are gathered before anything is laid out because they serve twice: as the rows of
    // the grid, and by their count as the measure for the hint's height further down.
    m_spanDatas.clear();
    chip->GetDisplayProperties(m_spanDatas);
    ShowPart(propertyGroup, normal);
    ShowPart(propertyGroupUpgrade, !normal);
    if (ui::GridLayoutGroup* grid = (normal ? propertyGroup : propertyGroupUpgrade).Get()) {
        grid->SetData<PropertyItem>(
            &m_spanDatas,
            [](int, PropertyItem& row, const data::PropertySpanData& span) { row.SetData(span); });
    }

    // A next level below 1 means there is no coming property to announce, so the hint is hidden
    // and neither sized nor captioned. When it is shown, its width stays and just the height
    // changes.
    const std::int32_t nextLevel = chip->GetNextNewPropertyLevel();
    ShowPart(newProperties, nextLevel >= 1);
    if (engine::ui::RectTransform* rect = newProperties.Get(); rect != nullptr && nextLevel >= 1) {
        rect->SetSizeDelta({rect->sizeDelta().x, NewPropertyHintHeight(m_spanDatas.size())});
        engine::ui::SetText(newPropertyHint, app::LT::GetText("CHIP_UI_ADD_RANDOM_ATTRIBUTE", {nextLevel}));
    }

    SetChipSprite(suitIcon, chip->icon());
    engine::ui::SetText(suitName, chip->suitName());
    const engine::Color quality = app::UIQualityTables::GetQualityColor(chip->quality());
    if (ui::Image* bg = suitBg.Get()) {
        bg->SetColor(ChipWithAlpha(quality, 0.4f));
    }
    if (ui::Image* bg = suitNameBg.Get()) {
        bg->SetColor(ChipWithAlpha(quality, 0.8f));
    }
    // A suit without a skill shows the title alone.
    const auto skill = chip->suitSkillData();
    engine::ui::SetText(suitDescription, app::LT::GetText("CHIP_SUIT_SKILL_TITLE") +
                                             (skill ? skill->description() : std::string()));
}

// ---- ChipsStorageView ----

// Its keyed captions are filled by the redraw that opening asks for.
ChipsStorageView::ChipsStorageView() {
    invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
    KESTROW_PATCHABLE_CONSTRUCTOR(ChipsStorageView);
}

// Looks the chip up by uid on each call, so callers work with what the proxy holds now and not
// with an older copy. 0 stands for no selection, and callers have to handle null.
std::shared_ptr<data::AccessoryData> ChipsStorageView::selectedItem() const {
    KESTROW_PATCHABLE(ChipsStorageView, selectedItem);
    const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    return professions != nullptr && m_selectedUID != 0 ? professions->GetChip(m_selectedUID) : nullptr;
}

// Null when no profession was given or the proxy has none for the id. RefreshUI then treats every
// level requirement as met, and sortedAccessories stops narrowing the list to a slot.
const data::ProfessionData* ChipsStorageView::professionData() const {
    KESTROW_PATCHABLE(ChipsStorageView, professionData);
    const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    return professions != nullptr && m_professionID != 0 ? professions->GetData(m_professionID) : nullptr;
}

// Stores what the screen is about and draws nothing; ResetUI has to follow. The uid is stored
// before the check because selectedItem reads it from the member. A uid the proxy does not know
// falls back to 0.
void ChipsStorageView::SetContent(std::int64_t uid, std::int32_t professionId, std::int32_t slotIndex,
                                  bool canInlay) {
    KESTROW_PATCHABLE(ChipsStorageView, SetContent, uid, professionId, slotIndex, canInlay);
    m_professionID = professionId;
    m_selectedUID = uid;
    if (selectedItem() == nullptr) {
        m_selectedUID = 0;
    }
    m_slotIndex = slotIndex;
    m_canInlayOrRemove = canInlay;
}

// Lists the chips the screen may offer, before the filter boxes have their say. When chips can be
// put on for a known profession, these are the chips of the current slot that are free or worn by
// that same profession; otherwise all owned chips. For profession 2, a slot chip worn by 2 stays,
// so that it can be taken off, while one worn by 5 is left out.
ChipList ChipsStorageView::sortedAccessories() const {
    KESTROW_PATCHABLE(ChipsStorageView, sortedAccessories);
    ChipList chips;
    const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    if (professions == nullptr) {
        return chips;
    }
    const data::ProfessionData* profession = professionData();
    const bool forSlot = m_canInlayOrRemove && profession != nullptr;
    for (const auto& [uid, chip] : professions->accessories()) {
        const std::int32_t wearer = chip->equipedProfessionID();
        if (!forSlot || (chip->slotID() == m_slotIndex && (wearer < 1 || wearer == profession->id()))) {
            chips.push_back(chip);
        }
    }
    // A negative CompareTo puts the first chip ahead. std::sort needs that comparison to be a
    // consistent strict order, and chips that compare equal may end up either way round.
    std::sort(chips.begin(), chips.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    return chips;
}

// Applies both filters, and a chip has to pass both; -1 switches a filter off. Removal keeps the
// sorted order, so an index in this list matches the row RefreshUI hands to the list.
ChipList ChipsStorageView::GetFilterAccessories() const {
    KESTROW_PATCHABLE(ChipsStorageView, GetFilterAccessories);
    ChipList chips = sortedAccessories();
    std::erase_if(chips, [this](const auto& chip) {
        return (m_filterStage != -1 && ChipStage(*chip) != m_filterStage) ||
               (m_filterSuitId != -1 && chip->suitID() != m_filterSuitId);
    });
    return chips;
}

// Redraws at once. If the new filters drop the selected chip, RefreshUI moves the selection to the
// first chip left.
void ChipsStorageView::SetFilter(std::int32_t stage, std::int32_t suitId) {
    KESTROW_PATCHABLE(ChipsStorageView, SetFilter, stage, suitId);
    m_filterStage = stage;
    m_filterSuitId = suitId;
    RefreshUI();
}

// Rebuilds both filter boxes from the accessory table, not from the owned chips, so choices
// without a matching chip also appear, greyed and not clickable. If the table is missing, just the
// "all" entries remain.
void ChipsStorageView::SetFilterContent() {
    ui::SelectableBox::Entries stages{{-1, {app::LT::GetText("ALL"), app::LT::GetText("CHIP_STAR_LEVEL")}}};
    ui::SelectableBox::Entries suits{{-1, {app::LT::GetText("ALL"), app::LT::GetText("SUIT")}}};
    if (const auto* rows = config::TableProfessionAccessory::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            const int stage = row->stage;
            if (std::none_of(stages.begin(), stages.end(),
                             [stage](const auto& e) { return e.first == stage; })) {
                // The first row met for a stage supplies its caption. If two rows share stage 3
                // with profession levels 30 and 40, whichever comes first in the table names the
                // entry and the other is skipped.
                stages.push_back({stage, {app::LT::GetText("GUN_USEABLE_LV", {row->professionLevel})}});
            }
            const int suit = row->suitId;
            if (std::none_of(suits.begin(), suits.end(), [suit](const auto& e) { return e.first == suit; })) {
                suits.push_back({suit, {app::LT::GetText(row->suitNameId)}});
            }
        }
    }
    // A row is offered only when choosing it leaves some chip listed.
    const auto weigh = [this](bool byStage) {
        // The inner function is kept by the box and runs after weigh has returned, so it holds its
        // own copy of byStage. The offer is worked out when a row is drawn, against the filters of
        // that moment.
        return [this, byStage](int key, ui::SelectableItem& row) {
            const bool offered = IsFilterChoiceOffered(byStage, key);
            row.clickable = offered;
            if (ui::Text* text = row.text.Get()) {
                text->SetColor(offered ? app::ColorConfig::white2() : app::ColorConfig::white4());
            }
        };
    };
    // Each box changes its own filter and passes the other one along unchanged. The other value is
    // read when the player picks, not when the box is filled.
    arsenal::FillFilterBox(
        levelFilterBox, std::move(stages), [this](int key) { SetFilter(key, m_filterSuitId); }, weigh(true));
    arsenal::FillFilterBox(
        suitFilterBox, std::move(suits), [this](int key) { SetFilter(m_filterStage, key); }, weigh(false));
}

// Tests a key against the other box's filter and ignores the box's own, so the player can go
// straight from one stage to another. With chips of stage 1 suit 10 and stage 2 suit 20 while suit
// 10 is chosen, stage 1 and "all" are offered and stage 2 is not. That is why it starts from
// sortedAccessories and not from the filtered list.
bool ChipsStorageView::IsFilterChoiceOffered(bool stageBox, std::int32_t key) const {
    KESTROW_PATCHABLE(ChipsStorageView, IsFilterChoiceOffered, stageBox, key);
    const ChipList chips = sortedAccessories();
    const std::int32_t otherFilter = stageBox ? m_filterSuitId : m_filterStage;
    return std::any_of(chips.begin(), chips.end(), [&](const auto& chip) {
        const std::int32_t own = stageBox ? ChipStage(*chip) : chip->suitID();
        const std::int32_t other = stageBox ? chip->suitID() : ChipStage(*chip);
        return (key == -1 || own == key) && (otherFilter == -1 || other == otherFilter);
    });
}

// Puts the screen into its starting state for the content set before. Scrolling comes last because
// RefreshUI may still change the selection and is what fills the list.
void ChipsStorageView::ResetUI(ViewType type) {
    KESTROW_PATCHABLE(ChipsStorageView, ResetUI, type);
    if (DecomposeMessageBox* box = decomposeMsgBox.Get()) {
        box->HideImmidiate();
    }
    for (ui::FadeGroup* fade : {normalFadeGroup.Get(), upgradeFadeGroup.Get()}) {
        if (fade != nullptr) {
            fade->HideImmidiately();
        }
    }
    m_filterStage = -1;
    m_filterSuitId = -1;
    // Both groups were just hidden, so the last view is set to None. RefreshUI then sees a change
    // and fades the wanted group in, even when the same view was open before.
    m_lastViewType = ViewType::None;
    SetViewType(type);
    RefreshUI();
    ScrollToSelectedItem();
}

// Only stores the view; the fade happens in the next RefreshUI, so a caller has to redraw or
// invalidate afterwards.
void ChipsStorageView::SetViewType(ViewType type) {
    KESTROW_PATCHABLE(ChipsStorageView, SetViewType, type);
    m_viewType = type;
}

void ChipsStorageView::OnRefresh() {
    View::OnRefresh();
    RefreshUI();
}

// Redraws the whole screen from the stored ids and the proxy. The steps depend on each other: the
// selection is settled first, then the rows that highlight it, then the panel that describes it.
void ChipsStorageView::RefreshUI() {
    KESTROW_PATCHABLE(ChipsStorageView, RefreshUI);
    // Tests the list before filtering. Filters that match nothing must not end up here, because
    // hiding accessoryRoot is meant for having no chip to offer at all.
    if (sortedAccessories().empty()) {
        ShowObject(noItemsHint, true);
        ShowObject(accessoryRoot, false);
        ShowObject(backMask, false);
        return;
    }
    const ChipList filtered = GetFilterAccessories();
    // Keeps the selection while it is still listed and otherwise takes the first chip, for
    // instance after the selected one was dismantled. With uid 7 selected and 3 and 9 left, 3
    // becomes selected; with nothing left it becomes 0.
    if (std::none_of(filtered.begin(), filtered.end(),
                     [this](const auto& c) { return c->uid() == m_selectedUID; })) {
        m_selectedUID = filtered.empty() ? 0 : filtered.front()->uid();
    }
    ShowObject(noItemsHint, false);
    ShowObject(accessoryRoot, true);
    SetFilterContent();
    // The row function reads the selected uid when it runs, so a row drawn later is highlighted by
    // the current selection.
    if (ui::ListLayoutGroup* list = itemsListLayout.Get()) {
        list->SetData<ChipTemplate>(
            filtered, [this](int, ChipTemplate& row, const std::shared_ptr<data::AccessoryData>& chip) {
                row.SetData(
                    chip, chip->uid() == m_selectedUID,
                    [this](const std::shared_ptr<data::AccessoryData>& clicked) { OnItemClick(clicked); });
            });
    }
    // Null here mostly means the filters left nothing. Both groups are hidden without a fade, and
    // the last view goes back to None so that the next chip fades its group in again.
    const std::shared_ptr<data::AccessoryData> chip = selectedItem();
    if (chip == nullptr) {
        for (ui::FadeGroup* fade : {normalFadeGroup.Get(), upgradeFadeGroup.Get()}) {
            if (fade != nullptr) {
                fade->HideImmidiately();
            }
        }
        m_lastViewType = ViewType::None;
        ShowObject(backMask, false);
        return;
    }
    const bool levelMax = chip->isLevelMax();
    ShowObject(updateTextObj, !levelMax);
    ShowObject(maxLevelTextObj, levelMax);
    ShowObject(backMask, m_viewType == ViewType::Upgrade);
    if (m_viewType == ViewType::Upgrade) {
        FillUpgradeBlock(*chip);
    }
    // At most one of the two buttons shows: putting on for a free chip, taking off for a worn one.
    // Neither shows when the screen was opened without the right to change the build.
    const bool worn = chip->isEquiped();
    ShowObject(inlayBtn, m_canInlayOrRemove && !worn);
    ShowObject(removeBtn, m_canInlayOrRemove && worn);
    const data::ProfessionData* profession = professionData();
    const std::int32_t level = profession != nullptr ? profession->level() : kNoProfessionLevel;
    if (AccessoryInfoPanel* panel =
            (m_viewType == ViewType::Upgrade ? upgradeInfoPanel : normalInfoPanel).Get()) {
        panel->SetData(chip, static_cast<int>(static_cast<ViewType>(m_viewType)), level);
    }
    // Fades only when the view changed, so a redraw after an event does not replay the animation.
    // After a reset the old view is None and there is just a fade in.
    if (m_viewType != m_lastViewType) {
        Fade(m_lastViewType, m_viewType);
        m_lastViewType = m_viewType;
    }
}

// Shows what the next level costs and how likely it is. At the top level there is no next one: the
// chance, cost and arrow are hidden and both level texts are blanked.
void ChipsStorageView::FillUpgradeBlock(const data::AccessoryData& chip) {
    const bool levelMax = chip.isLevelMax();
    ShowObject(upgradeLevelArrow, !levelMax);
    ShowObject(upgradeLevelMax, levelMax);
    ShowObject(upgradeProbObj, !levelMax);
    ShowPart(upgradeCost, !levelMax);
    if (levelMax) {
        engine::ui::SetText(upgradeLevelFrom, "");
        engine::ui::SetText(upgradeLevelTo, "");
        return;
    }
    engine::ui::SetText(upgradeLevelFrom, LevelText(chip.level()));
    // The level is widened to 64 bits before 1 is added, so the sum cannot overflow a 32-bit
    // level.
    engine::ui::SetText(upgradeLevelTo, LevelText(static_cast<std::int64_t>(chip.level()) + 1));
    // Clamped once for both uses, so the percentage and the bar agree; a chance of 1.2 shows as
    // full.
    const float prob = std::clamp(chip.upgradeSuccessProb(), 0.0f, 1.0f);
    engine::ui::SetText(upgradeProb, app::UITimeTexts::ToPercentStr(prob));
    if (ui::Image* fill = upgradeProbFill.Get()) {
        fill->SetFillAmount(prob);
    }
    if (ui::GridLayoutGroup* grid = upgradeCost.Get()) {
        // The collection is held in a local because the grid is given a pointer to its goods and
        // reads them during the call.
        const data::GoodsDataCollection cost = chip.upgradeCostData();
        grid->SetData<CostItem>(&cost.goods(), [](int, CostItem& row, const data::GoodsPtr& goods) {
            if (goods != nullptr) {
                row.SetData(*goods);
            }
        });
    }
}

void ChipsStorageView::Fade(ViewType from, ViewType to) {
    if (ui::FadeGroup* old = ChipFadeOf(*this, from)) {
        old->FadeOut(nullptr);
    }
    if (ui::FadeGroup* shown = ChipFadeOf(*this, to)) {
        shown->FadeIn(nullptr);
    }
}

// Turns a row index into a scroll position, where 1 is the top and 0 the bottom. For 20 chips in 4
// columns there are (20 - 1) / 4 - 1 = 3 scroll rows; index 9 lies in row 2 and gives 1 - 2 / 3,
// about 0.33. Index 19 lies in row 4, would give a negative value and is clamped to 0.
float ChipsStorageView::ScrollPositionOf(int index, int columns, int count) {
    KESTROW_PATCHABLE_STATIC(ChipsStorageView, ScrollPositionOf, index, columns, count);
    // An index of -1 means nothing is selected and leaves the list at the top. The test on columns
    // also keeps the divisions below from dividing by zero.
    if (index < 0 || columns < 1 || count < 1) {
        return 1.0f;
    }
    // Rows past the first that the list can scroll through; none keeps the list at the top.
    const int scrollRows = (count - 1) / columns - 1;
    if (scrollRows <= 0) {
        return 1.0f;
    }
    const float row = static_cast<float>(index / columns);
    return std::clamp(1.0f - row / static_cast<float>(scrollRows), 0.0f, 1.0f);
}

// Builds the filtered list again to find the selected chip's index. It has to be the same list
// RefreshUI drew, or the index would point at another row.
void ChipsStorageView::ScrollToSelectedItem() {
    KESTROW_PATCHABLE(ChipsStorageView, ScrollToSelectedItem);
    ui::ListLayoutGroup* list = itemsListLayout.Get();
    engine::ui::ScrollRect* scroll = arsenal::ScrollOf(itemsListLayout);
    if (list == nullptr || scroll == nullptr) {
        return;
    }
    const ChipList filtered = GetFilterAccessories();
    const auto found = std::find_if(filtered.begin(), filtered.end(),
                                    [this](const auto& chip) { return chip->uid() == m_selectedUID; });
    const int index =
        m_selectedUID != 0 && found != filtered.end() ? static_cast<int>(found - filtered.begin()) : -1;
    scroll->SetVerticalNormalizedPosition(
        ScrollPositionOf(index, list->constraintCount(), static_cast<int>(filtered.size())));
}

// Selects the clicked chip and returns to the normal view. The redraw is immediate and also fades
// the upgrade panel out if it was open.
void ChipsStorageView::OnItemClick(const std::shared_ptr<data::AccessoryData>& chip) {
    KESTROW_PATCHABLE(ChipsStorageView, OnItemClick, chip);
    if (chip == nullptr) {
        return;
    }
    // Has to come before the uid changes, because it marks the chip that is being left, not the
    // one just clicked.
    TagSelectedNotNew();
    m_selectedUID = chip->uid();
    if (m_viewType != ViewType::Normal) {
        SetViewType(ViewType::Normal);
    }
    RefreshUI();
}

// Moves just the Default tag to NotNew; another tag stays as it is. It runs when the player leaves
// a chip, by clicking a row or closing the screen, so a chip keeps its tag while it is being
// looked at.
void ChipsStorageView::TagSelectedNotNew() {
    KESTROW_PATCHABLE(ChipsStorageView, TagSelectedNotNew);
    if (const auto chip = selectedItem();
        chip != nullptr && chip->stateTag() == data::GoodsData::StateTag::Default) {
        chip->stateTag(data::GoodsData::StateTag::NotNew);
    }
}

// Tests the conditions in order and shows a toast for the first that fails; a profession level
// equal to the requirement passes. Nothing is redrawn here: once the proxy reports a changed
// build, the module closes the screen.
void ChipsStorageView::OnClickInlay() {
    KESTROW_PATCHABLE(ChipsStorageView, OnClickInlay);
    const data::ProfessionData* profession = professionData();
    const auto chip = selectedItem();
    if (profession == nullptr) {
        ShowScreenToast(context(), toast, "PROFESSION_DATA_NOT_FOUND", true);
    } else if (chip == nullptr) {
        ShowScreenToast(context(), toast, "CHIP_SELECTED__ONE_CHIP", true);
    } else if (chip->isEquiped()) {
        ShowScreenToast(context(), toast, "CHIP_ALREADY_INLAIED", true);
    } else if (profession->level() < chip->professionLevel()) {
        ShowScreenToast(context(), toast, "TOAST_GUN_UPGRADE_REQUIRE_PROFESSION_LV", true);
    } else if (ProfessionProxy* professions = context().proxy<ProfessionProxy>()) {
        professions->ChangeBuildAccessory(profession->id(), m_slotIndex, chip->uid());
    }
}

// Sends the same request as putting on, with -1 in place of the chip's uid to empty the slot.
// Missing pieces are passed over silently, as RefreshUI offers the button just for a worn chip.
void ChipsStorageView::OnClickRemove() {
    KESTROW_PATCHABLE(ChipsStorageView, OnClickRemove);
    const data::ProfessionData* profession = professionData();
    const auto chip = selectedItem();
    ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    if (profession != nullptr && chip != nullptr && chip->isEquiped() && professions != nullptr) {
        professions->ChangeBuildAccessory(profession->id(), m_slotIndex, -1);
    }
}

// Only opens the upgrade view; the request itself is sent by OnClickUpgradeSure.
void ChipsStorageView::OnClickUpgrade() {
    KESTROW_PATCHABLE(ChipsStorageView, OnClickUpgrade);
    const auto chip = selectedItem();
    if (chip != nullptr && chip->isLevelMax()) {
        ShowScreenToast(context(), toast, "GENRAL_LEVEL_MAX", true);
        return;
    }
    SetViewType(ViewType::Upgrade);
    Invalidate();
}

void ChipsStorageView::OnClickBack() {
    KESTROW_PATCHABLE(ChipsStorageView, OnClickBack);
    SetViewType(ViewType::Normal);
    Invalidate();
}

// Checks the level again although OnClickUpgrade did so, because the upgrade view stays open after
// a success and the chip may have reached its top level there. The cost is checked next, and the
// toast names what is lacking.
void ChipsStorageView::OnClickUpgradeSure() {
    KESTROW_PATCHABLE(ChipsStorageView, OnClickUpgradeSure);
    const auto chip = selectedItem();
    if (chip == nullptr) {
        ShowScreenToast(context(), toast, "CHIP_SELECTED__ONE_CHIP", true);
        return;
    }
    if (chip->isLevelMax()) {
        ShowScreenToast(context(), toast, "GENRAL_LEVEL_MAX", true);
        return;
    }
    const data::GoodsDataCollection cost = chip->upgradeCostData();
    if (!cost.isEnough()) {
        const framework::FormatArg args[] = {cost.notEnoughName()};
        ShowScreenToast(context(), toast, "TOAST_UPGRADE_LACK_OF", true, args);
        return;
    }
    if (ProfessionProxy* professions = context().proxy<ProfessionProxy>()) {
        professions->UpgradeAccessory(chip->uid());
    }
}

// A worn chip is refused with a toast that names its wearer. If the wearer cannot be looked up,
// the toast still appears, with an empty name. Otherwise the player is asked to confirm first.
void ChipsStorageView::OnClickDecompose() {
    KESTROW_PATCHABLE(ChipsStorageView, OnClickDecompose);
    const auto chip = selectedItem();
    if (chip == nullptr) {
        ShowScreenToast(context(), toast, "CHIP_SELECTED__ONE_CHIP", true);
        return;
    }
    if (chip->isEquiped()) {
        const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
        const data::ProfessionData* wearer =
            professions != nullptr ? professions->GetData(chip->equipedProfessionID()) : nullptr;
        const std::string name = wearer != nullptr ? wearer->name() : std::string();  // the argument views it
        const framework::FormatArg args[] = {name};
        ShowScreenToast(context(), toast, "MSG_BOX_ACCESSORY_ALREADY_INSTALLED_ON", true, args);
        return;
    }
    ShowDecompose();
}

// Opens the confirmation box; nothing is sent until its callback runs OnConfirmDecompose.
void ChipsStorageView::ShowDecompose() {
    KESTROW_PATCHABLE(ChipsStorageView, ShowDecompose);
    const auto chip = selectedItem();
    if (DecomposeMessageBox* box = decomposeMsgBox.Get(); box != nullptr && chip != nullptr) {
        box->SetData(*chip, [this] { OnConfirmDecompose(); });
    }
}

void ChipsStorageView::OnConfirmDecompose() {
    KESTROW_PATCHABLE(ChipsStorageView, OnConfirmDecompose);
    // The chip may have been put on meanwhile: a worn chip is not dismantled.
    const auto chip = selectedItem();
    ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    if (chip != nullptr && !chip->isEquiped() && professions != nullptr) {
        professions->DecomposeAccessory(chip->uid());
    }
}

// ---- ChipsStorageModule ----

void ChipsStorageModule::OnInit() {
    // Connects the screen at both ends: profession events coming in from the proxy's side, and
    // button names going out to the view's click methods.
    KESTROW_PATCHABLE(ChipsStorageModule, OnInit);
    StackMediator::OnInit();
    // Putting a chip on or taking it off changes the build and so finishes the visit. The IsActive
    // test keeps the event from running Close, with its tagging, on a screen that is not open.
    eventObserver()->Register(names::Profession::BUILD_CHANGED, framework::Callback<>([this] {
                                  if (IsActive()) {
                                      Close();
                                  }
                              }));
    eventObserver()->Register(names::Profession::ACCESSORY_DECOMPOSED,
                              framework::Callback<>::Bind<&ChipsStorageModule::OnDataChanged>(this));
    eventObserver()->Register(names::Profession::ACCESSORY_INFO_UPDATE,
                              framework::Callback<>::Bind<&ChipsStorageModule::OnDataChanged>(this));
    eventObserver()->Register(names::Profession::ACCESSORY_UPGRADE_SUCCESS,
                              framework::Callback<>::Bind<&ChipsStorageModule::OnUpgradeSuccess>(this));
    eventObserver()->Register(names::Profession::ACCESSORY_UPGRADE_FAILED,
                              framework::Callback<>::Bind<&ChipsStorageModule::OnUpgradeFailed>(this));
    using Click = void (ChipsStorageView::*)();
    // To add a button, add its name and a view method without parameters here; the loop below does
    // the registering.
    static constexpr std::pair<std::string_view, Click> kChipClicks[] = {
        {"OnClickInlay", &ChipsStorageView::OnClickInlay},
        {"OnClickRemove", &ChipsStorageView::OnClickRemove},
        {"OnClickUpgrade", &ChipsStorageView::OnClickUpgrade},
        {"OnClickUpgradeSure", &ChipsStorageView::OnClickUpgradeSure},
        {"OnClickBack", &ChipsStorageView::OnClickBack},
        {"OnClickDecompose", &ChipsStorageView::OnClickDecompose},
    };
    for (const auto& [name, click] : kChipClicks) {
        // The lambda gets its own copy of the method pointer. The view is fetched at the click, so
        // a click without a view does nothing.
        RegisterUIHandler(std::string(name), [this, click = click](framework::UIArgs) {
            if (ChipsStorageView* view = innerView()) {
                (view->*click)();
            }
        });
    }
}

void ChipsStorageModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    ChipsStorageView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // The pointer form of any_cast gives null for a body of another type instead of throwing. Zero
    // ids and no right to change the build then make the view list all owned chips.
    const auto* open = std::any_cast<OpenData>(&data);
    if (open == nullptr) {
        arsenal::Report("ChipsStorage opened without its open data: every chip, none selected");
        view->SetContent(0, 0, 0, false);
    } else {
        view->SetContent(open->uid, open->professionID, open->slotID, open->canInlay);
    }
    view->ResetUI(ChipsStorageView::ViewType::Normal);
}

// Marks the selected chip as seen before the base class closes the screen, while the view can
// still be asked for its selection.
void ChipsStorageModule::Close() {
    KESTROW_PATCHABLE(ChipsStorageModule, Close);
    if (ChipsStorageView* view = innerView()) {
        view->TagSelectedNotNew();
    }
    StackMediator::Close();
}

// Saves what SetContext needs to rebuild the screen, as ids and not pointers, since chips may
// change before it returns. A profession or chip that can no longer be found leaves its field at
// the default. The filters are not saved, as ResetUI clears them.
framework::StackContextPtr ChipsStorageModule::GetContext() {
    KESTROW_PATCHABLE(ChipsStorageModule, GetContext);
    auto context = std::make_shared<Context>();
    if (ChipsStorageView* view = innerView()) {
        context->viewType = view->viewType();
        if (const data::ProfessionData* profession = view->professionData()) {
            context->openData.professionID = profession->id();
        }
        if (const auto chip = view->selectedItem()) {
            context->openData.uid = chip->uid();
        }
        context->openData.slotID = view->slotIndex();
        context->openData.canInlay = view->canInlayOrRemove();
    }
    return context;
}

// Restores the screen along the same path as OnOpen, but with the saved view instead of Normal. A
// null context or one of another type fails the cast, and the view is left alone.
void ChipsStorageModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(ChipsStorageModule, SetContext, context);
    StackMediator::SetContext(context);
    const auto* saved = dynamic_cast<const Context*>(context.get());
    ChipsStorageView* view = innerView();
    if (saved == nullptr || view == nullptr) {
        return;
    }
    const OpenData& open = saved->openData;
    view->SetContent(open.uid, open.professionID, open.slotID, open.canInlay);
    view->ResetUI(saved->viewType);
}

void ChipsStorageModule::OnDataChanged() {
    if (ChipsStorageView* view = innerView()) {
        view->Invalidate();
    }
}

// The view type is not changed, so the player stays in the upgrade view and the redraw shows the
// next level's cost and chance.
void ChipsStorageModule::OnUpgradeSuccess() {
    if (ChipsStorageView* view = innerView()) {
        view->Invalidate();
        ShowScreenToast(context(), view->toast, "CHIP_STRENGTHEN_SUCCESS", false);
    }
}

// A failed try redraws too, so the panel reads the chip and the cost afresh.
void ChipsStorageModule::OnUpgradeFailed() {
    if (ChipsStorageView* view = innerView()) {
        ShowScreenToast(context(), view->toast, "CHIP_STRENGTHEN_FAILURE", true);
        view->Invalidate();
    }
}

}  // namespace kestrow::hall
