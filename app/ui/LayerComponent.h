#pragma once
// One UI root's ordered layers, set up in the scene.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::app {

class LayerComponent : public engine::Cloneable<LayerComponent> {
public:
    LayerComponent();

    std::vector<engine::Handle<engine::ui::RectTransform>> layers;

    // Nothing when the index is negative or not below the number of layers.
    engine::ui::RectTransform* GetLayer(int index) const;

protected:
    void RemapReferences(const engine::InstantiateMap& map) override;
};

}  // namespace kestrow::app
