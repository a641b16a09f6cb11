/*
 * Draws the hero screen and answers its clicks. The view holds just the id of the shown profession
 * and looks its data up again on every refresh, handing the row to the info panel, list, gun slot
 * and chip grid. A click in the list goes from the item to the group, which marks it and calls
 * back into the view, which stores the id and redraws. The module feeds the view from outside: it
 * sets the id on open or context restore, redraws on profession and squad events, and turns button
 * clicks into proxy requests, toasts or other screens.
 */
#include "hall/arsenal/HeroSelectionModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "app/util/SceneObjectHelper.h"
#include "config/constants/CommonConfig.h"
#include "config/constants/LockConfig.h"
#include "config/rows/SharedRows.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/ChipsStorageModule.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::LevelText;
using arsenal::ShowObject;
using arsenal::ShowPart;

// Chips are drawn for slots 0 to 2. The "/3" texts and the suit thresholds in HeroChipPanel and
// HeroSuitPanelItem are written as literals, so a change here has to be carried over to them.
constexpr int kHeroChipSlots = 3;

// Null when the proxy is missing as well as when it gives no row, so callers need a single null
// check for both.
const data::ProfessionData* HeroProfession(const framework::Context& context, std::int32_t id) {
    const ProfessionProxy* professions = context.proxy<ProfessionProxy>();
    return professions != nullptr ? professions->GetData(id) : nullptr;
}

// The profession in the player's battle build, or 0 without an account proxy. The list sign, the
// battle buttons and the opening of the screen all compare with or start from this id.
std::int32_t HeroBuildProfessionID(const framework::Context& context) {
    const MainPlayerProxy* account = context.proxy<MainPlayerProxy>();
    return account != nullptr ? account->build().professionID() : 0;
}

// Without an account proxy the level counts as 0, so a level-up that needs a player level of 1 or
// more ends in the requirement toast and not in a request.
std::int32_t HeroAccountLevel(const framework::Context& context) {
    const MainPlayerProxy* account = context.proxy<MainPlayerProxy>();
    return account != nullptr ? account->data().level() : 0;
}

void HeroSetSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

// One skill's lock and unlock faces on the info panel.
void HeroSkillFaces(const data::ProfessionSkillGroupData* group,
                    const engine::Handle<engine::GameObject>& lockObj,
                    const engine::Handle<engine::GameObject>& unlockObj,
                    const engine::Handle<ui::Image>& lockIcon,
                    const engine::Handle<engine::ui::Text>& lockTip,
                    const engine::Handle<ui::Image>& unlockIcon,
                    const engine::Handle<engine::ui::Text>& unlockTip) {
    // The first skill stands for the whole group. A missing group and an empty one both end as
    // null here.
    const data::ProfessionSkillData* skill =
        group != nullptr && !group->skills().empty() ? group->skills().front().get() : nullptr;
    // With no skill to show, both faces are hidden, so neither keeps showing the previous hero's
    // skill.
    if (skill == nullptr) {
        ShowObject(lockObj, false);
        ShowObject(unlockObj, false);
        return;
    }
    // The two faces are exact opposites, yet both are filled below whichever one is visible, so
    // neither holds stale content.
    ShowObject(lockObj, skill->isLocked());
    ShowObject(unlockObj, !skill->isLocked());
    HeroSetSprite(lockIcon, skill->icon());
    HeroSetSprite(unlockIcon, skill->icon());
    // The group can be read without another check: a skill was found, so the group is not null.
    // The level in the tip comes from the group, while the locked flag comes from the skill.
    engine::ui::SetText(lockTip, app::LT::GetText("GENRAL_CLASSES_SKILL", {group->unlockProfessionLevel()}));
    engine::ui::SetText(unlockTip, skill->name());
}

}  // namespace

// ---- ProfessionSelectionItem ----

