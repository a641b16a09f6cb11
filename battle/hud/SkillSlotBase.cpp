/*
 * Drives one skill button of the battle HUD: each frame it looks up its slot in the main player's
 * data, derives a state, a cooldown and a fill, and draws them. SetState() must run before the
 * drawing steps that read m_state, m_cd and m_fill, and SetFill() before SetVTopline(), which
 * reads the ring's drawn fill. Touches become press and release inputs for the InputManager,
 * through OnDown, OnDrag and OnUp, or through OnClick in click mode. Hiding or resetting the
 * button finishes a held press through OnUp().
 */
#include "battle/hud/SkillSlotBase.h"

#include <cmath>

#include "battle/player/BattlePlayer.h"
#include "battle/player/HudButtons.h"
#include "battle/player/ITouchPad.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerFrozen.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/text/Format.h"
#include "framework/text/StringTools.h"
#include "ui/UIHelper.h"

namespace kestrow::battle {

namespace {

using FillMethod = engine::ui::Image::FillMethod;

void SkillFillImage(const engine::Handle<ui::Image>& image, FillMethod method, float amount) {
    if (ui::Image* target = image.Get()) {
        target->SetFillMethod(method);
        // A non-finite amount draws as empty. Clamping alone is no guard against NaN, since every
        // ordered comparison with it is false.
        target->SetFillAmount(std::isfinite(amount) ? engine::Mathf::Clamp01(amount) : 0.0f);
    }
}

// Called every frame, so it touches the object only when its active flag has to change.
void SkillShowObject(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

}  // namespace

// --- binding and display ---

const MainPlayerState* SkillSlotBase::PlayerState() const {
    return FindMainPlayerState(m_world);
}

const data::battle::SlotData* SkillSlotBase::slotData() const {
    // m_bound tells an unbound button apart, because SetData(nullptr) leaves the id at 0, which
    // could otherwise be looked up like any other id.
    if (!m_bound) {
        return nullptr;
    }
    const MainPlayerState* state = PlayerState();
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    return own != nullptr ? own->GetSlotInfo(m_slotID) : nullptr;
}

void SkillSlotBase::SetData(const data::battle::SlotData* slot) {
    // Keeps the id and not the pointer, so the button doesn't depend on how long the caller's slot
    // lives; slotData() finds the current record on each call.
    m_bound = slot != nullptr;
    m_slotID = slot != nullptr ? slot->slotId() : 0;
}

SkillSlotBase::ButtonType SkillSlotBase::type() const {
    return SlotButtonType(slotData());
}

// Gathers what the slot's state is computed from: server time, energy share and a lookup for
// summoned units. A missing player counts as zero energy and a missing battle info as time 0, so
// callers need no checks of their own.
SkillsSlotDataTransfer SkillSlotBase::Transfer() const {
    const MainPlayerState* state = PlayerState();
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    const float energy =
        own != nullptr ? SkillsSlotDataTransfer::EneryPercent(own->currentEnergy(), own->maxEnergy) : 0.0f;
    const auto* local = state != nullptr ? AsLocalPlayer(state->mainPlayer()) : nullptr;
    std::shared_ptr<ISummonedWorld> world =
        local != nullptr ? local->battlePlayer().summonedWorld() : nullptr;
    // Captures the shared pointer by value, so the summoned world stays alive as long as a copy of
    // the callback does. No world and no record for the uid both give nullopt.
    auto bound = [world](std::int32_t uid) -> std::optional<data::battle::ESummonedState> {
        const auto record = world != nullptr ? world->GetSummonedData(uid) : nullptr;
        if (record == nullptr) {
            return std::nullopt;
        }
        return record->summonedState;
    };
    const auto* info = m_context.proxy<BattleInfoProxy>();
    return SkillsSlotDataTransfer(info != nullptr ? info->ServerTime() : 0.0f, energy, bound);
}

bool SkillSlotBase::canUse() const {
    // Presses, releases and clicks ask this, while SetIcon() and SetEffect() ask useable() alone,
    // so the freeze test here affects input and not the drawing.
    return !IsMainPlayerFrozen(m_context) && useable();
}

float SkillSlotBase::btnScale() const {
    const engine::ui::RectTransform* parent = m_parentTransform.Get();
    const float scale = parent != nullptr ? parent->transform().localScale().x : 1.0f;
    // OnDrag() divides by this scale, so a missing parent, a zero or a non-finite value falls back
    // to 1. Under a parent scaled to 0.5, a delta of 10 moves the button by 20 in its own units.
    return scale != 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

// True means hide: there is no slot, its state is null, or it is a drop slot in the PickWeapon
// mode. Without a BattleSelection the mode can't be tested and a drop slot stays visible.
bool SkillSlotBase::CheckShowHide() const {
    const data::battle::SlotData* slot = slotData();
    if (slot == nullptr || slot->state() == message::CustomEnum::slot_state_null) {
        return true;
    }
    const auto* selection = m_context.get<data::BattleSelection>();
    return slot->type() == message::CustomEnum::slot_type_drop && selection != nullptr &&
           selection->gameMode() == data::EGameMode::PickWeapon;
}

void SkillSlotBase::Update() {
    Refresh();
}

void SkillSlotBase::Refresh() {
    if (CheckShowHide()) {
        // Leaving here skips SetState(), so a hidden button keeps the state, cooldown and fill of
        // its last visible frame.
        Hide();
        return;
    }
    SetState();
    Show();
    SetNum();
    SetText();
    SetFill();
    SetIcon();
    SetEffect();
    SetVTopline();
    SetSelected();
}

void SkillSlotBase::SetState() {
    const data::battle::SlotData* slot = slotData();
    if (slot == nullptr) {
        m_state = State::None;
        m_fill = 0;
        m_cd = 0;
        return;
    }
    const SkillsSlotDataTransfer transfer = Transfer();
    m_state = transfer.GetState(*slot);
    m_cd = transfer.GetCD(*slot);
    m_fill = transfer.GetFillPercent(*slot);
}

void SkillSlotBase::SetNum() {
    const data::battle::SlotData* slot = slotData();
    const bool shown = slot != nullptr && slot->NeedShowNum() && numText;
    SkillShowObject(numObj.Get(), shown);
    if (shown) {
        // A negative count shows as 0.
        engine::ui::SetText(numText, framework::StringTools::IntToString(std::max(0, slot->num())));
    }
}

void SkillSlotBase::SetText() {
    engine::ui::Text* label = text.Get();
    if (label == nullptr) {
        return;
    }
    // The text changes a few times a second at most: it is formatted only then.
    const std::int32_t shown = m_state == State::Charge       ? static_cast<std::int32_t>(m_fill * 100.0f)
                               : m_state == State::Continuous ? static_cast<std::int32_t>(m_cd)
                                                              : 0;
    // The number is already cut to whole percents or seconds, so the key changes only with the
    // visible text: a fill of 0.25 gives "25%" and 3.7 seconds give "3s". The state belongs to the
    // key because the same number reads differently in Charge and in Continuous.
    const std::pair<State, std::int32_t> key{m_state, shown};
    if (m_textKey && *m_textKey == key) {
        return;
    }
    m_textKey = key;
    if (m_state == State::Charge) {
        // A charge below one percent leaves the label blank, whereas Continuous does show "0s".
        label->SetText(shown == 0 ? std::string() : framework::Format("{0}%", shown));
    } else if (m_state == State::Continuous) {
        label->SetText(framework::Format("{0}s", shown));
    } else if (!label->text().empty()) {
        label->SetText("");
    }
}

void SkillSlotBase::SetFill() {
    auto showBg = [this](bool shown) {
        if (ui::Image* bg = cirleFillBg.Get()) {
            SkillShowObject(&bg->gameObject(), shown);
        }
    };
    // The fill method is set along with the amount because the same images fill vertically while
    // charging and radially in the other states.
    switch (m_state) {
        case State::CD:
            showBg(false);
            SkillFillImage(circleFill, FillMethod::Radial360, m_fill);
            SkillFillImage(centerFiil, FillMethod::Radial360, 0.0f);
            break;
        case State::Charge:
            showBg(false);
            SkillFillImage(circleFill, FillMethod::Vertical, m_fill);
            // The centre stays empty up to a fill of 0.075 and is full from 0.925. In between it
            // runs linearly: 0.5 gives (0.5 - 0.075) / 0.85 = 0.5.
            SkillFillImage(centerFiil, FillMethod::Vertical,
                           engine::Mathf::InverseLerp(0.075f, 0.925f, m_fill));
            break;
        case State::Useable:
            showBg(false);
            SkillFillImage(circleFill, FillMethod::Radial360, 1.0f);
            SkillFillImage(centerFiil, FillMethod::Radial360, 1.0f);
            break;
        case State::Continuous:
        case State::ContinuousUseable:
            showBg(true);
            SkillFillImage(circleFill, FillMethod::Radial360, m_fill);
            SkillFillImage(centerFiil, FillMethod::Radial360, 1.0f);
            break;
        case State::SkillUsed_NotDone:
            if (ui::Image* centre = centerFiil.Get()) {
                SkillShowObject(&centre->gameObject(), false);
            }
            SkillFillImage(circleFill, FillMethod::Radial360, m_fill);
            break;
        case State::None:
            showBg(false);
            SkillFillImage(circleFill, FillMethod::Radial360, 0.0f);
            SkillFillImage(centerFiil, FillMethod::Radial360, 0.0f);
            break;
    }
}

void SkillSlotBase::SetIcon() {
    ui::Image* image = icon.Get();
    if (image == nullptr) {
        return;
    }
    const data::battle::SlotData* slot = slotData();
    // The sprite is set only when the icon's name changes. The alpha below is set on every call,
    // since usability can change while the icon stays the same.
    if (slot != nullptr && slot->tableSkill() != nullptr &&
        slot->tableSkill()->buttonIcon != m_previousIcon) {
        m_previousIcon = slot->tableSkill()->buttonIcon;
        image->SetSprite(m_previousIcon, true);
    }
    image->SetAlpha(useable() ? 1.0f : 0.5f);
}

void SkillSlotBase::SetEffect() {
    SkillShowObject(effectObj.Get(), useable());
}

void SkillSlotBase::SetVTopline() {
    engine::ui::RectTransform* line = vTopline.Get();
    if (line == nullptr) {
        return;
    }
    const bool shown = m_state == State::Charge;
    SkillShowObject(&line->gameObject(), shown);
    if (!shown) {
        return;
    }
    // The line is as wide as a circle of diameter 1 at the height m_fill. A fill of 0.5 gives the
    // full width 1; 0.2 gives half = -0.3, the root of 0.25 - 0.09 = 0.4, and so 0.8. Up to 0.1
    // the width is 0, and the max() keeps the root's argument from going negative when the fill
    // lies above 1.
    const float half = m_fill - 0.5f;
    const float width = m_fill > 0.1f ? 2.0f * std::sqrt(std::max(0.0f, 0.25f - half * half)) : 0.0f;
    const engine::Vector3 scale = line->transform().localScale();
    line->transform().SetLocalScale(engine::Vector3(width, 1.0f, scale.z));
    const ui::Image* ring = circleFill.Get();
    const engine::ui::RectTransform* ringRect =
        ring != nullptr ? engine::ui::RectTransformOf(ring->gameObject()) : nullptr;
    // Takes the fill the ring really shows, which SetFill() has just clamped, so the line sits on
    // the edge of the drawn fill, shifted by kToplineOffset. A ring 100 high at 0.5 gives a height
    // of 50 before that shift.
    const float height = ringRect != nullptr ? ringRect->rect().height * ring->fillAmount() : 0.0f;
    const engine::Vector2 at = line->anchoredPosition();
    line->SetAnchoredPosition(engine::Vector2(at.x, height - kToplineOffset));
}

void SkillSlotBase::SetSelected() {
    const data::battle::SlotData* slot = slotData();
    SkillShowObject(selectedObj.Get(),
                    slot != nullptr && slot->state() == message::CustomEnum::slot_state_active_using);
}

// --- touches ---

bool SkillSlotBase::TagAndCheckInterval() {
    if (!useClickInterval) {
        return true;
    }
    const float now = engine::Time::realtimeSinceStartup();
    if (m_waitForNextPressTimestamp > now) {
        // A refused press leaves the timestamp alone, so rapid tapping doesn't push the next
        // accepted press further away.
        return false;
    }
    m_waitForNextPressTimestamp = now + PRESS_INTERVAL;
    return true;
}

void SkillSlotBase::PushSlotInput(bool press) const {
    const data::battle::SlotData* slot = slotData();
    InputManager* input = m_context.get<InputManager>();
    // The slot can vanish between touch and input, and then nothing is sent.
    if (slot == nullptr || input == nullptr) {
        return;
    }
    input->Push(InputState(press ? EInputType::SkillButtonPress : EInputType::SkillButtonRelease,
                           SlotUseInputParam{slot->slotId(), slot->currentSkillID()}));
}

void SkillSlotBase::OnDownSendInput() {
    PushSlotInput(true);
}

void SkillSlotBase::OnUpSendInput() {
    PushSlotInput(false);
}

void SkillSlotBase::OnClickSendInput() {
    // A plain click sends the release input alone, with no press before it.
    PushSlotInput(false);
}

ITouchPad* SkillSlotBase::TouchPad() const {
    return m_context.get<ITouchPad>();
}

void SkillSlotBase::EndDrag() {
    if (!m_dragPointerId) {
        return;
    }
    // Builds its own event from the stored pointer id, since OnUp() passes none on and may itself
    // have been called by Hide() or Reset() without a touch.
    engine::ui::PointerEventData ended(nullptr);
    ended.pointerId = *m_dragPointerId;
    // Cleared before the pad is called, so a nested EndDrag() finds nothing left to end.
    m_dragPointerId.reset();
    if (ITouchPad* pad = TouchPad()) {
        pad->OnEndDrag(&ended);
    }
}

void SkillSlotBase::OnDown(ui::UUIEventListener& listener) {
    // TagAndCheckInterval() stamps the time when it accepts, so it has to stand last: a press
    // refused by the other tests then doesn't use up the interval.
    if (!canUse() || m_isDown || isClickMode() || !TagAndCheckInterval()) {
        return;
    }
    m_isDown = true;
    if (isEnableDrag()) {
        const engine::ui::PointerEventData* data = listener.pointerEventData();
        m_dragPointerId = data != nullptr ? std::optional<int>(data->pointerId) : std::nullopt;
        if (ITouchPad* pad = TouchPad()) {
            pad->OnBeginDrag(data);
        }
    }
    OnDownSendInput();
}

void SkillSlotBase::OnDrag(ui::UUIEventListener& listener) {
    if (!m_isDown || !isEnableDrag()) {
        return;
    }
    if (ITouchPad* pad = TouchPad()) {
        pad->OnDrag(listener.pointerEventData());
    }
    if (engine::ui::RectTransform* rect = m_rectTransform.Get()) {
        rect->SetAnchoredPosition(rect->anchoredPosition() +
                                  ui::UIHelper::GetListenerVirtualDelta(listener) / btnScale());
    }
}

void SkillSlotBase::OnUp(ui::UUIEventListener& /*listener*/) {
    if (!m_isDown) {
        return;
    }
    // Cleared before the rest, so a second OnUp() for the same press returns at the top.
    m_isDown = false;
    // The finger's drag ends with the press, usable or not: a drag left open would turn the view
    // on the next touch.
    if (m_dragPointerId) {
        EndDrag();
        ResetPos();
    }
    if (!canUse() || isClickMode()) {
        return;
    }
    OnUpSendInput();
}

void SkillSlotBase::OnClick(ui::UUIEventListener& /*listener*/) {
    if (!isClickMode() || !canUse() || !TagAndCheckInterval()) {
        return;
    }
    // An ActiveCast slot sends one input per click, chosen by its cast type: the release for
    // skill_active, the press for the others.
    if (type() == ButtonType::ActiveCast) {
        const data::battle::SlotData* slot = slotData();
        if (slot != nullptr && slot->skillCastType() == data::battle::SkillCastType::skill_active) {
            OnUpSendInput();
        } else {
            OnDownSendInput();
        }
        return;
    }
    OnClickSendInput();
}

void SkillSlotBase::ResetPos() {
    // Back to where the design places it: its anchor alone can lie off the screen's edge.
    if (engine::ui::RectTransform* rect = m_rectTransform.Get()) {
        rect->SetAnchoredPosition(m_homePosition);
    }
}

void SkillSlotBase::Hide() {
    // A button hidden under the finger still goes through OnUp(), which closes the pad's drag and
    // puts the button back in place. Without a listener only the flag is cleared.
    if (m_isDown && eventListener) {
        OnUp(*eventListener);
    }
    m_isDown = false;
    if (m_shown) {
        m_shown = false;
        // Scaling to zero leaves the object active, so Update() can go on calling Refresh() and
        // show the button again once its slot returns.
        transform().SetLocalScale(engine::Vector3(0, 0, 0));
    }
}

void SkillSlotBase::Show() {
    if (!m_shown) {
        m_shown = true;
        transform().SetLocalScale(engine::Vector3(1, 1, 1));
    }
}

void SkillSlotBase::Reset() {
    if (m_isDown && eventListener) {
        OnUp(*eventListener);
    }
    m_isDown = false;
    if (isEnableDrag()) {
        ResetPos();
    }
    // Drops any interval still running, so the first press after a reset is accepted at once.
    m_waitForNextPressTimestamp = 0;
}

// --- lifecycle ---

void SkillSlotBase::Awake() {
    m_context = framework::ContextOf(*this);
    m_world = m_context.proxyHandle<BattleSceneProxy>();
    m_rectTransform = engine::Handle<engine::ui::RectTransform>(engine::ui::RectTransformOf(gameObject()));
    if (const engine::ui::RectTransform* rect = m_rectTransform.Get()) {
        // Taken before any drag can move the button, as ResetPos() returns it to this point.
        m_homePosition = rect->anchoredPosition();
    }
    engine::Transform* parent = transform().parent();
    m_parentTransform = engine::Handle<engine::ui::RectTransform>(
        parent != nullptr ? engine::ui::RectTransformOf(parent->gameObject()) : nullptr);
    SkillShowObject(effectObj.Get(), false);
    // A listener that is already assigned is kept; otherwise the one of this object is used.
    if (!eventListener) {
        eventListener = engine::Handle<ui::UUIEventListener>(&ui::UUIEventListener::Get(gameObject()));
    }
    if (ui::UUIEventListener* listener = eventListener.Get()) {
        // The callbacks are kept in members because OnDestroy() has to hand the same ones to
        // Remove().
        m_downCall = framework::Callback<ui::UUIEventListener&>::Bind<&SkillSlotBase::OnDown>(this);
        m_upCall = framework::Callback<ui::UUIEventListener&>::Bind<&SkillSlotBase::OnUp>(this);
        m_dragCall = framework::Callback<ui::UUIEventListener&>::Bind<&SkillSlotBase::OnDrag>(this);
        m_clickCall = framework::Callback<ui::UUIEventListener&>::Bind<&SkillSlotBase::OnClick>(this);
        listener->onDown.Add(m_downCall);
        listener->onUp.Add(m_upCall);
        listener->onDrag.Add(m_dragCall);
        listener->onClick.Add(m_clickCall);
    }
}

void SkillSlotBase::OnEnable() {}

void SkillSlotBase::OnDisable() {
    // Forgetting the icon and the text key makes the next refresh set both again, whatever the
    // widgets show by then.
    m_previousIcon.clear();
    m_textKey.reset();
}

void SkillSlotBase::OnDestroy() {
    // The callbacks are bound to this button, so a listener that outlives it would call into a
    // destroyed object if they stayed.
    if (ui::UUIEventListener* listener = eventListener.Get()) {
        listener->onDown.Remove(m_downCall);
        listener->onUp.Remove(m_upCall);
        listener->onDrag.Remove(m_dragCall);
        listener->onClick.Remove(m_clickCall);
    }
}

}  // namespace kestrow::battle
