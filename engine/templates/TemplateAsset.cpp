/*
 * Moves templates between bundle assets and object trees: reading checks the asset's kind and
 * hands its text to ReadTemplate, while packing serializes the tree with WriteTemplate and adds
 * the bytes to the bundle writer.
 */
#include "engine/templates/TemplateAsset.h"

#include <fmt/format.h>

#include <string>

#include "engine/templates/Template.h"

namespace kestrow::engine::templates {

GameObject& ReadTemplateAsset(const Asset& asset, std::string_view logicalPath, const TemplateTypes& types) {
    switch (asset.kind()) {
        // The kind alone proves little: a Text or Bytes asset without template JSON passes this
        // switch and is refused by ReadTemplate.
        case AssetKind::Template:
        case AssetKind::Text:
        case AssetKind::Bytes:
            return ReadTemplate(asset.text(), logicalPath, types);
        default:
            throw TemplateError(std::string(logicalPath), "",
                                fmt::format("asset \"{}\" is not a template", asset.name()));
    }
}

void AddTemplateAsset(AssetBundleWriter& writer, std::string name, const GameObject& root,
                      const TemplateTypes& types) {
    const std::string text = WriteTemplate(root, types);
    writer.Add(std::move(name), AssetKind::Template,
               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, true);
}

}  // namespace kestrow::engine::templates
