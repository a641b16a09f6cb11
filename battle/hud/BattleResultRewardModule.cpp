/*
 * Fills the reward screen from the held battle result, the current season and the own account. The
 * view's refresh checks that result and season are there, then the profession panel picks one of
 * three NormalPanel layouts by the number of drops, fills that one and sets the cups by the state
 * of the season. NormalPanel writes level, exp, funds and metal and hands the drops to its
 * DropItem lines. The module asks for a new refresh when it opens and when the refresh event
 * arrives while it is active.
 */
#include "battle/hud/BattleResultRewardModule.h"

#include <algorithm>
#include <string>

#include "app/base/FaceSlot.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/BattleResultProxy.h"
#include "config/constants/CommonConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/goods/GoodsType.h"
#include "data/profession/ProfessionData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"

namespace kestrow::battle {

namespace {

// The small types that tell the two currencies apart; they mean this only together with the
// CURRENCY goods type, which IsCurrency checks as well.
constexpr std::int32_t kRewardFund = 1;
constexpr std::int32_t kRewardDiamond = 2;

void RewardShow(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

template <class C>
void RewardShowComponent(const engine::Handle<C>& component, bool shown) {
    if (C* target = component.Get()) {
        target->gameObject().SetActive(shown);
    }
}

// The sign is part of the form, not worked out from the amount: "+{0}" with 30 gives "+30", and
// the same helper writes "-{0}" for lost cups and "/{0}" for the metal limit.
std::string Signed(std::string_view form, std::int64_t amount) {
    const framework::FormatArg args[] = {amount};
    return framework::Format(form, args);
}

bool IsCurrency(const message::GainModel& gain, std::int32_t kind) {
    return static_cast<std::int32_t>(gain.gainstype()) ==
               static_cast<std::int32_t>(data::GoodsType::CURRENCY) &&
           gain.smalltype() == kind;
}

// Gives the first drop of the kind, or null if there is none; a second drop of the same kind is
// passed over. The pointer leads into the caller's vector and holds only while that vector is
// unchanged.
const message::GainModel* FirstCurrency(const std::vector<message::GainModel>& drops, std::int32_t kind) {
    const auto it = std::find_if(drops.begin(), drops.end(),
                                 [kind](const message::GainModel& g) { return IsCurrency(g, kind); });
    return it != drops.end() ? &*it : nullptr;
}

// Looks the account up anew on each call. The result can be null, and both callers go on without
// an account.
const data::IOwnAccount* RewardAccount(const engine::Component& component) {
    return app::FindFace<const data::IOwnAccount>(
        framework::ContextOf(component.transform()).registryOrNull());
}

}  // namespace

// --- drop line ---

void DropItem::SetData(const message::GainModel* gain) {
    // Null is a normal input: FirstCurrency gives it for a kind that did not drop. An amount of 0
    // hides the line too.
    if (gain == nullptr || gain->amount() <= 0) {
        gameObject().SetActive(false);
        return;
    }
    // Needed because an earlier fill may have hidden this same line.
    gameObject().SetActive(true);
    const bool fund = IsCurrency(*gain, kRewardFund);
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(fund ? "icon_fund_small" : "icon_diamond_small", true);
    }
    engine::ui::SetText(nameText, app::LT::GetText(fund ? "GENRAL_FUND" : "GENRAL_DIAMOND"));
    engine::ui::SetText(amountText, Signed("+{0}", gain->amount()));
}

// --- panels ---

void NormalPanel::SetData(const BattleResultProxy& result, const data::SeasonData& season) {
    const data::IOwnAccount* account = RewardAccount(*this);
    const data::MainPlayerData* own = account != nullptr ? &account->data() : nullptr;
    // Without an account the level counts as not the last, so the common level block is shown.
    const bool lastLevel = own != nullptr && own->isLevelMax();
    RewardShow(commonLevelObj, !lastLevel);
    RewardShow(maxLevelTips, lastLevel);
    if (ui::Image* icon = playerIcon.Get()) {
        const message::BattleResultPlayerScore* row = result.scoreData().mainPlayerScore();
        // A result without the main player's row asks for the icon of avatar 0.
        icon->SetSprite(app::UIQualityTables::GetAvatarIcon(row != nullptr ? row->avatarid() : 0), true);
    }
    const auto level = own != nullptr ? own->levelData() : nullptr;
    engine::ui::SetText(militaryLevelName, level != nullptr ? level->name() : std::string());
    const std::int64_t have = own != nullptr ? own->exp() : 0;
    const std::int64_t need = own != nullptr ? own->levelUpExp() : 0;
    // The casts come before the division, as whole numbers would give 0 for any unfinished level:
    // 150 of 600 exp gives 0.25. The clamp holds the bar at 1 when the exp exceeds the need, such
    // as 700 of 600.
    if (ui::SimpleSlider* bar = expProgress.Get()) {
        // The last level has nothing left to fill: a full bar, not a division by zero.
        bar->SetValue(lastLevel || need <= 0
                          ? 1.0f
                          : std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f));
    }
    const framework::FormatArg expArgs[] = {have, need};
    engine::ui::SetText(exp, framework::Format("{0}/{1}", expArgs));
    const data::SeasonResultData& gains = result.seasonResult();
    engine::ui::SetText(addExpText, Signed("+{0}", gains.playerAddExp()));
    // The text is written either way and then hidden unless exp was gained, so no "+0" is seen.
    RewardShowComponent(addExpText, gains.playerAddExp() > 0);

