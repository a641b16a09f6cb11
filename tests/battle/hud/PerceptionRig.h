#pragma once
// The perception module's marker templates from the sample content, handed to its sub-modules and
// its view as the asset loader would (tests and the benchmark have no loader).

#include <string>

#include "battle/hud/PerceptionModule.h"
#include "battle/hud/PerceptionView.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"

namespace kestrow::battle::testing {

// A copy of the template at `path` under `parent`, or none when the content lacks it.
inline engine::GameObject* PerceptionTemplateCopy(const engine::ContentFolder& content, const std::string& path,
                                                  engine::Transform& parent) {
    const auto bytes = content.ReadBytes(path);
    if (!bytes) {
        return nullptr;
    }
    const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
    const engine::GameObject& templ =
        engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
    return &engine::Object::Instantiate(templ, &parent);
}

// True when every sub-module and the hurt markers got their template.
inline bool AdoptPerceptionTemplates(PerceptionModule& module, PerceptionView& view,
                                     const engine::ContentFolder& content) {
    engine::Transform& parent = view.allTrans.Get() != nullptr ? *view.allTrans.Get() : view.transform();
    bool all = true;
    for (std::size_t i = 0; i < module.subModules().size(); ++i) {
        engine::GameObject* copy = PerceptionTemplateCopy(content, module.subModulePaths()[i], parent);
        all = copy != nullptr && module.subModules()[i]->AdoptTemplate(*copy) && all;
    }
    engine::GameObject* hurt =
        PerceptionTemplateCopy(content, PerceptionView::UI_HURT_PERCEPRION_ITEM_PREFAB_PATH, parent);
    auto* hurtItem = hurt != nullptr ? hurt->GetComponent<UIHurtPerceptionItem>() : nullptr;
    view.SetHurtTemplate(hurtItem);
    return all && hurtItem != nullptr;
}

}  // namespace kestrow::battle::testing
