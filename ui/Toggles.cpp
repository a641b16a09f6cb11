/*
 * Runs the on/off controls; one with a non-empty event name reports through a UI event whose name
 * is "OnToggle" plus that name and whose argument is the state. Toggle learns of a change from the
 * engine's value callback and by comparing states in Update, and both paths meet in UpdateState,
 * which picks the sound and moves the graphic. ToggleSlider keeps its own flag and fades its look.
 * ToggleA flips itself or, when it has a group, lets ToggleAGroup set the state of the members
 * before the event goes out.
 */
#include "ui/Toggles.h"

#include <utility>

#include "app/ui/UITransforms.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "framework/registry/Context.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

namespace {

constexpr std::string_view kTogglePrefix = "OnToggle";

void DispatchToggle(engine::Component& sender, std::string_view eventId, bool isOn) {
    const framework::Body state = isOn;
    UIUtils::DispatchEvent(sender, eventId, nullptr, false, framework::UIArgs(&state, 1));
}

}  // namespace

// --- Toggle

Toggle::Toggle() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Toggle);
}

bool Toggle::positionTransision() const {
    KESTROW_PATCHABLE(Toggle, positionTransision);
    return m_positionTransision;
}

void Toggle::SetPositionTransision(bool value) {
    KESTROW_PATCHABLE(Toggle, SetPositionTransision, value);
    // Init starts the motion again, so it runs only when the flag really changes.
    if (value != m_positionTransision) {
        m_positionTransision = value;
        Init();
    }
}

app::UISoundType Toggle::soundType() const {
    KESTROW_PATCHABLE(Toggle, soundType);
    return m_sound != nullptr ? m_sound->soundType() : app::UISoundType::None;
}

void Toggle::SetSoundType(app::UISoundType type) {
    KESTROW_PATCHABLE_OVERLOAD(Toggle, static_cast<void (Toggle::*)(app::UISoundType)>(&Toggle::SetSoundType),
                               "SetSoundType", type);
    if (m_sound != nullptr) {
        m_sound->SetSoundType(type);
    }
}

const std::string& Toggle::Event() const {
    KESTROW_PATCHABLE(Toggle, Event);
    return m_Event;
}

void Toggle::SetEvent(std::string name) {
    KESTROW_PATCHABLE(Toggle, SetEvent, name);
    m_Event = std::move(name);
}

void Toggle::ForceSetIsOn(bool isOn) {
    KESTROW_PATCHABLE(Toggle, ForceSetIsOn, isOn);
    // A group that forbids switching off could refuse to turn off its last toggle, so the
    // permission is granted for this one call and the group's own setting is put back afterwards.
    if (engine::ui::ToggleGroup* owner = group()) {
        const bool allowed = owner->allowSwitchOff();
        owner->SetAllowSwitchOff(true);
        SetIsOn(isOn);
        owner->SetAllowSwitchOff(allowed);
    } else {
        SetIsOn(isOn);
    }
    // Before Start there is no value listener yet, so the sound and position are brought up to
    // date here; if OnEvent has already done so, the states match and nothing happens.
    UpdateState(false);
}

void Toggle::PlaySound() {
    KESTROW_PATCHABLE(Toggle, PlaySound);
    if (m_sound != nullptr) {
        m_sound->Play();
    }
}

void Toggle::Start() {
    engine::ui::Toggle::Start();
    Init();
    // The token is 0 until the listener is added, which keeps the toggle to a single subscription;
    // a second one would send every event twice.
    if (m_listenToken == 0) {
        m_listenToken = onValueChanged().AddListener([this](bool on) { OnEvent(on); });
    }
}

void Toggle::OnEnable() {
    engine::ui::Toggle::OnEnable();
    // The sound is looked up again on each enabling, first on this object and then below it. With
    // neither, m_sound stays null, PlaySound does nothing and soundType() reports None.
    m_sound = gameObject().GetComponent<app::IUISound>();
    if (m_sound == nullptr) {
        m_sound = gameObject().GetComponentInChildren<app::IUISound>(true);
    }
}

void Toggle::Update() {
    // Catches state changes that did not come through OnEvent; while the state stays the same this
    // costs one comparison.
    UpdateState(false);
}

