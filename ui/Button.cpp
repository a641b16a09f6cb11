/*
 * Implements a button that adds hold timing, event routing and pooled sprites to the engine's
 * button, and three controls around the same idea. Pointer handlers store the event, call the
 * engine's handler and then invoke the notification lists, while Update times a hold between press
 * and release. Sprites are requested by name from the SpriteProxy and given back on disable; a
 * generation counter drops answers that come too late. ClickOrSwitch sorts a press and drag into
 * click, switch or cancel, ImageButton shows one object per state, and BuyButton puts a price, an
 * affordability check and an optional confirmation before its callbacks.
 */
#include "ui/Button.h"

#include <fmt/format.h>

#include "app/events/MessageBox.h"
#include "app/text/ColorConfig.h"
#include "app/text/LT.h"
#include "app/ui/SpriteProxy.h"
#include "app/ui/UIQualityTables.h"
#include "app/ui/UITimeTexts.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "framework/registry/GameFacade.h"
#include "scripting/PatchSlot.h"
#include "ui/UIEventListener.h"
#include "ui/UIHelper.h"

namespace kestrow::ui {
namespace {

const std::string kClick = "OnClick";
const std::string kDown = "OnDown";
const std::string kUp = "OnUp";
const std::string kHold = "OnHold";

// Depth-first search: the object's own components come first, then each child's whole subtree, and
// the first sound found wins. Nothing is cached, so each call walks the tree again.
app::IUISound* FindSound(const engine::GameObject& go) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        if (auto* sound = dynamic_cast<app::IUISound*>(&go.GetComponentAt(i))) {
            return sound;
        }
    }
    for (engine::Transform* child : go.transform().children()) {
        if (app::IUISound* sound = FindSound(child->gameObject())) {
            return sound;
        }
    }
    return nullptr;
}

}  // namespace

// --- Button

Button::Button() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Button);
}

Button::Notification& Button::onDown() {
    KESTROW_PATCHABLE(Button, onDown);
    return m_onDown;
}
Button::Notification& Button::onUp() {
    KESTROW_PATCHABLE(Button, onUp);
    return m_OnUp;
}
Button::Notification& Button::onClick() {
    KESTROW_PATCHABLE(Button, onClick);
    return m_onClick;
}
Button::Notification& Button::onHold() {
    KESTROW_PATCHABLE(Button, onHold);
    return m_onHold;
}
Button::Notification& Button::onEnter() {
    KESTROW_PATCHABLE(Button, onEnter);
    return m_onEnter;
}
Button::Notification& Button::onExit() {
    KESTROW_PATCHABLE(Button, onExit);
    return m_OnExit;
}

float Button::holdInterval() const {
    KESTROW_PATCHABLE(Button, holdInterval);
    return m_holdInterval;
}

void Button::SetHoldInterval(float seconds) {
    KESTROW_PATCHABLE(Button, SetHoldInterval, seconds);
    // The time already held is kept, so a running hold is measured against the new interval from
    // the next Update on.
    m_holdInterval = seconds;
}

bool Button::enableHold() const {
    KESTROW_PATCHABLE(Button, enableHold);
    return m_enableHold;
}

void Button::SetEnableHold(bool enable) {
    KESTROW_PATCHABLE(Button, SetEnableHold, enable);
    // Setting the same value again must not restart a hold that is being timed.
    if (enable == m_enableHold) {
        return;
    }
    if (enable) {
        EnableHold(m_holdInterval);
    } else {
        DisableHold();
    }
}

void Button::EnableHold(float holdTime) {
    KESTROW_PATCHABLE(Button, EnableHold, holdTime);
    // The flag goes first because ClearHoldState does nothing while hold is off.
    m_enableHold = true;
    m_holdInterval = holdTime;
    ClearHoldState();
}

void Button::DisableHold() {
    KESTROW_PATCHABLE(Button, DisableHold);
    // The reverse of EnableHold: the state is cleared while the flag still lets ClearHoldState
    // work. Otherwise an old m_isHoldTriggered would stay and suppress later clicks.
    ClearHoldState();
    m_enableHold = false;
}

