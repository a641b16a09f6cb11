#pragma once
// The controls of a screen template that the tutorial may point at, by name. The tutorial's
// authored steps name a module and one of these names; the first pair with the name wins.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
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
    TutorialGameObjectFinder(const TutorialGameObjectFinder& other) = default;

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
struct FieldCodec<::kestrow::ui::Name_ObjectPair> {
    static Json Write(const ::kestrow::ui::Name_ObjectPair& v, WriteContext& w) {
        Json out = Json::object();
        out["name"] = v.name;
        out["target"] = FieldCodec<Handle<GameObject>>::Write(v.target, w);
        return out;
    }
    static void Read(const Json& j, ::kestrow::ui::Name_ObjectPair& v, ReadContext& c) {
        if (!j.is_object()) {
            c.Fail("expected a name and target pair");
        }
        for (const auto& [key, value] : j.items()) {
            ReadContext::Step step(c, key);
            if (key == "name") {
                FieldCodec<std::string>::Read(value, v.name, c);
            } else if (key == "target") {
                FieldCodec<Handle<GameObject>>::Read(value, v.target, c);
            } else {
                c.Fail("unknown key \"" + key + "\"");
            }
        }
    }
};

}  // namespace kestrow::engine::templates