void Toggle::Init() {
    KESTROW_PATCHABLE(Toggle, Init);
    // The engine's own transition is turned off so that only the position tween shows the state.
    if (m_positionTransision) {
        SetTransition(Transition::None);
    }
    m_lastIsOn = isOn();
    // Forced, because m_lastIsOn has just been made equal to the state and an unforced call would
    // skip the first sound choice and motion.
    UpdateState(true);
}

void Toggle::UpdateState(bool force) {
    KESTROW_PATCHABLE(Toggle, UpdateState, force);
    if (isOn() != m_lastIsOn || force) {
        SetSoundType();
        TransitionPosition();
    }
    m_lastIsOn = isOn();
}

void Toggle::OnEvent(bool on) {
    KESTROW_PATCHABLE(Toggle, OnEvent, on);
    if (!m_Event.empty()) {
        // The full name is rebuilt only after the event name has changed: "Music" gives
        // "OnToggleMusic", which later changes reuse.
        if (m_Event != _event) {
            _event = m_Event;
            _finalEvent = std::string(kTogglePrefix) + m_Event;
        }
        DispatchToggle(*this, _finalEvent, on);
    }
    UpdateState(false);
}

// A toggle that is on answers a click with its disabled sound.
void Toggle::SetSoundType() {
    // The type changes one frame later, so a click handled in this frame still finds the earlier
    // sound. The state is read when the wait ends, not when it starts, and the handle covers a
    // toggle destroyed in between.
    app::UITransforms::WaitForFrames(framework::ContextOf(*this), 1, [self = engine::Handle<Toggle>(this)] {
        if (Toggle* live = self.Get()) {
            live->SetSoundType(live->isOn() ? app::UISoundType::Disable : app::UISoundType::Normal);
        }
    });
}

void Toggle::TransitionPosition() {
    engine::ui::Graphic* target = targetGraphic();
    if (!m_positionTransision || target == nullptr) {
        return;
    }
    // The end points are stored as 3D vectors, but only x and y are used, as an anchored position.
    const engine::Vector3& end = isOn() ? onPosition : offPosition;
    engine::tween::AnchorPos(target->rectTransform(), engine::Vector2{end.x, end.y}, duration);
}

// --- ToggleGroup

ToggleGroup::ToggleGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ToggleGroup);
}

// --- ToggleSlider

ToggleSlider::ToggleSlider() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ToggleSlider);
}

void ToggleSlider::Awake() {
    // The callbacks hold a handle instead of `this`, so a click on a listener that outlives the
    // switch does nothing. Listeners that are not set are skipped, so a switch may have one flip
    // area, separate on and off areas, or both.
    const engine::Handle<ToggleSlider> self(this);
    auto bind = [&self](const engine::Handle<UUIEventListener>& area, auto action) {
        if (UUIEventListener* target = area.Get()) {
            target->onClick.Add(framework::Callback<UUIEventListener&>([self, action](UUIEventListener&) {
                if (ToggleSlider* live = self.Get()) {
                    action(*live);
                }
            }));
        }
    };
    bind(listener, [](ToggleSlider& s) { s.OnClick(!s.m_isOn); });
    bind(onListener, [](ToggleSlider& s) { s.OnClickOn(); });
    bind(offListener, [](ToggleSlider& s) { s.OnClickOff(); });
}

bool ToggleSlider::isOn() const {
    KESTROW_PATCHABLE(ToggleSlider, isOn);
    return m_isOn;
}

void ToggleSlider::SetIsOn(bool value) {
    KESTROW_PATCHABLE(ToggleSlider, SetIsOn, value);
    // The flag is kept even without a fade group, so isOn() is right for a switch that has no
    // look.
    m_isOn = value;
    if (FadeGroup* look = fade.Get()) {
        value ? look->FadeInImmediately() : look->FadeOutImmediately();
    }
}

void ToggleSlider::FadeOn(bool value) {
    KESTROW_PATCHABLE(ToggleSlider, FadeOn, value);
    m_isOn = value;
    if (FadeGroup* look = fade.Get()) {
        value ? look->FadeIn(nullptr) : look->FadeOut(nullptr);
    }
}