bool Button::isButtonDown() const {
    KESTROW_PATCHABLE(Button, isButtonDown);
    return m_isButtonDown;
}

bool Button::isHoldTriggered() const {
    KESTROW_PATCHABLE(Button, isHoldTriggered);
    return m_isHoldTriggered;
}

engine::ui::SelectionState Button::btnSelectionState() const {
    KESTROW_PATCHABLE(Button, btnSelectionState);
    return currentSelectionState();
}

void Button::ClearHoldState() {
    if (!m_enableHold) {
        return;
    }
    m_isButtonDown = false;
    m_isHoldTriggered = false;
    m_holdTime = 0.0f;
}

// Forwards a notification under its name together with currentEventData, which the pointer
// handlers set before they invoke their lists.
void Button::Route(const std::string& prefix) {
    eventHandler.OnEvent(*this, prefix, currentEventData);
}

void Button::Awake() {
    engine::ui::Button::Awake();
    // Without a proxy the names stay as they are.
    if (app::SpriteProxy* proxy = framework::ContextOf(*this).get<app::SpriteProxy>()) {
        const std::pair<const std::string*, std::string*> ids[] = {
            {&m_spriteGUIDNormal, &m_spriteNameNormal},
            {&m_spriteGUIDPressed, &m_spriteNamePressed},
            {&m_spriteGUIDDisabled, &m_spriteNameDisabled}};
        // Replaces a name just where a GUID was given; an empty GUID leaves the name beside it
        // untouched.
        for (const auto& [guid, name] : ids) {
            if (!guid->empty()) {
                *name = proxy->GetSpriteName(*guid);
            }
        }
    }
}

void Button::Start() {
    engine::ui::Button::Start();
    const engine::ui::SpriteState& state = spriteState();
    // Takes over the sprites set on the engine's button, but only if the pool knows the normal
    // one. A missing pressed or disabled sprite falls back to the normal name.
    if (state.highlightedSprite && SpritePoolName(state.highlightedSprite->name)) {
        m_spriteName = state.highlightedSprite->name;
        m_spriteNameNormal = m_spriteName;
        m_spriteNameDisabled = state.disabledSprite ? state.disabledSprite->name : m_spriteName;
        m_spriteNamePressed = state.pressedSprite ? state.pressedSprite->name : m_spriteName;
    }
    // The four routes share `this`, so each gets its own number as the second part of its
    // identity.
    m_routeClick = framework::Callback<>::WithIdentity(this, 1, [this] { Route(kClick); });
    m_routeDown = framework::Callback<>::WithIdentity(this, 2, [this] { Route(kDown); });
    m_routeUp = framework::Callback<>::WithIdentity(this, 3, [this] { Route(kUp); });
    m_routeHold = framework::Callback<>::WithIdentity(this, 4, [this] { Route(kHold); });
    m_onClick.Add(m_routeClick);
    m_onDown.Add(m_routeDown);
    m_OnUp.Add(m_routeUp);
    m_onHold.Add(m_routeHold);
    // Until this is set, OnEnable skips the button's own work. Calling it right after loads the
    // sprites for the first time.
    m_isStarted = true;
    OnEnable();
}

bool Button::SpritePoolName(const std::string& name) const {
    const app::SpriteProxy* proxy = framework::ContextOf(*this).get<app::SpriteProxy>();
    return proxy != nullptr && proxy->HasSprite(name);
}

void Button::OnEnable() {
    engine::ui::Button::OnEnable();
    if (!m_isStarted) {
        return;
    }
    // A press that was under way when the button was disabled must not go on counting.
    ClearHoldState();
    LoadSprites();
}

void Button::OnDisable() {
    engine::ui::Button::OnDisable();
    if (!m_isStarted) {
        return;
    }
    ClearHoldState();
    // Gives the sprites back but keeps their names, from which OnEnable loads them again.
    ReleaseSprites(false);
}

