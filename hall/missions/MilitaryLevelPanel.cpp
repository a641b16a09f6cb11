/*
 * Draws the military level screen: the level cells, and for the selected level its chests, its
 * unlocked functions and its missions. The panel keeps the selected level as a shared pointer and
 * hands each cell its data with a callback, so a click travels from cell to panel and from there
 * to the account or mission proxy as a request. Nothing is marked as claimed on the click itself;
 * the cells draw the state their data reports. Start has to record the normal chest spacing before
 * a level with two chests changes it.
 */
#include "hall/missions/MilitaryLevelPanel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/text/LT.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/StringTools.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/MainPlayerProxy.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

// The two tip kinds handled here. A level of any other kind shows neither the text background nor
// the goods.
constexpr std::int32_t kTipsText = 1;
constexpr std::int32_t kTipsGoods = 2;

void FillGoodsGrid(const engine::Handle<ui::GridLayoutGroup>& grid, const data::GoodsDataCollection& goods) {
    if (ui::GridLayoutGroup* target = grid.Get()) {
        target->SetData<GoodsItem>(
            &goods.goods(), [](int, GoodsItem& item, const data::GoodsPtr& entry) { item.SetData(entry); });
    }
}

// A level without missions counts as all taken, because all_of is true for an empty range. The
// mark in MilitaryItem::SetData then depends on the chests alone.
bool AllMissionsTaken(const data::MainPlayerLevelData& level) {
    return std::all_of(
        level.levelMissions().begin(), level.levelMissions().end(),
        [](const data::MainPlayerLevelMission& m) { return m.state() == data::MissionState::Done; });
}

}  // namespace

void MilitaryItem::SetData(LevelPtr data, bool isSelected, bool hasRewards,
                           std::function<void(LevelPtr)> action) {
    KESTROW_PATCHABLE(MilitaryItem, SetData, data, isSelected, hasRewards, action);
    m_data = std::move(data);
    if (!m_data) {
        return;
    }
    // The handler reads m_data at click time, so it passes on the level the cell was last given.
    onClick = framework::Callback<>([this, action = std::move(action)] {
        if (action) {
            action(m_data);
        }
    });
    const data::MainPlayerLevelData& level = *m_data;
    screen::Show(alreadyObj, level.isArrived());
    screen::Show(lockObj, !level.isArrived());
    screen::Show(selectedObj, isSelected);
    screen::Show(signObj, level.hasRewards());
    screen::Show(willReachObj, level.isNextLevel());
    screen::Text(tipsFunctionText, level.unlockTip());
    screen::Text(levelName, level.name());
    SetRadios(level);
    screen::Radio(tipsRewardRadio, level.tipsType() == kTipsText ? 1 : 0);
    screen::Show(bgObj, level.tipsType() == kTipsText);
    // Goods tips need something to show: with an empty collection the reward box stays hidden even
    // for this kind.
    screen::Show(rewardObj, level.tipsType() == kTipsGoods && !level.unlockCollection().goods().empty());
    FillGoodsGrid(tipsRewards, level.unlockCollection());
    if (ui::UIRepeat* repeat = stars.Get()) {
        repeat->SetRepeatCount(level.stars());
    }
    // Both parts must hold: every mission is Done and the level reports no chest left to receive.
    screen::Show(hasNoCanReceiveRewardsObj, AllMissionsTaken(level) && level.hasNoCanReceiveChest());
}

// Alternates the layout by odd and even id, and colours the connecting line by whether the level
// is reached. Id 1 has no line before it, so its lines radio is -1. Id 3 uses info 1 with the
// right line, id 4 uses info 0 with the left line.
void MilitaryItem::SetRadios(const data::MainPlayerLevelData& data) {
    KESTROW_PATCHABLE(MilitaryItem, SetRadios, data);
    const std::int32_t id = data.id();
    if (id == 1) {
        screen::Radio(infoRadio, 1);
        screen::Radio(linesRadio, -1);
    } else if (id % 2 != 0) {
        screen::Radio(infoRadio, 1);
        screen::Radio(linesRadio, 1);
        screen::Radio(rightLineRadio, data.isArrived() ? 1 : 0);
    } else {
        screen::Radio(infoRadio, 0);
        screen::Radio(linesRadio, 0);
        screen::Radio(leftLineRadio, data.isArrived() ? 1 : 0);
    }
}