ProfessionSelectionItem::ProfessionSelectionItem() {
    RegisterHandlers<ProfessionSelectionItem>({{"OnClickItem", &ProfessionSelectionItem::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionSelectionItem);
}

// Binds one list row to a profession. The callback and id are stored before the null check, so a
// row given no data gets id 0 and ignores clicks, though its texts and images stay as they were.
void ProfessionSelectionItem::SetData(const data::ProfessionData* data, bool isShowLevelUp, bool isSelected,
                                      std::function<void(std::int32_t)> action) {
    KESTROW_PATCHABLE(ProfessionSelectionItem, SetData, data, isShowLevelUp, isSelected, action);
    m_action = std::move(action);
    m_professionID = data != nullptr ? data->id() : 0;
    if (data == nullptr) {
        return;
    }
    gameObject().SetName("profession_" + std::to_string(data->id()));
    engine::ui::SetText(professionName, data->name());
    engine::ui::SetText(level, LevelText(data->level()));
    engine::ui::SetText(levelMax, std::to_string(data->curOwnProfExpCanLevelUp2MaxLevel()));
    // The list uses two sprites per profession, told apart by suffix: an icon named "x" becomes
    // "x_selected" or "x_normal".
    HeroSetSprite(icon, data->icon() + (isSelected ? "_selected" : "_normal"));
    HeroSetSprite(image, data->imageSmall());
    if (ui::RadioObjects* radio = selectRadio.Get()) {
        radio->Radio(isSelected);
    }
    // Being in the battle build wins over the lock state. The chosen entry is both the index for
    // the sign radio and the value that the tutorial jump query reads later, so the enum order has
    // to match the radio's objects.
    m_signEntry = data->id() == HeroBuildProfessionID(framework::ContextOf(*this)) ? InBattleBuild
                  : data->isLocked()                                               ? Locked
                                                                                   : Unlocked;
    if (ui::RadioObjects* radio = signRadio.Get()) {
        radio->Radio(m_signEntry);
    }
    if (ui::FadeGroup* fade = selectFadeGroup.Get()) {
        isSelected ? fade->FadeIn(nullptr) : fade->FadeOut(nullptr);
    }
    // One condition drives both the target-level object and the level-up tag, so they appear and
    // vanish together.
    const bool canLevelUp = data->canUpgrade();
    ShowObject(levelToObj, canLevelUp);
    ShowObject(levelUpTag, canLevelUp);
}

void ProfessionSelectionItem::OnClickItem() {
    KESTROW_PATCHABLE(ProfessionSelectionItem, OnClickItem);
    // Id 0 marks a row without a profession, and such a row must not reach the selection code.
    if (m_action && m_professionID != 0) {
        m_action(m_professionID);
    }
}

// ---- ProfessionSelectionGroup ----

void ProfessionSelectionGroup::Awake() {
    // The template serves as the source for the list rows and is not a row itself, so it is hidden
    // before the list is filled.
    ShowPart(profSelectionItemTemplate, false);
}

// Takes a list of professions to show, or null for all that the proxy knows. An empty list is not
// the same as null: it gives an empty group.
void ProfessionSelectionGroup::SetData(std::int32_t selectedID, bool isShowTag,
                                       const std::vector<const data::ProfessionData*>* professions) {
    m_isShowTag = isShowTag;
    // Ids are kept and not the pointers handed in, so Refresh can look each profession up again
    // and draws its current data.
    m_professions.clear();
    std::vector<const data::ProfessionData*> all;
    if (professions == nullptr) {
        if (const ProfessionProxy* proxy = framework::ContextOf(*this).proxy<ProfessionProxy>()) {
            all = proxy->GetAllData();
        }
        // The local vector is declared outside the branch because this pointer is still read by
        // the loop below.
        professions = &all;
    }
    for (const data::ProfessionData* profession : *professions) {
        if (profession != nullptr) {
            m_professions.push_back(profession->id());
        }
    }
    // No callback here: the view calls SetData from its own refresh, and a callback would lead
    // back through OnSelectProfession into another refresh.
    _Select(selectedID, false);
}

// Shared by clicks and by code. The list is redrawn before the callback runs, so the new mark is
// in place even when the view stops early for a locked profession and does not refill the list.
void ProfessionSelectionGroup::_Select(std::int32_t professionID, bool willCallback) {
    m_selectedID = professionID;
    Refresh();
    if (willCallback && onSelectedCallback) {
        onSelectedCallback(professionID);
    }
}

void ProfessionSelectionGroup::Refresh() {
    const ProfessionSelectionItem* templ = profSelectionItemTemplate.Get();
    engine::Transform* root = professionSelectionItemRoot.Get();
    if (templ != nullptr && root != nullptr) {
        // The selection is turned into an index, with -1 when the id is not in the list, so no row
        // is marked then. Should an id occur twice, the first row alone is marked. With ids 4, 7,
        // 9 and 7 selected, the index is 1.
        const auto selected = std::find(m_professions.begin(), m_professions.end(), m_selectedID);
        const long selectedIndex = selected != m_professions.end() ? selected - m_professions.begin() : -1;
        app::SceneObjectHelper::SetListContent(
            *templ, root, &m_profItems, &m_professions,
            [this, selectedIndex](int i, ProfessionSelectionItem& item, const std::int32_t& id) {
                // Each row gets the data found now for its id. Its click comes back through
                // _Select with the callback switched on, unlike a selection made by SetData.
                item.SetData(HeroProfession(framework::ContextOf(*this), id), false, i == selectedIndex,
                             [this](std::int32_t chosen) { _Select(chosen, true); });
            });
    }
    // Vertical scrolling is enabled just when the content is taller than the visible area: content
    // 900 high in a view of 700 scrolls, content 700 high does not. It is measured after the rows
    // are set, as they make up the content.
    if (engine::ui::ScrollRect* scroll = scrollRect.Get()) {
        const engine::ui::RectTransform* content = scroll->content();
        scroll->vertical = content != nullptr && content->rect().height > scroll->viewRect().rect().height;
    }
}

// ---- HeroInfoPanel ----

void HeroInfoPanel::Awake() {
    ShowPart(propertyTemplate, false);
}

// The filled part of the exp bar, kept within 0 to 1. With 150 of 600 it gives 0.25; with 700 of
// 600 the clamp gives 1. The early return also keeps a zero need out of the division.
float HeroInfoPanel::ExpShare(std::int64_t levelExp, std::int64_t nextLevelExp) {
    // A level row without a next need (the last level, or a broken row) shows a full bar.
    if (nextLevelExp <= 0) {
        return 1.0f;
    }
    // Both operands are cast first, since an integer division would give 0 for every partly filled
    // bar.
    return std::clamp(static_cast<float>(levelExp) / static_cast<float>(nextLevelExp), 0.0f, 1.0f);
}

// Fills the whole panel for one profession. ShowExp compares with the values of the previous call,
// so calling this again for the same profession after a gain is what makes the bar move.
void HeroInfoPanel::SetData(const data::ProfessionData& data) {
    engine::ui::SetText(professionName, data.name());
    engine::ui::SetText(levelText, LevelText(data.level()));
    HeroSetSprite(profIcon, data.icon());
    engine::ui::SetText(exp, std::to_string(data.levelExp()) + "/" + std::to_string(data.nextLevelExp()));
    ShowExp(data);
    ShowRadar(data);
    // At the last level the normal block gives way to the max-level tag, and the cost item is
    // hidden too.
    const bool levelMax = data.isLevelMax();
    ShowObject(commonObj, !levelMax);
    ShowObject(maxLevelTag, levelMax);
    // The tip speaks of the level to be reached: at level 7 the argument is 8.
    engine::ui::SetText(levelupTips, app::LT::GetText("MISSION_CLASSES_LEVELUP_TITLE_3", {data.level() + 1}));
    const auto& cost = data.levelUpCost().goods();
    // The cost item shows the first good of the cost, so it is hidden when the list is empty. The
    // same two conditions guard the front() call below, which must not run on an empty list.
    ShowPart(levelUpCost, !levelMax && !cost.empty());
    if (GoodsItem* item = levelUpCost.Get(); item != nullptr && !levelMax && !cost.empty()) {
        item->SetData(cost.front());
    }

    const PropertyItem* templ = propertyTemplate.Get();
    engine::Transform* root = propertyRoot.Get();
    if (templ != nullptr && root != nullptr) {
        const auto& spans = data.displayPropertySpan().spans();
        app::SceneObjectHelper::SetListContent(
            *templ, root, &m_properties, &spans,
            [](int, PropertyItem& item, const data::PropertySpanData& span) { item.SetData(span); });
    }

    // Both skills go through the same helper, each with its own group and its own set of parts.
    HeroSkillFaces(data.activeSkillGroup(), activeSkillLockObj, activeSkillUnlockObj, activeSkillLockIcon,
                   activeSkillLockTip, activeSkillUnlockIcon, activeSkillUnlockTip);
    HeroSkillFaces(data.ultimateSkillGroup(), ultimateSkillLockObj, ultimateSkillUnlockObj,
                   ultimateSkillLockIcon, ultimateSkillLockTip, ultimateSkillUnlockIcon,
                   ultimateSkillUnlockTip);
}

// Moves the exp bar to the new value. With an effect that can also count numbers it plays from exp
// to exp, with a plain effect from share to share, and without an effect it sets the fill
// directly.
void HeroInfoPanel::ShowExp(const data::ProfessionData& data) {
    const float share = ExpShare(data.levelExp(), data.nextLevelExp());
    // Has to be worked out before the shown values are overwritten at the end, as it tells a gain
    // of the same profession from a switch to another.
    const bool same = data.id() == m_shownID;
    if (ui::SliderEffect* effect = expEffect.Get()) {
        auto* number = effect->GetComponent<ui::SliderEffectExtend>();
        // The number effect needs a real next need and an exp within it. Otherwise the plain
        // effect below plays with the share, which ExpShare has already limited to 1. As examples
        // for the start value: level 4 going from 80 to 120 exp runs from 80, while a rise to
        // level 5 with 30 exp runs from 0.
        if (number != nullptr && data.nextLevelExp() > 0 && data.levelExp() <= data.nextLevelExp()) {
            // The gain in exp beside the bar; a level gained since starts the new level's bar empty.
            const std::int64_t from = !same ? data.levelExp() : data.level() == m_shownLevel ? m_shownExp : 0;
            number->Play(static_cast<float>(from), static_cast<float>(data.levelExp()),
                         static_cast<float>(data.nextLevelExp()));
        } else {
            // Another profession's bar starts where it is; a gain of the shown one runs up to it.
            effect->Play(same ? m_shownShare : share, share);
        }
    } else if (ui::Image* fill = expFill.Get()) {
        fill->SetFillAmount(share);
    }
    // Remembers what is now on the bar as the starting point for the next call. These four belong
    // together: updating just some of them would start the next run from a mix of two states.
    m_shownID = data.id();
    m_shownShare = share;
    m_shownLevel = data.level();
    m_shownExp = data.levelExp();
}

// The radar's corners are the configured attributes; a row with fewer values than corners, or
// a configuration with fewer maxima, draws only the corners both give.
void HeroInfoPanel::ShowRadar(const data::ProfessionData& data) {
    ui::PolygonChart* chart = radarChart.Get();
    const auto& table = data.table();
    if (chart == nullptr || !table) {
        return;
    }
    const std::vector<std::string>& titles = config::CommonConfig::radarAttributes();
    const std::vector<float>& maxima = config::CommonConfig::radarAttributesMax();
    // All three lists are cut to the shortest length, so index n means the same attribute in each.
    // With 6 titles, 5 maxima and 6 values, 5 corners are drawn.
    const std::size_t corners = std::min({titles.size(), maxima.size(), table->radarAttributesNow.size()});
    // Fewer than three corners make no area, so the chart object is hidden. It is switched back on
    // here when a later profession has enough.
    chart->gameObject().SetActive(corners >= 3);
    if (corners < 3) {
        return;
    }
    chart->SetData(std::span(titles).first(corners), std::span(table->radarAttributesNow).first(corners),
                   std::span(maxima).first(corners), chart->radius);
}

// ---- HeroChipPanel ----

HeroChipPanel::HeroChipPanel() {
    RegisterHandlers<HeroChipPanel>({{"OnClickItem", &HeroChipPanel::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(HeroChipPanel);
}

// Draws one chip slot, filled or empty. The slot and callback are stored before the null check, so
// an empty slot can be clicked too and reports its own index.
void HeroChipPanel::SetData(const data::AccessoryData* data, std::int32_t slotIndex,
                            std::function<void(std::int32_t)> action, std::int32_t suitCount) {
    KESTROW_PATCHABLE(HeroChipPanel, SetData, data, slotIndex, action, suitCount);
    slot = slotIndex;
    m_action = std::move(action);
    if (data == nullptr) {
        if (ui::RadioObjects* radio = noneRadio.Get()) {
            radio->Radio(0);
        }
        // An empty slot shows the mark of the accessory type that belongs to its index, and the
        // rest of the parts are left alone behind the radio's first face.
        HeroSetSprite(typeMark, app::UIQualityTables::GetAccessoryTypeIcon(slotIndex) + "_mark");
        return;
    }
    ShowPart(suitName, true);
    engine::ui::SetText(suitName, data->suitName());
    // The full-suit tip and the counter take turns: a count of 2 shows "2/3", and 3 hides the
    // counter and shows the tip.
    ShowPart(suitFullTips, suitCount > 2);
    ShowPart(count, suitCount < 3);
    engine::ui::SetText(count, std::to_string(suitCount) + "/3");
    if (ui::RadioObjects* radio = noneRadio.Get()) {
        radio->Radio(1);
    }
    HeroSetSprite(icon, data->icon());
    HeroSetSprite(iconBg, data->iconBg());
    HeroSetSprite(typeIcon, data->typeIcon());
    if (ui::UIRepeat* stars = starRepeat.Get()) {
        // The stage is limited to what the star row can show, and a negative stage gives no stars.
        stars->SetRepeatCount(std::clamp(data->stage(), 0, GoodsItem::kMaxStars));
    }
    ShowObject(tagUp, data->canUpgrade());
}

void HeroChipPanel::OnClickItem() {
    KESTROW_PATCHABLE(HeroChipPanel, OnClickItem);
    if (m_action) {
        m_action(slot);
    }
}

// ---- the rest of the hero family ----

void HeroSuitPanelItem::SetData(const data::AccessoryData* data, std::int32_t count) {
    // Without a chip both texts are hidden. With one, the name stays visible and the counter
    // disappears once the suit has 3 pieces.
    ShowPart(nameText, data != nullptr);
    ShowPart(countText, data != nullptr && count < 3);
    if (data != nullptr) {
        engine::ui::SetText(nameText, data->suitName());
        engine::ui::SetText(countText, std::to_string(count) + "/3");
    }
}

void HeroSuitPanel::SetData(const data::ProfessionData& /*profession*/) {}

// Picks the chip of higher quality. A null loses against any chip, two nulls give null, and on
// equal quality the first argument is kept.
const data::AccessoryData* HeroSuitPanel::GetMaxPromoteData(const data::AccessoryData* d1,
                                                            const data::AccessoryData* d2) {
    if (d1 == nullptr || d2 == nullptr) {
        return d1 != nullptr ? d1 : d2;
    }
    return d2->quality() > d1->quality() ? d2 : d1;
}

const data::AccessoryData* HeroSuitPanel::GetMaxPromoteData(
    const std::vector<const data::AccessoryData*>& chips) {
    // Starting from null lets the pairwise version handle the first chip, null entries and an
    // empty list, which gives null. As ties keep the earlier chip, qualities 3, 5, 5 give the
    // second one.
    const data::AccessoryData* best = nullptr;
    for (const data::AccessoryData* chip : chips) {
        best = GetMaxPromoteData(best, chip);
    }
    return best;
}

ProfessionSelectGunItem::ProfessionSelectGunItem() {
    RegisterHandlers<ProfessionSelectGunItem>({{"OnClick", &ProfessionSelectGunItem::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionSelectGunItem);
}

void ProfessionSelectGunItem::SetData(const data::GunData& gun, bool isSelected, OnGunClick onClickCallback) {
    KESTROW_PATCHABLE(ProfessionSelectGunItem, SetData, gun, isSelected, onClickCallback);
    // The row keeps the uid and not the gun, so that a click can ask for the gun afresh.
    m_gunUID = gun.uid();
    m_onClickCallback = std::move(onClickCallback);
    ShowObject(selected, isSelected);
    HeroSetSprite(image, gun.image());
    engine::ui::SetText(title, gun.name());
    engine::ui::SetText(level, LevelText(gun.displayLevel()));
}

void ProfessionSelectGunItem::OnClick() {
    KESTROW_PATCHABLE(ProfessionSelectGunItem, OnClick);
    // Looked up again: the gun may have been spent since the row was drawn.
    if (const data::GunData* gun = arsenal::OwnedGun(m_gunUID); gun != nullptr && m_onClickCallback) {
        m_onClickCallback(*gun);
    }
}

// ---- HeroSelectionView ----

HeroSelectionView::HeroSelectionView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(HeroSelectionView);
}

void HeroSelectionView::Awake() {
    View::Awake();
    BindProfessionList();
}

// Called from Awake and again from every refresh, since the list handle may not resolve the first
// time. A callback that is already set is kept, so repeated calls change nothing.
void HeroSelectionView::BindProfessionList() {
    ProfessionSelectionGroup* list = professionSelection.Get();
    if (list != nullptr && !list->onSelectedCallback) {
        list->onSelectedCallback = [this](std::int32_t id) { OnSelectProfession(id); };
    }
}

// Looked up by id on each call, so no pointer to profession data is kept between refreshes. Null
// when the id is unknown, and callers have to expect that.
const data::ProfessionData* HeroSelectionView::selectedProfession() const {
    KESTROW_PATCHABLE(HeroSelectionView, selectedProfession);
    return HeroProfession(context(), m_curProfessionID);
}

// Stores the id and draws nothing. The caller asks for the redraw afterwards, as
// OnSelectProfession and the module do.
void HeroSelectionView::SetContent(std::int32_t curProfessionID) {
    KESTROW_PATCHABLE(HeroSelectionView, SetContent, curProfessionID);
    m_curProfessionID = curProfessionID;
}

void HeroSelectionView::OnSelectProfession(std::int32_t professionID) {
    KESTROW_PATCHABLE(HeroSelectionView, OnSelectProfession, professionID);
    SetContent(professionID);
    InvalidateNow();
}

// Redraws in three steps: the choice between the locked and unlocked halves, then the avatar, then
// the details. An unknown profession hides both halves; a locked one gets the avatar and the lock
// panel but no details.
void HeroSelectionView::OnRefresh() {
    View::OnRefresh();
    BindProfessionList();
    const data::ProfessionData* profession = selectedProfession();
    if (profession == nullptr) {
        ShowPart(lockPanel, false);
        ShowObject(professionUnlockObj, false);
        return;
    }
    ShowPart(lockPanel, profession->isLocked());
    ShowObject(professionUnlockObj, !profession->isLocked());
    // Done before the locked case returns, so a locked hero can be seen on the model as well.
    if (ui::UIModel* model = avatarModel.Get()) {
        const ShownGun held = ShownGunOf(profession);
        model->ShowAvatar(profession->id(), held.id, held.quality, nullptr);
    }
    if (profession->isLocked()) {
        if (ProfessionLockPanel* panel = lockPanel.Get()) {
            panel->ResetPanel(m_curProfessionID);
        }
        // The list and the details stay as last drawn; the list marks a clicked item itself.
        return;
    }
    SetName("hero_selection_" + std::to_string(profession->id()));
    if (HeroInfoPanel* panel = infoPanel.Get()) {
        panel->SetData(*profession);
    }
    if (ProfessionSelectionGroup* list = professionSelection.Get()) {
        // Draws the list with the current selection and without a callback, so it cannot start
        // another refresh from within this one.
        list->SetData(m_curProfessionID, true);
    }
    RefreshLockState(*profession);
    RefreshSelectedGuns(*profession);
    RefreshChips(*profession);
    SetLockTips();
}

// Sets the buttons and level faces from three facts: in the battle build, unlocked, and at the
// last level.
void HeroSelectionView::RefreshLockState(const data::ProfessionData& profession) {
    const bool inBuild = profession.id() == HeroBuildProfessionID(context());
    ShowObject(buttonOnBattleObj, inBuild);
    ShowObject(buttonBattleObj, !inBuild);
    engine::ui::SetText(professionCups, std::to_string(profession.cups()));
    const bool unlocked = !profession.isLocked();
    const bool levelMax = profession.isLevelMax();
    // Ready means enough exp and enough goods. The required player level is not part of it and is
    // tested by OnClickLevelUp when the player asks.
    const bool ready = profession.isExpEnough() && profession.levelUpCost().isEnough();
    ShowObject(exchangeObj, levelMax);
    ShowPart(primGun, unlocked);
    ShowObject(selectObj, unlocked);
    // For an unlocked profession exactly one of these three objects shows: max level first, then
    // ready or not ready. With enough exp but too few goods, the not-enough object shows, and
    // OnClickLevelUpNotEnough names what is missing.
    ShowObject(maxLevelObj, unlocked && levelMax);
    ShowObject(levelUpEnoughObj, unlocked && ready && !levelMax);
    ShowObject(levelUpNotEnoughObj, unlocked && !levelMax && !ready);
}

void HeroSelectionView::RefreshSelectedGuns(const data::ProfessionData& profession) {
    if (ui::PreparationGunItem* slot = primGun.Get()) {
        slot->SetData(profession.primaryGunData(), true,
                      [this](const data::GunData* clicked) { OnGunClick(clicked, true); });
    }
}

// Opens the gun screen for a slot. A gun in the slot opens on itself; an empty slot opens on a
// replaceable gun of that slot's kind, or shows a toast when there is none.
void HeroSelectionView::OnGunClick(const data::GunData* gun, bool isPrim) {
    KESTROW_PATCHABLE(HeroSelectionView, OnGunClick, gun, isPrim);
    GunModule::OpenData open;
    open.professionID = m_curProfessionID;
    open.isPrimary = isPrim;
    if (gun != nullptr) {
        open.gunUID = gun->uid();
        OpenScreen(app::Modules::Gun, framework::Body(open));
        return;
    }
    // The profession is needed just for the empty slot, where its lists of replaceable guns decide
    // what happens.
    const data::ProfessionData* profession = selectedProfession();
    if (profession == nullptr) {
        return;
    }
    const std::vector<const data::GunData*> usable =
        isPrim ? profession->replaceablePrimaryGuns() : profession->replaceableSecondaryGuns();
    // Tested before front() is read below, which is not allowed on an empty list.
    if (usable.empty()) {
        ShowScreenToast(
            context(), toast,
            isPrim ? "PROFESSION_NOT_ACQUIRE_PRIMARY_GUN" : "PROFESSION_NOT_ACQUIRE_SECONDARY_GUN", true);
        return;
    }
    // An empty slot with usable guns opens the gun screen on the first of them for that slot.
    open.gunUID = usable.front()->uid();
    OpenScreen(app::Modules::Gun, framework::Body(open));
}

// Builds one entry per slot and lets the grid draw them. Empty slots stay in the vector as null,
// so the position in the grid is also the slot index given to the panel and later to the chip
// storage.
void HeroSelectionView::RefreshChips(const data::ProfessionData& profession) {
    ui::GridLayoutGroup* grid = chipGroup.Get();
    if (grid == nullptr) {
        return;
    }
    const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    std::vector<std::shared_ptr<data::AccessoryData>> chips;
    for (int slotIndex = 0; slotIndex < kHeroChipSlots; ++slotIndex) {
        const std::int64_t uid = profession.build().GetAccessotyUID(slotIndex);
        // A uid of 0 or less means no chip is worn. A uid the proxy cannot resolve is drawn as an
        // empty slot as well.
        chips.push_back(professions != nullptr && uid > 0 ? professions->GetChip(uid) : nullptr);
    }
    grid->SetData<HeroChipPanel>(
        &chips, [this](int i, HeroChipPanel& panel, const std::shared_ptr<data::AccessoryData>& chip) {
            panel.SetData(
                chip.get(), i, [this](std::int32_t slotIndex) { OpenChipStorage(slotIndex); },
                chip != nullptr ? SuitCount(*chip) : 0);
        });
}

// Counts the worn chips of the same suit, with the given chip among them. Worn suits 12, 12 and 7
// give 2 for either chip of suit 12 and 1 for the chip of suit 7.
std::int32_t HeroSelectionView::SuitCount(const data::AccessoryData& chip) const {
    KESTROW_PATCHABLE(HeroSelectionView, SuitCount, chip);
    const data::ProfessionData* profession = selectedProfession();
    const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    if (profession == nullptr || professions == nullptr) {
        return 1;
    }
    std::int32_t count = 0;
    for (const auto& [slotIndex, uid] : profession->build().accessories()) {
        const auto worn = uid > 0 ? professions->GetChip(uid) : nullptr;
        if (worn != nullptr && worn->suitID() == chip.suitID()) {
            ++count;
        }
    }
    // The chip itself counts as one piece even if the loop did not meet it, so the counter cannot
    // read "0/3" for a drawn chip.
    return std::max(count, 1);
}

// Opens the chip storage for one slot. A uid is passed just when the worn chip can be found;
// otherwise the field keeps its default, as for an empty slot.
void HeroSelectionView::OpenChipStorage(std::int32_t slotIndex) {
    KESTROW_PATCHABLE(HeroSelectionView, OpenChipStorage, slotIndex);
    ChipsStorageModule::OpenData open;
    open.professionID = m_curProfessionID;
    open.slotID = slotIndex;
    open.canInlay = true;
    if (const data::ProfessionData* profession = selectedProfession()) {
        const std::int64_t uid = profession->build().GetAccessotyUID(slotIndex);
        const ProfessionProxy* professions = context().proxy<ProfessionProxy>();
        if (uid > 0 && professions != nullptr && professions->GetChip(uid) != nullptr) {
            open.uid = uid;
        }
    }
    OpenScreen(app::Modules::ChipsStorage, framework::Body(open));
}

void HeroSelectionView::SetLockTips() {
    // If the unlock table has no such row, the tip is written with 0 as its value.
    const auto row = config::TableFunctionUnlock::Get(config::LockConfig::accessory());
    engine::ui::SetText(chipUnlockTips,
                        app::LT::GetText("GENRAL_LOCKED_CHIPS_TIPS", {row ? row->conditionValue : 0}));
}

// All screens opened from here pass through this method. A set openModule takes over completely;
// without it the registry shows the module, and with neither the call does nothing. One branch
// runs at most, so the data is moved once.
void HeroSelectionView::OpenScreen(std::string_view moduleId, framework::Body data) {
    KESTROW_PATCHABLE(HeroSelectionView, OpenScreen, moduleId, data);
    if (openModule) {
        openModule(moduleId, std::move(data));
    } else if (auto* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(moduleId), std::move(data));
    }
}

// ---- HeroSelectionModule ----

void HeroSelectionModule::OnInit() {
    // Connects the events and button names to handlers, after the base has been set up. The build
    // and squad events need no more than a redraw, while level-up and exchange also show a toast.
    KESTROW_PATCHABLE(HeroSelectionModule, OnInit);
    StackMediator::OnInit();
    eventObserver()->Register(names::Profession::BUILD_CHANGED,
                              framework::Callback<>::Bind<&HeroSelectionModule::Redraw>(this));
    eventObserver()->Register(names::Profession::PROFESSION_LEVEL_UP,
                              framework::Callback<>::Bind<&HeroSelectionModule::OnLevelUp>(this));
    eventObserver()->Register(names::Profession::PROFESSION_EXP_EXCHANGE,
                              framework::Callback<>::Bind<&HeroSelectionModule::OnExpExchange>(this));
    eventObserver()->Register(names::HallPlayer::SQUAD_CHANGED,
                              framework::Callback<>::Bind<&HeroSelectionModule::Redraw>(this));
    eventObserver()->RegisterT<app::event::TutorialObjectQuery>(
        names::BattleTutorialEvent::GET_GO_IN_MODULE,
        framework::Callback<const app::event::TutorialObjectQuery&>::Bind<
            &HeroSelectionModule::OnTutorialTargetQuery>(this));
    eventObserver()->RegisterT<app::event::TutorialJumpQuery>(
        names::BattleTutorialEvent::JUMP_STEP,
        framework::Callback<const app::event::TutorialJumpQuery&>::Bind<
            &HeroSelectionModule::OnTutorialJumpQuery>(this));
    using Handler = void (HeroSelectionModule::*)();
    // The member pointers share one signature without arguments, so a new button needs just
    // another row here.
    static constexpr std::pair<std::string_view, Handler> kClicks[] = {
        {"OnClickLevelUp", &HeroSelectionModule::OnClickLevelUp},
        {"OnClickLevelUpNotEnough", &HeroSelectionModule::OnClickLevelUpNotEnough},
        {"OnClickMaxLevel", &HeroSelectionModule::OnClickMaxLevel},
        {"OnClickExchange", &HeroSelectionModule::OnClickExchange},
        {"OnClickBattle", &HeroSelectionModule::OnClickBattle},
        {"OnClickOnBattle", &HeroSelectionModule::OnClickOnBattle},
        {"OnClickSkillTree", &HeroSelectionModule::OnClickSkillTree},
        {"OnClickSkillActive", &HeroSelectionModule::OnClickSkillActive},
        {"OnClickSkillUltimate", &HeroSelectionModule::OnClickSkillUltimate},
    };
    // The handler is copied into the lambda, because the loop's binding is gone by the time a
    // click arrives.
    for (const auto& [name, handler] : kClicks) {
        RegisterUIHandler(std::string(name),
                          [this, handler = handler](framework::UIArgs) { (this->*handler)(); });
    }
}

void HeroSelectionModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    // The screen always opens on the hero the player fights with.
    if (HeroSelectionView* view = innerView()) {
        // The id has to be set before the redraw, which reads it to find the profession.
        view->SetContent(HeroBuildProfessionID(context()));
        view->InvalidateNow();
    }
}

// Saves the shown hero, which may be another than the one in the battle build, so that SetContext
// can bring it back. Without a view the context keeps its default id.
framework::StackContextPtr HeroSelectionModule::GetContext() {
    KESTROW_PATCHABLE(HeroSelectionModule, GetContext);
    auto context = std::make_shared<Context>();
    if (HeroSelectionView* view = innerView()) {
        context->currentProfID = view->curProfessionID();
    }
    return context;
}

void HeroSelectionModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(HeroSelectionModule, SetContext, context);
    StackMediator::SetContext(context);
    // The cast gives null for an empty context as well as for one of another type, and in both
    // cases the view keeps what it shows.
    const auto* saved = dynamic_cast<const Context*>(context.get());
    HeroSelectionView* view = innerView();
    if (saved == nullptr || view == nullptr) {
        return;
    }
    view->SetContent(saved->currentProfID);
    view->InvalidateNow();
}

namespace {

// The last list item of the profession named by `param`, or null.
ProfessionSelectionItem* HeroTutorialItem(const HeroSelectionView* view, std::string_view param) {
    const ProfessionSelectionGroup* group = view != nullptr ? view->professionSelection.Get() : nullptr;
    if (group == nullptr) {
        return nullptr;
    }
    ProfessionSelectionItem* found = nullptr;
    for (const auto& handle : group->profItems()) {
        ProfessionSelectionItem* item = handle.Get();
        // The id is compared as text, so "12" finds profession 12 but "012" does not. The loop
        // runs on after a match, which is why the last one is returned.
        if (item != nullptr && std::to_string(item->professionID()) == param) {
            found = item;
        }
    }
    return found;
}

}  // namespace

// Answers a tutorial's search for an object by writing into the query, whose result fields can be
// set through the const reference. If nothing fits, the query is left untouched.
void HeroSelectionModule::OnTutorialTargetQuery(const app::event::TutorialObjectQuery& query) {
    KESTROW_PATCHABLE(HeroSelectionModule, OnTutorialTargetQuery, query);
    // The event carries the id of the module it is meant for, so queries for other screens are
    // passed over.
    if (query.targetModuleID != app::Modules::HeroSelection) {
        return;
    }
    const HeroSelectionView* view = innerView();
    if (query.findObjectType == kFindUnlockNewProfession) {
        if (ProfessionSelectionItem* item = HeroTutorialItem(view, query.param)) {
            query.TargetGameObj = engine::Handle(&item->gameObject());
            // A query for the mask also gets the item as its touch target, so the marked object
            // and the touched one are the same.
            if (query.forMask) {
                query.TargetGameObjForTouch = query.TargetGameObj;
            }
        }
    } else if (query.findObjectType == 0 && view != nullptr) {
        if (ui::PreparationGunItem* primary = view->primGun.Get()) {
            query.TargetGameObj = engine::Handle(&primary->gameObject());
        }
    }
}

void HeroSelectionModule::OnTutorialJumpQuery(const app::event::TutorialJumpQuery& query) {
    KESTROW_PATCHABLE(HeroSelectionModule, OnTutorialJumpQuery, query);
    if (query.targetModuleID != app::Modules::HeroSelection) {
        return;
    }
    const ProfessionSelectionItem* item = HeroTutorialItem(innerView(), query.param);
    // The jump is allowed when the item exists and its sign is not Locked. That sign dates from
    // the item's last SetData, so the answer follows what the list shows. A missing view or item
    // gives false.
    query.CanJump = item != nullptr && item->signEntry() != ProfessionSelectionItem::Locked;
}

const data::ProfessionData* HeroSelectionModule::Shown() const {
    const HeroSelectionView* view = innerView();
    return view != nullptr ? view->selectedProfession() : nullptr;
}

// Invalidates the view while the module is active; events that come at other times are dropped,
// and OnOpen draws afresh anyway.
void HeroSelectionModule::Redraw() {
    if (HeroSelectionView* view = innerView(); view != nullptr && IsActive()) {
        view->Invalidate();
    }
}

void HeroSelectionModule::OnLevelUp() {
    HeroSelectionView* view = innerView();
    const data::ProfessionData* profession = Shown();
    if (view == nullptr || !IsActive()) {
        return;
    }
    // The toast needs the profession's name and level, but the redraw after it does not, so a
    // missing profession skips the toast alone.
    if (profession != nullptr) {
        const std::string name = profession->name();  // the argument views it
        const framework::FormatArg args[] = {name, profession->level()};
        ShowScreenToast(context(), view->toast, "TOAST_HERO_UPGRADE_SUCCESS", false, args);
    }
    view->Invalidate();
}

void HeroSelectionModule::OnExpExchange() {
    HeroSelectionView* view = innerView();
    if (view == nullptr || !IsActive()) {
        return;
    }
    ShowScreenToast(context(), view->toast, "GENRAL_CLASSES_EXCHANGE", false);
    view->Invalidate();
}

// Checks run from the most final to the least: last level, then the player's own level, then the
// request. Exp and goods are not tested here.
void HeroSelectionModule::OnClickLevelUp() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickLevelUp);
    HeroSelectionView* view = innerView();
    const data::ProfessionData* profession = Shown();
    if (view == nullptr || profession == nullptr) {
        return;
    }
    if (profession->isLevelMax()) {
        ShowScreenToast(context(), view->toast, "GENRAL_LEVEL_MAX", true);
        return;
    }
    const std::int32_t needed = profession->nextLevelNeedPlayerLevel();
    // Reaching the needed level exactly is enough. With 12 needed, a player at 12 sends the
    // request and one at 11 gets the toast.
    if (HeroAccountLevel(context()) >= needed) {
        if (ProfessionProxy* professions = context().proxy<ProfessionProxy>()) {
            professions->ProfessionLevelUp(profession->id());
        }
        return;
    }
    const MainPlayerProxy* account = context().proxy<MainPlayerProxy>();
    const auto level = account != nullptr ? account->GetLevelData(needed) : nullptr;
    // The level's name is preferred, and its number stands in when the account or the level row is
    // missing.
    const std::string name =
        level != nullptr ? level->name() : std::to_string(needed);  // the argument views it
    const framework::FormatArg args[] = {name};
    ShowScreenToast(context(), view->toast, "MSGBOX_TOAST_UPGRADE_REQUIRE_PLAYER_LEVEL_TO", true, args);
}

void HeroSelectionModule::OnClickLevelUpNotEnough() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickLevelUpNotEnough);
    HeroSelectionView* view = innerView();
    const data::ProfessionData* profession = Shown();
    if (view == nullptr || profession == nullptr) {
        return;
    }
    // The two tests are independent, so a player short of both exp and goods gets both toasts.
    if (!profession->isExpEnough()) {
        ShowScreenToast(context(), view->toast, "TOAST_EXP_NOT_ENOUGH", true);
    }
    if (!profession->levelUpCost().isEnough()) {
        const std::string missing = profession->levelUpCost().notEnoughName();  // the argument views it
        const framework::FormatArg args[] = {missing};
        ShowScreenToast(context(), view->toast, "TOAST_CURRENCY_NOT_ENOUGH", true, args);
    }
}