void Button::OnDestroy() {
    // The route callbacks in these lists capture `this`, so they are dropped with the button.
    m_onClick.Clear();
    m_onDown.Clear();
    m_OnUp.Clear();
    m_onHold.Clear();
    engine::ui::Button::OnDestroy();
}

void Button::Update() {
    // m_isHoldTriggered limits the hold event to one per press.
    if (!m_enableHold || !m_isButtonDown || m_isHoldTriggered) {
        return;
    }
    m_holdTime += engine::Time::deltaTime();
    // The limit must be passed, not just met: with an interval of 0.5 and frames of 0.2 seconds
    // the sum runs 0.2, 0.4, 0.6, and the event fires on the third frame.
    if (m_holdTime > m_holdInterval) {
        m_onHold.Invoke();
        m_isHoldTriggered = true;
    }
}

void Button::OnPointerDown(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(Button, OnPointerDown, eventData);
    currentEventData = &eventData;
    engine::ui::Button::OnPointerDown(eventData);
    UIUtils::DispatchTouchEvent(*this, UIEventType::Press);
    // The engine's handler and the touch event run for every pointer button; onDown and hold
    // timing are for the left one.
    if (eventData.button == engine::ui::PointerEventData::InputButton::Left) {
        m_onDown.Invoke();
        // Clears what the last press left and starts the time at 0. m_enableHold is read after
        // onDown ran, so a listener that switches hold on there affects this very press.
        ClearHoldState();
        if (m_enableHold) {
            m_isButtonDown = true;
        }
    }
}

void Button::OnPointerUp(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(Button, OnPointerUp, eventData);
    currentEventData = &eventData;
    engine::ui::Button::OnPointerUp(eventData);
    if (eventData.button == engine::ui::PointerEventData::InputButton::Left) {
        m_OnUp.Invoke();
        // Stops the timer but leaves m_isHoldTriggered, which OnPointerClick reads to tell a hold
        // from a click.
        m_isButtonDown = false;
    }
}

void Button::OnPointerEnter(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(Button, OnPointerEnter, eventData);
    currentEventData = &eventData;
    engine::ui::Button::OnPointerEnter(eventData);
    m_onEnter.Invoke();
}

void Button::OnPointerExit(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(Button, OnPointerExit, eventData);
    currentEventData = &eventData;
    engine::ui::Button::OnPointerExit(eventData);
    m_OnExit.Invoke();
}

void Button::OnPointerClick(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(Button, OnPointerClick, eventData);
    currentEventData = &eventData;
    engine::ui::Button::OnPointerClick(eventData);
    UIUtils::DispatchTouchEvent(*this, UIEventType::Click);
    // A press that already fired onHold does not also count as a click, though the touch event
    // above is still sent for it.
    if (!m_isHoldTriggered) {
        // The click may close the screen this button is on.
        const engine::Handle<Button> alive(this);
        m_onClick.Invoke();
        // Once the button is gone its members may not be touched, so ClearHoldState is skipped.
        if (!alive) {
            return;
        }
    }
    ClearHoldState();
}

// Any slot other than normal and pressed gives the disabled name.
const std::string& Button::SlotName(int slot) const {
    return slot == kNormal    ? m_spriteNameNormal
           : slot == kPressed ? m_spriteNamePressed
                              : m_spriteNameDisabled;
}

void Button::LoadSprites() {
    // An empty m_spriteName means that the button manages no sprites, and the image keeps what it
    // shows.
    if (m_spriteName.empty()) {
        return;
    }
    // Gives back what is held first, so a slot never holds two names at once.
    ReleaseSprites(false);
    // Before Start the names are merely remembered, and the OnEnable call in Start requests them.
    if (!m_isStarted) {
        return;
    }
    app::SpriteProxy* proxy = framework::ContextOf(*this).get<app::SpriteProxy>();
    if (proxy == nullptr) {
        return;
    }
    // Each round of requests carries its own number. If round 4 is still loading when
    // ReleaseSprites raises the counter to 5, its sprites arrive with 4 and are ignored.
    const std::uint32_t generation = ++m_generation;
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::string& name = SlotName(slot);
        if (name.empty()) {
            continue;
        }
        // Noted before the request, so a release that comes before the sprite arrives still gives
        // the name back.
        m_held[slot] = name;
        proxy->GetSprite(
            this, name,
            [this, slot, generation](const engine::ui::SpritePtr& sprite) {
                if (generation == m_generation) {
                    OnSpriteArrived(slot, sprite);
                }
            },
            slot);
    }
}

