/*
 * Looks up the object's RectTransform and adds a missing one, so even this const accessor can
 * change the object.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/RectTransform.h"

namespace kestrow::engine::ui {

RectTransform& UIBehaviour::rectTransform() const {
    RectTransform* rt = RectTransformOf(gameObject());
    return rt != nullptr ? *rt : gameObject().AddComponent<RectTransform>();
}

}  // namespace kestrow::engine::ui