void HeroSelectionModule::OnClickMaxLevel() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickMaxLevel);
    if (HeroSelectionView* view = innerView()) {
        ShowScreenToast(context(), view->toast, "GENRAL_LEVEL_MAX", true);
    }
}

// Turns exp into the amount gained, rounded up: 5 exp at a rate of 0.5 is 2.5 and gives 3.
std::int32_t HeroSelectionModule::ExchangeGain(std::int64_t levelExp, float rate) {
    KESTROW_PATCHABLE_STATIC(HeroSelectionModule, ExchangeGain, levelExp, rate);
    // A rate the table cannot make sense of gives nothing; a product past the int32 range is capped.
    if (!std::isfinite(rate) || rate <= 0.0f || levelExp <= 0) {
        return 0;
    }
    // The finite test above matters here, since a NaN would pass a plain comparison with 0. The
    // limit is applied while the value is still a double, because casting one beyond the int32
    // range is undefined: 3000000000 exp at rate 1 gives 2147483647.
    const double gain = std::ceil(static_cast<double>(rate) * static_cast<double>(levelExp));
    return static_cast<std::int32_t>(
        std::min(gain, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// Asks before exchanging. The gain in the prompt is worked out here for display, while the request
// itself carries just the profession id.
void HeroSelectionModule::OnClickExchange() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickExchange);
    HeroSelectionView* view = innerView();
    const data::ProfessionData* profession = Shown();
    if (view == nullptr || profession == nullptr) {
        return;
    }
    const std::int64_t levelExp = profession->levelExp();
    // With no exp there is nothing to exchange, so a toast replaces the prompt.
    if (levelExp < 1) {
        ShowScreenToast(context(), view->toast, "GENRAL_CLASSES_EXCHANGE_FAILURE", true);
        return;
    }
    const std::int32_t gain = ExchangeGain(levelExp, config::CommonConfig::expExchange());
    const std::string content = app::LT::GetText("GENRAL_CLASSES_EXCHANGE_PROMPT", {levelExp, gain}) + "\n" +
                                app::LT::GetText("GENRAL_CLASSES_EXCHANGE_PROMPT_1");
    // The box names the profession shown now, even if another is picked meanwhile.
    app::event::MessageBox::Show(
        context(), app::LT::GetText("COMMON_MESSAGE_TITLE"), content,
        app::event::EMessageBoxStyle::OKCancelClose,
        app::event::MessageBox::ResultCallback(
            [id = profession->id(), context = context()](app::event::MessageBoxResult result) {
                // Cancelling and closing the box both end here without a request.
                if (result.result != app::event::EMessageBoxResult::OK) {
                    return;
                }
                // The callback holds its own copies of the id and context and looks the proxy up
                // when the answer comes, so it does not depend on the view or on the current
                // selection.
                if (ProfessionProxy* professions = context.proxy<ProfessionProxy>()) {
                    professions->ProfessionExpExchange(id);
                }
            }));
}

// Sends the change and leaves the screen as it is; the redraw hangs on the BUILD_CHANGED event
// registered in OnInit.
void HeroSelectionModule::OnClickBattle() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickBattle);
    const data::ProfessionData* profession = Shown();
    MainPlayerProxy* account = context().proxy<MainPlayerProxy>();
    if (profession != nullptr && account != nullptr) {
        account->ChangeBattleBuildProfession(profession->id());
    }
}

