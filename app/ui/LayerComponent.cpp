/*
 * Hands out a UI root's layers by index and, on cloning, passes each handle through the
 * instantiate map.
 */
#include "app/ui/LayerComponent.h"

#include "scripting/PatchSlot.h"

namespace kestrow::app {

LayerComponent::LayerComponent() {
    KESTROW_PATCHABLE_CONSTRUCTOR(LayerComponent);
}

engine::ui::RectTransform* LayerComponent::GetLayer(int index) const {
    KESTROW_PATCHABLE(LayerComponent, GetLayer, index);
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size()) {
        return nullptr;
    }
    return layers[static_cast<std::size_t>(index)].Get();
}

void LayerComponent::RemapReferences(const engine::InstantiateMap& map) {
    for (auto& layer : layers) {
        // Written back in place, so order and indices stay the same.
        layer = map.Remap(layer);
    }
}

}  // namespace kestrow::app