// The sprites of a round may arrive in any order, so each call copies the current state, changes
// its one slot and sets it back.
void Button::OnSpriteArrived(int slot, const engine::ui::SpritePtr& sprite) {
    engine::ui::SpriteState state = spriteState();
    if (slot == kNormal) {
        state.highlightedSprite = sprite;
        if (engine::ui::Image* target = image()) {
            target->SetSprite(sprite);
            target->SetOverrideSprite(sprite);
            // A null sprite hides the image instead of leaving an empty one visible.
            target->SetEnabled(gameObject().activeInHierarchy() && sprite != nullptr);
            // Resizing is limited to simple images, since other types are laid out to a size of
            // their own.
            if (sprite && autoSetNativeSize && target->type() == engine::ui::Image::Type::Simple) {
                target->SetNativeSize();
            }
        }
    } else if (slot == kPressed) {
        state.pressedSprite = sprite;
    } else {
        state.disabledSprite = sprite;
    }
    SetSpriteState(state);
}

// Without `force` a button that manages no sprites keeps its image. With it the image is cleared
// in any case, which SetSprite needs before it gives such a button its first name.
void Button::ReleaseSprites(bool force) {
    if (m_spriteName.empty() && !force) {
        return;
    }
    // Makes requests still on their way stale before anything is cleared, so a late sprite can't
    // fill the image again.
    ++m_generation;
    if (engine::ui::Image* target = image()) {
        target->SetSprite(nullptr);
        target->SetOverrideSprite(nullptr);
        target->SetEnabled(false);
    }
    engine::ui::SpriteState state = spriteState();
    state.highlightedSprite = nullptr;
    state.disabledSprite = nullptr;
    state.pressedSprite = nullptr;
    SetSpriteState(state);
    // Nothing is requested before Start, so there is nothing to give back either.
    if (!m_isStarted) {
        return;
    }
    app::SpriteProxy* proxy = framework::ContextOf(*this).get<app::SpriteProxy>();
    for (int slot = 0; slot < kSlots; ++slot) {
        // Only what this button holds goes back: another control showing the sprite keeps it.
        if (m_held[slot].empty()) {
            continue;
        }
        if (proxy != nullptr) {
            proxy->RemoveSprite(this, m_held[slot], slot);
        }
        // Cleared even without a proxy, so the same name is not given back twice.
        m_held[slot].clear();
    }
}

void Button::SetSprite(const std::string& normalSprite, const std::string& pressedSprite,
                       const std::string& disabledSprite) {
    KESTROW_PATCHABLE_OVERLOAD(
        Button,
        static_cast<void (Button::*)(const std::string&, const std::string&, const std::string&)>(
            &Button::SetSprite),
        "SetSprites", normalSprite, pressedSprite, disabledSprite);
    const engine::ui::Image* target = image();
    // Forced, because the sprite shown may have been set on the image directly while m_spriteName
    // is still empty.
    if (target != nullptr && target->sprite()) {
        ReleaseSprites(true);
    }
    // LoadSprites needs a name that isn't empty. One already set is kept, which lets the one-name
    // overload keep its plain name here.
    if (m_spriteName.empty()) {
        m_spriteName = normalSprite;
    }
    m_spriteNameNormal = normalSprite;
    m_spriteNamePressed = pressedSprite;
    m_spriteNameDisabled = disabledSprite;
    if (gameObject().activeInHierarchy()) {
        LoadSprites();
    } else {
        // An inactive button just stores the names; OnEnable loads them when it is shown.
        ReleaseSprites(false);
    }
}

