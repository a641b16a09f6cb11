/*
 * Fills the season screens from the records SeasonProxy keeps and sends the player's claims back
 * through it. A claim starts at a milestone's button, reaches SeasonRankBonusView by milestone id,
 * and goes to the server either at once or after ResourceSelector has supplied a profession. The
 * view remembers the id it asked for, and SeasonRankBonusModule uses that id when the reply event
 * arrives to decide which dialog to open. The navigation bar's entrance and the list share
 * TargetMilestone, so both agree on the milestone that matters. The season-end view reads a
 * separate rewards record from the same proxy.
 */
#include "hall/missions/SeasonScreens.h"

#include <algorithm>
#include <array>

#include "app/events/EventNames.h"
#include "app/text/LT.h"
#include "app/util/TimeTool.h"
#include "config/rows/SeasonRows.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/RewardPayloads.h"
#include "data/profession/ProfessionData.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/StringTools.h"
#include "hall/missions/SeasonProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using RewardType = RankBonus::RewardType;

// The module name handed to the facade when a claimed profession is to be presented.
constexpr std::string_view kProfessionNewModule = "ProfessionNew";

// Looked up at each use instead of being kept in a field; callers test the result for null and
// then leave the screen as it is or show zero cups.
SeasonProxy* ScreenSeason(const framework::Context& context) {
    return context.proxy<SeasonProxy>();
}

// Null both when no profession store is present and when the store has nothing for the id, so
// callers need one test.
const data::ProfessionData* SeasonProfession(std::int32_t id) {
    const data::IProfessionStore* store = data::ProfessionStore();
    return store != nullptr ? store->GetData(id) : nullptr;
}

// Searches by id, not by list position. The pointer aims into the proxy's own item list, so use it
// within the call and keep the id for anything later.
const RankBonus* FindMilestone(const framework::Context& context, std::int32_t id) {
    const SeasonProxy* season = ScreenSeason(context);
    if (season == nullptr) {
        return nullptr;
    }
    for (const RankBonus& item : season->season().bonusData().items()) {
        if (item.id() == id) {
            return &item;
        }
    }
    return nullptr;
}

// The milestone that matters: the first claimable one, else the first goal still ahead.
int TargetMilestone(const std::vector<RankBonus>& items) {
    // Claimable milestones win even when an unclaimed goal stands earlier in the list, hence two
    // passes instead of one.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].canReceive()) {
            return static_cast<int>(i);
        }
    }
    // Milestones without rewards are passed over, since they can't be a goal. With items received,
    // no reward, open, the answer is 2.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].isReceived() && !items[i].noRewards()) {
            return static_cast<int>(i);
        }
    }
    // Reached for an empty list and when every milestone is received or has no reward; callers
    // must test for it before indexing.
    return -1;
}

// The item carries two copies of the dan's icon, name and group icon. Both get the same dan, so
// the radio choice made in SetData needs no further filling.
void SetDanLook(const SeasonRankBonusItem& item, const data::SeasonLevelData& dan) {
    for (const auto* image : {&item.seasonDanIcon1, &item.seasonDanIcon2}) {
        screen::Sprite(*image, dan.image());
    }
    for (const auto* name : {&item.seasonDanName1, &item.seasonDanName2}) {
        screen::Text(*name, dan.name());
    }
    for (const auto* group : {&item.seasonGroupLevelIcon1, &item.seasonGroupLevelIcon2}) {
        screen::Sprite(*group, dan.groupLevelIcon());
    }
}

void SetSeasonDan(const engine::Handle<engine::ui::Text>& name, const engine::Handle<ui::Image>& image,
                  const engine::Handle<ui::Image>& group, const data::SeasonLevelData& dan) {
    screen::Text(name, dan.name());
    screen::Sprite(image, dan.image());
    screen::Sprite(group, dan.groupLevelIcon());
}

}  // namespace

// --- one milestone ---