    const auto& drops = gains.dropGains();
    RewardShow(dropsObj, !drops.empty());
    DropItem* fundLine = dropFund.Get();
    DropItem* diamondLine = dropDiamond.Get();
    // The same bound as in SetPanel, where 2 or more drops choose the last layout.
    if (drops.size() >= 2) {
        // Two drops are one fund and one diamond drop; a kind not among them hides its line.
        if (fundLine != nullptr) {
            fundLine->SetData(FirstCurrency(drops, kRewardFund));
        }
        if (diamondLine != nullptr) {
            diamondLine->SetData(FirstCurrency(drops, kRewardDiamond));
        }
    } else {
        if (fundLine != nullptr) {
            fundLine->gameObject().SetActive(false);
        }
        if (diamondLine != nullptr) {
            if (drops.empty()) {
                diamondLine->gameObject().SetActive(false);
            } else {
                // The single drop uses the diamond line whatever its currency. SetData picks icon
                // and name from the gain itself, so a fund drop appears there as fund.
                diamondLine->SetData(&drops.front());
            }
        }
    }

    engine::ui::SetText(addFund, Signed("+{0}", gains.addFund()));
    RewardShowComponent(refreshTip, false);

    // Without the reply's quota nothing says how much is left: the quota lines stay hidden.
    const auto& quota = result.metalInfo();
    const bool quotaKnown = quota.has_value();
    // Known and reached are kept apart: an absent quota must not read as 0 left. With 40 left
    // curMetal shows "40"; with 0 left curMetal_Zero and the notice take its place. The limit is
    // shown in both cases.
    const bool quotaReached = quotaKnown && quota->curmetalquota() == 0;
    RewardShow(alreadyMaxObj, quotaReached);
    RewardShowComponent(curMetal_Zero, quotaReached);
    RewardShowComponent(curMetal, quotaKnown && !quotaReached);
    RewardShowComponent(metalLimit, quotaKnown);
    if (quotaKnown) {
        engine::ui::SetText(curMetal, std::to_string(quota->curmetalquota()));
        engine::ui::SetText(curMetal_Zero, "0");
        engine::ui::SetText(metalLimit, Signed("/{0}", config::CommonConfig::getMedaLimit()));
    }
    engine::ui::SetText(totalAddMetal, Signed("+{0}", gains.totalAddMetal()));
    engine::ui::SetText(originAddMetalText, Signed("+{0}", gains.originAddMetal()));
    // The test is on the total metal, not on the original amount the text shows, and outside an
    // open season the text is hidden.
    RewardShowComponent(originAddMetalText,
                        season.state() == data::ESeasonState::Open && gains.totalAddMetal() > 0);
}