// Only hold and release are bound by name here; a tap goes through onClick, which SetData renews
// for each chest.
void MilitaryChestItem::Awake() {
    RegisterHandlers<MilitaryChestItem>({
        {"OnHold", &MilitaryChestItem::OnHold},
        {"OnUp", &MilitaryChestItem::OnUp},
    });
}

void MilitaryChestItem::SetData(
    std::shared_ptr<data::PlayerLevelChestData> data, std::int64_t need, bool canReceive,
    std::function<void(const std::shared_ptr<data::PlayerLevelChestData>&)> action) {
    KESTROW_PATCHABLE(MilitaryChestItem, SetData, data, need, canReceive, action);
    m_cacheData = std::move(data);
    // Kept for OnHold, which decides later whether the tip may appear.
    m_canReceive = canReceive;
    onClick = framework::Callback<>([this, action = std::move(action)] {
        if (action) {
            action(m_cacheData);
        }
    });
    const bool opened = m_cacheData && m_cacheData->isOpen();
    screen::ShowPart(chestImage, !opened);
    screen::ShowPart(openedImage, opened);
    if (m_cacheData) {
        // The sprite goes to whichever image was made visible above. An opened chest uses its
        // opened icon, and without a chest the closed image stays shown with the sprite it had.
        screen::Sprite(opened ? openedImage : chestImage,
                       opened ? m_cacheData->openedIcon() : m_cacheData->image());
    }
    screen::Text(needExp, framework::StringTools::IntToString(need));
    // A reached chest that is already open must not invite another claim, so the effect needs both
    // conditions.
    screen::Show(canReceiveEffectObj, canReceive && !opened);
}

void MilitaryChestItem::OnHold() {
    KESTROW_PATCHABLE(MilitaryChestItem, OnHold);
    // The content tip is for chests still out of reach. Once the experience suffices, a hold shows
    // nothing, also after the chest has been opened.
    if (m_canReceive || !m_cacheData) {
        return;
    }
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Show(m_cacheData);
    }
}

void MilitaryChestItem::OnUp() {
    KESTROW_PATCHABLE(MilitaryChestItem, OnUp);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Close();
    }
}

void MilitaryLevelItem::Awake() {
    RegisterHandlers<MilitaryLevelItem>({{"OnClickReceive", &MilitaryLevelItem::OnClickReceive}});
}

// Copies the mission and keeps the action, so the receive button does not depend on the list it
// was filled from.
void MilitaryLevelItem::SetData(const data::DailyMissionData& data,
                                std::function<void(const data::DailyMissionData&)> receiveAction) {
    KESTROW_PATCHABLE(MilitaryLevelItem, SetData, data, receiveAction);
    m_data = data;
    m_receiveAction = std::move(receiveAction);
    FillGoodsGrid(rewards, m_data.reward());
    screen::Text(desTest, m_data.title());
    const std::array<framework::FormatArg, 2> counts{
        framework::FormatArg(m_data.finishedCount()),
        framework::FormatArg(std::int64_t{m_data.totalMissionCount()})};
    // Gives finished over total in brackets: 2 of 5 shows as "[2/5]".
    screen::Text(progressText, framework::StringTools::FormatStr("[{0}/{1}]", counts));
    const data::MissionState state = m_data.state();
    // The state picks one control at most: Done shows the received mark, Finish the claim button,
    // and InProgress the approach button, but only if the mission has an approach.
    screen::Show(receivedObj, state == data::MissionState::Done);
    screen::Show(approachBtn, m_data.hasApproach() && state == data::MissionState::InProgress);
    screen::Show(canReceiveBtn, state == data::MissionState::Finish);
    // tableApproach is read only after hasApproach has confirmed there is one.
    if (ResourceApproachItem* approach = approachItem.Get(); approach != nullptr && m_data.hasApproach()) {
        approach->SetData(m_data.tableApproach()->id, nullptr, nullptr);
    }
}