int MilestoneDanMode(const RankBonus& milestone) {
    // Tested before the table is read, so a milestone without a reward gives 0 even if its cups
    // match a dan.
    if (milestone.noRewards()) {
        return 0;
    }
    const std::int32_t cups = milestone.cups();
    // The match is on exact cups. With dans at 100 and 200, a milestone at 150 finds no row and
    // gives mode 1.
    const auto dan = config::TableSeasonLevel::Get(
        cups, [](const config::TableSeasonLevel& row, const std::int32_t& c) { return row.cups == c; });
    if (!dan) {
        return 1;
    }
    // A dan opens a group when the row with the id just below belongs to another group. If that
    // row is absent, as for the lowest id, the result is 2, not 3.
    const auto previous = config::TableSeasonLevel::Get(dan->id - 1);
    return previous && previous->group != dan->group ? 3 : 2;
}

void SeasonRankBonusItem::SetData(const RankBonus& data, const RankBonus* next,
                                  std::function<void(std::int32_t id)> onGet) {
    // Stands before onGet is moved into the click callback below, so the slot is given the
    // argument while it still holds its function.
    KESTROW_PATCHABLE(SeasonRankBonusItem, SetData, data, next, onGet);
    m_id = data.id();
    // Captures the id by value because the milestone reference is good within this call only; a
    // click comes much later.
    onClick = framework::Callback<>([id = m_id, onGet = std::move(onGet)] {
        if (onGet) {
            onGet(id);
        }
    });
    screen::Show(getButtonObj, data.canReceive());
    screen::Radio(canReceiveRadio, data.canReceive() ? 1 : 0);
    screen::Show(receivedSign, data.isReceived());
    screen::Show(panelObj, !data.noRewards());
    screen::Text(cupNum, framework::StringTools::IntToString(data.cups()));

    // The bar spans the way from this milestone to the following one, so the last milestone has
    // none.
    screen::ShowPart(progressBar, next != nullptr);
    if (next != nullptr) {
        const SeasonProxy* season = ScreenSeason(framework::ContextOf(*this));
        const std::int32_t cups = season != nullptr ? season->season().cups() : 0;
        bool marker = false;
        float fill = 0.0f;
        // The player is past the next milestone: full bar, and the cup marker is left to a later
        // item.
        if (cups > next->cups()) {
            fill = 1.0f;
        } else if (cups >= data.cups()) {
            const std::int32_t span = next->cups() - data.cups();
            // The share of the span already covered: from 100 to 200 with 150 cups it is 50 / 100
            // = 0.5. Two milestones with equal cups give a span of 0, which would divide by zero,
            // so the bar is full then.
            fill = span > 0 ? static_cast<float>(cups - data.cups()) / static_cast<float>(span) : 1.0f;
            marker = true;
        }
        // With fewer cups than this milestone needs, neither branch ran: the bar is empty and the
        // marker hidden.
        screen::Fill(progressBar, fill);
        screen::Show(seasonCupObj, marker);
        if (marker) {
            screen::Text(seasonCupNum, framework::StringTools::IntToString(cups));
        }
    }

    // Kept in the member so that danMode() can report it. The same number drives both radios,
    // whose options must follow the order of MilestoneDanMode's results.
    m_mode = MilestoneDanMode(data);
    screen::Radio(seasonDanRadio, m_mode);
    screen::Radio(panelPosRadio, m_mode);
    // Modes 2 and 3 are the ones with a matching dan row, so the cups can be turned into a dan
    // here. In modes 0 and 1 the dan widgets keep their former content.
    if (m_mode >= 2) {
        data::SeasonLevelData dan;
        dan.SetData(data.cups());
        SetDanLook(*this, dan);
    }

    // The enum's numeric value is the radio's option index, so reordering RewardType would show
    // the wrong panel.
    screen::Radio(rewardTypeRadio, static_cast<int>(data.rewardType()));
    if (data.rewardType() == RewardType::Normal) {
        if (GoodsItem* cell = goods.Get()) {
            cell->SetData(data.goodsData());
        }
    } else if (data.rewardType() == RewardType::Profession && !data.professions().empty()) {
        // Shows the first profession of the list, the same one OnClickGetButtonItem sends with the
        // claim. An unknown id clears the picture and name, so a reused cell can't keep those of
        // another profession.
        const data::ProfessionData* profession = SeasonProfession(data.professions().front());
        screen::Sprite(rewardProfessionImage, profession != nullptr ? profession->image() : std::string());
        screen::Text(rewardProfessionName, profession != nullptr ? profession->name() : std::string());
    }
}