void BattleResultProfessionPanel::SetPanel(const BattleResultProxy& result, const data::SeasonData& season) {
    const std::size_t drops = result.seasonResult().dropGains().size();
    // More than two drops fill the two-drop panel rather than hiding every line of the reward.
    const std::size_t shownIndex = std::min<std::size_t>(drops, 2);
    // The order of this array is the drop count, so the entries must not change places.
    const engine::Handle<NormalPanel>* panels[] = {&noneGains, &oneGain, &normalGains};
    // All three are switched, so a refresh with another drop count also hides the panel shown
    // before.
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        RewardShowComponent(*panels[i], i == shownIndex);
    }
    // Only the visible panel is filled; the hidden ones keep their old values until they are
    // chosen.
    if (NormalPanel* shown = panels[shownIndex]->Get()) {
        shown->SetData(result, season);
    }
    const bool closed = season.state() == data::ESeasonState::Close;
    RewardShow(offSeasonMetalLock, closed);
    RewardShow(offSeasonTips, closed);
    const data::SeasonResultData& gains = result.seasonResult();
    // The lock and the tips above test for Close, the cups for Open. In any state but Open the
    // cups read "+0" and the loss is hidden.
    if (season.state() == data::ESeasonState::Open) {
        // Gain and loss are shown independently, each by its own flag, so neither is derived from
        // the other.
        RewardShowComponent(increaseCups, gains.hasAddCups());
        engine::ui::SetText(increaseCups, Signed("+{0}", gains.addCups()));
        RewardShowComponent(removeCups, gains.hasRemoveCups());
        engine::ui::SetText(removeCups, Signed("-{0}", gains.removeCups()));
    } else {
        RewardShowComponent(increaseCups, true);
        engine::ui::SetText(increaseCups, "+0");
        RewardShowComponent(removeCups, false);
    }
    if (ui::Image* icon = professionIcon.Get()) {
        const data::IOwnAccount* account = RewardAccount(*this);
        const data::ProfessionData* profession = account != nullptr ? account->build().profession() : nullptr;
        // Without an account or a chosen profession the icon keeps the sprite it has.
        if (profession != nullptr) {
            icon->SetSprite(profession->imageSmall(), true);
        }
    }
}

// --- view and module ---

void BattleResultRewardView::OnRefresh() {
    KESTROW_PATCHABLE(BattleResultRewardView, OnRefresh);
    GameplayView::OnRefresh();
    const BattleResultProxy* result = context().proxy<BattleResultProxy>();
    const auto* seasons = app::FindFace<const data::ICurrentSeason>(context().registryOrNull());
    const data::SeasonData* season = seasons != nullptr ? &seasons->currentSeason() : nullptr;
    // Without the season or its level the screen stays unfilled; its continue still goes home.
    if (result == nullptr || season == nullptr || season->levelData().id() == 0) {
        return;
    }
    if (BattleResultProfessionPanel* panel = professionPanel.Get()) {
        panel->SetPanel(*result, *season);
    }
    if (ui::RadioObjects* radio = winLoseDrawRadio.Get()) {
        // The numbers are places in the radio's list of objects, which must therefore be ordered
        // win, lose, draw.
        switch (result->winState()) {
            case protocol::hall::EWinState::Win:
                radio->Radio(0);
                break;
            case protocol::hall::EWinState::Lose:
                radio->Radio(1);
                break;
            case protocol::hall::EWinState::Draw:
                radio->Radio(2);
                break;
        }
    }
}

void BattleResultRewardView::OnUpdate() {
    KESTROW_PATCHABLE(BattleResultRewardView, OnUpdate);
    GameplayView::OnUpdate();
}

void BattleResultRewardModule::OnInit() {
    KESTROW_PATCHABLE(BattleResultRewardModule, OnInit);
    UIMediator::OnInit();
    // The event leads to the module's own OnRefresh, which only marks the view for a refresh and
    // fills nothing itself.
    eventObserver()->Register(kRefreshTimeEvent,
                              framework::Callback<>::Bind<&BattleResultRewardModule::OnRefresh>(this));
    RegisterUIHandler("OnClickContinue", [this](framework::UIArgs) { OnClickContinue(); });
}

void BattleResultRewardModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    Invalidate();
}

void BattleResultRewardModule::OnRefresh() {
    KESTROW_PATCHABLE(BattleResultRewardModule, OnRefresh);
    // The event can come while the screen is not open; OnOpen asks for a refresh anyway, so
    // nothing is lost by ignoring it.
    if (IsActive()) {
        Invalidate();
    }
}

void BattleResultRewardModule::OnClickContinue() {
    KESTROW_PATCHABLE(BattleResultRewardModule, OnClickContinue);
    // Goes home directly, unlike the rank screen, whose continue only closes and leaves the next
    // step to OnClosed. It reads neither result nor season, so it works on an unfilled screen too.
    BattleEndModule::GoHome(context());
}

}  // namespace kestrow::battle