void Button::SetSingleSprite(const std::string& spriteName) {
    KESTROW_PATCHABLE(Button, SetSingleSprite, spriteName);
    SetSprite(spriteName, spriteName, spriteName);
}

void Button::SetSprite(const std::string& spriteName) {
    KESTROW_PATCHABLE_OVERLOAD(Button, static_cast<void (Button::*)(const std::string&)>(&Button::SetSprite),
                               "SetSprite", spriteName);
    if (spriteName == m_spriteName) {
        return;
    }
    ReleaseSprites(true);
    // Set before the call below, so that spriteName() gives "shop" while the slots become
    // "shop_normal", "shop_pressed" and "shop_disabled". With an empty name the sprites are
    // released and none are requested.
    m_spriteName = spriteName;
    if (!spriteName.empty()) {
        SetSprite(spriteName + "_normal", spriteName + "_pressed", spriteName + "_disabled");
    }
}

const std::string& Button::spriteName() const {
    KESTROW_PATCHABLE(Button, spriteName);
    return m_spriteName;
}
const std::string& Button::spriteNameNormal() const {
    KESTROW_PATCHABLE(Button, spriteNameNormal);
    return m_spriteNameNormal;
}
const std::string& Button::spriteNamePressed() const {
    KESTROW_PATCHABLE(Button, spriteNamePressed);
    return m_spriteNamePressed;
}
const std::string& Button::spriteNameDisabled() const {
    KESTROW_PATCHABLE(Button, spriteNameDisabled);
    return m_spriteNameDisabled;
}

app::UISoundType Button::soundType() const {
    KESTROW_PATCHABLE(Button, soundType);
    // The sound may sit on the button or on any object below it; without one the type is None, and
    // setting or playing does nothing.
    const app::IUISound* sound = FindSound(gameObject());
    return sound != nullptr ? sound->soundType() : app::UISoundType::None;
}

void Button::SetSoundType(app::UISoundType type) {
    KESTROW_PATCHABLE(Button, SetSoundType, type);
    if (app::IUISound* sound = FindSound(gameObject())) {
        sound->SetSoundType(type);
    }
}

void Button::PlaySound() {
    KESTROW_PATCHABLE(Button, PlaySound);
    if (app::IUISound* sound = FindSound(gameObject())) {
        sound->Play();
    }
}

// --- ClickOrSwitch

ClickOrSwitch::ClickOrSwitch() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ClickOrSwitch);
}

void ClickOrSwitch::Init() {
    KESTROW_PATCHABLE(ClickOrSwitch, Init);
    // Makes a repeated Init harmless: the old callbacks come off the listener before new ones are
    // added, so no event is handled twice.
    Detach();
    if (UUIEventListener* listener = dragToggleEventListener.Get()) {
        m_down = framework::Callback<UUIEventListener&>::Bind<&ClickOrSwitch::OnDown>(this);
        m_drag = framework::Callback<UUIEventListener&>::Bind<&ClickOrSwitch::OnDrag>(this);
        m_up = framework::Callback<UUIEventListener&>::Bind<&ClickOrSwitch::OnUp>(this);
        listener->onDrag.Add(m_drag);
        listener->onDown.Add(m_down);
        listener->onUp.Add(m_up);
    }
    // Init switches swiping on again, so SetEnableSwitch(false) has to come after it.
    m_enableSwitch = true;
    Reset();
}

void ClickOrSwitch::Detach() {
    // m_down is empty until Init has attached the callbacks, so it also tells whether there is
    // anything to remove.
    if (UUIEventListener* listener = dragToggleEventListener.Get(); listener != nullptr && m_down) {
        listener->onDrag.Remove(m_drag);
        listener->onDown.Remove(m_down);
        listener->onUp.Remove(m_up);
    }
}

void ClickOrSwitch::OnDestroy() {
    // The callbacks are bound to this object, so they must leave the listener before it goes.
    Detach();
}

