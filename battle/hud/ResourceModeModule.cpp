/*
 * Draws the resource mode's HUD: scores, clock, state hints, the submit progress bar and the
 * submit button. The view polls the mode data and the local player's data on each update and
 * rewrites costly parts only when they change. Events supply what polling can't: the module passes
 * on the start and end of a recovery and hits on the local player, which together place the
 * progress bar. A click on the button only queues an input command, and the view follows once the
 * player data reports the new state.
 */
#include "battle/hud/ResourceModeModule.h"

#include <algorithm>
#include <cmath>

#include "app/events/EventNames.h"
#include "app/text/LT.h"
#include "app/ui/UIShowQueue.h"
#include "battle/player/InputManager.h"
#include "battle/player/InputState.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

using EState = data::ResourceModeData::EState;

// Seconds before a wave or the recovery point at which the countdown hints start.
constexpr float kResourceCountdownSeconds = 10.0f;

// Cuts toward zero, so 9.7 gives 9. Converting infinity or NaN to int is undefined in C++, hence
// the check.
int WholeSeconds(float seconds) {
    return std::isfinite(seconds) ? static_cast<int>(seconds) : 0;
}

void ResourceShow(const engine::Handle<ui::Image>& image, bool show) {
    if (ui::Image* shown = image.Get()) {
        app::UIShowQueue::ShowTransform(shown->transform(), show);
    }
}

void ResourceShow(const engine::Handle<engine::GameObject>& object, bool show) {
    if (engine::GameObject* shown = object.Get()) {
        app::UIShowQueue::ShowTransform(shown->transform(), show);
    }
}

}  // namespace

// --- view ---

data::ResourceModeData* ResourceModeView::modeData() const {
    // Null when there is no mode data or it belongs to another mode, so callers have to check.
    KESTROW_PATCHABLE(ResourceModeView, modeData);
    return dynamic_cast<data::ResourceModeData*>(curModeDataBase());
}

