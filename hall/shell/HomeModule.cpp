/*
 * Drives the home screen: HomeView decides what is visible from the data services, and HomeModule
 * turns events and button presses into refreshes, module openings, matches and purchases. Bonus
 * and unlock events reach RefreshAll, which invalidates the active module so that the view's
 * OnRefresh reads everything anew, while the tutorial mission event rebuilds just its own panel.
 * The view keeps no copy of the service data. Services are looked up at the time of use and may be
 * absent, so the code tests for null and falls back to hiding an element or doing nothing.
 */
#include "hall/shell/HomeModule.h"

#include <algorithm>
#include <string>

#include "LoginBonus.pb.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "app/util/TimeTool.h"
#include "config/local/GameConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/BattleResultGains.h"
#include "data/battle/MatchServices.h"
#include "data/bonus/BonusData.h"
#include "data/bonus/BonusServices.h"
#include "data/goods/AccessoryData.h"
#include "data/gun/GunData.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "data/mission/TutorialMissionData.h"
#include "data/profession/ProfessionData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "data/shop/ShopData.h"
#include "data/shop/ShopPurchase.h"
#include "data/social/TeamServices.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/ShellFaces.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using app::Modules;

// Without a registry the request is dropped silently. The default argument is an empty body, for
// modules that are opened without data.
void ShowModule(const framework::Context& context, std::string_view module,
                const framework::Body& data = framework::Body()) {
    if (auto* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(module), data);
    }
}

// An unset or expired handle is skipped, so one absent object does not stop the rest of a refresh.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

bool AnyGunUpgradable() {
    const data::IGunStore* guns = app::FindFace<const data::IGunStore>();
    if (guns == nullptr) {
        return false;
    }
    // The list is held in a local so that begin and end come from the same container.
    const auto list = guns->GetList();
    return std::any_of(list.begin(), list.end(), [](const data::GunData* gun) { return gun->canUpgrade(); });
}

bool AnyAccessoryUpgradable() {
    const data::IProfessionStore* professions = app::FindFace<const data::IProfessionStore>();
    if (professions == nullptr) {
        return false;
    }
    for (const auto& chip : professions->GetSortedAccessories()) {
        // The list is typed by a base class. Entries that are not AccessoryData give null from the
        // cast and are skipped.
        const auto* accessory = dynamic_cast<const data::AccessoryData*>(chip.get());
        if (accessory != nullptr && accessory->canUpgrade()) {
            return true;
        }
    }
    return false;
}

