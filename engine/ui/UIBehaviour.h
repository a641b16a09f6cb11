#pragma once
// Base of every UI component: the hooks the rect transform and the canvas update call.

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace kestrow::engine::ui {

class RectTransform;

class UIBehaviour : public Component {
public:
    bool IsActive() const { return isActiveAndEnabled(); }
    // The object's RectTransform, added when it has none.
    RectTransform& rectTransform() const;
    // The rect of the object's RectTransform changed (size, anchors, pivot or the parent's rect).
    virtual void OnRectTransformDimensionsChange() {}

protected:
    UIBehaviour() = default;
};

}  // namespace kestrow::engine::ui
