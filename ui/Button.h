#pragma once
// The game's button. A Button adds down, up, click, hold, enter and exit notifications, a long
// press, state sprites loaded by name from the sprite atlas service (slots 0, 1, 2 for normal,
// pressed, disabled) and its click route (ui/ClickEventHandler.h). ClickOrSwitch tells a tap from
// a vertical swipe; BuyButton is a price label with a buy click.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/base/UISound.h"
#include "app/ui/PriceButton.h"
#include "app/ui/Purse.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/events/HandlerList.h"
#include "scripting/PatchSlot.h"
#include "ui/ClickEventHandler.h"

namespace kestrow::ui {

class UUIEventListener;

class Button : public engine::Cloneable<Button, engine::ui::Button> {
public:
    using Notification = framework::HandlerList<>;

    Button();

    Notification& onDown();
    Notification& onUp();
    Notification& onClick();
    Notification& onHold();
    Notification& onEnter();
    Notification& onExit();

    float holdInterval() const;
    void SetHoldInterval(float seconds);
    bool enableHold() const;
    void SetEnableHold(bool enable);
    void EnableHold(float holdTime);
    void DisableHold();
    bool isButtonDown() const;
    bool isHoldTriggered() const;
    engine::ui::SelectionState btnSelectionState() const;

    // Slots 0, 1, 2 of the sprite atlas service, loaded while the button is active.
    void SetSprite(const std::string& normalSprite, const std::string& pressedSprite,
                   const std::string& disabledSprite);
    void SetSingleSprite(const std::string& spriteName);
    // A base name B: B_normal, B_pressed, B_disabled.
    void SetSprite(const std::string& spriteName);
    const std::string& spriteName() const;
    const std::string& spriteNameNormal() const;
    const std::string& spriteNamePressed() const;
    const std::string& spriteNameDisabled() const;

    app::UISoundType soundType() const;
    void SetSoundType(app::UISoundType type);
    void PlaySound();

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    KESTROW_BASE_CALL(engine::ui::Button, OnPointerDown)
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    KESTROW_BASE_CALL(engine::ui::Button, OnPointerUp)
    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    KESTROW_BASE_CALL(engine::ui::Button, OnPointerEnter)
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    KESTROW_BASE_CALL(engine::ui::Button, OnPointerExit)
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    KESTROW_BASE_CALL(engine::ui::Button, OnPointerClick)

    ClickEventHandler eventHandler;
    bool autoSetNativeSize = false;
    std::string m_spriteGUIDNormal, m_spriteGUIDPressed, m_spriteGUIDDisabled;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    enum Slot { kNormal = 0, kPressed = 1, kDisabled = 2, kSlots = 3 };

    void ClearHoldState();
    void LoadSprites();
    void ReleaseSprites(bool force);
    void OnSpriteArrived(int slot, const engine::ui::SpritePtr& sprite);
    void Route(const std::string& prefix);
    const std::string& SlotName(int slot) const;
    bool SpritePoolName(const std::string& name) const;

    Notification m_onDown, m_OnUp, m_onClick, m_OnExit, m_onEnter, m_onHold;
    bool m_isStarted{false};
    std::string m_spriteName;
    std::string m_spriteNameNormal, m_spriteNamePressed, m_spriteNameDisabled;
    float m_holdTime{0.0f};
    float m_holdInterval = 0.5f;
    bool m_enableHold = false;
    bool m_isButtonDown{false};
    bool m_isHoldTriggered{false};
    // The pointer event the button last received; valid while that event is dispatched.
    const engine::ui::PointerEventData* currentEventData{nullptr};
    // The name each slot holds at the sprite service (empty: nothing to give back).
    std::array<std::string, kSlots> m_held;
    // Sprites arriving for a request already given back are ignored by generation.
    std::uint32_t m_generation{0};
    framework::Callback<> m_routeClick, m_routeDown, m_routeUp, m_routeHold;
};

// A button with optional objects per look, switched with its visual state; ShowDisable changes
// only the look, the button stays interactable and keeps its clicks.
class ImageButton final : public engine::Cloneable<ImageButton, Button> {
public:
    ImageButton();

    engine::Handle<engine::GameObject> highlightedObject;
    engine::Handle<engine::GameObject> pressedObject;
    engine::Handle<engine::GameObject> disabledObject;
    bool disableObject = false;
    bool hideHightlightWhenDisabled = false;

    void ShowDisable(bool show);
    void ProcessObject(engine::ui::SelectionState state);

protected:
    void DoStateTransition(engine::ui::SelectionState state, bool instant) override;
};

class ClickOrSwitch : public engine::Cloneable<ClickOrSwitch> {
public:
    ClickOrSwitch();

    engine::Handle<UUIEventListener> dragToggleEventListener;
    std::function<void()> onSwitch, onClick, onCancel;
    float switchToggleDist = 60.0f;
    float clickToggleDist = 15.0f;
    float clickToggleDisablePressElapse = 0.5f;

    // Must be called by the owner before use.
    void Init();
    void Reset();
    void Freeze();
    void UnFreeze();
    void SetEnableSwitch(bool enable);
    bool enableSwitch() const;
    engine::Vector2 dragDelta() const;
    float dragValue() const;
    bool isDown() const;
    bool isFrozen() const;
    // Whether releasing now would cancel rather than click.
    bool isClickDismiss() const;

protected:
    void OnDestroy() override;

private:
    void OnDown(UUIEventListener& listener);
    void OnDrag(UUIEventListener& listener);
    void OnUp(UUIEventListener& listener);
    void Detach();

    engine::Vector2 m_totalDragDelta;
    float m_totalDragValue{0.0f};
    float m_preesedTimestamp{0.0f};
    bool m_enableSwitch{true};
    bool m_isPressed{false};
    bool m_isFrozen{false};
    framework::Callback<UUIEventListener&> m_down, m_drag, m_up;
};

class BuyButton : public engine::Cloneable<BuyButton>, public app::IPriceButton {
public:
    using Action = std::function<void()>;

    BuyButton();

    engine::Handle<Button> btn;
    engine::Handle<engine::ui::Text> buyText;
    bool checkEnoughInUpdate = false;
    app::CurrencyType priceType = app::CurrencyType::DIAMOND;
    std::int64_t price = 0;

    void SetContent(app::CurrencyType type, std::int64_t price, Action enoughCallback,
                    Action notEnoughCallback, Action cantclickCallback, bool showConfirmDialog,
                    const std::string& itemName, const std::string& itemIconName,
                    const std::string& buyDescription);
    void SetContentSimple(app::CurrencyType type, std::int64_t price, Action onClickCallback,
                          bool showConfirmDialog, const std::string& itemName,
                          const std::string& itemIconName, const std::string& buyDescription);
    void SetContent(app::CurrencyType type);
    // A message box's price: no confirmation, nothing for a press that cannot be made.
    void ShowPrice(app::CurrencyType type, std::int64_t price, Action enough, Action notEnough) override;
    void CheckEnough();
    static bool IsEnough(app::CurrencyType priceType, std::int64_t price);
    // The enough callback; with a confirmation, after the player confirms in a box.
    void OnEnough();
    void OnNotEnough();
    void OnClickBuy();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Confirm();

    std::string m_itemName, m_itemIconName, m_buyDescription;
    Action m_onClickCallback, m_enoughCallback, m_cantClickCallback, m_notEnoughCallback;
    bool m_showDialog{false};
    framework::Callback<> m_clickBuy;
};

}  // namespace kestrow::ui
