/*
 * Lets the local player rescue or execute a downed player nearby, and shows how a rescue is going.
 * The button's Update first tracks a running rescue, then picks the nearest downed player afresh
 * and shows or hides the button; a click sends the stored pick as an input. The end of a rescue
 * reaches the hint through lastTreatPlayerID, which the hint's own Update consumes. The hint's bar
 * and result are moved by two hand-stepped scale tweens, whose callbacks lead from one stage to
 * the next.
 */
#include "battle/hud/OperateButton.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/text/LT.h"
#include "app/ui/UIConfig.h"
#include "battle/player/InputManager.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/constants/CommonConfig.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace kestrow::battle {

namespace {

// The room's near-death state (PlayerStateEnum 4), which the client's player states do not name.
constexpr auto kNearDeathState = static_cast<data::EPlayerState>(4);

// Ignores an empty handle and calls SetActive only on a real change, so callers may repeat a
// request freely.
void ShowTreatmentPart(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get(); target != nullptr && target->activeSelf() != shown) {
        target->SetActive(shown);
    }
}

}  // namespace

// --- the treatment hint ---

void TreatmentHint::Awake() {
    Reset();
}

// Overwrites the slot, so a tween still running is dropped without its callback; ShowBar thus
// cancels a HideBar under way. Nothing is scaled until the next Step.
void TreatmentHint::Begin(ScaleTween& tween, float from, float to, float seconds, float delay,
                          std::function<void()> done) {
    tween = ScaleTween{from, to, seconds, 0, delay, true, std::move(done)};
}

void TreatmentHint::Step(ScaleTween& tween, engine::GameObject* object, float dt) {
    if (!tween.running) {
        return;
    }
    // The frame that uses up the delay moves nothing and its surplus is lost: a delay of 1 with
    // frames of 0.4 goes 0.6, 0.2, -0.2, and scaling begins on the fourth frame.
    if (tween.delay > 0) {
        tween.delay -= dt;
        return;
    }
    tween.elapsed += dt;
    // A zero length jumps to the end instead of dividing by zero. Shrinking from 1 to 0 over 0.2
    // seconds, 0.05 elapsed gives k = 0.25 and a scale of 0.75.
    const float k = tween.seconds > 0 ? std::min(1.0f, tween.elapsed / tween.seconds) : 1.0f;
    const float x = tween.from + (tween.to - tween.from) * k;
    if (object != nullptr) {
        object->transform().SetLocalScale({x, 1.0f, x});
    }
    if (k >= 1.0f) {
        // The slot is stopped and its callback moved out before the call, because the callback may
        // begin a new tween in this same slot, as ShowResult's does through HideResult. Clearing
        // running afterwards would kill that new tween.
        tween.running = false;
        if (auto done = std::move(tween.done)) {
            tween.done = nullptr;
            done();
        }
    }
}

void TreatmentHint::ShowBar(std::string_view text) {
    ShowTreatmentPart(bar, true);
    if (engine::ui::Text* title = barTitle.Get()) {
        title->SetText(text);
    }
    Begin(m_barTween, 0.0f, 1.0f, kShowSeconds, 0.0f, nullptr);
}

void TreatmentHint::UpdateBarFill(float fill) {
    if (barShown()) {
        if (ui::SimpleSlider* slider = barFill.Get()) {
            slider->SetValue(fill);
        }
    }
}

// The bar stays active until the shrink ends, and only then does finishCallback run. A ShowBar or
// HideAll before that point means it never runs.
void TreatmentHint::HideBar(std::function<void()> finishCallback) {
    const engine::Handle<TreatmentHint> self(this);
    Begin(m_barTween, 1.0f, 0.0f, kHideSeconds, 0.0f, [self, finish = std::move(finishCallback)] {
        if (TreatmentHint* hint = self.Get()) {
            ShowTreatmentPart(hint->bar, false);
        }
        if (finish) {
            finish();
        }
    });
}