// Ends the press and forgets its distances; the frozen and switch flags are not touched.
void ClickOrSwitch::Reset() {
    KESTROW_PATCHABLE(ClickOrSwitch, Reset);
    m_isPressed = false;
    m_totalDragDelta = engine::Vector2();
    m_totalDragValue = 0.0f;
}

void ClickOrSwitch::Freeze() {
    KESTROW_PATCHABLE(ClickOrSwitch, Freeze);
    // Sets just the flag: while it is on, OnDown, OnDrag and OnUp ignore their events, and the
    // drag measured so far stays.
    m_isFrozen = true;
}

void ClickOrSwitch::UnFreeze() {
    KESTROW_PATCHABLE(ClickOrSwitch, UnFreeze);
    m_isFrozen = false;
}

void ClickOrSwitch::SetEnableSwitch(bool enable) {
    KESTROW_PATCHABLE(ClickOrSwitch, SetEnableSwitch, enable);
    m_enableSwitch = enable;
}

bool ClickOrSwitch::enableSwitch() const {
    KESTROW_PATCHABLE(ClickOrSwitch, enableSwitch);
    return m_enableSwitch;
}

engine::Vector2 ClickOrSwitch::dragDelta() const {
    KESTROW_PATCHABLE(ClickOrSwitch, dragDelta);
    return m_totalDragDelta;
}

float ClickOrSwitch::dragValue() const {
    KESTROW_PATCHABLE(ClickOrSwitch, dragValue);
    return m_totalDragValue;
}

bool ClickOrSwitch::isDown() const {
    KESTROW_PATCHABLE(ClickOrSwitch, isDown);
    return m_isPressed;
}

bool ClickOrSwitch::isFrozen() const {
    KESTROW_PATCHABLE(ClickOrSwitch, isFrozen);
    return m_isFrozen;
}

bool ClickOrSwitch::isClickDismiss() const {
    KESTROW_PATCHABLE(ClickOrSwitch, isClickDismiss);
    // A press stops being a click once its path is too long or it has lasted too long; either is
    // enough.
    return m_totalDragValue > clickToggleDist ||
           engine::Time::realtimeSinceStartup() - m_preesedTimestamp > clickToggleDisablePressElapse;
}

void ClickOrSwitch::OnDown(UUIEventListener&) {
    if (m_isFrozen) {
        return;
    }
    m_isPressed = true;
    m_preesedTimestamp = engine::Time::realtimeSinceStartup();
}

void ClickOrSwitch::OnDrag(UUIEventListener& listener) {
    if (m_isFrozen) {
        return;
    }
    const engine::Vector2 delta = UIHelper::GetListenerVirtualDelta(listener);
    // Two measures are kept: the net offset, which decides a switch, and the length of the path,
    // which rules out a click. Going 30 up and 30 back gives an offset of 0 but a path of 60.
    m_totalDragDelta = m_totalDragDelta + delta;
    m_totalDragValue += delta.magnitude();
}

void ClickOrSwitch::OnUp(UUIEventListener&) {
    // A release whose press was not seen here, because it came while frozen, has no outcome.
    if (m_isFrozen || !m_isPressed) {
        return;
    }
    m_isPressed = false;
    const std::function<void()>* outcome = &onClick;
    // The switch is tested first, since a long swipe would also fail as a click. With
    // switchToggleDist 50 and clickToggleDist 10, a vertical offset of 60 switches and one of 20
    // cancels; a quick tap with a path of 5 clicks. With switching off, the 60 cancels too.
    if (std::abs(m_totalDragDelta.y) > switchToggleDist && m_enableSwitch) {
        outcome = &onSwitch;
    } else if (isClickDismiss()) {
        outcome = &onCancel;
    }
    if (*outcome) {
        (*outcome)();
    }
    // Comes after the callback, so that it can still read dragDelta() and dragValue() of the
    // finished gesture.
    Reset();
}

// --- BuyButton

// --- ImageButton

ImageButton::ImageButton() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ImageButton);
}