// --- the chooser ---

void ResourceSelectorItem::SetData(const data::GoodsPtr& goods, int at, bool isSelected,
                                   std::function<void(int)> onClick) {
    KESTROW_PATCHABLE(ResourceSelectorItem, SetData, goods, at, isSelected, onClick);
    index = at;
    // The parameter hides the member of the same name, hence `this->`. The position is captured by
    // value and handed back on a click.
    this->onClick = framework::Callback<>([at, onClick = std::move(onClick)] {
        if (onClick) {
            onClick(at);
        }
    });
    // Null goods count as ordinary goods and take the other branch, so the exp branch may
    // dereference freely.
    const bool exp = goods && goods->goodsType() == data::GoodsType::EXP;
    screen::Radio(radioType, exp ? 2 : 0);
    if (exp) {
        // Exp goods carry the profession's id as their own id, as OnClickGetButtonItem builds
        // them.
        const data::ProfessionData* profession = SeasonProfession(goods->id());
        screen::Sprite(professionExpIcon, profession != nullptr ? profession->image() : std::string());
        screen::Text(professionExpName, profession != nullptr ? profession->name() : std::string());
        // An amount of 50 reads "+50".
        const std::array<framework::FormatArg, 1> amount{framework::FormatArg(goods->amount())};
        screen::Text(professionExpAmount, framework::StringTools::FormatStr("+{0}", amount));
        screen::Show(professionExpSelectedRadio, isSelected);
    } else {
        if (GoodsItem* cell = goodsItem.Get()) {
            cell->SetData(goods);
        }
        // Each kind of cell has its own selection mark, so the branch that fills the cell must
        // also set the mark.
        screen::Show(goodsSelectRadio, isSelected);
    }
}

void ResourceSelector::Awake() {
    // Binds handler names to methods; the strings must match the names the screen's buttons use.
    RegisterHandlers<ResourceSelector>({
        {"OnClickGet", &ResourceSelector::OnClickGet},
        {"OnClickClose", &ResourceSelector::OnClickClose},
    });
    // Hidden until SetData shows it with a list.
    gameObject().SetActive(false);
}

void ResourceSelector::SetData(std::vector<data::GoodsPtr> goods, int selected) {
    KESTROW_PATCHABLE(ResourceSelector, SetData, goods, selected);
    // Takes over the list before Fill runs, because the grid is given the address of this member.
    m_goods = std::move(goods);
    selectedIndex = selected;
    // Filled before it is activated, so the chooser appears with the new list and not the previous
    // one.
    Fill();
    gameObject().SetActive(true);
}

void ResourceSelector::Fill() {
    // With nothing selected the index is -1 and the radio takes option 0; any chosen position
    // gives 1.
    screen::Radio(canGetRadio, selectedIndex >= 0 ? 1 : 0);
    if (ui::GridLayoutGroup* grid = group.Get()) {
        grid->SetData<ResourceSelectorItem>(
            &m_goods, [this](int i, ResourceSelectorItem& item, const data::GoodsPtr& goods) {
                // The cell learns its selection by comparing positions, so exactly the cell at
                // selectedIndex is marked, or none at -1.
                item.SetData(goods, i, i == selectedIndex, [this](int clicked) { OnClickItem(clicked); });
            });
    }
}

void ResourceSelector::OnClickItem(int index) {
    KESTROW_PATCHABLE(ResourceSelector, OnClickItem, index);
    // Refills the whole list, because the cell selected before must lose its mark as well as the
    // new one gaining it.
    selectedIndex = index;
    Fill();
}

void ResourceSelector::OnClickGet() {
    KESTROW_PATCHABLE(ResourceSelector, OnClickGet);
    // Without a selection the click does nothing and the chooser stays open. The upper bound also
    // protects the callback, which indexes its own copy of the same list.
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= m_goods.size()) {
        return;
    }
    if (onSelectedCallback) {
        onSelectedCallback(selectedIndex);
    }
    gameObject().SetActive(false);
}

