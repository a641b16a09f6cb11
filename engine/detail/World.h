#pragma once
// Engine-internal: the owner of every scene object and the driver of component callbacks.
// Not for use outside engine/.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace kestrow::engine {
class Engine;
}

namespace kestrow::engine::detail {

class World {
public:
    World(Engine& engine, std::string firstSceneName);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() { return m_engine; }

    // ---- objects ----
    GameObject& CreateObject(std::string name, Transform* parent, bool asTemplate);
    Component& Attach(GameObject& go, std::unique_ptr<Component> component);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void RequestDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void DontDestroyOnLoad(Object* object);
    // With a placement, the copy is put there (world space) before any of its callbacks run.
    GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldSpace,
                            InstantiateMap* mapOut, const Vector3* position = nullptr,
                            const Quaternion* rotation = nullptr);
    void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    // The list that holds a root (its scene's roots or the templates).
    std::vector<GameObject*>& SiblingsOfRoot(GameObject& root);

    // ---- scenes ----
    Scene& ActiveScene() { return *m_active; }
    void SetActiveScene(Scene& scene);
    void RegisterScene(std::string name, SceneBuilder builder);
    bool RequestLoad(std::string_view name, LoadSceneMode mode);
    bool RequestUnload(std::string_view name);
    Scene* FindScene(std::string_view name);
    int sceneCount() const { return static_cast<int>(m_scenes.size()); }
    Scene& SceneAt(int index) { return *m_scenes.at(static_cast<std::size_t>(index)); }
    int AddSceneLoadedListener(SceneLoadedListener listener);
    void RemoveSceneLoadedListener(int token);
    // Roots of the loaded scenes and of the kept-on-load scene.
    std::vector<GameObject*> AllRoots() const;
    // The first root, in AllRoots' order, for which `visit` gives something; allocates nothing
    // (the main camera is looked up every frame).
    GameObject* FindInRoots(GameObject* (*visit)(GameObject& root)) const;

    // ---- layers ----
    std::array<std::string, 32>& layerNames() { return m_layerNames; }

    // ---- the frame ----
    void ApplySceneRequests();
    void FlushStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void EndOfFrame(double time);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void DestroyAll();

    std::size_t objectCount() const { return m_objects.size(); }
    // Moves on whenever an object is made, destroyed, reparented or reordered among its
    // siblings, or a component is added or removed (activation and enabling do not count).
    std::uint64_t structureVersion() const { return m_structureVersion; }
    void StructureChanged() { ++m_structureVersion; }

private:
    struct SceneRequest {
        std::string name;
        bool load;
        LoadSceneMode mode;
    };
    struct DelayedDestroy {
        Handle<Object> target;
        double due;
    };

    template <class Fn>
    void Call(Component& c, const char* what, Fn&& fn);
    void RunPhase(void (Component::*callback)(), std::uint8_t phase, const char* what);
    // Takes a component going away out of the callback lists.
    void ForgetCallbacks(Component& c);
    void NoteRunnable(const Component& c);
    void Reconcile(Component& c);
    void RefreshActivation(GameObject& root);
    void SetSceneRecursive(GameObject& go, Scene* scene, bool isTemplate);
    void DestroyObjectTree(GameObject& go);
    void DestroyComponent(Component& c);
    void Free(GameObject& go);
    void Unlink(GameObject& go);
    void DestroyScene(Scene& scene);
    // Destroys every object of the doomed scenes with `survivor` active, leaving them empty.
    void DestroyScenes(const std::vector<Scene*>& doomed, Scene* survivor);
    Scene* FirstSceneOtherThan(const Scene* scene) const;
    GameObject& CopyTree(const GameObject& original, InstantiateMap& map,
                         std::vector<std::pair<const Component*, Component*>>& copies, Transform* copyParent);
    void CompactCallbacks();

    Engine& m_engine;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::uint64_t m_structureVersion = 0;
    std::vector<Component*> m_callbacks;
    // The components that override FixedUpdate, Update or LateUpdate, in callback-list order.
    std::vector<Component*> m_stepped;
    // Beside m_stepped, slot for slot: the steps each component runs now (none until it started and
    // while it is not active and enabled), so a frame's walk reads bytes, not every component.
    std::vector<std::uint8_t> m_runnable;
    std::size_t m_deadCallbacks = 0;
    std::vector<Handle<Component>> m_startQueue;
    std::vector<Handle<Object>> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayed;

    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_keptScene;  // "DontDestroyOnLoad"
    std::vector<GameObject*> m_templates;
    Scene* m_active = nullptr;
    int m_nextSceneHandle = 1;
    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::vector<SceneRequest> m_sceneRequests;
    std::vector<std::pair<int, SceneLoadedListener>> m_loadedListeners;
    int m_nextListenerToken = 1;

    std::array<std::string, 32> m_layerNames;

    // The lists one activation refresh walks, kept between refreshes so that toggling pooled
    // objects allocates nothing; one set per nesting level, as callbacks may toggle objects.
    struct ActivationScratch {
        std::vector<Transform*> stack;
        std::vector<Handle<GameObject>> subtree;
        std::vector<Handle<GameObject>> changed;
        std::vector<Handle<Component>> components;
    };
    std::vector<std::unique_ptr<ActivationScratch>> m_activationScratch;
    std::size_t m_activationDepth = 0;
};

}  // namespace kestrow::engine::detail