void MilitaryLevelItem::OnClickReceive() {
    KESTROW_PATCHABLE(MilitaryLevelItem, OnClickReceive);
    if (m_receiveAction) {
        m_receiveAction(m_data);
    }
}

void UnlockFunctionItem::SetData(const std::string& image, const std::string& name) {
    screen::Sprite(functionImage, image);
    screen::Text(functionName, app::LT::GetText(name));
}

void MilitaryLevelPanel::Start() {
    // Taken once only. SetChests overwrites the list's spacing for two chests, so reading it again
    // later could record that value as the default.
    if (ui::GridLayoutGroup* list = chests.Get(); list != nullptr && !m_spacingTaken) {
        defaultSpacing = list->spacing();
        m_spacingTaken = true;
    }
}

// Stores the level before filling anything, since the click handlers read m_selected. Null clears
// the selection, after which chest clicks do nothing, but the drawn content is left as it was.
void MilitaryLevelPanel::SetData(LevelPtr data) {
    m_selected = std::move(data);
    if (!m_selected) {
        return;
    }
    SetChests(*m_selected);
    SetUnlockFunction(*m_selected);
    SetMissions(*m_selected);
}

void MilitaryLevelPanel::SetChests(const data::MainPlayerLevelData& data) {
    using ChestPtr = std::shared_ptr<data::PlayerLevelChestData>;
    const std::vector<ChestPtr>& table = data.chests();
    // Sorts a copy, because the server is told a chest's place in the unsorted table. Needs of
    // 100, 300 and 200 are shown as 300, 200, 100, yet a click on the 300 chest must send index 1.
    std::vector<ChestPtr> shown(table.begin(), table.end());
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ChestPtr& a, const ChestPtr& b) { return a->needExp() > b->needExp(); });
    const std::int64_t exp = data.exp();
    if (ui::GridLayoutGroup* list = chests.Get()) {
        list->SetData<MilitaryChestItem>(&shown, [this, exp](int, MilitaryChestItem& item,
                                                             const ChestPtr& chest) {
            // Decided when the row is filled and captured by the click, so the click agrees with
            // what the cell shows until the next SetData.
            const bool canReceive = exp >= chest->needExp();
            item.SetData(chest, chest->needExp(), canReceive, [this, canReceive](const ChestPtr& clicked) {
                // The place in the table, looked up at click time: the level may have been rebuilt.
                const auto& current = m_selected ? m_selected->chests() : std::vector<ChestPtr>{};
                // Compares the shared pointers, not the contents. If the selected level now holds
                // other chest objects, the old one is not found and the click is ignored rather
                // than sent with a wrong index.
                const auto at = std::find(current.begin(), current.end(), clicked);
                if (at != current.end()) {
                    OnClickChest(clicked, canReceive, static_cast<int>(at - current.begin()));
                }
            });
        });
    }
    if (!shown.empty()) {
        // The descending sort puts the largest need first, so the bar is full at the last chest:
        // 150 experience against a need of 300 fills 0.5. If the largest need is 0 the bar is
        // full, which also avoids dividing by zero.
        const std::int64_t largest = shown.front()->needExp();
        screen::Fill(curProgress, largest > 0 ? static_cast<float>(exp) / static_cast<float>(largest) : 1.0f);
    }
    screen::Text(curLevelExp, framework::StringTools::IntToString(exp));
    if (const LevelPtr next = data.nextLevel()) {
        screen::Sprite(levelImage, next->image());
        screen::Text(levelName, next->name());
    }
    // Exactly two chests get their own spacing and row offset. Any other count puts the defaults
    // back, which is necessary because the same panel shows one level after another.
    const bool pair = table.size() == 2;
    if (ui::GridLayoutGroup* list = chests.Get()) {
        list->SetSpacing(pair ? engine::Vector2{chestOffsetX, 0.0f} : defaultSpacing);
    }
    if (engine::ui::RectTransform* row = chestRect.Get()) {
        row->SetAnchoredPosition3D(pair ? engine::Vector3{-chestOffsetRect, 0.0f, 0.0f}
                                        : defaultAnchorPosition);
    }
}