bool AnyProfessionUpgradable() {
    const data::IProfessionStore* professions = app::FindFace<const data::IProfessionStore>();
    if (professions == nullptr) {
        return false;
    }
    for (const data::ProfessionData* profession : professions->GetAllData()) {
        // A locked profession does not light the tag, even if its canUpgrade would be true.
        if (!profession->isLocked() && profession->canUpgrade()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- HomeView

void HomeView::OnRefresh() {
    // These three entries disappear while their function is locked. The activity entry below stays
    // visible and shows a lock instead.
    SetShown(missionObj, !data::LockFunctionData::isMissionLocked());
    SetShown(loginBonusObj, !data::LockFunctionData::isLoginBonusLocked());
    SetShown(rankObj, !data::LockFunctionData::isRankLocked());
    if (LockButtonView* lock = activityLock.Get()) {
        lock->SetLockButton(data::LockFunctionData::isActivityLocked());
    }

    const data::ISignInBonuses* bonuses = data::SignInBonuses();
    // A missing bonus service leaves this null, and both seven-day objects are then hidden. The
    // entry depends on the bonus period, the effect on whether there is a bonus today.
    const data::SevenDaysBonusData* sevenDays = bonuses != nullptr ? &bonuses->sevenDaysBonus() : nullptr;
    SetShown(sevenDaysBonusObj, sevenDays != nullptr && !sevenDays->isOutOfDate());
    SetShown(sevenDaysBonusEffectObj, sevenDays != nullptr && sevenDays->hasBonusToday());

    // The accessories count only when no gun does.
    SetShown(storageTagUp, AnyGunUpgradable() || AnyAccessoryUpgradable());
    SetShown(professionTagUp, AnyProfessionUpgradable());
    // A full refresh includes the tutorial panel, so RefreshAll needs no separate call for it.
    SetTutorialMissionGroup();
}

// A true result implies that the mission service was found. SetTutorialMissionGroup relies on this
// when it uses the service without another null test.
bool HomeView::ShowsTutorialMissions() const {
    KESTROW_PATCHABLE(HomeView, ShowsTutorialMissions);
    const data::ITutorialMissions* missions = data::TutorialMissions(context().registryOrNull());
    return missions != nullptr && !missions->isTutorialMissionDone() && !data::Tutorial().isFirstSegOver();
}

void HomeView::OnRefreshTutorialMission() {
    KESTROW_PATCHABLE(HomeView, OnRefreshTutorialMission);
    SetTutorialMissionGroup();
}

void HomeView::SetTutorialMissionGroup() {
    const bool shown = ShowsTutorialMissions();
    SetShown(taskMenu, shown);
    // These objects take the opposite state of the task menu, so the two sets replace one another
    // on the screen. They are switched before the early return because they must also come back
    // when the panel closes.
    for (const auto& object : tutorialMissionUnlockObjs) {
        SetShown(object, !shown);
    }
    if (!shown) {
        return;
    }
    const data::ITutorialMissions* missions = data::TutorialMissions(context().registryOrNull());
    if (ui::GridLayoutGroupNew* group = tutorialMissionGroup.Get()) {
        // The first callback fills one row and holds its own copy of the context. The second holds
        // a handle instead of a raw view pointer, so if the view is gone when the group calls
        // back, the title update is skipped.
        group->SetData<TutorialMissionItem>(
            missions->missionDatasAuto(),
            [context = context()](int, TutorialMissionItem& item, data::TutorialMissionData* const& mission) {
                item.SetData(mission, context);
            },
            [handle = engine::Handle<HomeView>(this)] {
                if (HomeView* view = handle.Get()) {
                    view->RefreshTutorialTitlePos();
                }
            });
    }
    // The manual mission sits outside the grid in a row of its own, which also gets the progress
    // of the whole set.
    if (TutorialMissionItem* reward = rewardItem.Get()) {
        reward->SetData(missions->missionDataManual(), context());
        reward->SetProgress(missions->Progress());
    }
}

void HomeView::RefreshTutorialTitlePos() {
    engine::ui::RectTransform* title = titleParent.Get();
    const ui::GridLayoutGroupNew* group = tutorialMissionGroup.Get();
    const engine::ui::RectTransform* viewport = scrollRectTransform.Get();
    if (title == nullptr || group == nullptr || viewport == nullptr) {
        return;
    }
    const auto* gridRect = group->gameObject().GetComponent<engine::ui::RectTransform>();
    if (gridRect == nullptr) {
        return;
    }
    // The title is as wide as the visible part of the grid. A grid of 900 in a viewport of 640
    // gives 640; a grid of 400 in the same viewport gives 400, so the title does not reach past a
    // short row of missions.
    const float width = std::min(gridRect->rect().width, viewport->rect().width);
    title->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, width);
}

// --- HomeModule

HomeModule::HomeModule(HomeView* view) : StackMediator(view) {
    SetIsBottomModule(true);
    KESTROW_PATCHABLE_CONSTRUCTOR(HomeModule, view);
}

// Passing an empty function brings back the default, since Toast tests the function before calling
// it.
void HomeModule::SetToast(std::function<void(std::string_view text)> toast) {
    KESTROW_PATCHABLE(HomeModule, SetToast, toast);
    m_toast = std::move(toast);
}

// The function from SetToast wins over the scene's toast. With neither present the text is
// dropped.
void HomeModule::Toast(std::string_view text) const {
    if (m_toast) {
        m_toast(text);
    } else if (app::Toast* toast = context().get<app::Toast>()) {
        toast->Show(text);
    }
}

void HomeModule::OnInit() {
    KESTROW_PATCHABLE(HomeModule, OnInit);
    StackMediator::OnInit();
    m_openModuleChecker.Init(context());
    framework::IEventObserver* observer = eventObserver();
    observer->Register(names::LoginBonusEvent::SEVEN_DAYS_BONUS_LIST_REFRESH,
                       framework::Callback<>::Bind<&HomeModule::RefreshAll>(this));
    // The payloads of this event and the next are ignored. The lambdas just adapt RefreshAll,
    // which takes no argument, to the typed callback.
    observer->RegisterT<message::SevenDaysBonusReceiveReply>(
        names::LoginBonusEvent::SEVEN_DAYS_BONUS_RECEIVED,
        framework::Callback<const message::SevenDaysBonusReceiveReply&>(
            [this](const message::SevenDaysBonusReceiveReply&) { RefreshAll(); }));
    observer->RegisterT<std::int32_t>(
        names::HallPlayer::NEW_FUNCTION_UNLOCK,
        framework::Callback<const std::int32_t&>([this](const std::int32_t&) { RefreshAll(); }));
    observer->Register(names::TutorialMission::REFRESH_MISSION,
                       framework::Callback<>::Bind<&HomeModule::OnRefreshTutorialMission>(this));
    // Each name is the key under which the view's control reports a click, so it has to match the
    // view's own spelling. A new button needs a row here and a method without arguments.
    const std::pair<std::string_view, void (HomeModule::*)()> controls[] = {
        {"OnClickBattle", &HomeModule::OnClickBattle},
        {"OnClickMission", &HomeModule::OnClickMission},
        {"OnClickRank", &HomeModule::OnClickRank},
        {"OnClickActivity", &HomeModule::OnClickActivity},
        {"OnClickSetUp", &HomeModule::OnClickSetUp},
        {"OnClickShop", &HomeModule::OnClickShop},
        {"OnClickChat", &HomeModule::OnClickChat},
        {"OnClickChallengeChest", &HomeModule::OnClickChallengeChest},
    };
    for (const auto& entry : controls) {
        // Copied out because the handler outlives this function, while the table is a local array
        // that ends with it.
        const auto method = entry.second;
        RegisterUIHandler(std::string(entry.first), [this, method](framework::UIArgs) { (this->*method)(); });
    }
}

void HomeModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    m_openModuleChecker.Check();
    // The flag is cleared once the animation has been started, so coming back to the home screen
    // does not play the same gains again.
    if (data::IBattleResultGains* result = data::BattleResultGains();
        result != nullptr && result->needShowAddFund()) {
        CurrencyFlyManager::Play(context(), result->gains());
        result->ClearNeedShowAddFund();
    }
}

void HomeModule::OnDestroy() {
    KESTROW_PATCHABLE(HomeModule, OnDestroy);
    StackMediator::OnDestroy();
    m_openModuleChecker.Destroy();
}

// An inactive module is left alone; the event itself is not remembered here.
void HomeModule::RefreshAll() {
    KESTROW_PATCHABLE(HomeModule, RefreshAll);
    if (IsActive()) {
        Invalidate();
    }
}

void HomeModule::OnRefreshTutorialMission() {
    KESTROW_PATCHABLE(HomeModule, OnRefreshTutorialMission);
    HomeView* view = innerView();
    // Module and view are checked separately from IsActive: the panel is rebuilt only if the
    // view's object and its parents are active.
    if (view != nullptr && view->gameObject().activeInHierarchy()) {
        view->OnRefreshTutorialMission();
    }
}

// The checks run in order and the first that applies ends the click: a season penalty, then a
// built team, then the match request. A player with a penalty who is also in a team sees just the
// penalty text. A missing season or team service counts as no obstacle.
void HomeModule::OnClickBattle() {
    KESTROW_PATCHABLE(HomeModule, OnClickBattle);
    const data::ICurrentSeason* seasons = app::FindFace<const data::ICurrentSeason>();
    if (const data::SeasonData* season = seasons != nullptr ? &seasons->currentSeason() : nullptr;
        season != nullptr && season->isInPenalty()) {
        // The pattern has two places, so three lines are joined in two steps: the refusal and the
        // countdown caption first, then the remaining time below them.
        const std::string firstTwo =
            framework::Format("{0}\n{1}", app::LT::GetText("TOAST_ESCAPE_PUNISHMENT_NO_ENTER"),
                              app::LT::GetText("TOAST_ESCAPE_PUNISHMENT_COUNT_DOWN"));
        Toast(framework::Format("{0}\n{1}", firstTwo, season->penaltyRemain().triText()));
        return;
    }
    if (data::ITeamParty* party = app::FindFace<data::ITeamParty>();
        party != nullptr && party->isTeamBuilt()) {
        Toast(kBattleInPartyKey);
        return;
    }
    // Without a match service the click has no effect.
    if (data::IMatchService* match = data::MatchService()) {
        match->BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    }
}

void HomeModule::OnClickMission() {
    KESTROW_PATCHABLE(HomeModule, OnClickMission);
    ShowModule(context(), Modules::DailyMission);
}

void HomeModule::OnClickRank() {
    KESTROW_PATCHABLE(HomeModule, OnClickRank);
    constexpr std::int32_t kAllArea = 1;
    // The body holds a std::int32_t, and the receiver has to cast to exactly that type to read it.
    ShowModule(context(), Modules::RankingList, framework::Body(kAllArea));
}

void HomeModule::OnClickActivity() {
    KESTROW_PATCHABLE(HomeModule, OnClickActivity);
    // No module is opened here; the click is answered with a toast alone.
    Toast(kComingSoonKey);
}

void HomeModule::OnClickSetUp() {
    KESTROW_PATCHABLE(HomeModule, OnClickSetUp);
    ShowModule(context(), Modules::Option);
}

void HomeModule::OnClickShop() {
    KESTROW_PATCHABLE(HomeModule, OnClickShop);
    // The body carries the shop type that the shop module is to open with; OnClickChallengeChest
    // passes another type the same way.
    ShowModule(context(), Modules::Shop, framework::Body(data::ShopType::Material));
}

void HomeModule::OnClickChat() {
    KESTROW_PATCHABLE(HomeModule, OnClickChat);
    ShowModule(context(), Modules::Chat);
    // Opening the chat also tells listeners to close the season rank bonus effect. The event goes
    // out after the module has been requested.
    if (framework::IEventSender* sender = eventSender()) {
        sender->Send(names::HallPlayer::CLOSE_SEASON_RANK_BONUS_EFFECT);
    }
}

const data::ShopGoodsData* HomeModule::ChallengeChestGoods() const {
    KESTROW_PATCHABLE(HomeModule, ChallengeChestGoods);
    const data::IShopStore* shops = data::ShopStore();
    const data::IMetalQuota* quota = data::MetalQuota();
    const data::ShopData* shop = shops != nullptr ? shops->GetShop(data::ShopType::ChallengeChest) : nullptr;
    // Both the shop and the quota are needed: one holds the offers, the other names the right one.
    if (shop == nullptr || quota == nullptr) {
        return nullptr;
    }
    // The offer whose price was compared with the metal: the challenge's own goods row.
    const auto& checked = quota->challenge().challengeTable().shopGoods;
    // An offer must match in both price type and id. If the challenge names goods 12, a metal
    // offer 12 is returned, while an offer 12 priced in another currency is passed over and the
    // result is null. The price type is stored as a plain number, hence the cast.
    for (const data::ShopGoodsData* goods : shop->GetShopGoodsAllSorted()) {
        if (goods->prechaseType() == static_cast<std::int32_t>(data::PriceType::metal) && checked &&
            goods->id() == checked->id) {
            return goods;
        }
    }
    return nullptr;
}

void HomeModule::OnClickChallengeChest() {
    KESTROW_PATCHABLE(HomeModule, OnClickChallengeChest);
    const data::IOwnAccount* account = data::OwnAccount();
    const data::IMetalQuota* quota = data::MetalQuota();
    const std::int64_t metal = account != nullptr ? account->data().metal() : 0;
    const std::int64_t price = quota != nullptr ? quota->chestPrice() : 0;
    // A missing quota leaves the price at 0, which no balance falls short of, so it is tested
    // separately and also leads to the shop. With a price of 80, a balance of 79 opens the shop,
    // and 80 goes on to the purchase because equality is enough.
    if (metal < price || quota == nullptr) {
        ShowModule(context(), Modules::Shop, framework::Body(data::ShopType::ChallengeChest));
        return;
    }
    const data::ShopGoodsData* goods = ChallengeChestGoods();
    data::IShopPurchase* purchase = data::ShopPurchase();
    if (goods == nullptr || purchase == nullptr) {
        // Reached when the price is covered but the offer or the purchase service cannot be found.
        // It is logged, and nothing is bought.
        framework::LogComponent::LogException(nullptr, "ChallengeChest is Null");
        return;
    }
    purchase->SendPurchase(*goods, 0);
}

}  // namespace kestrow::hall
