/*
 * Binds the main player's skill slots to the panel's buttons and keeps the panel in step with
 * battle events. The module's OnInit registers the handlers; some are bound straight to the view,
 * while others go through module methods that fetch the view again and do nothing when it is null.
 * The view gathers its buttons in Awake, and opening, death and rebirth all lead to Reset, which
 * rebinds the skill buttons from the player data of that moment. Visibility of the whole panel
 * takes a separate path: OnUpdate polls the life state and changes the scale. Cancelling a
 * recovery and switching guns leave the view as InputState entries pushed to InputManager.
 */
#include "battle/hud/GamePlayButtonModule.h"

#include "app/events/EventNames.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/PlayerData.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

// --- the view ---

void GamePlayButtonView::Awake() {
    m_cachedTransform = engine::Handle<engine::Transform>(&transform());
    // Set before Collect fills m_skillBtns, because ResetSkill calls func for those buttons and
    // calling an empty std::function throws.
    func = [](const data::battle::SlotData& slot, data::battle::SlotData::SlotType type) {
        return slot.type() == type;
    };
    Collect();
}

// Fills both lists from the children present at the first call; buttons added under the view later
// are not picked up.
void GamePlayButtonView::Collect() {
    if (m_collected) {
        return;
    }
    // Without this flag a second call would append the same buttons again, and each reset or hide
    // would then reach them twice.
    m_collected = true;
    // The true argument includes inactive children, so a button that starts hidden can still be
    // bound, and OnBattleBegin can activate it later.
    for (ButtonBase* button : GetComponentsInChildren<ButtonBase>(true)) {
        m_buttons.emplace_back(button);
    }
    for (SkillSlotBase* skill : GetComponentsInChildren<SkillSlotBase>(true)) {
        m_skillBtns.emplace_back(skill);
    }
}

// Looked up on each call instead of being kept, so the view holds no player pointer of its own
// that could outlast a battle. The result can be null, and callers check for it.
const MainPlayerState* GamePlayButtonView::PlayerState() const {
    return FindMainPlayerState(context().proxyHandle<BattleSceneProxy>());
}

data::PlayerData* GamePlayButtonView::OwnData() const {
    const MainPlayerState* state = PlayerState();
    return state != nullptr ? state->m_mainPlayerData() : nullptr;
}

bool GamePlayButtonView::IsFrozen() const {
    return IsMainPlayerFrozen(context());
}

// Covers the skill buttons and the gun switcher only; the entries of m_buttons get their
// ResetState from OnResume.
void GamePlayButtonView::Reset() {
    KESTROW_PATCHABLE(GamePlayButtonView, Reset);
    ResetSkill();
    if (SwitchWeapon* switcher = switchWeapon.Get()) {
        switcher->Reset();
    }
}

void GamePlayButtonView::OnOpen() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnOpen);
    Reset();
}

void GamePlayButtonView::OnMainPlayerDead() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnMainPlayerDead);
    Reset();
}

void GamePlayButtonView::OnMainPlayerReborn() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnMainPlayerReborn);
    Reset();
}

// Only the switcher is reset here: a finished gun change leaves the skill bindings as they are.
void GamePlayButtonView::OnSwitchWeaponFinished() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnSwitchWeaponFinished);
    if (SwitchWeapon* switcher = switchWeapon.Get()) {
        switcher->Reset();
    }
}

void GamePlayButtonView::OnResume() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnResume);
    for (const auto& handle : m_buttons) {
        if (ButtonBase* button = handle.Get()) {
            button->ResetState();
        }
    }
}

// Gives each skill button the first non-null slot whose type equals its slotType. With slots of
// types A, B, B, a button of type B gets the second entry and the third is never reached. A button
// without a match, or any button while there is no player data, is given null, which drops an
// earlier binding.
void GamePlayButtonView::ResetSkill() {
    KESTROW_PATCHABLE(GamePlayButtonView, ResetSkill);
    const data::PlayerData* own = OwnData();
    for (const auto& handle : m_skillBtns) {
        SkillSlotBase* button = handle.Get();
        if (button == nullptr) {
            continue;
        }
        const data::battle::SlotData* bound = nullptr;
        if (own != nullptr) {
            for (const auto& slot : own->slotsData()) {
                if (slot != nullptr && func(*slot, button->slotType)) {
                    // A raw pointer into the player's slot list: the list keeps ownership and the
                    // button only borrows the slot.
                    bound = slot.get();
                    break;
                }
            }
        }
        // Bind first, then reset, so that Reset runs with the new slot in place and not with the
        // previous one.
        button->SetData(bound);
        button->Reset();
    }
}