const data::PlayerData* ResourceModeView::OwnData() const {
    const auto* players = context().get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

void ResourceModeView::Start() {
    GameModeViewBase::Start();
    ResourceShow(scoreColorBgTeammate, false);
    ResourceShow(scoreColorBgEnemy, false);
    if (ui::Button* button = submitBtn.Get()) {
        // The callback and the button it was added to are both kept, because OnDestroy must remove
        // the same callback from the same button even if submitBtn points elsewhere by then.
        m_submitClick = framework::Callback<>::Bind<&ResourceModeView::OnClickSubmit>(this);
        button->onClick().Add(m_submitClick);
        m_boundSubmit = button;
    }
    // Fills the view at once, so the prefab's placeholder texts don't stay until the first regular
    // update.
    OnUpdate();
}

void ResourceModeView::OnDestroy() {
    if (ui::Button* button = m_boundSubmit.Get()) {
        button->onClick().Remove(m_submitClick);
    }
    GameModeViewBase::OnDestroy();
}

void ResourceModeView::OnUpdate() {
    UpdateUI();
    UpdateCheckHint();
    UpdateCheckHint2();
    UpdateSubmitButton();
    GameModeViewBase::OnUpdate();
}

void ResourceModeView::ShowTakingText(std::string_view text, float duration,
                                      std::span<const framework::FormatArg> placeHolder) {
    KESTROW_PATCHABLE(ResourceModeView, ShowTakingText, text, duration, placeHolder);
    engine::ui::SetText(takingHintText, app::LT::GetText(text, placeHolder));
    // Sets only the text and its remaining time; UpdateUI counts the time down and switches the
    // text object on or off.
    m_takingHintTextShowTime = duration;
}

void ResourceModeView::OnRecycle(float beginTime) {
    KESTROW_PATCHABLE(ResourceModeView, OnRecycle, beginTime);
    m_recycleBeginTime = beginTime;
    // A new recovery starts without the setback left by an earlier hit.
    m_submitingHurtOffset = 0;
}

void ResourceModeView::OnRecycleEnd(const RecoveryResourcesEventInfo& info) {
    KESTROW_PATCHABLE(ResourceModeView, OnRecycleEnd, info);
    if (info.isSucceed) {
        const std::string count = std::to_string(info.resourcesCount);
        const framework::FormatArg args[] = {framework::FormatArg(count)};
        ShowTakingText("RESOURCE_SUBMIT_SUCCESS",
                       config::UIConfigExt::resourceZoneHintTextShowDurationRecycleSuccess(), args);
    } else {
        ShowTakingText("RESOURCE_SUBMIT_FAILED", kTakingTextSeconds, {});
    }
    // Success and failure both drop the setback, so it can't leak into the next recovery.
    m_submitingHurtOffset = 0;
}

void ResourceModeView::OnMainPlayerHurt(const data::PlayerHurtInfo& hit) {
    KESTROW_PATCHABLE(ResourceModeView, OnMainPlayerHurt, hit);
    const data::PlayerData* own = OwnData();
    const float maxHp = own != nullptr ? own->maxHP() : 0.0f;
    // A hit for 10 of 100 hit points gives -0.2, which sets the bar back by a fifth of its length.
    const float offset = -2.0f * hit.hpDamage / maxHp;
    // A main player without hit points to measure against keeps the bar where it is.
    m_submitingHurtOffset = maxHp > 0 && std::isfinite(offset) ? offset : 0.0f;
}

float ResourceModeView::SubmitFill() const {
    KESTROW_PATCHABLE(ResourceModeView, SubmitFill);
    const data::ResourceModeData* data = modeData();
    const auto rule = data != nullptr ? data->context().roomRule : nullptr;
    // The rule's time is in milliseconds: 5000 makes 5 seconds. Without a rule the length is 0 and
    // the bar stays empty.
    const float length = rule ? static_cast<float>(rule->recoveryTime) * 0.001f : 0.0f;
    if (!(length > 0)) {
        return 0.0f;
    }
    // With a length of 5, two seconds after the start give 0.4; an offset of -0.2 brings that to
    // 0.2. The sum isn't clamped here, so a hit early in the recovery can make it negative.
    const float fill = (ServerTime() - m_recycleBeginTime) / length + m_submitingHurtOffset;
    return std::isfinite(fill) ? fill : 0.0f;
}

void ResourceModeView::UpdateUI() {
    const data::ResourceModeData* data = modeData();
    const int own = data != nullptr ? data->teammateScore() : 0;
    const int enemy = data != nullptr ? data->enemyScore() : 0;
    engine::ui::SetText(scoreTeammateText, framework::StringTools::IntToString(own));
    engine::ui::SetText(scoreEnemyText, framework::StringTools::IntToString(enemy));

    // A tie counts as the own team leading: 3 to 3 gives 0, 3 to 4 gives 1.
    const int leader = own < enemy ? 1 : 0;
    // Both backgrounds are hidden first, so that just the leader's ends up shown whichever was
    // shown before.
    ResourceShow(scoreColorBgTeammate, false);
    ResourceShow(scoreColorBgEnemy, false);
    ResourceShow(leader == 1 ? scoreColorBgEnemy : scoreColorBgTeammate, true);
    // The sprites are set only when the lead changes hands, not on every update.
    if (leader != m_shownLeader) {
        m_shownLeader = leader;
        if (ui::Image* icon = zoneIcon.Get()) {
            icon->SetSprite(leader == 1 ? "occupy_team_icon_enemy" : "occupy_team_icon_teammate", true);
        }
        if (ui::Image* bg = zoneColorBg.Get()) {
            bg->SetSprite(leader == 1 ? "occupy_zone_icon_bg_red" : "occupy_zone_icon_bg_blue", true);
        }
    }

    if (const data::BattleTimeData* clock = timeData()) {
        engine::ui::SetText(timeMinutesText, framework::StringTools::IntToString(clock->minutes()));
        engine::ui::SetText(timeSecondsText,
                            framework::StringTools::FormatStrInt(kModeClockSecondsFormat, clock->seconds()));
    }
    // This view has no progress to show for the state hint, so its bar is emptied and hidden on
    // each update.
    if (ui::Image* fill = stateHintFill.Get()) {
        fill->SetFillAmount(0);
    }
    ResourceShow(stateHintProgressGo, false);

    const EState state = data != nullptr ? data->state() : EState::None;
    const char* key = state == EState::ResourceWillAppear ? "RESOURCE_READY_TO_TAKE"
                      : state == EState::ResourceAppear   ? "RESOURCE_GET_THE_RESOURCE"
                      : state == EState::PointAppear      ? "RESOURCE_SUBMIT_THE_RESOURCE"
                                                          : nullptr;
    // The text is looked up only when the key changes. States without a hint have a null key,
    // which clears the text.
    if (key != m_stateHintKey) {
        m_stateHintKey = key;
        engine::ui::SetText(stateHintText, key != nullptr ? app::LT::GetText(key) : std::string());
    }

    const data::PlayerData* player = OwnData();
    // While a submission runs, the text's time is renewed on each update, so it stays for as long
    // as the submission does and replaces other taking texts. Afterwards it runs out by itself
    // unless OnRecycleEnd puts the result there.
    if (player != nullptr && player->isSubmitingResource) {
        ResourceShow(takingHintProgressGo, true);
        if (ui::Image* bar = takeingHintFill.Get()) {
            bar->SetFillAmount(SubmitFill());
        }
        ShowTakingText("RESOURCE_SUBMITTING", kTakingTextSeconds, {});
    } else {
        ResourceShow(takingHintProgressGo, false);
    }
    // Comes after the renewal above and stops at zero: 0.05 seconds left and a frame of 0.1 give
    // 0, which hides the text in this same update.
    m_takingHintTextShowTime = std::max(0.0f, m_takingHintTextShowTime - engine::Time::deltaTime());
    if (engine::ui::Text* text = takingHintText.Get()) {
        const bool show = m_takingHintTextShowTime > 0;
        if (text->gameObject().activeSelf() != show) {
            text->gameObject().SetActive(show);
        }
    }
}

void ResourceModeView::UpdateCheckHint() {
    const data::ResourceModeData* data = modeData();
    if (data == nullptr) {
        return;
    }
    const EState state = data->state();
    const float coolDown = data->curStateCoolDown();
    const bool changed = state != m_lastModeState;
    // Lets a pass through once per whole second or on a new state. Going from 9.8 to 9.2 changes
    // nothing, as both are 9; 8.9 passes and renews the countdown.
    if (!changed && WholeSeconds(coolDown) == WholeSeconds(m_lastModeCoolDown)) {
        return;
    }
    const auto rule = data->context().roomRule;
    const auto* clock = timeData();
    const float elapsed = clock != nullptr ? clock->elapse() : 0.0f;
    // The start of the last wave; with fewer than three times there is only the one wave.
    const auto& times = rule ? rule->resourceModeTime : decltype(rule->resourceModeTime){};
    // Six times select times[3] and three select times[0]. With fewer the value is 0, so the wave
    // counts as the last as soon as any time has passed.
    const float lastWave = times.size() >= 3 ? static_cast<float>(times[times.size() - 3]) : 0.0f;
    const bool isLast = elapsed > lastWave;

    std::string text;
    auto countdown = [&](std::string_view key) {
        const std::string seconds = GetTimeStr(coolDown);
        const framework::FormatArg args[] = {framework::FormatArg(seconds)};
        text = app::LT::GetText(key, args);
    };
    if (state == EState::None) {
        // A new whole second alone also gets past the early return, so one-time messages must test
        // for the state change again or they would repeat.
        if (changed) {
            text = app::LT::GetText("RECYCLE_POINT_HAS_DISAPPEARED");
        }
    } else if (state == EState::ResourceWillAppear) {
        // No limit applies here: the countdown is offered for the whole length of this state, each
        // second anew.
        countdown("RESOURCE_WILL_APPEAR_IN");
    } else if (state == EState::ResourceAppear) {
        if (changed) {
            text = app::LT::GetText(isLast ? "RESOURCE_LAST_HAS_ARRIVED" : "RESOURCE_HAS_ARRIVED");
        }
    } else if (state == EState::PointWillAppear) {
        countdown("RECYCLE_POINT_WILL_APPEAR_IN");
    } else if (state == EState::PointAppear && coolDown <= kResourceCountdownSeconds) {
        // Tested before the appearance message, so a point that appears with ten seconds or less
        // left goes straight to its countdown. At 12.4 seconds left only the appearance message is
        // possible.
        countdown("RECYCLE_POINT_WILL_DISAPPEAR_IN");
    } else if (state == EState::PointAppear && changed) {
        text = app::LT::GetText(isLast ? "RECYCLE_POINT_LAST_HAS_APPEARED" : "RECYCLE_POINT_HAS_APPEARED");
    }
    // Stored after the text is chosen, since the choice depends on the previous state. Passes that
    // returned early had the same state and whole second, so they lose nothing.
    m_lastModeState = state;
    m_lastModeCoolDown = coolDown;
    if (!text.empty()) {
        OfferHint(text, -1, 2.0f, 0, true, false, false);
    }
}

void ResourceModeView::UpdateCheckHint2() {
    if (const data::ResourceModeData* data = modeData()) {
        m_lastTeamScore = data->teammateScore();
        m_lastEnemyScore = data->enemyScore();
    }
}

bool ResourceModeView::CanSubmit() const {
    KESTROW_PATCHABLE(ResourceModeView, CanSubmit);
    const data::PlayerData* own = OwnData();
    const data::ResourceModeData* data = modeData();
    // The null tests lead because the rest read through both pointers. The player must be alive,
    // not yet submitting and carrying a score of at least 1; the zone test follows only then.
    if (own == nullptr || data == nullptr || !own->isAlive() || own->isSubmitingResource ||
        own->ownResourcesScore() < 1) {
        return false;
    }
    const auto* world = context().proxy<BattleSceneProxy>();
    const PlayerEntity* player = world != nullptr ? world->mainPlayer() : nullptr;
    return player != nullptr && data->IsInRecoveryZone(player->GetPosition());
}

void ResourceModeView::UpdateSubmitButton() {
    const data::PlayerData* own = OwnData();
    const bool cancel = own != nullptr && own->isSubmitingResource;
    // 0 hides the button, 1 offers the submission and 2 its cancelling. CanSubmit is false during
    // a submission, so the two offers never compete.
    const int mode = cancel ? 2 : CanSubmit() ? 1 : 0;
    if (ui::Button* button = submitBtn.Get()) {
        app::UIShowQueue::ShowTransform(button->transform(), mode != 0);
    }
    if (mode != m_submitMode) {
        m_submitMode = mode;
        // A hidden button keeps its old label, which is harmless: coming back from 0 is a change
        // of mode and sets the label again.
        if (mode != 0) {
            engine::ui::SetText(submitBtnText,
                                app::LT::GetText(mode == 2 ? "RESOURCE_CANCEL_SUBMIT" : "RESOURCE_SUBMIT"));
        }
    }
}

void ResourceModeView::OnClickSubmit() {
    KESTROW_PATCHABLE(ResourceModeView, OnClickSubmit);
    auto* input = context().get<InputManager>();
    const data::PlayerData* own = OwnData();
    if (input == nullptr || own == nullptr) {
        return;
    }
    // Decided from the current data instead of the label, because the player may have died or left
    // the zone since the last update. Nothing is changed here beyond the queued command; the
    // button follows isSubmitingResource.
    if (own->isSubmitingResource) {
        input->Push(InputState(EInputType::CancelRecoveryResource));
    } else if (CanSubmit()) {
        input->Push(InputState(EInputType::RecoveryResource));
    }
}

// --- module ---

void ResourceModeModule::OnInit() {
    KESTROW_PATCHABLE(ResourceModeModule, OnInit);
    GameModeModuleBase::OnInit();
    using Self = ResourceModeModule;
    // Without an observer the recovery events are left out, while the hurt event below is
    // registered either way.
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->RegisterT<float>(kRecoveryResourceBeginEvent,
                                   framework::Callback<const float&>::Bind<&Self::OnRecycleBegin>(this));
        observer->RegisterT<RecoveryResourcesEventInfo>(
            kRecoveryResourceEndEvent,
            framework::Callback<const RecoveryResourcesEventInfo&>::Bind<&Self::OnRecycleEnd>(this));
    }
    RegisterMainPlayerEvent(PlayerInternal::HURT,
                            framework::Callback<const framework::Body&>::Bind<&Self::OnMainPlayerHurt>(this));
}

void ResourceModeModule::OnRecycleBegin(const float& beginTime) {
    KESTROW_PATCHABLE(ResourceModeModule, OnRecycleBegin, beginTime);
    // The event is dropped when there is no view; nothing is stored for a later one.
    if (ResourceModeView* shown = this->innerView()) {
        shown->OnRecycle(beginTime);
    }
}

void ResourceModeModule::OnRecycleEnd(const RecoveryResourcesEventInfo& info) {
    KESTROW_PATCHABLE(ResourceModeModule, OnRecycleEnd, info);
    if (ResourceModeView* shown = this->innerView()) {
        shown->OnRecycleEnd(info);
    }
}

void ResourceModeModule::OnMainPlayerHurt(const framework::Body& evt) {
    KESTROW_PATCHABLE(ResourceModeModule, OnMainPlayerHurt, evt);
    const PlayerInternal* hurt = PlayerInternal::From(evt);
    // Both are needed: a view to show the setback, and a payload that From recognised as a player
    // event.
    if (ResourceModeView* shown = this->innerView(); shown != nullptr && hurt != nullptr) {
        shown->OnMainPlayerHurt(hurt->hitInfo);
    }
}

}  // namespace kestrow::battle
