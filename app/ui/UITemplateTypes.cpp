#include "app/ui/UITemplateTypes.h"

#include "app/ui/LayerComponent.h"
#include "app/ui/PrefabInstantiate.h"
#include "app/ui/SpriteHolder.h"

namespace kestrow::app {

void RegisterUiRootTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<LayerComponent>("LayerComponent").Field("layers", &LayerComponent::layers);
    types.Add<PrefabInstantiate>("PrefabInstantiate")
        .Field("rawPrefab", &PrefabInstantiate::rawPrefab)
        .Field("resetPos", &PrefabInstantiate::resetPos);
    types.Add<SpriteHolder>("SpriteHolder").Field("atlasName", &SpriteHolder::atlasName);
    types.Add<TexturePathsHolder>("TexturePathsHolder").Field("files", &TexturePathsHolder::files);
}

}  // namespace kestrow::app
