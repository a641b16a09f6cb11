#pragma once
// The controls of a screen template that the tutorial may point at, by name. The tutorial's
// authored steps name a module and one of these names; the first pair with the name wins.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/templates/RecordFields.h"
#include "engine/templates/TemplateTypes.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

struct Name_ObjectPair {
    std::string name;
    engine::Handle<engine::GameObject> target;
};

class TutorialGameObjectFinder final : public engine::Cloneable<TutorialGameObjectFinder> {
public:
    TutorialGameObjectFinder() { KESTROW_PATCHABLE_CONSTRUCTOR(TutorialGameObjectFinder); }

    std::vector<Name_ObjectPair> pairs;

    // The target of the first pair named `name` (compared exactly), or null.
    engine::GameObject* Find(std::string_view name) const;
    // Drops the pairs with no name or no target, keeping the order of the rest.
    void RemoveEmpty();

protected:
    void RemapReferences(const engine::InstantiateMap& map) override;
};

}  // namespace kestrow::ui

namespace kestrow::engine::templates {

// A pair as {"name": text, "target": {"ref": id}}.
template <>
struct FieldCodec<::kestrow::ui::Name_ObjectPair> : RecordCodec<::kestrow::ui::Name_ObjectPair> {
    using Pair = ::kestrow::ui::Name_ObjectPair;
    static const RecordFields<Pair>& Fields() {
        static const auto fields = RecordFields<Pair>("a name and target pair")
                                       .Field("name", &Pair::name)
                                       .Field("target", &Pair::target);
        return fields;
    }
};

}  // namespace kestrow::engine::templates