void MilitaryLevelPanel::SetUnlockFunction(const data::MainPlayerLevelData& data) {
    const auto& functions = data.functinUnlockList();
    screen::Show(unlockFunctionObj, !functions.empty());
    if (ui::GridLayoutGroup* grid = unlockFunction.Get()) {
        grid->SetData<UnlockFunctionItem>(
            &functions,
            [](int, UnlockFunctionItem& item, const data::PlayerLevelFunctionUnlockData& function) {
                const auto& row = function.functionUnlock();
                // A function whose table row is missing still takes a cell, filled from empty
                // strings, so the cells stay in step with the list.
                item.SetData(row ? row->image : std::string(), row ? row->nameID : std::string());
            });
    }
}

// Chooses one of three layouts. The top level shows only its own mission list and hides the
// chests; below it, the layout depends on whether the level unlocks functions.
void MilitaryLevelPanel::SetMissions(const data::MainPlayerLevelData& data) {
    const bool top = data.isMaxLevel();
    const bool unlocks = !data.functinUnlockList().empty();
    screen::Show(noFunctionMissions, !unlocks && !top);
    screen::Show(normalMissions, unlocks && !top);
    screen::Show(allChests, !top);
    screen::Show(maxLevelMissionsObj, top);
    const std::vector<const data::MainPlayerLevelMission*> sorted = data.sortedLevelMissions();
    const auto fill = [this](int, MilitaryLevelItem& item,
                             const data::MainPlayerLevelMission* const& mission) {
        item.SetData(mission->missionData(), [this](const data::DailyMissionData& m) { OnClickReceive(m); });
    };
    // The list must match the container shown above, so both follow the same unlocks flag. At the
    // top level this list is filled too, but its container is hidden and the one below is seen.
    if (ui::GridLayoutGroup* list = (unlocks ? missionsNormal : missionsNoFunction).Get()) {
        list->SetData<MilitaryLevelItem>(&sorted, fill);
    }
    if (ui::GridLayoutGroup* list = maxLevelMissions.Get(); list != nullptr && top) {
        list->SetData<MilitaryLevelItem>(&sorted, fill);
    }
}

void MilitaryLevelPanel::OnClickChest(const std::shared_ptr<data::PlayerLevelChestData>& data,
                                      bool canReceive, int chestIndex) {
    // The order matters: an opened chest is ignored silently, even when its experience is reached,
    // and only an unopened one out of reach brings up the toast.
    if (!data || data->isOpen()) {
        return;
    }
    if (!canReceive) {
        screen::ShowToast(showToast, framework::ContextOf(*this), "GENRAL_REWARD_CLAIM_TIPS");
        return;
    }
    // The account is held weakly and locked for this call only, so the panel does not keep it
    // alive; if it is gone, the click ends here.
    const std::shared_ptr<MainPlayerProxy> player = account.lock();
    if (player == nullptr || !m_selected) {
        return;
    }
    // Remembers which chest the claim is for before the request goes out.
    m_cacheData = data;
    // The server identifies the chest by level and table index, so chestIndex must not be the
    // position on screen.
    player->PlayerLevelChestReceiveRequest(m_selected->level(), chestIndex);
}

void MilitaryLevelPanel::OnClickReceive(const data::DailyMissionData& data) {
    // Only the mission id is sent; without a living mission proxy the click has no effect.
    if (const auto delivering = missions.lock()) {
        delivering->DeliverMission(data.id());
    }
}

}  // namespace kestrow::hall
