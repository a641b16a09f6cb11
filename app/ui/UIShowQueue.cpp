/*
 * Turns show and hide requests into local scales and hands them to a UIHelperState, which applies
 * them when UpdateShowTransform runs. The shorter forms of ShowTransform each fill in one argument
 * and call the next: a bool becomes a scale, then the current state is looked up, then the scale
 * is queued. Without a state the scale goes straight to the transform. Nothing here activates or
 * deactivates an object.
 */
#include "app/ui/UIShowQueue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIHelperState.h"
#include "app/ui/UITables.h"
#include "config/format/FormatHelper.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

void UIShowQueue::ShowTransform(engine::Transform& transform, bool show) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIShowQueue, static_cast<void (*)(engine::Transform&, bool)>(&UIShowQueue::ShowTransform),
        "ShowTransform", transform, show);
    // True gives scale one, not the scale the transform had before: one laid out at 0.8 comes back
    // at 1. Use the Vector3 form to bring back such a scale.
    ShowTransform(transform, show ? Vector3::one() : Vector3::zero());
}

void UIShowQueue::ShowTransform(engine::Transform& transform, const Vector3& scale) {
    // The cast picks one overload, since the bare name is ambiguous; each overload also passes its
    // own patch name.
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIShowQueue, static_cast<void (*)(engine::Transform&, const Vector3&)>(&UIShowQueue::ShowTransform),
        "ShowTransformScale", transform, scale);
    ShowTransform(CurrentUIHelperState(), transform, scale);
}

void UIShowQueue::ShowTransform(UIHelperState* state, engine::Transform& transform, const Vector3& scale) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIShowQueue,
        static_cast<void (*)(UIHelperState*, engine::Transform&, const Vector3&)>(
            &UIShowQueue::ShowTransform),
        "ShowTransformIn", state, transform, scale);
    if (state != nullptr) {
        state->Queue(transform, scale);
    } else {
        transform.SetLocalScale(scale);  // no registry, no late frame: at once
    }
}

void UIShowQueue::UpdateShowTransform() {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIShowQueue, static_cast<void (*)()>(&UIShowQueue::UpdateShowTransform),
                                      "UpdateShowTransform");
    // A null result is fine here: the overload below then has nothing to apply.
    UpdateShowTransform(FindCurrentUIHelperState());
}

void UIShowQueue::UpdateShowTransform(UIHelperState* state) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIShowQueue, static_cast<void (*)(UIHelperState*)>(&UIShowQueue::UpdateShowTransform),
        "UpdateShowTransformIn", state);
    if (state != nullptr) {
        state->Apply();
    }
}

}  // namespace kestrow::app
