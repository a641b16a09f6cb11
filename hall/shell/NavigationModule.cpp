/*
 * Draws the hall's top bar and turns its buttons into requests. NavigationModule listens for stack
 * openings and for player, avatar and challenge events, and answers them by invalidating itself.
 * NavigationView redraws from the account, avatar and quota data and from the name of the top
 * screen, which decides the back button, the tips and whether the bar is visible. The refill
 * countdown takes another path: it is polled on every frame update and rewritten when the values
 * it last drew have changed.
 */
#include "hall/shell/NavigationModule.h"

#include <algorithm>
#include <cmath>

#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/util/TimeTool.h"
#include "data/account/AvatarData.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/base/AccountFaces.h"
#include "data/mission/MissionServices.h"
#include "data/shop/ShopData.h"
#include "data/social/SocialData.h"
#include "data/social/TeamServices.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using app::Modules;

// HidesBar compares names for equality, so the order has no meaning. A screen listed here removes
// the bar at once when it comes on top; any other name, the empty one included, fades the bar in.
constexpr std::string_view kBarHidingScreens[] = {
    Modules::BattleResultRank,
    Modules::BattleResultReward,
    Modules::OpenChest,
    Modules::ProfessionNew,
    Modules::Team,
    Modules::SeasonRewards,
    Modules::ChangeName,
    Modules::CustomUI,
};

// Without a registry the request is dropped silently, so callers cannot tell whether a screen was
// opened.
void ShowNavigationTarget(const framework::Context& context, std::string_view module) {
    if (auto* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(module));
    }
}

void SetShownNav(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(shown);
    }
}

}  // namespace

// --- NavigationView

std::string NavigationView::topModule() const {
    KESTROW_PATCHABLE(NavigationView, topModule);
    const auto* stack = context().proxy<framework::StackProxy>();
    return stack != nullptr ? stack->GetTopModule() : std::string();
}

data::ISeasonRankBonusEntry* NavigationView::seasonRankBonusEntry() const {
    KESTROW_PATCHABLE(NavigationView, seasonRankBonusEntry);
    engine::GameObject* entry = seasonRankBonus.Get();
    return entry != nullptr ? entry->GetComponent<data::ISeasonRankBonusEntry>() : nullptr;
}

bool NavigationView::HidesBar(std::string_view module) {
    KESTROW_PATCHABLE_STATIC(NavigationView, HidesBar, module);
    return std::find(std::begin(kBarHidingScreens), std::end(kBarHidingScreens), module) !=
           std::end(kBarHidingScreens);
}

void NavigationView::HideMenu() {
    KESTROW_PATCHABLE(NavigationView, HideMenu);
    // Cleared before the handle test, so the next SwitchMenuContent opens the menu whether or not
    // a fade was started.
    isShowMenuCotent = false;
    if (ui::FadeGroup* menu = menuFadeGroup.Get()) {
        menu->FadeOut(nullptr);
    }
}

void NavigationView::HideMenuNow() {
    KESTROW_PATCHABLE(NavigationView, HideMenuNow);
    isShowMenuCotent = false;
    if (ui::FadeGroup* menu = menuFadeGroup.Get()) {
        menu->FadeOutImmediately();
    }
}

void NavigationView::SwitchMenuContent() {
    KESTROW_PATCHABLE(NavigationView, SwitchMenuContent);
    // The flag, not the state of the fade group, decides the direction. A second click during a
    // fade therefore reverses it, and the flag flips even when menuFadeGroup is empty.
    const bool wasShown = isShowMenuCotent;
    isShowMenuCotent = !wasShown;
    if (ui::FadeGroup* menu = menuFadeGroup.Get()) {
        if (wasShown) {
            menu->FadeOut(nullptr);
        } else {
            menu->FadeIn(nullptr);
        }
    }
}

void NavigationView::OnRefresh() {
    SetPlayerInfo();
    // One reading of the top screen feeds both calls below, so the back button and the bar's
    // visibility are based on the same screen.
    const std::string top = topModule();
    SetBackButton(top);
    SetShowHide(top);
    if (data::ISeasonRankBonusEntry* entry = seasonRankBonusEntry()) {
        entry->SetData();
    }
}

void NavigationView::SetPlayerInfo() {
    // Without an account the previous name and level stay on the bar. With an account but no level
    // data, the level text and sprite name become empty and militaryEffextObj is hidden, so
    // nothing of an earlier level remains.
    if (const data::IOwnAccount* account = data::OwnAccount()) {
        const data::MainPlayerData& player = account->data();
        // Player-chosen and server texts never reach the rich text as markup.
        engine::ui::SetText(playerName, app::EscapeRichText(player.name()));
        const auto level = player.levelData();
        engine::ui::SetText(playerLevel, app::EscapeRichText(level ? level->name() : std::string()));
        if (ui::Image* icon = playerLevelIcon.Get()) {
            icon->SetSprite(level ? level->image() : std::string(), true);
        }
        SetShownNav(militaryEffextObj, level && level->hasRewards());
    }
    if (const MainPlayerProxy* proxy = context().proxy<MainPlayerProxy>()) {
        if (ui::Image* icon = playerIcon.Get()) {
            const data::AvatarItemData* selected = proxy->avatar().selectedAvatar();
            icon->SetSprite(selected != nullptr ? selected->icon() : std::string(), true);
        }
    }
    const data::IMetalQuota* quota = data::MetalQuota();
    engine::ui::SetText(metalQuota, quota != nullptr ? framework::Format("{0}/{1}", quota->curMetalQuota(),
                                                                         quota->metalMaxLimit())
                                                     : std::string("0/0"));
}

