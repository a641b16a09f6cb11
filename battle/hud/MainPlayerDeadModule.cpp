/*
 * Runs the death screen from the battle's events. The module receives death, revive, reconnect and
 * account events, decides whether the screen is open, and passes the details to its view. The view
 * asks for the screen on a death, then recomputes the countdown from server time on each update.
 * Both sides share the count of requested revives: a request raises it, a refusal lowers it, and a
 * drop in the account's balance settles it. That way the diamonds shown already allow for requests
 * the account has not yet booked.
 */
#include "battle/hud/MainPlayerDeadModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "battle/hud/PlayerScreens.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/battle/EntityData.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"

namespace kestrow::battle {

namespace {

// Clicks on the change-hero button closer together than this are ignored.
constexpr float kChangeHeroClickInterval = 3.0f;

// The localised name of the weapon or summoned object a death names; empty when the way is
// another or the row is missing.
std::string KillWeaponText(const data::PlayerDeadInfo& killed) {
    // The kill way decides which table useItemID belongs to, so it has to be tested before the id
    // is looked up.
    switch (killed.killWay) {
        case data::KillWay::killBySummoned:
            if (const auto row = config::TableSummoned::Get(killed.useItemID)) {
                return app::LT::GetText(row->nameID);
            }
            return {};
        case data::KillWay::killByGun:
            if (const auto row = config::TableGunData::Get(killed.useItemID)) {
                return app::LT::GetText(row->nameId);
            }
            return {};
    }
    return {};
}

}  // namespace

// --- view ---

void DeadUIStateView::Awake() {
    GameplayView::Awake();
    m_rebornCountDown = 0;
    m_cachedRebornCost = 0;
    m_isSendedImidReborn = false;
    ResetText();
    if (ui::Button* button = rebornBtn.Get()) {
        m_rebornClick = framework::Callback<>::Bind<&DeadUIStateView::OnImidReborn>(this);
        button->onClick().Add(m_rebornClick);
        // Remembers which button was bound, so that OnDestroy removes the callback from that same
        // button even if rebornBtn has come to refer to another one.
        m_boundButton = button;
    }
}

void DeadUIStateView::OnDestroy() {
    if (ui::Button* button = m_boundButton.Get()) {
        button->onClick().Remove(m_rebornClick);
    }
    GameplayView::OnDestroy();
}

void DeadUIStateView::ResetText() {
    KESTROW_PATCHABLE(DeadUIStateView, ResetText);
    if (engine::ui::Text* cost = rebornInfoCostValue.Get()) {
        cost->SetText("1/");
    }
}

std::int64_t DeadUIStateView::AccountDiamonds() const {
    const auto* account = app::FindFace<const data::IOwnAccount>(context().registryOrNull());
    // A missing account counts as 0 diamonds, as does a negative balance, and this leaves the
    // revive button disabled.
    return account != nullptr ? std::max<std::int64_t>(0, account->data().diamond()) : 0;
}

std::int64_t DeadUIStateView::LeftDiamonds() {
    KESTROW_PATCHABLE(DeadUIStateView, LeftDiamonds);
    const std::int64_t balance = AccountDiamonds();
    // With 10 diamonds and one revive requested, 9 are shown. When the account itself drops to 9,
    // the request is settled and 9 - 0 still shows 9; without this step the same diamond would be
    // taken off twice and 8 would show.
    if (m_countedDiamonds >= 0 && balance < m_countedDiamonds) {
        // The account now shows diamonds spent: those were requested revives.
        const std::int64_t spent = std::min<std::int64_t>(m_countedDiamonds - balance, m_cachedRebornCost);
        // The amount is capped at the requested count, so other spending cannot push the count
        // below 0: a drop from 10 to 4 with one request pending settles just that one. The cap
        // also makes the cast to int fit.
        m_cachedRebornCost -= static_cast<int>(spent);
    }
    // Stored after a rise as well, so later drops are measured from the new balance.
    m_countedDiamonds = balance;
    return balance - m_cachedRebornCost;
}

float DeadUIStateView::ServerTime() const {
    const auto* desk = context().proxy<GamePlayProxy>();
    return desk != nullptr ? desk->ServerTime() : 0.0f;
}

void DeadUIStateView::OnPlayerBeKilled(const data::PlayerDeadInfo& killed) {
    KESTROW_PATCHABLE(DeadUIStateView, OnPlayerBeKilled, killed);
    if (auto* registry = context().registryOrNull()) {
        registry->ShowModule(std::string(app::Modules::Dead), framework::Body(killed));
    }
    // A new death allows a new request. m_awaitingReply is left alone, so an answer still due for
    // an earlier request is accepted.
    m_isSendedImidReborn = false;
    const data::PlayerData* own = ScreensMainPlayerData(context());
    // The full wait stands here until UpdateCoolDown replaces it with the time really left. A NaN
    // wait becomes 0, because std::max returns its first argument when the comparison is false.
    m_rebornCountDown = own != nullptr ? std::max(0.0f, own->reviveTotalTime) : 0.0f;
    const auto* world = context().proxy<BattleSceneProxy>();
    const PlayerEntity* killer = world != nullptr ? world->GetPlayer(killed.hurtFromId) : nullptr;
    const data::PlayerDataFace* killerData = killer != nullptr ? killer->playerData() : nullptr;
    const std::string killerText = killerData != nullptr ? killerData->name() : std::string();
    const std::string weaponText = killerData != nullptr ? KillWeaponText(killed) : std::string();
    engine::GameObject* root = killInfoRoot.Get();
    // The line needs both names. It is hidden if the killer cannot be found, if the kill way is
    // neither gun nor summoned object, or if the table has no row for the id.
    if (killerText.empty() || weaponText.empty()) {
        if (root != nullptr) {
            root->SetActive(false);
        }
        return;
    }
    if (root != nullptr) {
        root->SetActive(true);
    }
    if (engine::ui::Text* name = killerName.Get()) {
        // Escaped so that markup in a player's name is shown as text and not applied as
        // formatting.
        name->SetText(app::EscapeRichText(killerText));
    }
    if (engine::ui::Text* line = killInfo.Get()) {
        line->SetText(app::LT::GetText("GAMEPLAY_DEADHINT_KILLED_INFO", {weaponText}));
    }
}

void DeadUIStateView::ChangeShowStyle(bool isClimb) {
    KESTROW_PATCHABLE(DeadUIStateView, ChangeShowStyle, isClimb);
    if (engine::ui::Text* caption = respawn.Get()) {
        caption->SetText(app::LT::GetText("GENRAL_RESPAWN"));
    }
    // Read once, so the number shown and the state of the button always agree.
    const std::int64_t left = LeftDiamonds();
    if (engine::ui::Text* diamonds = ownDiamond.Get()) {
        diamonds->SetText(std::to_string(left));
    }
    if (ui::Button* button = rebornBtn.Get()) {
        button->SetInteractable(left > 0);
    }
}

void DeadUIStateView::OnImidReborn() {
    KESTROW_PATCHABLE(DeadUIStateView, OnImidReborn);
    // The click is checked again here, because the balance may have changed since the button was
    // last refreshed.
    if (m_isSendedImidReborn || LeftDiamonds() <= 0) {
        return;
    }
    // The state is updated before the request goes out, so the handler of the answer finds it
    // ready. Raising the count makes LeftDiamonds fall by one straight away, before the account
    // reports the spending.
    m_isSendedImidReborn = true;
    m_awaitingReply = true;
    ++m_cachedRebornCost;
    if (auto* desk = context().proxy<GamePlayProxy>()) {
        desk->SendReviveNow();
    }
}

void DeadUIStateView::OnImidRebornRefused() {
    KESTROW_PATCHABLE(DeadUIStateView, OnImidRebornRefused);
    if (!m_awaitingReply) {
        return;
    }
    m_awaitingReply = false;
    // The count may already be 0 if a drop in the balance settled it before the refusal came.
    // m_isSendedImidReborn stays set, so a refused request is not repeated during the same death.
    if (m_cachedRebornCost > 0) {
        --m_cachedRebornCost;
    }
    // A hidden screen needs no redraw, as OnOpen refreshes the same area.
    if (gameObject().activeInHierarchy()) {
        ChangeShowStyle(false);
    }
}

void DeadUIStateView::OnImidRebornGranted() {
    KESTROW_PATCHABLE(DeadUIStateView, OnImidRebornGranted);
    // The count is not touched here; LeftDiamonds takes the request off once the account's balance
    // falls.
    m_awaitingReply = false;
}

void DeadUIStateView::OnUpdate() {
    // Has to come first, because UpdateReborn draws the countdown that this call computes.
    UpdateCoolDown();
    UpdateReborn();
}

void DeadUIStateView::UpdateCoolDown() {
    KESTROW_PATCHABLE(DeadUIStateView, UpdateCoolDown);
    const data::PlayerData* own = ScreensMainPlayerData(context());
    // Without player data the last countdown is kept.
    if (own == nullptr) {
        return;
    }
    // A revive time of 130 at server time 122.5 leaves 7.5 seconds.
    const float left = own->reviveTime - ServerTime();
    // A revive time the server gave as NaN or infinite waits no longer than the room's wait.
    m_rebornCountDown = std::isfinite(left) ? std::max(0.0f, left) : 0.0f;
}

void DeadUIStateView::UpdateReborn() {
    KESTROW_PATCHABLE(DeadUIStateView, UpdateReborn);
    const data::PlayerData* own = ScreensMainPlayerData(context());
    const float total = own != nullptr ? own->reviveTotalTime : 0.0f;
    if (engine::ui::Text* text = countDownText.Get()) {
        // Rounds down and adds one, so 7.5 seconds left shows "08" and the last second shows "01",
        // never "00". The limit of one below the largest int leaves room for the added one.
        const double whole =
            std::min<double>(std::floor(m_rebornCountDown), std::numeric_limits<int>::max() - 1);
        const int seconds = static_cast<int>(whole) + 1;
        if (seconds != m_shownSeconds) {
            m_shownSeconds = seconds;
            text->SetText(framework::Format("{0:D2}", seconds));
        }
    }
    if (ui::Image* ring = countDownCircle.Get()) {
        // A room without a wait (or a wait that is no number) shows the ring full.
        const float fill = total > 0 && std::isfinite(total) ? 1.0f - m_rebornCountDown / total : 1.0f;
        // With 7.5 of 10 seconds left the ring is a quarter full. If more time is left than the
        // room's wait, such as 12 of 10, the result of -0.2 is clamped to 0.
        ring->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    }
}

// --- module ---

int MainPlayerDeadModule::mainPlayerId() const {
    KESTROW_PATCHABLE(MainPlayerDeadModule, mainPlayerId);
    const auto* world = GetProxy<BattleSceneProxy>();
    return world != nullptr ? world->MainPlayerID() : BattleSceneProxy::kNoMainPlayerID;
}

void MainPlayerDeadModule::OnInit() {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnInit);
    StackMediator::OnInit();
    // The id becomes part of the two event keys below and is not read again. Run before the main
    // player is known, this would register for kNoMainPlayerID.
    const int mainId = mainPlayerId();
    framework::IEventObserver* observer = eventObserver();
    observer->Register(
        PlayerInternal::REVIVE.At(data::kEntityTypePlayer, mainId),
        framework::Callback<const framework::Body&>::Bind<&MainPlayerDeadModule::OnMainPlayerReborn>(this));
    observer->Register(
        PlayerInternal::DEAD.At(data::kEntityTypePlayer, mainId),
        framework::Callback<const framework::Body&>::Bind<&MainPlayerDeadModule::OnMainPlayerDead>(this));
    using Info = app::event::names::Battle::Info;
    observer->RegisterT<bool>(
        Info::INIT, framework::Callback<const bool&>::Bind<&MainPlayerDeadModule::OnBattleInfoInit>(this));
    observer->Register(Info::RECONNECT,
                       framework::Callback<>::Bind<&MainPlayerDeadModule::OnReconnect>(this));
    observer->Register(MessageDefine::playerRebornNowRefused,
                       framework::Callback<>::Bind<&MainPlayerDeadModule::OnRebornNowRefused>(this));
    observer->Register(MessageDefine::playerRebornNow,
                       framework::Callback<>::Bind<&MainPlayerDeadModule::OnRebornNowGranted>(this));
    observer->Register(app::event::names::HallPlayer::INFO_UPDATE,
                       framework::Callback<>::Bind<&MainPlayerDeadModule::OnAccountChanged>(this));
    RegisterUIHandler("OnClickChangeHero", [this](framework::UIArgs) { OnClickChangeHero(); });
}

