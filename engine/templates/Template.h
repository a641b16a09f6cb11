#pragma once
// Templates (prefabs) as JSON text: a tree of scene objects with their name, tag, layer,
// activation, transform and components, each component with its registered fields
// (engine/templates/TemplateTypes.h). Reading builds the tree as an engine template (outside every
// scene, no callbacks), copied into a scene with Object::Instantiate, which points the references
// inside the tree at the copy.
//
//   {"template": 1,
//    "root": {"id": 1, "name": "Crate", "tag": "Untagged", "layer": 0, "active": true,
//             "transform": {"id": 2, "localPosition": [0, 0, 0], "localRotation": [0, 0, 0, 1],
//                           "localScale": [1, 1, 1]},
//             "components": [{"type": "BoxCollider", "id": 3, "enabled": true,
//                             "fields": {"size": [1, 1, 1], "target": {"ref": 1},
//                                        "model": {"asset": "Models/Crate"}}}],
//             "children": []}}
//
// Every key may be left out (ids too, where nothing refers to the object).
// A template that is not this form, names an unknown component or field, gives a value of the
// wrong type, or refers to an id it does not hold is refused whole with a TemplateError naming
// the template and the place inside it; nothing of it is left behind.

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::templates {

inline constexpr int kTemplateFormat = 1;
// Objects nested deeper are refused (templates are shallow; the limit keeps the reader's stack small).
inline constexpr int kMaxTemplateDepth = 64;

// Reads a template from its text; `name` is used in errors (the asset's logical path).
GameObject& ReadTemplate(std::string_view text, std::string_view name, const TemplateTypes& types);
GameObject& ReadTemplateJson(const Json& document, std::string_view name, const TemplateTypes& types);

// Writes an object's tree (a template or a scene object). Every component must be registered; a
// reference to something outside the tree is written as null. Throws TemplateError otherwise.
Json WriteTemplateJson(const GameObject& root, const TemplateTypes& types);
std::string WriteTemplate(const GameObject& root, const TemplateTypes& types);

}  // namespace kestrow::engine::templates
