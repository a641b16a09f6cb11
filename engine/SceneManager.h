#pragma once
// Scenes by name. A scene is a list of root objects; a registered builder fills a scene when it
// loads. Loading is applied at the start of the next frame: a Single load destroys
// every object of the loaded scenes except those marked with Object::DontDestroyOnLoad.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::engine {

class GameObject;

namespace detail {
class World;
}

class Scene {
public:
    const std::string& name() const { return m_name; }
    // Process-unique; a reloaded scene gets a new one.
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_isLoaded; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    // Roots in sibling order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_roots; }

private:
    friend class detail::World;
    friend class Transform;
    Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

    std::string m_name;
    int m_handle;
    bool m_isLoaded = true;
    std::vector<GameObject*> m_roots;
};

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene& scene)>;
using SceneLoadedListener = std::function<void(Scene& scene, LoadSceneMode mode)>;

// Facade over the current engine's scenes.
struct SceneManager {
    // Makes `name` loadable; the builder creates the scene's objects (it runs with the new scene
    // active, so GameObject::Create puts objects there).
    static void RegisterScene(std::string name, SceneBuilder builder);
    // Queues a load for the start of the next frame. Unknown names are refused (false, logged).
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Queues an unload; refused when the scene is not loaded or is the only loaded scene.
    static bool UnloadScene(std::string_view name);
    // Scene references (here, from GetSceneAt/GetSceneByName and in listeners) are valid for the
    // current call only: an unload frees the scene. Keep its name or handle() instead.
    static Scene& GetActiveScene();
    static void SetActiveScene(Scene& scene);
    // The loaded scene of that name, or nullptr.
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene& GetSceneAt(int index);
    static int AddSceneLoadedListener(SceneLoadedListener listener);
    static void RemoveSceneLoadedListener(int token);
};

}  // namespace kestrow::engine