bool MainPlayerDeadModule::MainPlayerAlive() const {
    const data::PlayerData* own = ScreensMainPlayerData(context());
    // Missing player data counts as alive, so the screen does not open without a known death.
    return own == nullptr || own->isAlive();
}

// Reads the player's present state and not an event, so a death or revive that happened before the
// battle info arrived or during a lost connection is still matched.
void MainPlayerDeadModule::MatchMainPlayer() {
    if (MainPlayerAlive()) {
        Close();
    } else {
        Open();
    }
}

void MainPlayerDeadModule::OnMainPlayerReborn(const framework::Body& evt) {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnMainPlayerReborn, evt);
    Close();
}

void MainPlayerDeadModule::OnMainPlayerDead(const framework::Body& evt) {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnMainPlayerDead, evt);
    const PlayerInternal* dead = PlayerInternal::From(evt);
    // The view is told even while the screen is closed, since OnPlayerBeKilled is what asks for it
    // to be shown.
    if (DeadUIStateView* view = innerView(); view != nullptr && dead != nullptr) {
        view->OnPlayerBeKilled(dead->deadInfo);
    }
}

void MainPlayerDeadModule::OnBattleInfoInit(const bool& evt) {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnBattleInfoInit, evt);
    MatchMainPlayer();
}

void MainPlayerDeadModule::OnReconnect() {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnReconnect);
    MatchMainPlayer();
}

