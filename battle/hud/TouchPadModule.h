#pragma once
// The battle HUD's drag area (module "TouchPad"): the large area behind the buttons hands its
// drags to the battle's touch pad and turns a double tap into entering or leaving the sight.

#include <vector>

#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Callback.h"
#include "scripting/PatchSlot.h"
#include "ui/UIEventListener.h"

namespace kestrow::battle {

class TouchPad;

class TouchPadView final : public engine::Cloneable<TouchPadView, GameplayView> {
public:
    // The largest distance between the two taps of a double tap, UI units.
    static constexpr float DOUBLE_CLICK_DIST_LIMIT = 100;

    TouchPadView() { KESTROW_PATCHABLE_CONSTRUCTOR(TouchPadView); }

    // The drag area, set on the template.
    engine::Handle<ui::UUIEventListener> dragColliderEventTrigger;

    void OnDragAreaDown(ui::UUIEventListener& listener);
    void OnDragAreaUp(ui::UUIEventListener& listener);
    void OnDragAreaClick(ui::UUIEventListener& listener);
    void OnDragAreaBeginDrag(ui::UUIEventListener& listener);
    void OnDragAreaDrag(ui::UUIEventListener& listener);
    void OnDragAreaEndDrag(ui::UUIEventListener& listener);
    // Ends the drags of the fingers this area still follows, so a lost finger turns nothing later.
    void EndOwnDrags();
    int clickTimes() const {
        KESTROW_PATCHABLE(TouchPadView, clickTimes);
        return m_clickTimes;
    }

    void Close() override;
    KESTROW_BASE_CALL(GameplayView, Close)

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    TouchPad* pad() const;
    void SendDoubleClickAim(int value);

    engine::Vector2 m_lastClickPoint;
    float m_lastClickTime{0};
    int m_clickTimes{0};
    // The pointer ids whose drag began on this area and has not ended.
    std::vector<int> m_ownDrags;
    framework::Callback<ui::UUIEventListener&> m_down, m_up, m_click, m_beginDrag, m_drag, m_endDrag;
};

class TouchPadModule final : public HUDMediator<TouchPadView> {
public:
    explicit TouchPadModule(TouchPadView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TouchPadModule, view);
    }
};

}  // namespace kestrow::battle