void ImageButton::ShowDisable(bool show) {
    KESTROW_PATCHABLE(ImageButton, ShowDisable, show);
    disableObject = show;
    // Runs a transition merely to refresh the objects, since ProcessObject is what applies the
    // flag set above.
    DoStateTransition(engine::ui::SelectionState::Normal, true);
}

void ImageButton::DoStateTransition(engine::ui::SelectionState state, bool instant) {
    // The engine's own transition runs first, then the objects follow the same state.
    Button::DoStateTransition(state, instant);
    ProcessObject(state);
}

void ImageButton::ProcessObject(engine::ui::SelectionState state) {
    KESTROW_PATCHABLE(ImageButton, ProcessObject, state);
    using engine::ui::SelectionState;
    const bool usable = interactable();
    const bool restful = state == SelectionState::Normal || state == SelectionState::Highlighted;
    if (engine::GameObject* go = highlightedObject.Get()) {
        // With the option on, the highlighted object shows just for a usable button at rest. With
        // it off, it also stays visible on an unusable button, whatever the state, together with
        // the disabled object.
        const bool shown = hideHightlightWhenDisabled ? usable && restful : restful || !usable;
        go->SetActive(!disableObject && shown);
    }
    if (engine::GameObject* go = pressedObject.Get()) {
        go->SetActive(!disableObject && usable && state == SelectionState::Pressed);
    }
    if (engine::GameObject* go = disabledObject.Get()) {
        // disableObject overrides the rest: this object shows and the two above are hidden, even
        // if the button is interactable.
        go->SetActive(disableObject || !usable);
    }
}

BuyButton::BuyButton() {
    KESTROW_PATCHABLE_CONSTRUCTOR(BuyButton);
}

void BuyButton::Start() {
    if (Button* button = btn.Get()) {
        m_clickBuy = framework::Callback<>::Bind<&BuyButton::OnClickBuy>(this);
        button->onClick().Add(m_clickBuy);
    }
}

void BuyButton::OnDestroy() {
    // m_clickBuy is empty if Start never attached it, and then there is nothing to remove.
    if (Button* button = btn.Get(); button != nullptr && m_clickBuy) {
        button->onClick().Remove(m_clickBuy);
    }
}

void BuyButton::LateUpdate() {
    // Re-checks each frame on request, so the price colour follows a balance that changes while
    // the button is shown.
    if (checkEnoughInUpdate) {
        CheckEnough();
    }
}

using FullContent = void (BuyButton::*)(app::CurrencyType, std::int64_t, BuyButton::Action, BuyButton::Action,
                                        BuyButton::Action, bool, const std::string&, const std::string&,
                                        const std::string&);

void BuyButton::SetContent(app::CurrencyType type, std::int64_t price_, Action enoughCallback,
                           Action notEnoughCallback, Action cantclickCallback, bool showConfirmDialog,
                           const std::string& itemName, const std::string& itemIconName,
                           const std::string& buyDescription) {
    KESTROW_PATCHABLE_OVERLOAD(BuyButton, static_cast<FullContent>(&BuyButton::SetContent), "SetContentFull",
                               type, price_, enoughCallback, notEnoughCallback, cantclickCallback,
                               showConfirmDialog, itemName, itemIconName, buyDescription);
    price = price_;
    // OnClickBuy tries this callback first, so one left by SetContentSimple would hide the
    // callbacks set below.
    m_onClickCallback = nullptr;
    m_enoughCallback = std::move(enoughCallback);
    m_notEnoughCallback = std::move(notEnoughCallback);
    m_cantClickCallback = std::move(cantclickCallback);
    m_showDialog = showConfirmDialog;
    m_itemName = itemName;
    m_itemIconName = itemIconName;
    m_buyDescription = buyDescription;
    // Comes last because it shows the price stored above.
    SetContent(type);
}