void NavigationView::SetBackButton(const std::string& top) {
    const bool home = top == Modules::Home;
    if (ui::RadioBase* back = backRadio.Get()) {
        back->Radio(home ? 0 : 1);
    }
    SetShownNav(seasonRankBonus, home);
    const data::IMetalQuota* quota = data::MetalQuota();
    // The tips need home and a quota with room left: 3 of 10 shows them, while 10 of 10 or a
    // missing quota hides them. OnUpdate writes metalTips but does not change this visibility.
    SetShownNav(metalTipsObj, home && quota != nullptr && quota->curMetalQuota() < quota->metalMaxLimit());
    // Each redraw away from home closes the menu, whether a screen change or a data event caused
    // it.
    if (!home) {
        HideMenuNow();
    }
}

void NavigationView::SetShowHide(const std::string& top) {
    ui::FadeGroup* bar = fadeGroup.Get();
    if (bar == nullptr) {
        return;
    }
    if (HidesBar(top)) {
        bar->FadeOutImmediately();
    } else {
        // Asked for on each redraw, also when the bar is already showing.
        bar->FadeIn(nullptr);
    }
}

void NavigationView::OnUpdate() {
    View::OnUpdate();
    const data::IMetalQuota* quota = data::MetalQuota();
    engine::ui::Text* tips = metalTips.Get();
    if (quota == nullptr || tips == nullptr || quota->curMetalQuota() >= quota->metalMaxLimit()) {
        return;
    }
    const float remain = quota->refreshRemain();
    // The fraction is cut off, so frames within one second compare equal: 59.8 and 59.2 both give
    // 59 and the second returns early, while 58.9 gives 58 and rebuilds the text. The recovery
    // count is compared too, as it is part of the same sentence. Both remembered values start at
    // -1, so a first countdown of 0 or more seconds is drawn.
    const auto seconds = static_cast<std::int64_t>(remain);
    const std::int32_t recovery = quota->metalRecoveryCount();
    if (seconds == m_shownRefillSeconds && recovery == m_shownRecovery) {
        return;  // the same text: nothing to build this frame
    }
    m_shownRefillSeconds = seconds;
    m_shownRecovery = recovery;
    // The argument views its text: the text must outlive the arguments.
    const std::string refill = app::TimeRemain(remain).timeText();
    const framework::FormatArg args[] = {framework::FormatArg(recovery), framework::FormatArg(refill)};
    app::LT::GetText(m_refillText, "BATTLE_RESULT_MEDALS_REFRESH_TIME", args);
    tips->SetText(m_refillText);
}

// --- NavigationModule

NavigationModule::NavigationModule(NavigationView* view) : UIMediator(view) {
    KESTROW_PATCHABLE_CONSTRUCTOR(NavigationModule, view);
}

void NavigationModule::OnInit() {
    KESTROW_PATCHABLE(NavigationModule, OnInit);
    UIMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    observer->Register(
        framework::UIStackEvents::Open,
        framework::Callback<const framework::Body&>::Bind<&NavigationModule::OnModulePushed>(this));
    // These events share one handler that redraws the whole bar instead of updating single
    // widgets. The close event of the bonus effect is registered apart, because its handler
    // touches only the bonus entry.
    for (std::string_view event :
         {names::HallPlayer::INFO_UPDATE, names::HallPlayer::AVATAR_CHANGED, names::Challenge::INFO_UPDATE,
          names::HallPlayer::OPEN_SEASON_RANK_BONUS_EFFECT}) {
        observer->Register(std::string(event),
                           framework::Callback<>::Bind<&NavigationModule::OnDataChanged>(this));
    }
    observer->RegisterT<data::TeamPlayerData>(
        names::Team::BE_INVITED,
        framework::Callback<const data::TeamPlayerData&>([this](const data::TeamPlayerData&) {
            // An invitation that comes while the bar is inactive is dropped, not kept for later.
            if (IsActive()) {
                ShowNavigationTarget(context(), Modules::TeamInvite);
            }
        }));
    observer->Register(names::HallPlayer::CLOSE_SEASON_RANK_BONUS_EFFECT,
                       framework::Callback<>::Bind<&NavigationModule::OnCloseSetEffect>(this));
    // The methods share one signature, so a single loop can register them all; a new button
    // without arguments needs only a row here.
    const std::pair<std::string_view, void (NavigationModule::*)()> controls[] = {
        {"OnClickBack", &NavigationModule::OnClickBack},
        {"OnClickBattle", &NavigationModule::OnClickBattle},
        {"OnClickFund", &NavigationModule::OnClickFund},
        {"OnClickDiamond", &NavigationModule::OnClickDiamond},
        {"OnClickMenu", &NavigationModule::OnClickMenu},
        {"OnClickSetting", &NavigationModule::OnClickSetting},
        {"OnClickMail", &NavigationModule::OnClickMail},
        {"OnClickAnnounce", &NavigationModule::OnClickAnnounce},
        {"OnClickPersonalInfo", &NavigationModule::OnClickPersonalInfo},
    };
    for (const auto& entry : controls) {
        // The member pointer is copied and captured by value, because the handler outlives this
        // local table.
        const auto method = entry.second;
        RegisterUIHandler(std::string(entry.first), [this, method](framework::UIArgs) { (this->*method)(); });
    }
}

void NavigationModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    // The menu flag lives in the view and is not reset by closing, so a menu left open is shut
    // here before the bar is used again.
    if (NavigationView* view = innerView()) {
        view->HideMenuNow();
    }
}

void NavigationModule::OnModulePushed(const framework::Body& body) {
    KESTROW_PATCHABLE(NavigationModule, OnModulePushed, body);
    (void)body;  // every push redraws
    Invalidate();
}

void NavigationModule::OnDataChanged() {
    KESTROW_PATCHABLE(NavigationModule, OnDataChanged);
    Invalidate();
}

void NavigationModule::OnOpenSetEffect() {
    KESTROW_PATCHABLE(NavigationModule, OnOpenSetEffect);
    Invalidate();
}

void NavigationModule::OnCloseSetEffect() {
    KESTROW_PATCHABLE(NavigationModule, OnCloseSetEffect);
    NavigationView* view = innerView();
    data::ISeasonRankBonusEntry* entry = view != nullptr ? view->seasonRankBonusEntry() : nullptr;
    // The effect is hidden only while the entry still has something to receive. An event that
    // finds the bar inactive, or the view or component absent, changes nothing.
    if (IsActive() && entry != nullptr && entry->CanReceive()) {
        entry->HideRewardEffect();
    }
}

void NavigationModule::OnClickBack() {
    KESTROW_PATCHABLE(NavigationModule, OnClickBack);
    NavigationView* view = innerView();
    // Back from the challenge screen does not pop the stack: it leads to the team screen while a
    // team is built and otherwise to home. A missing team service counts as no team.
    if (view != nullptr && view->topModule() == Modules::Challenge) {
        data::ITeamParty* party = app::FindFace<data::ITeamParty>();
        ShowNavigationTarget(context(),
                             party != nullptr && party->isTeamBuilt() ? Modules::Team : Modules::Home);
        return;
    }
    if (framework::IEventSender* sender = eventSender()) {
        sender->Send(framework::UIStackEvents::Pop);
    }
}

void NavigationModule::OnClickBattle() {
    KESTROW_PATCHABLE(NavigationModule, OnClickBattle);
    NavigationView* view = innerView();
    // With no view the top screen cannot be known, so the squad screen is requested anyway; it is
    // skipped only when it is known to be on top.
    if (view == nullptr || view->topModule() != Modules::Squad) {
        ShowNavigationTarget(context(), Modules::Squad);
    }
}

void NavigationModule::OnClickFund() {
    KESTROW_PATCHABLE(NavigationModule, OnClickFund);
    if (framework::IEventSender* sender = eventSender()) {
        // Only the wanted shop type is sent; opening the shop is left to the listeners of
        // GOTO_SHOP.
        sender->SendT<data::ShopType>(names::Shop::GOTO_SHOP, data::ShopType::Fund);
    }
}

void NavigationModule::OnClickDiamond() {
    KESTROW_PATCHABLE(NavigationModule, OnClickDiamond);
    if (framework::IEventSender* sender = eventSender()) {
        sender->SendT<data::ShopType>(names::Shop::GOTO_SHOP, data::ShopType::Diamond);
    }
}

void NavigationModule::OnClickMenu() {
    KESTROW_PATCHABLE(NavigationModule, OnClickMenu);
    if (NavigationView* view = innerView()) {
        view->SwitchMenuContent();
    }
}

// Common path of the menu entries. The menu starts closing before the screen is requested, so it
// closes even when there is no registry to open the screen.
void NavigationModule::HideMenuAndShow(std::string_view module) {
    if (NavigationView* view = innerView()) {
        view->HideMenu();
    }
    ShowNavigationTarget(context(), module);
}

void NavigationModule::OnClickSetting() {
    KESTROW_PATCHABLE(NavigationModule, OnClickSetting);
    HideMenuAndShow(Modules::Option);
}

void NavigationModule::OnClickMail() {
    KESTROW_PATCHABLE(NavigationModule, OnClickMail);
    HideMenuAndShow(Modules::Mail);
}

void NavigationModule::OnClickAnnounce() {
    KESTROW_PATCHABLE(NavigationModule, OnClickAnnounce);
    HideMenuAndShow(Modules::Announce);
}

void NavigationModule::OnClickPersonalInfo() {
    KESTROW_PATCHABLE(NavigationModule, OnClickPersonalInfo);
    HideMenuAndShow(Modules::PersonalInfo);
}

}  // namespace kestrow::hall
