#pragma once
// The UI kit's operations that take kit components.

#include <string_view>

#include "app/text/LT.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/GraphicAssets.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {

class Button;

class UIHelper {
public:
    // Replaces the given (non-null) sprites of the button's state set; the others stay.
    static void SetButtonSpriteState(Button& btn, const engine::ui::SpritePtr& highlightedSprite,
                                     const engine::ui::SpritePtr& pressedSprite,
                                     const engine::ui::SpritePtr& disabledSprite);
    // The listener's current pointer position and movement in pixels; zero without pointer data.
    static engine::Vector2 GetListenerPos(const UUIEventListener& listener);
    static engine::Vector2 GetListenerDelta(const UUIEventListener& listener);
    static engine::Vector2 GetListenerVirtualPos(const UUIEventListener& listener);
    static engine::Vector2 GetListenerVirtualDelta(const UUIEventListener& listener);
    // In the element's own units relative to its pivot.
    static engine::Vector2 GetListenerRelativeVirtualPos(const UUIEventListener& listener,
                                                         const engine::Transform& relativeTrans);
    static engine::Vector2 GetListenerRelativeVirtualDelta(const UUIEventListener& listener,
                                                           const engine::Transform& relativeTransform);

    // Gets or adds the object's linear fade and fades it from 0 to 1 (FadeShow) or from 1 to 0
    // over `time` seconds.
    static void FadeShow(engine::GameObject& fadeObject, float time);
    static void FadeDisapear(engine::GameObject& fadeObject, float time);
    // The text becomes LT.GetText(key, data), then fades in or out.
    static void SetTexFadeShow(float fadeTime, engine::ui::Text& text, std::string_view key,
                               std::span<const framework::FormatArg> data);
    static void SetTexFadeDisapear(float fadeTime, engine::ui::Text& text, std::string_view key,
                                   std::span<const framework::FormatArg> data);
    // Every flicker below the transform, inactive ones included, is destroyed and leaves its
    // object's canvas group at alpha 1.
    static void RemoveFlicker(engine::Transform& transform);
};

}  // namespace kestrow::ui