// Activates only the buttons that hold slot data, so it relies on an earlier ResetSkill having
// bound them. Buttons without a slot keep their current active state; nothing is deactivated here,
// and a false flag changes nothing.
void GamePlayButtonView::OnBattleBegin(bool flag) {
    KESTROW_PATCHABLE(GamePlayButtonView, OnBattleBegin, flag);
    if (!flag) {
        return;
    }
    for (const auto& handle : m_skillBtns) {
        if (SkillSlotBase* button = handle.Get(); button != nullptr && button->slotData() != nullptr) {
            button->gameObject().SetActive(true);
        }
    }
}

// The throw preview is drawn and hidden by the aim assist while a grenade skill is held; the panel
// only hears the events that move it.
void GamePlayButtonView::OnGrenadeThrowOut() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnGrenadeThrowOut);
}

void GamePlayButtonView::OnPlayerHoldItem() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnPlayerHoldItem);
}

void GamePlayButtonView::OnPlayerCancelHoldItem() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnPlayerCancelHoldItem);
}

void GamePlayButtonView::OnLoadBattleComplete() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnLoadBattleComplete);
}

void GamePlayButtonView::HideAllButton() {
    KESTROW_PATCHABLE(GamePlayButtonView, HideAllButton);
    for (const auto& handle : m_skillBtns) {
        if (SkillSlotBase* button = handle.Get()) {
            button->Hide();
        }
    }
    for (const auto& handle : m_buttons) {
        if (ButtonBase* button = handle.Get()) {
            button->Hide();
        }
    }
}

// Pushes the cancel request only while the player is submitting a resource and is not frozen;
// otherwise the press is dropped, not kept for later.
void GamePlayButtonView::OnRecycleCancel() {
    KESTROW_PATCHABLE(GamePlayButtonView, OnRecycleCancel);
    const MainPlayerState* state = PlayerState();
    if (IsFrozen() || state == nullptr || !state->isSubmitingResource()) {
        return;
    }
    if (auto* input = context().get<InputManager>()) {
        input->Push(InputState(EInputType::CancelRecoveryResource));
    }
}

// The gun ID travels inside the input entry; the view itself does not change the gun. A frozen
// player's request is dropped.
void GamePlayButtonView::OnSwitchWeapon(std::int32_t gunID) {
    KESTROW_PATCHABLE(GamePlayButtonView, OnSwitchWeapon, gunID);
    if (IsFrozen()) {
        return;
    }
    if (auto* input = context().get<InputManager>()) {
        input->Push(InputState(EInputType::SwitchWeapon, gunID));
    }
}

