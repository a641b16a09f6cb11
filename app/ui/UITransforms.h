#pragma once
// Waits, components and re-parenting of UI objects.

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

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class UITransforms {
public:
    // Runs `callback` later as a task of `context`'s registry; nothing without one.
    static void WaitForSeconds(const framework::Context& context, float seconds,
                               std::function<void()> callback);
    static void WaitForFrames(const framework::Context& context, int frames, std::function<void()> callback);
    template <class T>
    static T& GetOrAddComponent(engine::GameObject& gameObject) {
        if (T* existing = gameObject.GetComponent<T>()) {
            return *existing;
        }
        return gameObject.AddComponent<T>();
    }
    static void CompareAndSetLocalPosition(engine::Transform& toSet, const engine::Vector3& pos,
                                           float difference);
    static void CompareAndSetSizeDelta(engine::ui::RectTransform& toSet, engine::Vector2 size,
                                       float difference);
    static void SetParent(engine::Transform* parent, bool keepRotation,
                          std::span<engine::ui::RectTransform* const> children);
    static void SetParent(engine::Transform* parent, std::span<engine::Transform* const> children);
    // Re-applies the text styles below the object (inactive ones included); nothing for none.
    static void ReloadFontStyle(engine::GameObject* gameObject);
};

}  // namespace kestrow::app