void ResourceSelector::OnClickClose() {
    KESTROW_PATCHABLE(ResourceSelector, OnClickClose);
    // Closes without calling onSelectedCallback, so no claim is sent. The list and selection stay
    // until the next SetData replaces them.
    gameObject().SetActive(false);
}

// --- the milestone screen ---

const data::SeasonData* SeasonRankBonusView::seasonData() const {
    KESTROW_PATCHABLE(SeasonRankBonusView, seasonData);
    const SeasonProxy* season = ScreenSeason(context());
    return season != nullptr ? &season->season() : nullptr;
}

void SeasonRankBonusView::ResetUI() {
    KESTROW_PATCHABLE(SeasonRankBonusView, ResetUI);
    // A request, not the scroll itself: the next OnRefresh that finds a season carries it out and
    // clears it.
    m_needScrollToTargetPos = true;
}

void SeasonRankBonusView::OnRefresh() {
    const data::SeasonData* season = seasonData();
    if (season == nullptr) {
        return;
    }
    // The period text is written only when the season has its times; otherwise the label keeps
    // what it had.
    if (const auto times = season->seasonTimes()) {
        // The arguments view their texts: the dates live until the format is done.
        const std::string begin = app::TimeTool::DateString(times->beginTimes);
        const std::string end = app::TimeTool::DateString(times->endTimes);
        const std::array<framework::FormatArg, 2> period{framework::FormatArg(begin),
                                                         framework::FormatArg(end)};
        screen::Text(seasonTime, app::LT::GetText("SEASON_RANK_BONUS_TIME") +
                                     framework::StringTools::FormatStr("{0} - {1}", period));
    }
    // A reference into the proxy's record, not a copy. The grid gets its address and the cell
    // callback captures it, which relies on the proxy keeping that record in place.
    const std::vector<RankBonus>& items = season->bonusData().items();
    if (ui::GridLayoutGroup* list = seasonRankGroup.Get()) {
        list->SetData<SeasonRankBonusItem>(
            &items, [this, &items](int i, SeasonRankBonusItem& item, const RankBonus& milestone) {
                // The following milestone ends this one's progress bar; for the last index the
                // test fails and null is passed.
                const auto next = static_cast<std::size_t>(i) + 1;
                item.SetData(milestone, next < items.size() ? &items[next] : nullptr,
                             [this](std::int32_t id) { OnClickGetButtonItem(id); });
            });
    }
    // Done once per request, so refreshes after a claim don't move the target while the player is
    // looking at the list.
    if (m_needScrollToTargetPos) {
        // One before the milestone that matters, so the last item passed is in view too. If that
        // milestone is at index 3 the target is 2; at index 0, or with none, the result is
        // negative and scrolledItem stays as it was.
        const int target = TargetMilestone(items) - 1;
        if (target >= 0 && static_cast<std::size_t>(target) < items.size()) {
            m_scrolledItem = target;
        }
        m_needScrollToTargetPos = false;
    }
}

