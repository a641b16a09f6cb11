#pragma once
// Tweens of the UI's properties: a rect's anchored position and size delta, a graphic's colour
// and alpha, a canvas group's alpha, a text's text. Each is a property row like the transform's own, so these
// tweens step without allocating; kills and completes by target find them by the component.

#include <string>

#include "engine/Math.h"
#include "engine/tween/Tween.h"

namespace kestrow::engine::ui {
class CanvasGroup;
class Graphic;
class RectTransform;
class Text;
}  // namespace kestrow::engine::ui

namespace kestrow::engine::tween {

namespace properties {
extern const TweenProperty kAnchoredPosition;
extern const TweenProperty kSizeDelta;
extern const TweenProperty kGraphicColor;
extern const TweenProperty kGraphicAlpha;
extern const TweenProperty kCanvasGroupAlpha;
extern const TextProperty kText;
}  // namespace properties

Tween AnchorPos(ui::RectTransform& rect, Vector2 endValue, float duration);
Tween SizeDelta(ui::RectTransform& rect, Vector2 endValue, float duration);
Tween ColorTo(ui::Graphic& graphic, const Color& endValue, float duration);
Tween Fade(ui::Graphic& graphic, float endAlpha, float duration);
Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration);
// Reveals `endValue` over the text shown (see tween::Text).
Tween TextTo(ui::Text& text, std::string endValue, float duration, bool richText = true,
             ScrambleMode scramble = ScrambleMode::None);

}  // namespace kestrow::engine::tween