void BuyButton::SetContentSimple(app::CurrencyType type, std::int64_t price_, Action onClickCallback,
                                 bool showConfirmDialog, const std::string& itemName,
                                 const std::string& itemIconName, const std::string& buyDescription) {
    KESTROW_PATCHABLE(BuyButton, SetContentSimple, type, price_, onClickCallback, showConfirmDialog, itemName,
                      itemIconName, buyDescription);
    price = price_;
    // While this is set, a click goes straight to it, without an affordability check or a dialog.
    m_onClickCallback = std::move(onClickCallback);
    m_showDialog = showConfirmDialog;
    m_itemName = itemName;
    m_itemIconName = itemIconName;
    m_buyDescription = buyDescription;
    SetContent(type);
}

void BuyButton::SetContent(app::CurrencyType type) {
    KESTROW_PATCHABLE_OVERLOAD(BuyButton,
                               static_cast<void (BuyButton::*)(app::CurrencyType)>(&BuyButton::SetContent),
                               "SetContent", type);
    priceType = type;
    if (engine::ui::Text* text = buyText.Get()) {
        // A price of 0 shows the text for "free" instead of a number.
        if (price != 0) {
            text->SetText(app::UIQualityTables::GetPriceText(static_cast<std::int32_t>(type), price));
        } else {
            text->SetText(app::LT::GetText("GENERAL_FREE"));
        }
    }
    // Needs priceType and price, both already set, to choose the text colour.
    CheckEnough();
}

void BuyButton::ShowPrice(app::CurrencyType type, std::int64_t price_, Action enough, Action notEnough) {
    KESTROW_PATCHABLE(BuyButton, ShowPrice, type, price_, enough, notEnough);
    // Passes no callback for a blocked click and no confirmation, so a click leads straight to
    // `enough` or `notEnough`.
    SetContent(type, price_, std::move(enough), std::move(notEnough), nullptr, false, "", "", "");
}

void BuyButton::CheckEnough() {
    KESTROW_PATCHABLE(BuyButton, CheckEnough);
    if (engine::ui::Text* text = buyText.Get()) {
        text->SetColor(IsEnough(priceType, price) ? app::ColorConfig::white1() : app::ColorConfig::red2());
    }
}

bool BuyButton::IsEnough(app::CurrencyType type, std::int64_t amount) {
    KESTROW_PATCHABLE_STATIC(BuyButton, IsEnough, type, amount);
    return app::CanAfford(type, amount);
}

void BuyButton::OnClickBuy() {
    KESTROW_PATCHABLE(BuyButton, OnClickBuy);
    // The order decides: a general click callback replaces the purchase logic, and a can't-click
    // callback blocks the purchase even if the player could pay. The price is checked after both.
    if (m_onClickCallback) {
        m_onClickCallback();
    } else if (m_cantClickCallback) {
        m_cantClickCallback();
    } else if (IsEnough(priceType, price)) {
        OnEnough();
    } else {
        OnNotEnough();
    }
}

void BuyButton::OnEnough() {
    KESTROW_PATCHABLE(BuyButton, OnEnough);
    // With the dialog the callback waits for the answer; without it, it runs at once.
    if (m_showDialog) {
        Confirm();
    } else if (m_enoughCallback) {
        m_enoughCallback();
    }
}

void BuyButton::Confirm() {
    // The player confirms the price in a box; the purchase goes on only on OK.
    engine::Handle<BuyButton> self(this);
    app::event::MessageBox::Show(
        framework::ContextOf(*this), m_itemName, m_buyDescription, static_cast<std::int32_t>(priceType),
        price, app::event::MessageBox::ResultCallback([self](app::event::MessageBoxResult result) {
            BuyButton* live = self.Get();
            if (live != nullptr && result.result == app::event::EMessageBoxResult::OK &&
                live->m_enoughCallback) {
                live->m_enoughCallback();
            }
        }));
}

void BuyButton::OnNotEnough() {
    KESTROW_PATCHABLE(BuyButton, OnNotEnough);
    if (m_notEnoughCallback) {
        m_notEnoughCallback();
    }
}

}  // namespace kestrow::ui
