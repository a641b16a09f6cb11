/*
 * Builds an engine scene from a JSON list of template paths. LoadSceneAsset is a coroutine that
 * yields once a frame while it waits, first for the scene's text, then for all its templates;
 * ReadSceneAsset checks the text in between. The loader's callbacks hand their results over
 * through shared heap objects. The scene is registered only after every template request has
 * answered, and the registered function makes the roots when the engine loads the scene.
 */
#include "app/assets/SceneAsset.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/assets/ResourceManager.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateAsset.h"

namespace kestrow::app {

std::optional<SceneAsset> ReadSceneAsset(std::string_view text, const SceneAssetReport& report) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        report("the scene asset is not a JSON object");
        return std::nullopt;
    }
    const auto version = doc.find("scene");
    // The integer test comes before get, so "1" as a string or 1.0 is refused and never converted.
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != 1) {
        report("the scene asset has no \"scene\": 1");
        return std::nullopt;
    }
    const auto roots = doc.find("roots");
    if (roots == doc.end() || !roots->is_array()) {
        report("the scene asset has no \"roots\" array");
        return std::nullopt;
    }
    if (roots->size() > kMaxSceneRoots) {
        report(fmt::format("the scene asset lists {} roots, more than {}", roots->size(), kMaxSceneRoots));
        return std::nullopt;
    }
    SceneAsset scene;
    for (const auto& root : *roots) {
        if (!root.is_string() || root.get_ref<const std::string&>().empty()) {
            // Earlier entries were all pushed, so the size is this entry's zero-based index: a bad
            // third entry is reported as root 2.
            report(fmt::format("root {} of the scene asset is not a template path", scene.roots.size()));
            return std::nullopt;
        }
        scene.roots.push_back(root.get<std::string>());
    }
    return scene;
}

std::string SceneAssetPath(std::string_view name) {
    return fmt::format("Scenes/{}", name);
}

framework::Routine LoadSceneAsset(std::weak_ptr<ResourceManager> loader, std::string name,
                                  const engine::templates::TemplateTypes& types) {
    if (engine::SceneManager::GetSceneByName(name) != nullptr) {
        co_return;
    }
    auto live = loader.lock();
    if (!live) {
        co_return;
    }
    const std::string path = SceneAssetPath(name);
    // The callback shares ownership of both objects, so an answer that comes after the routine was
    // dropped still has somewhere to write.
    auto text = std::make_shared<std::optional<std::string>>();
    auto arrived = std::make_shared<bool>(false);
    live->GetResourceByPathAsync(path, [text, arrived](const AsyncResourcePtr& res) {
        if (res) {
            if (auto t = res->text()) {
                text->emplace(*t);
            }
        }
        *arrived = true;
    });
    // The strong reference goes before the wait, so this routine doesn't keep the loader alive
    // across frames.
    live.reset();
    // The wait is on the flag and not on the text, because a missing asset also answers and leaves
    // the text empty.
    while (!*arrived) {
        co_yield nullptr;
    }
    const auto report = [name](const std::string& problem) {
        engine::LogError(fmt::format("Scene {}: {}", name, problem));
    };
    if (!text->has_value()) {
        report(fmt::format("no scene asset at {}", path));
        co_return;
    }
    const std::optional<SceneAsset> scene = ReadSceneAsset(**text, report);
    if (!scene) {
        co_return;
    }
    // Every root's template, read as its asset arrives; one that cannot be read is left out.
    auto templates = std::make_shared<std::vector<engine::Handle<engine::GameObject>>>(scene->roots.size());
    // Holds the full count before the first request, so a callback that runs inside its own
    // request can't bring it to zero early. With no roots it starts at zero and the wait below is
    // skipped.
    auto pending = std::make_shared<std::size_t>(scene->roots.size());
    live = loader.lock();
    if (!live) {
        co_return;
    }
    for (std::size_t i = 0; i < scene->roots.size(); ++i) {
        const std::string rootPath = scene->roots[i];
        // Each callback fills slot i, which keeps sibling order whatever order the assets arrive
        // in. `types` is held by reference and must outlive the last callback.
        live->GetResourceByPathAsync(
            rootPath, [templates, pending, i, rootPath, &types, report](const AsyncResourcePtr& res) {
                // Counted before any check, so a failed root also ends its share of the wait.
                --*pending;
                if (!res || !res->loadedAsset) {
                    report(fmt::format("root template {} not found", rootPath));
                    return;
                }
                try {
                    (*templates)[i] = engine::Handle<engine::GameObject>(
                        &engine::templates::ReadTemplateAsset(*res->loadedAsset, rootPath, types));
                } catch (const engine::templates::TemplateError& error) {
                    report(fmt::format("root template {} unreadable: {}", rootPath, error.what()));
                }
            });
    }
    live.reset();
    while (*pending > 0) {
        co_yield nullptr;
    }
    engine::SceneManager::RegisterScene(name, [templates](engine::Scene&) {
        for (auto& handle : *templates) {
            // Slots whose template failed hold an empty handle and are passed over, so the other
            // roots keep their relative order.
            if (engine::GameObject* original = handle.Get()) {
                engine::GameObject& copy = engine::Object::Instantiate(*original);
                // The name is read from the original, so this must come before Destroy.
                copy.SetName(original->name());
                engine::Object::Destroy(original);  // read for this copy only
            }
        }
        templates->clear();
    });
    if (!engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive)) {
        co_return;
    }
    // A successful LoadScene call is not taken as the end: the routine waits until the engine
    // lists the scene by name.
    while (engine::SceneManager::GetSceneByName(name) == nullptr) {
        co_yield nullptr;
    }
    engine::LogInfo(fmt::format("Scene {}: loaded with {} roots", name, scene->roots.size()));
}

}  // namespace kestrow::app