// A negative autoHideDelay leaves the result up until something else hides it. A delay of 1 gives
// 0.05 seconds of growth, about 1 of waiting and 0.2 of shrinking.
void TreatmentHint::ShowResult(std::string_view text, bool isSuccess, float autoHideDelay) {
    ShowTreatmentPart(resultObj, true);
    if (engine::ui::Text* title = resultTitle.Get()) {
        title->SetText(text);
        title->SetColor(isSuccess ? app::UIConfig::selfHintSucceedColor()
                                  : app::UIConfig::selfHintFailedColor());
    }
    const engine::Handle<TreatmentHint> self(this);
    Begin(m_resultTween, 0.0f, 1.0f, kShowSeconds, 0.0f, [self, autoHideDelay] {
        if (TreatmentHint* hint = self.Get(); hint != nullptr && autoHideDelay >= 0) {
            hint->HideResult(autoHideDelay);
        }
    });
}

void TreatmentHint::HideResult(float delay) {
    const engine::Handle<TreatmentHint> self(this);
    Begin(m_resultTween, 1.0f, 0.0f, kHideSeconds, delay, [self] {
        if (TreatmentHint* hint = self.Get()) {
            ShowTreatmentPart(hint->resultObj, false);
        }
    });
}

void TreatmentHint::HideAll() {
    m_barTween.running = false;
    m_resultTween.running = false;
    ShowTreatmentPart(bar, false);
    ShowTreatmentPart(resultObj, false);
}

void TreatmentHint::Reset() {
    HideAll();
}

bool TreatmentHint::barShown() const {
    const engine::GameObject* object = bar.Get();
    return object != nullptr && object->activeSelf();
}

bool TreatmentHint::resultShown() const {
    const engine::GameObject* object = resultObj.Get();
    return object != nullptr && object->activeSelf();
}

void TreatmentHint::Update() {
    const float dt = engine::Time::deltaTime();
    // A finished rescue switches the bar off at once, without the shrink. The result appears only
    // if playerAlive is set and confirms that the player lives.
    if (lastTreatPlayerID != -1) {
        ShowTreatmentPart(bar, false);
        if (playerAlive && playerAlive(lastTreatPlayerID)) {
            ShowResult(app::LT::GetText("BATTLE_HINT_TREAT_SUCCEED"), true, 1.0f);
        }
    }
    lastTreatPlayerID = -1;
    if (m_lastBeSaving) {
        const engine::Handle<TreatmentHint> self(this);
        // Here the result waits until the bar has shrunk, and whether the main player lives is
        // asked only at that moment.
        HideBar([self] {
            TreatmentHint* hint = self.Get();
            if (hint == nullptr) {
                return;
            }
            const bool alive = hint->mainPlayerAlive && hint->mainPlayerAlive();
            hint->ShowResult(
                app::LT::GetText(alive ? "BATTLE_HINT_BE_TREATED_SUCCESS" : "BATTLE_HINT_BE_TREATED_FAILED"),
                true, 1.0f);
        });
        m_lastBeSaving = false;
    }
    Step(m_barTween, bar.Get(), dt);
    Step(m_resultTween, resultObj.Get(), dt);
}

// --- the button ---

bool OperateButton::IsDowned(const data::PlayerData& player) {
    // Both conditions count: a player in this state who is no longer alive can be neither saved
    // nor executed.
    return player.playerState == kNearDeathState && player.isAlive();
}

data::TOperatePlayer OperateButton::Choose(
    const data::PlayerData& own, const engine::Vector3& at,
    const std::vector<std::pair<const data::PlayerData*, engine::Vector3>>& players) {
    data::TOperatePlayer best;
    if (!own.isAlive() || IsDowned(own)) {
        return best;
    }
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [player, where] : players) {
        if (player == nullptr || player->id == own.id || !IsDowned(*player)) {
            continue;
        }
        // Height is ignored and distances stay squared, so the reach of 2.5 becomes 6.25: a player
        // 1.5 away on x and 2 on z is just within it. Of two equally near players, the earlier in
        // the list wins.
        const float dx = where.x - at.x;
        const float dz = where.z - at.z;
        const float distance = dx * dx + dz * dz;
        if (distance > kReach * kReach || distance >= nearest) {
            continue;
        }
        nearest = distance;
        best.targetPlayerID = player->id;
        best.operateType =
            player->camp() == own.camp() ? data::OperatePlayerType::save : data::OperatePlayerType::execute;
    }
    return best;
}

