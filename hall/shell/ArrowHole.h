#pragma once
// An arrow above a target control with an optional frame of four dark bands around it: a mask of
// plain rectangles instead of a shader. The bands are anchored by their template at the screen's
// left edge, right edge, top and bottom; the UI's origin is the screen centre.

#include "app/events/Payloads.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::hall {

class ArrowHole final : public engine::Cloneable<ArrowHole> {
public:
    // How far above the target's top edge the arrow sits.
    static constexpr float ARROW_OFFSET = 100.0f;

    ArrowHole() = default;

    // Left of, right of, above and below the target.
    engine::Handle<engine::ui::RectTransform> rect0;
    engine::Handle<engine::ui::RectTransform> rect1;
    engine::Handle<engine::ui::RectTransform> rect2;
    engine::Handle<engine::ui::RectTransform> rect3;
    // The bands' common parent.
    engine::Handle<engine::GameObject> rects;
    engine::Handle<engine::ui::RectTransform> arrowAnim;

    // Reads only the target and whether the bands are wanted; the arrow always points down.
    void ShowArrow(const app::event::ArrowParameter& parameter);
};

}  // namespace kestrow::hall