// Compares the life state with the last one applied, so the transform is written only when it
// changes. m_panelShown starts true: with a living player the first frame writes nothing, and
// without one it scales the panel to zero.
void GamePlayButtonView::OnUpdate() {
    const bool alive = mainPlayerAlive();
    if (alive == m_panelShown) {
        return;
    }
    m_panelShown = alive;
    // Rebirth writes a scale of exactly 1 on all axes, whatever scale the template had before the
    // first hide.
    const float scale = alive ? 1.0f : 0.0f;
    transform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

// No player state or no player data counts as not alive, so the panel stays hidden until that data
// exists.
bool GamePlayButtonView::mainPlayerAlive() const {
    KESTROW_PATCHABLE(GamePlayButtonView, mainPlayerAlive);
    const data::PlayerData* own = OwnData();
    return own != nullptr && own->isAlive();
}

// --- the module ---

void GamePlayButtonModule::OnInit() {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnInit);
    HUDMediator::OnInit();
    using Self = GamePlayButtonModule;
    using View = GamePlayButtonView;
    namespace names = app::event::names;
    // Both come with the player's event object as their body: a body-less handler never hears them.
    using BodyHandler = framework::Callback<const framework::Body&>;
    // Registered before the view check below, so these two are in place even without a view; their
    // handlers check for it themselves.
    RegisterMainPlayerEvent(PlayerInternal::DEAD, BodyHandler::Bind<&Self::OnMainPlayerDead>(this));
    RegisterMainPlayerEvent(PlayerInternal::REVIVE, BodyHandler::Bind<&Self::OnMainPlayerReborn>(this));
    framework::IEventObserver* observer = eventObserver();
    // The rows below bind this raw pointer, so the view has to live as long as those registrations
    // do.
    View* view = innerView();
    if (observer == nullptr || view == nullptr) {
        return;
    }
    // The view's own handlers, one row each.
    const struct {
        std::string_view name;
        framework::Callback<> handler;
    } viewRows[] = {
        {MessageDefine::switchWeaponFinished,
         framework::Callback<>::Bind<&View::OnSwitchWeaponFinished>(view)},
        {MessageDefine::OnGrenadeThrowOut, framework::Callback<>::Bind<&View::OnGrenadeThrowOut>(view)},
        {names::Battle::Login::LOADED, framework::Callback<>::Bind<&View::OnLoadBattleComplete>(view)},
        {MessageDefine::holdSkill, framework::Callback<>::Bind<&View::OnPlayerHoldItem>(view)},
        {MessageDefine::cancleHoldItem, framework::Callback<>::Bind<&View::OnPlayerCancelHoldItem>(view)},
        {names::Application::RESUME, framework::Callback<>::Bind<&View::OnResume>(view)},
        {names::BattleTutorialEvent::HIDE_GAME_PLAY_BUTTON_ALL,
         framework::Callback<>::Bind<&View::HideAllButton>(view)},
        {names::BattleTutorialEvent::AUTO_SWITCH_WEAPON,
         framework::Callback<>::Bind<&Self::OnAutoSwitchWeapon>(this)},
    };
    // Each row's handler takes no argument; events that carry a bool are registered separately
    // below through RegisterT.
    for (const auto& row : viewRows) {
        observer->Register(framework::DispatchableKey(row.name), row.handler);
    }
    // Two handlers listen to the same event: this one resets the panel by life state without
    // reading the flag, the next one activates bound skill buttons when the flag is true.
    observer->RegisterT<bool>(names::Battle::Info::INIT,
                              framework::Callback<const bool&>::Bind<&Self::OnBattleInfoInit>(this));
    observer->RegisterT<bool>(names::Battle::Info::INIT,
                              framework::Callback<const bool&>::Bind<&Self::OnBattleBegin>(this));
    observer->RegisterT<bool>(names::BattleTutorialEvent::FORBID_OPERATION,
                              framework::Callback<const bool&>::Bind<&Self::OnForbidOperation>(this));
}

void GamePlayButtonModule::OnOpen(const framework::Body& data) {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnOpen, data);
    HUDMediator::OnOpen(data);
    if (GamePlayButtonView* view = innerView()) {
        view->OnOpen();
    }
}

void GamePlayButtonModule::OnDestroy() {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnDestroy);
    HUDMediator::OnDestroy();
}

void GamePlayButtonModule::OnMainPlayerDead(const framework::Body& evt) {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnMainPlayerDead, evt);
    if (GamePlayButtonView* view = innerView()) {
        view->OnMainPlayerDead();
    }
}

void GamePlayButtonModule::OnMainPlayerReborn(const framework::Body& evt) {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnMainPlayerReborn, evt);
    if (GamePlayButtonView* view = innerView()) {
        view->OnMainPlayerReborn();
    }
}

void GamePlayButtonModule::OnBattleInfoInit(const bool& flag) {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnBattleInfoInit, flag);
    GamePlayButtonView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // The life state may already be settled when the battle info arrives, so it is read here
    // instead of waiting for a death or rebirth event.
    if (view->mainPlayerAlive()) {
        view->OnMainPlayerReborn();
    } else {
        view->OnMainPlayerDead();
    }
}

void GamePlayButtonModule::OnBattleBegin(const bool& flag) {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnBattleBegin, flag);
    if (GamePlayButtonView* view = innerView()) {
        view->OnBattleBegin(flag);
    }
}

// Reacts only when the ban is switched on and the module is active; lifting the ban (false) leaves
// the panel untouched.
void GamePlayButtonModule::OnForbidOperation(const bool& on) {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnForbidOperation, on);
    if (!IsActive() || !on) {
        return;
    }
    if (GamePlayButtonView* view = innerView()) {
        view->Reset();
    }
}

void GamePlayButtonModule::OnAutoSwitchWeapon() {
    KESTROW_PATCHABLE(GamePlayButtonModule, OnAutoSwitchWeapon);
}

}  // namespace kestrow::battle