void OperateButton::Update() {
    // Must come before m_operate is reset below: a rescue that has just begun takes its target
    // from the previous Update's pick.
    TrackSaving();
    const MainPlayerState* state = PlayerState();
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    auto* scene = client().proxy<BattleSceneProxy>();
    PlayerEntity* self = scene != nullptr ? scene->mainPlayer() : nullptr;
    m_operate = {};
    if (own != nullptr && self != nullptr) {
        m_near.clear();
        for (const auto& handle : scene->GetOthers()) {
            if (const PlayerEntity* player = handle.Get(); player != nullptr) {
                m_near.emplace_back(dynamic_cast<const data::PlayerData*>(player->data.get()),
                                    player->GetPosition());
            }
        }
        m_operate = Choose(*own, self->GetPosition(), m_near);
        // Emptied again so that no raw player pointer is kept beyond this call.
        m_near.clear();
    }
    // No second press while the action it started runs.
    const bool busy = state != nullptr && (state->actionStateType() == EActionState::PlaySaving ||
                                           state->actionStateType() == EActionState::Execute);
    ShowIf(m_operate.operateType != data::OperatePlayerType::none && !busy);
    // Offering nothing leaves the label and m_labelShown alone, so a button that returns with the
    // same action needs no new text.
    if (m_operate.operateType != static_cast<data::OperatePlayerType>(m_labelShown) &&
        m_operate.operateType != data::OperatePlayerType::none) {
        m_labelShown = m_operate.operateType;
        if (engine::ui::Text* text = label.Get()) {
            text->SetText(
                app::LT::GetText(m_operate.canSave() ? "BATTLE_OPERATE_SAVE" : "BATTLE_OPERATE_EXECUTE"));
        }
    }
}

// The bar follows the saving state's clock; its end names the mate for the result.
void OperateButton::TrackSaving() {
    TreatmentHint* hint = treatmentHint.Get();
    const MainPlayerState* state = PlayerState();
    const bool saving = state != nullptr && state->actionStateType() == EActionState::PlaySaving;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Installed once, when a hint is first present. It looks the player up by id on each call and
    // answers false if the button, scene or player is gone.
    if (hint != nullptr && !hint->playerAlive) {
        const engine::Handle<OperateButton> button(this);
        hint->playerAlive = [button](std::int32_t id) {
            const OperateButton* self = button.Get();
            const auto* scene = self != nullptr ? self->client().proxy<BattleSceneProxy>() : nullptr;
            const PlayerEntity* player = scene != nullptr ? scene->GetPlayer(id) : nullptr;
            return player != nullptr && player->data != nullptr && player->data->isAlive();
        };
    }
    // With -1 meaning no rescue is tracked, this fixes the target and start time when saving
    // begins, even if another player becomes nearest later.
    if (saving && static_cast<std::int32_t>(m_savingTarget) == -1) {
        m_savingTarget = m_operate.targetPlayerID;
        m_savingSince = now;
        if (hint != nullptr) {
            hint->ShowBar(app::LT::GetText("BATTLE_HINT_IN_TREATMENT"));
        }
    }
    if (saving && hint != nullptr) {
        const float length = config::CommonConfig::playerSavingStateTime();
        // Subtracting in double and only then narrowing to float keeps small steps visible after a
        // long session. One second into a four-second rescue fills 0.25; a length of zero shows a
        // full bar.
        hint->UpdateBarFill(
            length > 0 ? std::clamp(static_cast<float>(now - static_cast<double>(m_savingSince)) / length,
                                    0.0f, 1.0f)
                       : 1.0f);
    }
    // Any end of the saving state lands here, whether or not the rescue worked; the hint settles
    // that by asking playerAlive.
    if (!saving && static_cast<std::int32_t>(m_savingTarget) != -1) {
        if (hint != nullptr) {
            hint->lastTreatPlayerID = static_cast<std::int32_t>(m_savingTarget);
        }
        m_savingTarget = -1;
    }
}

void OperateButton::OnClickSendInput() {
    if (m_operate.canSave()) {
        PushHudInput(InputState(EInputType::Save, std::int32_t{m_operate.targetPlayerID}));
    } else if (m_operate.canExecute()) {
        PushHudInput(InputState(EInputType::Execute, std::int32_t{m_operate.targetPlayerID}));
    }
}

}  // namespace kestrow::battle
