/*
 * Small helpers over kit components that swap button sprites, read a listener's pointer, fade
 * objects and remove flicker effects. The pointer functions build on one another: a pixel reading
 * is converted to virtual units, and the relative forms then bring that into an element's own
 * space. The text fades set the string first and then take the same path as plain object fades,
 * which ends in one fade component per object.
 */
#include "ui/UIHelper.h"

#include "app/ui/UIScreenSpace.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "ui/Button.h"
#include "ui/effects/EntranceEffects.h"
#include "ui/visuals/ImageEffects.h"

#include "scripting/PatchSlot.h"

namespace kestrow::ui {

void UIHelper::SetButtonSpriteState(Button& btn, const engine::ui::SpritePtr& highlightedSprite,
                                    const engine::ui::SpritePtr& pressedSprite,
                                    const engine::ui::SpritePtr& disabledSprite) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetButtonSpriteState, btn, highlightedSprite, pressedSprite,
                             disabledSprite);
    // The edit is made on a local copy and handed back whole in one call. Since null means keep,
    // this function cannot be used to clear a sprite.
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
    // Zero is also a possible real position, so a caller cannot tell missing pointer data from a
    // pointer at the origin.
    return data != nullptr ? data->position : Vector2{};
}

Vector2 UIHelper::GetListenerDelta(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerDelta, listener);
    const PointerEventData* data = listener.pointerEventData();
    return data != nullptr ? data->delta : Vector2{};
}

Vector2 UIHelper::GetListenerVirtualPos(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerVirtualPos, listener);
    return app::UIScreenSpace::FormatToVirtual(GetListenerPos(listener));
}

Vector2 UIHelper::GetListenerVirtualDelta(const UUIEventListener& listener) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerVirtualDelta, listener);
    // Movement goes through the same conversion as a position, so this relies on the conversion
    // being a scale without an offset.
    return app::UIScreenSpace::FormatToVirtual(GetListenerDelta(listener));
}

Vector2 UIHelper::GetListenerRelativeVirtualPos(const UUIEventListener& listener,
                                                const engine::Transform& relativeTrans) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerRelativeVirtualPos, listener, relativeTrans);
    // The subtraction comes first because both positions are in virtual units. With the pointer at
    // (300, 200), the element at (100, 100) and a scale of 2, the result is (100, 50). The scale
    // must not be zero.
    return (GetListenerVirtualPos(listener) - app::UIScreenSpace::GetUIPosition(relativeTrans)) /
           app::UIScreenSpace::GetUIScale(relativeTrans);
}

Vector2 UIHelper::GetListenerRelativeVirtualDelta(const UUIEventListener& listener,
                                                  const engine::Transform& relativeTransform) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetListenerRelativeVirtualDelta, listener, relativeTransform);
    // A movement is the difference of two points, so the element's position cancels out and only
    // its scale counts: a virtual movement of 10 at scale 2 gives 5.
    return GetListenerVirtualDelta(listener) / app::UIScreenSpace::GetUIScale(relativeTransform);
}

namespace {

void StartFade(engine::GameObject& target, float time, float from, float to) {
    // Reusing the component keeps repeated fades from stacking several of them on one object.
    auto* fade = target.GetComponent<UIFade>();
    if (fade == nullptr) {
        fade = &target.AddComponent<UIFade>();
    }
    fade->BeginFade(time, from, to);
}

}  // namespace

void UIHelper::FadeShow(engine::GameObject& fadeObject, float time) {
    KESTROW_PATCHABLE_STATIC(UIHelper, FadeShow, fadeObject, time);
    // The start value is fixed and not read from the object, so a call on an already visible
    // object still fades from 0.
    StartFade(fadeObject, time, 0.0f, 1.0f);
}

void UIHelper::FadeDisapear(engine::GameObject& fadeObject, float time) {
    KESTROW_PATCHABLE_STATIC(UIHelper, FadeDisapear, fadeObject, time);
    StartFade(fadeObject, time, 1.0f, 0.0f);
}

void UIHelper::SetTexFadeShow(float fadeTime, engine::ui::Text& text, std::string_view key,
                              std::span<const framework::FormatArg> data) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetTexFadeShow, fadeTime, text, key, data);
    text.SetText(app::LT::GetText(key, data));
    FadeShow(text.gameObject(), fadeTime);
}

void UIHelper::SetTexFadeDisapear(float fadeTime, engine::ui::Text& text, std::string_view key,
                                  std::span<const framework::FormatArg> data) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetTexFadeDisapear, fadeTime, text, key, data);
    // The new string is the one that fades out; the previous one is replaced at once.
    text.SetText(app::LT::GetText(key, data));
    FadeDisapear(text.gameObject(), fadeTime);
}

void UIHelper::RemoveFlicker(engine::Transform& transform) {
    KESTROW_PATCHABLE_STATIC(UIHelper, RemoveFlicker, transform);
    for (Flicker* flicker : transform.GetComponentsInChildren<Flicker>(true)) {
        flicker->SetEnabled(false);  // its running sequence stops now, not at the end of the frame
        // Alpha is restored only after the sequence has stopped, since a running one could
        // overwrite it.
        if (auto* group = flicker->GetComponent<engine::ui::CanvasGroup>()) {
            group->SetAlpha(1.0f);
        }
        // The group is looked up through the flicker, so destruction comes last. Only the effect
        // component is passed, not its object.
        engine::Object::Destroy(flicker);
    }
}

}  // namespace kestrow::ui
