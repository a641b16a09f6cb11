#include "ui/UIHelper.h"

#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Vector2;

Vector2 UIHelper::GetListenerPos(const UUIEventListener& listener) {
    const PointerEventData* data = listener.pointerEventData();
    return data != nullptr ? data->position : Vector2{};
}

Vector2 UIHelper::GetListenerDelta(const UUIEventListener& listener) {
    const PointerEventData* data = listener.pointerEventData();
    return data != nullptr ? data->delta : Vector2{};
}

Vector2 UIHelper::GetListenerVirtualPos(const UUIEventListener& listener) {
    return FormatToVirtual(GetListenerPos(listener));
}

Vector2 UIHelper::GetListenerVirtualDelta(const UUIEventListener& listener) {
    return FormatToVirtual(GetListenerDelta(listener));
}

Vector2 UIHelper::GetListenerRelativeVirtualPos(const UUIEventListener& listener,
                                                const engine::Transform& relativeTrans) {
    return (GetListenerVirtualPos(listener) - GetUIPosition(relativeTrans)) / GetUIScale(relativeTrans);
}

Vector2 UIHelper::GetListenerRelativeVirtualDelta(const UUIEventListener& listener,
                                                  const engine::Transform& relativeTransform) {
    return GetListenerVirtualDelta(listener) / GetUIScale(relativeTransform);
}

}  // namespace kestrow::ui