void MainPlayerDeadModule::OnRebornNowRefused() {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnRebornNowRefused);
    if (DeadUIStateView* view = innerView()) {
        view->OnImidRebornRefused();
    }
}

void MainPlayerDeadModule::OnRebornNowGranted() {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnRebornNowGranted);
    if (DeadUIStateView* view = innerView()) {
        view->OnImidRebornGranted();
    }
}

void MainPlayerDeadModule::OnAccountChanged() {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnAccountChanged);
    DeadUIStateView* view = innerView();
    if (view == nullptr) {
        return;
    }
    if (IsActive()) {
        view->ChangeShowStyle(false);
    } else {
        // Called for its side effect: a closed screen must still follow the balance. If one
        // diamond were spent, taking 10 to 9, and a top-up then made it 12, a single later reading
        // would see only a rise and leave the request unsettled.
        view->LeftDiamonds();
    }
}

void MainPlayerDeadModule::OnClickChangeHero() {
    KESTROW_PATCHABLE(MainPlayerDeadModule, OnClickChangeHero);
    const float now = engine::Time::realtimeSinceStartup();
    // After a click accepted at 10.0, one at 13.0 is ignored and one at 13.1 passes. Ignored
    // clicks do not extend the wait, as the time is stored only at the end of an accepted one.
    if (now - m_lastClickChangeHeroTime <= kChangeHeroClickInterval) {
        return;
    }
    if (auto* registry = context().registryOrNull()) {
        registry->ShowModule(std::string(app::Modules::ChangeHero));
    }
    if (auto* players = GetProxy<BattlePlayerProxy>()) {
        players->SendReviveStop();
    }
    m_lastClickChangeHeroTime = now;
}

void MainPlayerDeadModule::OnOpen(const framework::Body& data) {
    // The player may have been revived between the request to open and this call. Returning here
    // skips the base's opening and leaves the battle controls visible.
    if (MainPlayerAlive()) {
        Close();
        return;
    }
    StackMediator::OnOpen(data);
    if (DeadUIStateView* view = innerView()) {
        view->ChangeShowStyle(false);
    }
    HideBattleControls(context().registryOrNull());
}

void MainPlayerDeadModule::OnClosed() {
    StackMediator::OnClosed();
    // Undoes the hiding done in OnOpen, unless another screen still needs the controls hidden,
    // such as the hero change.
    ShowBattleControlsUnlessScreens(context().registryOrNull());
}

}  // namespace kestrow::battle