void SeasonRankBonusView::OnClickGetButtonItem(std::int32_t milestoneID) {
    KESTROW_PATCHABLE(SeasonRankBonusView, OnClickGetButtonItem, milestoneID);
    SeasonProxy* season = ScreenSeason(context());
    const RankBonus* milestone = FindMilestone(context(), milestoneID);
    if (season == nullptr || milestone == nullptr) {
        return;
    }
    // Stored before any request goes out: OnReceived2ShowEventDialog finds the milestone by this
    // id.
    m_cacheItemData = milestoneID;
    switch (milestone->rewardType()) {
        case RewardType::Profession:
            // Sends the first listed profession, or 0 when the list is empty.
            season->SeasonRankBonusRequest(
                milestoneID, milestone->professions().empty() ? 0 : milestone->professions().front());
            return;
        case RewardType::ProfessionExp: {
            std::vector<data::GoodsPtr> choices;
            const auto& ids = milestone->professions();
            const auto& exps = milestone->professionExps();
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const data::ProfessionData* profession = SeasonProfession(ids[i]);
                // Unknown and locked professions are not offered, so positions in `choices` may
                // differ from positions in `ids`.
                if (profession == nullptr || profession->isLocked()) {
                    continue;
                }
                data::GoodsDataCollection one;
                // The two lists are matched by position; a profession beyond the end of the exp
                // list gets 0. The one-entry collection serves to build the goods record.
                one.Add(data::GoodsType::EXP, ids[i], i < exps.size() ? exps[i] : 0);
                choices.push_back(one.goods().front());
            }
            if (ResourceSelector* selector = resourceSelector.Get()) {
                // The callback owns a copy of the choices, as the list itself is moved into the
                // chooser below. It looks the proxy up again at the click, which can come long
                // after this call.
                selector->onSelectedCallback = [choices, milestoneID, context = context()](int chosen) {
                    if (SeasonProxy* live = ScreenSeason(context)) {
                        // Sends the profession id held by the goods, not the position. With ids 3,
                        // 5, 7 and 5 locked, choosing position 1 sends 7.
                        live->SeasonRankBonusRequest(milestoneID,
                                                     choices[static_cast<std::size_t>(chosen)]->id());
                    }
                };
                // Opens with nothing selected, so the player has to pick before the claim can go
                // out. The callback is set first, ready when the chooser shows.
                selector->SetData(std::move(choices), -1);
            }
            return;
        }
        default:
            // Other reward types need no profession, so 0 is sent.
            season->SeasonRankBonusRequest(milestoneID, 0);
            return;
    }
}

void SeasonRankBonusModule::OnInit() {
    KESTROW_PATCHABLE(SeasonRankBonusModule, OnInit);
    StackMediator::OnInit();
    // Registered at init, not at opening, so replies can arrive while the screen is inactive; the
    // handler tests IsActive() for that.
    eventObserver()->RegisterT<message::SeasonRankBonusReply>(
        names::Season::SEASON_RANK_BONUS_RECEIVED,
        framework::Callback<const message::SeasonRankBonusReply&>(
            [this](const message::SeasonRankBonusReply& reply) { OnReceived2ShowEventDialog(reply); }));
}

void SeasonRankBonusModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (SeasonRankBonusView* view = innerView()) {
        // Arms the scroll again for each opening.
        view->ResetUI();
    }
}

void SeasonRankBonusModule::RefreshUI() {
    KESTROW_PATCHABLE(SeasonRankBonusModule, RefreshUI);
    Invalidate();
}

// A profession milestone opens the new profession only with the reply's profession record; a
// reply without one shows its goods, so nothing opens on an absent record.
void SeasonRankBonusModule::OnReceived2ShowEventDialog(const message::SeasonRankBonusReply& reply) {
    KESTROW_PATCHABLE(SeasonRankBonusModule, OnReceived2ShowEventDialog, reply);
    SeasonRankBonusView* view = innerView();
    // What was claimed is known from the view's remembered id, not from the reply.
    const RankBonus* asked = view != nullptr ? FindMilestone(context(), view->cacheItemData()) : nullptr;
    if (IsActive() && asked != nullptr) {
        data::GoodsDataCollection gains = screen::GainsOf(reply.gains());
        const RewardType type = asked->rewardType();
        if (type == RewardType::Profession && reply.has_professioninfo()) {
            if (framework::GameFacade* facade = context().registryOrNull()) {
                facade->ShowModule(std::string(kProfessionNewModule),
                                   framework::Body(reply.professioninfo().professionid()));
            }
        } else if (type == RewardType::Normal && asked->goodsData() &&
                   asked->goodsData()->goodsType() == data::GoodsType::CHEST) {
            // A chest is presented by its level together with the gains; other goods, and exp, use
            // the plain reward dialog.
            data::OpenChest::Show(context(), asked->goodsData()->level(), std::move(gains));
        } else {
            data::RewardDialog::ShowReward(context(), std::move(gains));
        }
    }
    // Runs even when no dialog was shown, so the list is redrawn after each reply.
    RefreshUI();
}

// --- the navigation bar's entrance ---

const RankBonus* SeasonRankBonusEntrance::GetCanReceiveItem(const std::vector<RankBonus>& items) {
    const int target = TargetMilestone(items);
    if (target >= 0) {
        return &items[static_cast<std::size_t>(target)];
    }
    // Reached when nothing is claimable or ahead: the last milestone stays on show, and null is
    // left for an empty list.
    return items.empty() ? nullptr : &items.back();
}

