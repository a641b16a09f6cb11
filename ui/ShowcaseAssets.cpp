/*
 * Fetches showcase assets by path through the resource manager and answers through the caller's
 * callback, with null standing for a failure. A loaded asset is first read into a temporary
 * template object, from which a model is instantiated or animation clips are taken. That template
 * is destroyed before the callback runs, so callers receive only the copy or shared clip data. The
 * resource manager is held weakly; once it is gone, the callback runs inside the request call
 * itself, so callers must be ready for it before they make the request.
 */
#include "ui/ShowcaseAssets.h"

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/animation/Animation.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::ui {
namespace {

// The template of a loaded asset, or null after one log line; the caller destroys it.
engine::GameObject* ShowcaseTemplate(const app::AsyncResourcePtr& ar, const std::string& path) {
    // A null result counts as missing too: LoadClips passes null for a path absent from the loaded
    // group.
    if (!ar || !ar->loadedAsset) {
        engine::LogWarning(fmt::format("Showcase: {} is missing", path));
        return nullptr;
    }
    // Only TemplateError becomes a logged null; other exceptions pass through to the resource
    // callback's caller.
    try {
        return &engine::templates::ReadTemplateAsset(*ar->loadedAsset, path,
                                                     engine::Engine::Current().templateTypes());
    } catch (const engine::templates::TemplateError& error) {
        engine::LogWarning(fmt::format("Showcase: {} is not a template: {}", path, error.what()));
        return nullptr;
    }
}

// The result belongs to the template, so read it before destroying that. A null template gives
// null without a second log line, since ShowcaseTemplate has already logged the cause.
const engine::animation::Animation* ShowcaseClips(const engine::GameObject* templ, const std::string& path) {
    const auto* clips = templ != nullptr ? templ->GetComponent<engine::animation::Animation>() : nullptr;
    if (templ != nullptr && clips == nullptr) {
        engine::LogWarning(fmt::format("Showcase: {} holds no clips", path));
    }
    return clips;
}

}  // namespace

LoaderShowcaseAssets::LoaderShowcaseAssets(std::weak_ptr<app::ResourceManager> loader)
    : m_loader(std::move(loader)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(LoaderShowcaseAssets, loader);
}

void LoaderShowcaseAssets::LoadModel(const std::string& path, engine::Transform& parent, ModelDone done) {
    KESTROW_PATCHABLE(LoaderShowcaseAssets, LoadModel, path, parent, done);
    const auto loader = m_loader.lock();
    if (!loader) {
        done(nullptr);
        return;
    }
    // The parent is captured as a handle because it may be destroyed while the load is pending; a
    // plain reference would then dangle.
    loader->GetResourceByPathAsync(
        path, app::ResourceCallback([path, done, target = engine::Handle<engine::Transform>(&parent)](
                                        const app::AsyncResourcePtr& ar) {
            engine::GameObject* templ = ShowcaseTemplate(ar, path);
            // If only the parent is gone, the template still exists and has to be destroyed here.
            if (templ == nullptr || !target) {
                if (templ != nullptr) {
                    engine::Object::DestroyImmediate(templ);
                }
                done(nullptr);
                return;
            }
            engine::GameObject& model = engine::Object::Instantiate(*templ, target.Get());
            engine::Object::DestroyImmediate(templ);
            done(&model);
        }));
}

void LoaderShowcaseAssets::LoadController(const std::string& path, ControllerDone done) {
    KESTROW_PATCHABLE(LoaderShowcaseAssets, LoadController, path, done);
    const auto loader = m_loader.lock();
    if (!loader) {
        done(nullptr);
        return;
    }
    loader->GetResourceByPathAsync(
        path, app::ResourceCallback([path, done](const app::AsyncResourcePtr& ar) {
            engine::GameObject* templ = ShowcaseTemplate(ar, path);
            const engine::animation::Animation* clips = ShowcaseClips(templ, path);
            // Stays null when the template or its Animation component is missing; a component
            // without clips still gives a controller, with an empty layer.
            std::shared_ptr<engine::animation::RuntimeAnimatorController> controller;
            if (clips != nullptr) {
                controller = std::make_shared<engine::animation::RuntimeAnimatorController>();
                // "Animator/HallAvatarAniCtrl" gives "HallAvatarAniCtrl". Without a slash, npos +
                // 1 wraps to 0 and the whole path is kept.
                controller->name = path.substr(path.find_last_of('/') + 1);
                controller->parameters.push_back(
                    {std::string(kUpgradeTrigger),
                     engine::animation::AnimatorControllerParameterType::Trigger});
                engine::animation::AnimatorControllerLayer layer;
                layer.name = "Base Layer";
                // States take their clip's name, not their own, so state and clip share one key;
                // states without a clip are skipped.
                for (const auto& state : clips->states()) {
                    if (state.clip) {
                        engine::animation::AnimatorState entry;
                        entry.name = state.clip->name;
                        entry.clip = state.clip->name;
                        layer.states.push_back(std::move(entry));
                        controller->clips.push_back(state.clip);
                    }
                }
                controller->layers.push_back(std::move(layer));
            }
            if (templ != nullptr) {
                engine::Object::DestroyImmediate(templ);
            }
            done(std::move(controller));
        }));
}

void LoaderShowcaseAssets::LoadClips(const std::vector<std::string>& paths, ClipsDone done) {
    KESTROW_PATCHABLE(LoaderShowcaseAssets, LoadClips, paths, done);
    const auto loader = m_loader.lock();
    if (!loader || paths.empty()) {
        // One null per requested path keeps the result the same length as the request.
        done(std::vector<std::shared_ptr<const engine::animation::AnimationClip>>(paths.size()));
        return;
    }
    loader->GetResourceByPathAsync(
        paths, app::GroupCallback([paths, done](const app::GroupResourceMap& loaded) {
            // Slot i always answers paths[i], and failures stay null: with the second of three
            // paths missing, the result is {clip, null, clip}.
            std::vector<std::shared_ptr<const engine::animation::AnimationClip>> clips(paths.size());
            for (std::size_t i = 0; i < paths.size(); ++i) {
                const auto it = loaded.find(paths[i]);
                engine::GameObject* templ =
                    ShowcaseTemplate(it != loaded.end() ? it->second : nullptr, paths[i]);
                if (const engine::animation::Animation* animation = ShowcaseClips(templ, paths[i])) {
                    // Takes the component's main clip only, unlike LoadController, which walks all
                    // states.
                    clips[i] = animation->clip;
                }
                if (templ != nullptr) {
                    engine::Object::DestroyImmediate(templ);
                }
            }
            done(std::move(clips));
        }));
}

}  // namespace kestrow::ui
