/*
 * Starts tweens on UI objects. A property pairs a getter and a setter that carry the animated
 * value in a Vector4; the functions at the end pack their end value the same way and hand it, with
 * property and target, to the current engine's TweenManager. Text has a string property and a path
 * of its own.
 */
#include "engine/ui/UiTweens.h"

#include "engine/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::tween {

namespace properties {
namespace {
Vector4 From(Vector2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
Vector4 From(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
// The cast is unchecked, as are the others in this file, so a property must only be paired with a
// target of its type. The typed functions below see to that.
ui::RectTransform& Rect(Object& t) {
    return static_cast<ui::RectTransform&>(t);
}
ui::Graphic& Graph(Object& t) {
    return static_cast<ui::Graphic&>(t);
}
}  // namespace

const TweenProperty kAnchoredPosition{
    "anchoredPosition", [](Object& t) { return From(Rect(t).anchoredPosition()); },
    [](Object& t, const Vector4& v) { Rect(t).SetAnchoredPosition(Vector2(v.x, v.y)); }};
const TweenProperty kSizeDelta{"sizeDelta", [](Object& t) { return From(Rect(t).sizeDelta()); },
                               [](Object& t, const Vector4& v) { Rect(t).SetSizeDelta(Vector2(v.x, v.y)); }};
const TweenProperty kGraphicColor{
    "color", [](Object& t) { return From(Graph(t).color()); },
    [](Object& t, const Vector4& v) { Graph(t).SetColor(Color(v.x, v.y, v.z, v.w)); }};
// Alpha travels in x here, but in w for kGraphicColor. The setter fetches the current colour each
// time, so (0.2, 0.4, 0.6, 1) with x = 0.5 becomes (0.2, 0.4, 0.6, 0.5) and a change made to the
// red, green or blue meanwhile is kept.
const TweenProperty kGraphicAlpha{"alpha",
                                  [](Object& t) { return Vector4(Graph(t).color().a, 0.0f, 0.0f, 0.0f); },
                                  [](Object& t, const Vector4& v) {
                                      Color c = Graph(t).color();
                                      c.a = v.x;
                                      Graph(t).SetColor(c);
                                  }};
const TweenProperty kCanvasGroupAlpha{
    "alpha", [](Object& t) { return Vector4(static_cast<ui::CanvasGroup&>(t).alpha(), 0.0f, 0.0f, 0.0f); },
    [](Object& t, const Vector4& v) { static_cast<ui::CanvasGroup&>(t).SetAlpha(v.x); }};
const TextProperty kText{"text", [](Object& t) { return static_cast<ui::Text&>(t).text(); },
                         [](Object& t, std::string_view v) { static_cast<ui::Text&>(t).SetText(v); }};
}  // namespace properties

namespace {
// Looked up on each call and not cached, so a tween goes to the engine that is current when it is
// started.
TweenManager& Manager() {
    return Engine::Current().tweens();
}
}  // namespace

Tween AnchorPos(ui::RectTransform& rect, Vector2 endValue, float duration) {
    return Manager().To(properties::kAnchoredPosition, rect, Vector4(endValue.x, endValue.y, 0.0f, 0.0f),
                        duration);
}
Tween SizeDelta(ui::RectTransform& rect, Vector2 endValue, float duration) {
    return Manager().To(properties::kSizeDelta, rect, Vector4(endValue.x, endValue.y, 0.0f, 0.0f), duration);
}
Tween ColorTo(ui::Graphic& graphic, const Color& endValue, float duration) {
    return Manager().To(properties::kGraphicColor, graphic,
                        Vector4(endValue.r, endValue.g, endValue.b, endValue.a), duration);
}
Tween Fade(ui::Graphic& graphic, float endAlpha, float duration) {
    return Manager().To(properties::kGraphicAlpha, graphic, Vector4(endAlpha, 0.0f, 0.0f, 0.0f), duration);
}
Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    return Manager().To(properties::kCanvasGroupAlpha, group, Vector4(endAlpha, 0.0f, 0.0f, 0.0f), duration);
}

Tween TextTo(ui::Text& text, std::string endValue, float duration, bool richText, ScrambleMode scramble) {
    // Text is the tween function here, not the ui::Text component.
    return Text(properties::kText, text, std::move(endValue), duration, richText, scramble);
}

}  // namespace kestrow::engine::tween
