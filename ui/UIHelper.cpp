#include "ui/UIHelper.h"

#include "ui/Button.h"

#include "scripting/PatchSlot.h"

namespace kestrow::ui {

void UIHelper::SetButtonSpriteState(Button& btn, const engine::ui::SpritePtr& highlightedSprite,
                                    const engine::ui::SpritePtr& pressedSprite,
                                    const engine::ui::SpritePtr& disabledSprite) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetButtonSpriteState, btn, highlightedSprite, pressedSprite,
                             disabledSprite);
    engine::ui::SpriteState state = btn.spriteState();
    if (highlightedSprite) {
        state.highlightedSprite = highlightedSprite;
    }
    if (pressedSprite) {
        state.pressedSprite = pressedSprite;
    }
    if (disabledSprite) {
        state.disabledSprite = disabledSprite;
    }
    btn.SetSpriteState(state);
}

using engine::Vector2;

Vector2 UIHelper::GetListenerPos(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerPos, listener);
    const PointerEventData* data = listener.pointerEventData();
    return data != nullptr ? data->position : Vector2{};
}

Vector2 UIHelper::GetListenerDelta(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerDelta, listener);
    const PointerEventData* data = listener.pointerEventData();
    return data != nullptr ? data->delta : Vector2{};
}

Vector2 UIHelper::GetListenerVirtualPos(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerVirtualPos, listener);
    return FormatToVirtual(GetListenerPos(listener));
}

Vector2 UIHelper::GetListenerVirtualDelta(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerVirtualDelta, listener);
    return FormatToVirtual(GetListenerDelta(listener));
}

Vector2 UIHelper::GetListenerRelativeVirtualPos(const UUIEventListener& listener,
                                                const engine::Transform& relativeTrans) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerRelativeVirtualPos, listener, relativeTrans);
    return (GetListenerVirtualPos(listener) - GetUIPosition(relativeTrans)) / GetUIScale(relativeTrans);
}

Vector2 UIHelper::GetListenerRelativeVirtualDelta(const UUIEventListener& listener,
                                                  const engine::Transform& relativeTransform) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerRelativeVirtualDelta, listener, relativeTransform);
    return GetListenerVirtualDelta(listener) / GetUIScale(relativeTransform);
}

}  // namespace kestrow::ui