namespace {
const RankBonus* EntranceMilestone(const SeasonRankBonusEntrance& entrance) {
    const SeasonProxy* season = ScreenSeason(framework::ContextOf(entrance));
    return season != nullptr
               ? SeasonRankBonusEntrance::GetCanReceiveItem(season->season().bonusData().items())
               : nullptr;
}
}  // namespace

bool SeasonRankBonusEntrance::CanReceive() const {
    const RankBonus* shown = EntranceMilestone(*this);
    // Claimable milestones come first in the choice, so false means that none can be claimed.
    return shown != nullptr && shown->canReceive();
}

void SeasonRankBonusEntrance::HideRewardEffect() {
    // Hides the effect alone. The backgrounds keep their state, and the next SetData shows the
    // effect again if the milestone is still claimable.
    screen::Show(rewardEffectObj, false);
}

void SeasonRankBonusEntrance::SetData() {
    const RankBonus* shown = EntranceMilestone(*this);
    if (shown == nullptr) {
        return;
    }
    const bool claimable = shown->canReceive();
    screen::Show(canReceiveBg, claimable);
    screen::Show(rewardEffectObj, claimable);
    screen::Show(cantReceiveBg, !claimable);
    const RewardType type = shown->rewardType();
    // Guns have their own image widget and use image() where other goods use icon(), so the flag
    // steers both visibility and picture.
    const bool gun = type == RewardType::Normal && shown->goodsData() &&
                     shown->goodsData()->goodsType() == data::GoodsType::GUN;
    // The four conditions exclude each other, so at most one picture is visible.
    screen::ShowPart(commonImage, type == RewardType::Normal && !gun);
    screen::ShowPart(commonGunImage, gun);
    screen::ShowPart(professionIcon, type == RewardType::Profession);
    screen::ShowPart(professionExpIcon, type == RewardType::ProfessionExp);
    if (type == RewardType::Normal && shown->goodsData()) {
        screen::Sprite(gun ? commonGunImage : commonImage,
                       gun ? shown->goodsData()->image() : shown->goodsData()->icon());
    }
}

// --- the season's end ---

void SeasonRewardItem::SetData(const data::GoodsPtr& data) {
    KESTROW_PATCHABLE(SeasonRewardItem, SetData, data);
    if (GoodsItem* cell = goods.Get()) {
        cell->SetData(data);
    }
}

void SeasonRewardsView::OnRefresh() {
    RefreshUI();
}

void SeasonRewardsView::RefreshUI() {
    KESTROW_PATCHABLE(SeasonRewardsView, RefreshUI);
    const SeasonProxy* season = ScreenSeason(context());
    if (season == nullptr) {
        return;
    }
    // The record of the season that ended, kept apart from the running season's data.
    const data::SeasonRewardsData& rewards = season->seasonEndRewards();
    if (ui::GridLayoutGroup* list = rewardsGroup.Get()) {
        list->SetData<SeasonRewardItem>(
            &rewards.items(),
            [](int, SeasonRewardItem& item, const data::GoodsPtr& goods) { item.SetData(goods); });
    }
    SetSeasonDan(lastSeasonDanName, lastSeasonDanImage, lastSeasonDanGroup, rewards.lastLevelData());
    SetSeasonDan(seasonDanName, seasonDanImage, seasonDanGroup, rewards.levelData());
    // The cups after the reset, shown as "x300" for 300.
    const std::array<framework::FormatArg, 1> reset{framework::FormatArg(rewards.resetCups())};
    screen::Text(resetNum, framework::StringTools::FormatStr("x{0}", reset));
    // The same dan as seasonDanName and its images, repeated in the rewards part.
    SetSeasonDan(danName, rewardsDan, rewardsDanGroup, rewards.levelData());
    // Both dans must have an id above 1. With ids 5 and 1 the tip is shown in place of the dan
    // display.
    const bool hasDan = rewards.lastLevelData().id() > 1 && rewards.levelData().id() > 1;
    screen::Show(hasDanObj, hasDan);
    screen::Show(noDanTips, !hasDan);
}

}  // namespace kestrow::hall
