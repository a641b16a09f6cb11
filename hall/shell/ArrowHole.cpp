/*
 * Cuts a rectangular opening around a target control by stretching four bands up to its edges,
 * then places the arrow above it.
 */
#include "hall/shell/ArrowHole.h"

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"

namespace kestrow::hall {

void ArrowHole::ShowArrow(const app::event::ArrowParameter& parameter) {
    const engine::ui::RectTransform* target = parameter.rectTransform.Get();
    if (target == nullptr) {
        return;
    }
    using Axis = engine::ui::RectTransform::Axis;
    const engine::Vector2 p = app::UIScreenSpace::GetWorldAnchorPos(*target);
    const engine::Rect size = target->rect();
    const float w = size.width;
    const float h = size.height;
    const float width = app::UIConfig::baseWidth();
    const float height = app::UIConfig::baseHeight();
    if (engine::GameObject* frame = rects.Get()) {
        frame->SetActive(parameter.isUseArrowMask);
    }
    if (parameter.isUseArrowMask) {
        if (engine::ui::RectTransform* left = rect0.Get()) {
            // p is the target's centre measured from the screen centre, so half the screen is
            // added to count from the left edge. On a screen 1000 wide, a target 200 wide at x =
            // 100 gives a left band of 500 and a right band of 300, and 500 + 200 + 300 fills the
            // width.
            left->SetSizeWithCurrentAnchors(Axis::Horizontal, p.x - w / 2 + width / 2);
        }
        if (engine::ui::RectTransform* right = rect1.Get()) {
            right->SetSizeWithCurrentAnchors(Axis::Horizontal, width / 2 - p.x - w / 2);
        }
        if (engine::ui::RectTransform* above = rect2.Get()) {
            above->SetAnchoredPosition({p.x, 0.0f});
            above->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
            // On a screen 600 high, a target 100 high at y = 50 leaves 200 above and 300 below.
            above->SetSizeWithCurrentAnchors(Axis::Vertical, height / 2 - p.y - h / 2);
        }
        if (engine::ui::RectTransform* below = rect3.Get()) {
            below->SetAnchoredPosition({p.x, 0.0f});
            below->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
            below->SetSizeWithCurrentAnchors(Axis::Vertical, p.y + height / 2 - h / 2);
        }
    }
    if (engine::ui::RectTransform* arrow = arrowAnim.Get()) {
        arrow->SetAnchoredPosition({p.x, p.y + h / 2 + ARROW_OFFSET});
        arrow->transform().SetLocalRotation(engine::Quaternion::identity());
    }
}

}  // namespace kestrow::hall