void ToggleSlider::OnClick(bool value) {
    KESTROW_PATCHABLE(ToggleSlider, OnClick, value);
    if (value == m_isOn) {
        return;
    }
    // The state is set first, so the callback and the event handlers already see the new value
    // from isOn().
    FadeOn(value);
    if (onValueChanged) {
        onValueChanged(value);
    }
    if (!eventData.empty()) {
        // Sends m_isOn rather than `value`: if the callback has put the switch back with SetIsOn,
        // the event carries the corrected state.
        DispatchToggle(*this, std::string(kTogglePrefix) + eventData, m_isOn);
    }
}

void ToggleSlider::OnClickOn() {
    KESTROW_PATCHABLE(ToggleSlider, OnClickOn);
    OnClick(true);
}

void ToggleSlider::OnClickOff() {
    KESTROW_PATCHABLE(ToggleSlider, OnClickOff);
    OnClick(false);
}

// --- ToggleA

ToggleA::ToggleA() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ToggleA);
}

void ToggleA::Awake() {
    // The callback is kept in m_click and given an identity so that OnDestroy can remove the same
    // one from the listener.
    m_click = framework::Callback<UUIEventListener&>::WithIdentity(
        this, 1, [this](UUIEventListener& source) { OnClick(source); });
    if (UUIEventListener* l = listener.Get()) {
        l->onClick.Add(m_click);
    }
    if (findGroupInParent) {
        // Replaces a group set beforehand, also with none when no parent has one.
        group = gameObject().GetComponentInParent<ToggleAGroup>();
    }
}

void ToggleA::OnDestroy() {
    if (UUIEventListener* l = listener.Get()) {
        l->onClick.Remove(m_click);
    }
}

void ToggleA::OnClick(UUIEventListener& source) {
    KESTROW_PATCHABLE(ToggleA, OnClick, source);
    if (ToggleAGroup* g = group.Get()) {
        // The group sets isOn on its members before returning, so the event below carries the
        // final state. A click on the member already chosen leaves it on and reports again, where
        // an ungrouped toggle would flip.
        g->NotifyToggle(*this);
    } else {
        isOn = !isOn;
        UpdateState();
    }
    if (!eventData.empty()) {
        DispatchToggle(*this, std::string(kTogglePrefix) + eventData, isOn);
    }
}

void ToggleA::UpdateState() {
    KESTROW_PATCHABLE(ToggleA, UpdateState);
    if (RadioBase* main = raido.Get()) {
        main->Radio(isOn);
    }
    for (const engine::Handle<RadioBase>& extra : raidoExtend) {
        if (RadioBase* display = extra.Get()) {
            display->Radio(isOn);
        }
    }
}

// --- ToggleAGroup

ToggleAGroup::ToggleAGroup() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ToggleAGroup);
}

int ToggleAGroup::index() const {
    KESTROW_PATCHABLE(ToggleAGroup, index);
    return m_index;
}

void ToggleAGroup::NotifyToggle(ToggleA& toggle) {
    KESTROW_PATCHABLE(ToggleAGroup, NotifyToggle, toggle);
    // Positions count the members in the order they are found: choosing the third of four gives
    // index 2. If the toggle is not among them, all are switched off and m_index keeps its old
    // value.
    int position = 0;
    for (ToggleA* member : gameObject().GetComponentsInChildren<ToggleA>()) {
        member->isOn = member == &toggle;
        member->UpdateState();
        if (member->isOn) {
            m_index = position;
        }
        ++position;
    }
    // Called for every notification, also when the chosen position is the same as before.
    if (onSelect) {
        onSelect(m_index);
    }
}

void ToggleAGroup::Toggle(int index) {
    KESTROW_PATCHABLE(ToggleAGroup, Toggle, index);
    int position = 0;
    for (ToggleA* member : gameObject().GetComponentsInChildren<ToggleA>()) {
        // Selecting from code sends neither onSelect nor a UI event. An index that matches no
        // member, such as -1, switches all of them off and is still stored.
        member->isOn = position == index;
        member->UpdateState();
        ++position;
    }
    m_index = index;
}

}  // namespace kestrow::ui
