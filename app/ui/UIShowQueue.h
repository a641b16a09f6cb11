#pragma once
// Show and hide by scale, deferred to the late frame so the last wish of a frame wins.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/ui/Shapes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Camera;
namespace ui {
class Graphic;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::app {

class UIHelperState;

// The forms without a state queue in the state of the registry stepping its frame.
class UIShowQueue {
public:
    // Queues `scale` in `state` for its late frame; with no state, sets it at once.
    static void ShowTransform(UIHelperState* state, engine::Transform& transform,
                              const engine::Vector3& scale);
    // Applies `state`'s queue; nothing for no state.
    static void UpdateShowTransform(UIHelperState* state);
    static void ShowTransform(engine::Transform& transform, bool show);
    static void ShowTransform(engine::Transform& transform) {
        KESTROW_PATCHABLE_STATIC_OVERLOAD(
            UIShowQueue, static_cast<void (*)(engine::Transform&)>(&UIShowQueue::ShowTransform),
            "ShowTransformShown", transform);
        ShowTransform(transform, true);
    }
    static void HideTransform(engine::Transform& transform) {
        KESTROW_PATCHABLE_STATIC(UIShowQueue, HideTransform, transform);
        ShowTransform(transform, false);
    }
    static void ShowTransform(engine::Transform& transform, const engine::Vector3& scale);
    static void UpdateShowTransform();
};

}  // namespace kestrow::app