void HeroSelectionModule::OnClickOnBattle() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickOnBattle);
    if (HeroSelectionView* view = innerView()) {
        ShowScreenToast(context(), view->toast, "GENRAL_CLASSES_PLAYED", true);
    }
}

// Opens the skill screen on the hero shown, by id. It does not test the lock, so the two skill
// icon handlers below do that before coming here.
void HeroSelectionModule::OnClickSkillTree() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickSkillTree);
    if (HeroSelectionView* view = innerView()) {
        view->OpenScreen(app::Modules::ProfessionSkill, framework::Body(view->curProfessionID()));
    }
}

// Leads to the same screen as the ultimate skill, without telling it which icon was clicked. A
// locked or unknown profession ignores the click.
void HeroSelectionModule::OnClickSkillActive() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickSkillActive);
    const data::ProfessionData* profession = Shown();
    if (profession != nullptr && !profession->isLocked()) {
        OnClickSkillTree();
    }
}

void HeroSelectionModule::OnClickSkillUltimate() {
    KESTROW_PATCHABLE(HeroSelectionModule, OnClickSkillUltimate);
    const data::ProfessionData* profession = Shown();
    if (profession != nullptr && !profession->isLocked()) {
        OnClickSkillTree();
    }
}

}  // namespace kestrow::hall
