#pragma once
// Templates as the asset loader hands them out: a bundle's template entry (AssetKind::Template,
// packed by AssetBundleWriter), or the content folder's file of the same logical path, which the
// loader reads as bytes. The text is the JSON form of engine/templates/Template.h.

#include <string_view>

#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::templates {

// Builds the engine template the asset holds; `logicalPath` names it in errors. An asset of
// another kind (a sprite, an atlas) or bad content is a TemplateError.
GameObject& ReadTemplateAsset(const Asset& asset, std::string_view logicalPath, const TemplateTypes& types);

// Packs an object's tree into a bundle as a template entry named `name`.
void AddTemplateAsset(AssetBundleWriter& writer, std::string name, const GameObject& root,
                      const TemplateTypes& types);

}  // namespace kestrow::engine::templates
