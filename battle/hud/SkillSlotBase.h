#pragma once
// One skill or item button of the button panel: bound to a slot of the local player, it shows the
// slot's state every frame (cooldown sweep, energy charge, continuous stage, count, icon, glow,
// selection) and turns touches into skill input records for the local player.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "battle/combat/SkillsSlotDataTransfer.h"
#include "data/battle/SlotData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"

namespace kestrow::engine::ui {
class RectTransform;
class Text;
}  // namespace kestrow::engine::ui

namespace kestrow::battle {

class BattleSceneProxy;
class InputManager;
class ITouchPad;
class MainPlayerState;

class SkillSlotBase : public engine::Cloneable<SkillSlotBase> {
public:
    using State = SkillSlotState;
    using ButtonType = SkillButtonType;
    static constexpr float PRESS_INTERVAL = 0.1f;
    // The vertical offset of the charge's water line below the ring's filled height.
    static constexpr float kToplineOffset = 9.0f;

    SkillSlotBase() = default;

    engine::Handle<engine::ui::Text> text;
    engine::Handle<engine::GameObject> numObj;
    engine::Handle<engine::ui::Text> numText;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> cirleFillBg;
    engine::Handle<ui::Image> circleFill;
    engine::Handle<ui::Image> centerFiil;
    engine::Handle<engine::ui::RectTransform> vTopline;
    engine::Handle<ui::UUIEventListener> eventListener;
    engine::Handle<engine::GameObject> effectObj;
    engine::Handle<engine::GameObject> selectedObj;
    data::battle::SlotData::SlotType slotType = message::CustomEnum::slot_type_skill;
    bool useClickInterval = true;

    virtual ButtonType type() const;
    virtual void OnClickSendInput();
    virtual void OnDownSendInput();
    virtual void OnUpSendInput();
    virtual void OnDown(ui::UUIEventListener& listener);
    virtual void OnUp(ui::UUIEventListener& listener);
    virtual void OnDrag(ui::UUIEventListener& listener);
    virtual void ResetPos();
    virtual void Reset();

    // Binds the button to the slot with this id of the local player (0: none).
    void SetData(const data::battle::SlotData* slot);
    void OnClick(ui::UUIEventListener& listener);
    void Hide();
    void Show();
    bool CheckShowHide() const;
    bool TagAndCheckInterval();
    // The per-frame refresh and its steps.
    void Refresh();
    void SetState();
    void SetNum();
    void SetText();
    void SetFill();
    void SetIcon();
    void SetEffect();
    void SetVTopline();
    void SetSelected();

    // The bound slot, found again in the player's data; none when unbound or gone.
    const data::battle::SlotData* slotData() const;
    State state() const { return m_state; }
    float fill() const { return m_fill; }
    std::int32_t cd() const { return m_cd; }
    bool isDown() const { return m_isDown; }
    bool isEnableDrag() const { return type() == ButtonType::Drag; }
    bool isDownUpMode() const { return !isClickMode(); }
    bool isClickMode() const { return type() == ButtonType::Click || type() == ButtonType::ActiveCast; }
    bool useable() const { return m_state == State::Useable || m_state == State::ContinuousUseable; }
    bool canUse() const;
    float btnScale() const;
    bool isShown() const { return m_shown; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    const MainPlayerState* PlayerState() const;
    SkillsSlotDataTransfer Transfer() const;
    void PushSlotInput(bool press) const;
    ITouchPad* TouchPad() const;
    void EndDrag();

    framework::Context m_context;
    std::weak_ptr<BattleSceneProxy> m_world;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    engine::Handle<engine::ui::RectTransform> m_parentTransform;
    // Where the design places the button; a drag moves it and its end brings it back here.
    engine::Vector2 m_homePosition{};
    // The bound slot's id; the player's data owns the slot.
    std::int32_t m_slotID{0};
    bool m_bound{false};
    State m_state{State::None};
    float m_fill{0};
    std::int32_t m_cd{0};
    float m_waitForNextPressTimestamp{0};
    bool m_isDown{false};
    // The finger whose press began this button's drag.
    std::optional<int> m_dragPointerId;
    std::string m_previousIcon;
    // The state and number the text was last written for.
    std::optional<std::pair<State, std::int32_t>> m_textKey;
    bool m_shown{true};
    framework::Callback<ui::UUIEventListener&> m_downCall, m_upCall, m_dragCall, m_clickCall;
};

}  // namespace kestrow::battle
