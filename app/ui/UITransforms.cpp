/*
 * Helpers that delay callbacks, move and resize UI objects, and re-parent them without losing
 * their layout. The waits hand their callback to the context's registry as a task. The setters
 * write only when the change exceeds a tolerance. Re-parenting saves the layout values, changes
 * the parent and writes them back; the overload for plain transforms converts its list and goes
 * through the same steps.
 */
#include "app/ui/UITransforms.h"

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

// The callback outlives this call, so whatever it captures must still be valid when the task runs.
// No handle is returned to stop the wait, and without a registry the callback is dropped uncalled.
void UITransforms::WaitForSeconds(const framework::Context& context, float seconds,
                                  std::function<void()> callback) {
    KESTROW_PATCHABLE_STATIC(UITransforms, WaitForSeconds, context, seconds, callback);
    if (auto* facade = context.registryOrNull()) {
        facade->StartTask(framework::Task::Seconds(seconds, std::move(callback)));
    }
}

// Counts updates rather than time, so the real delay depends on the frame rate.
void UITransforms::WaitForFrames(const framework::Context& context, int frames,
                                 std::function<void()> callback) {
    KESTROW_PATCHABLE_STATIC(UITransforms, WaitForFrames, context, frames, callback);
    if (auto* facade = context.registryOrNull()) {
        facade->StartTask(framework::Task::Updates(frames, std::move(callback)));
    }
}

void UITransforms::CompareAndSetLocalPosition(engine::Transform& toSet, const Vector3& pos,
                                              float difference) {
    KESTROW_PATCHABLE_STATIC(UITransforms, CompareAndSetLocalPosition, toSet, pos, difference);
    const Vector3 p = toSet.localPosition();
    // The test is strict and per axis, but a write sets the whole position. With a difference of
    // 0.5, moving x from 10 to 10.5 is ignored, while 10.75 is written exactly. Small steps still
    // add up, because the comparison is with the position the transform really has, not with the
    // last one asked for.
    if (std::abs(p.x - pos.x) > difference || std::abs(p.y - pos.y) > difference ||
        std::abs(p.z - pos.z) > difference) {
        toSet.SetLocalPosition(pos);
    }
}

void UITransforms::CompareAndSetSizeDelta(engine::ui::RectTransform& toSet, Vector2 size, float difference) {
    KESTROW_PATCHABLE_STATIC(UITransforms, CompareAndSetSizeDelta, toSet, size, difference);
    const Vector2 s = toSet.sizeDelta();
    if (std::abs(s.x - size.x) > difference || std::abs(s.y - size.y) > difference) {
        toSet.SetSizeDelta(size);
    }
}

void UITransforms::SetParent(engine::Transform* parent, bool keepRotation,
                             std::span<engine::ui::RectTransform* const> children) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UITransforms,
        static_cast<void (*)(engine::Transform*, bool, std::span<engine::ui::RectTransform* const>)>(
            &UITransforms::SetParent),
        "SetParent", parent, keepRotation, children);
    for (engine::ui::RectTransform* child : children) {
        if (child == nullptr) {
            continue;
        }
        engine::Transform& t = child->transform();
        // These values are relative to the parent, so they are read before the parent changes and
        // written back after it.
        const engine::Quaternion rotation = t.localRotation();
        const Vector3 anchored = child->anchoredPosition3D();
        const Vector2 size = child->sizeDelta();
        t.SetParent(parent, true);
        // The scale is the one value not saved: a child hidden by a zero scale is at scale one
        // after this.
        t.SetLocalScale(Vector3::one());
        child->SetSizeDelta(size);
        child->SetAnchoredPosition3D(anchored);
        // Otherwise the child keeps the rotation that the change of parent left it with.
        if (keepRotation) {
            t.SetLocalRotation(rotation);
        }
    }
}

void UITransforms::SetParent(engine::Transform* parent, std::span<engine::Transform* const> children) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UITransforms,
        static_cast<void (*)(engine::Transform*, std::span<engine::Transform* const>)>(
            &UITransforms::SetParent),
        "SetParentTransforms", parent, children);
    std::vector<engine::ui::RectTransform*> rects;
    rects.reserve(children.size());
    for (engine::Transform* child : children) {
        // Null entries stay in the list, as the overload called below skips them.
        rects.push_back(child != nullptr ? engine::ui::RectTransformOf(child->gameObject()) : nullptr);
    }
    // Plain transforms have no way to ask for their rotation back: keepRotation is false here.
    SetParent(parent, false, rects);
}

void UITransforms::ReloadFontStyle(engine::GameObject* gameObject) {
    KESTROW_PATCHABLE_STATIC(UITransforms, ReloadFontStyle, gameObject);
    if (gameObject == nullptr) {
        return;
    }
    // Passing true takes in inactive texts, which would otherwise still have the old style when
    // activated later.
    for (GameText* text : gameObject->GetComponentsInChildren<GameText>(true)) {
        LT::SetTextStyle(*text);
    }
}

}  // namespace kestrow::app
