// The frame driver and the owner of every scene object.
//
// Order of one frame (Engine::Frame):
//   1. Time advances from the clock (delta capped by maximumDeltaTime, then scaled).
//   2. Queued scene loads and unloads are applied (a Single load destroys the old scenes' objects
//      except the kept ones, then builds the new scene: its components get Awake/OnEnable).
//   3. Input fed since the last frame takes effect; web requests move on (finished ones complete).
//   4. Start for every enabled, active component that has not started yet.
//   5. FixedUpdate, once per physics step due: as many steps as the elapsed game time holds.
//   6. Start for components that became ready during the physics steps.
//   7. Update, then 8. LateUpdate, for started, enabled components on active objects, in the order
//      the components were added. Between the two, tweens advance (engine/tween/TweenManager): a
//      LateUpdate sees this frame's tweened values, and a tween made in Update takes its first step
//      in the same frame.
//   8b. Engine extensions run their frame (the UI's canvas update: layout, then graphics).
//   9. End of frame: delayed destructions that are due join the queue, then every queued object is
//      destroyed (OnDisable for enabled ones, then OnDestroy for awakened ones, then freed).
//
// Rules for changes made inside callbacks:
//   - A component added to an active object gets Awake and OnEnable at once, during the call that
//     added it. Its Start runs at the next Start point (4 or 6 above); a component added during
//     Update or LateUpdate therefore starts, and first updates, in the next frame.
//   - Components of inactive objects are not awakened until their object first becomes active in
//     the hierarchy; Awake runs even for a disabled component, OnEnable/Start only when enabled.
//   - Activating calls Awake (first time) and OnEnable; deactivating calls OnDisable: the object
//     first, then its descendants depth-first in sibling order, each object's components in order.
//   - A phase visits the components that existed when it began; components destroyed during a
//     phase are skipped from then on. Destroy leaves the object working until the end of the frame;
//     DestroyImmediate runs OnDisable/OnDestroy before it returns.
//   - An exception thrown by a callback is logged and the frame goes on with the next component.

#include "engine/detail/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/CallLog.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::detail {

namespace {

// Pre-order list of a subtree as handles, so callbacks may destroy parts of it while we walk.
std::vector<Handle<GameObject>> Subtree(GameObject& root) {
    std::vector<Handle<GameObject>> out;
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        out.emplace_back(&t->gameObject());
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    return out;
}

std::vector<Handle<Component>> ComponentsOf(GameObject& go) {
    std::vector<Handle<Component>> out;
    out.reserve(go.componentCount());
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        out.emplace_back(&go.GetComponentAt(i));
    }
    return out;
}

}  // namespace

World::World(Engine& engine, std::string firstSceneName) : m_engine(engine) {
    m_layerNames[0] = "Default";
    m_layerNames[1] = "TransparentFX";
    m_layerNames[2] = "Ignore Raycast";
    m_layerNames[4] = "Water";
    m_layerNames[5] = "UI";
    m_scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(firstSceneName), m_nextSceneHandle++)));
    m_active = m_scenes.front().get();
    m_keptScene.reset(new Scene("DontDestroyOnLoad", m_nextSceneHandle++));
}

World::~World() {
    DestroyAll();
}

template <class Fn>
void World::Call(Component& c, const char* what, Fn&& fn) {
    // Read before the call: a callback may destroy its own component and then throw.
    const std::type_info& type = typeid(c);
    try {
        fn();
    } catch (...) {
        // Unhandled by the game: logged and heard by the exception listeners; the frame goes on.
        ReportCurrentException(fmt::format("{} in {}", what, FullTypeName(type)));
    }
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, Transform* parent, bool asTemplate) {
    StructureChanged();
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go.m_worldIndex = m_objects.size();
    m_objects.push_back(std::move(owned));

    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->m_gameObject = &go;
    transform->m_receivesCallbacks = false;
    transform->m_typeId = ComponentTypeIndex::Of<Transform>();
    go.m_transform = transform.get();
    go.m_components.push_back(std::move(transform));

    if (parent != nullptr) {
        GameObject& p = parent->gameObject();
        go.m_scene = p.m_scene;
        go.m_isTemplate = p.m_isTemplate;
        go.m_transform->m_parent = parent;
        go.m_transform->PlacementChanged();
        parent->m_children.push_back(go.m_transform);
        go.m_activeInHierarchy = go.m_activeSelf && p.m_activeInHierarchy;
    } else if (asTemplate) {
        go.m_isTemplate = true;
        m_templates.push_back(&go);
    } else {
        go.m_scene = m_active;
        m_active->m_roots.push_back(&go);
        go.m_activeInHierarchy = go.m_activeSelf;
    }
    return go;
}

Component& World::Attach(GameObject& go, std::unique_ptr<Component> component) {
    if (!component) {
        throw std::invalid_argument("AddComponent: no component");
    }
    if (component->m_gameObject != nullptr) {
        throw std::logic_error("AddComponent: component already belongs to an object");
    }
    Component& c = *component;
    if (c.m_typeId == ComponentTypeIndex::kNone) {  // made elsewhere than MakeComponent
        c.m_typeId = ComponentTypeIndex::IdOf(typeid(c));
    }
    c.m_gameObject = &go;
    go.m_components.push_back(std::move(component));
    ++go.m_componentVersion;
    StructureChanged();
    if (c.m_receivesCallbacks) {
        c.m_slot = m_callbacks.size();
        m_callbacks.push_back(&c);
        if (c.m_phases != 0) {
            c.m_stepSlot = m_stepped.size();
            m_stepped.push_back(&c);
            m_runnable.push_back(0);
        }
    }
    Reconcile(c);
    return c;
}

void World::Reconcile(Component& c) {
    if (!c.m_receivesCallbacks) {
        return;
    }
    Handle<Component> alive(&c);
    GameObject& go = *c.m_gameObject;
    if (go.m_activeInHierarchy && !c.m_awake) {
        c.m_awake = true;
        Call(c, "Awake", [&] { c.Awake(); });
        if (!alive) {
            return;
        }
    }
    const bool want = c.m_enabled && go.m_activeInHierarchy && !c.IsDestroyRequested();
    if (want == c.m_activeAndEnabled) {
        return;
    }
    c.m_activeAndEnabled = want;
    NoteRunnable(c);
    if (want) {
        if (!c.m_started && !c.m_startQueued) {
            c.m_startQueued = true;
            m_startQueue.push_back(alive);
        }
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        Call(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::RefreshActivation(GameObject& root) {
    if (m_activationDepth == m_activationScratch.size()) {
        m_activationScratch.push_back(std::make_unique<ActivationScratch>());
    }
    ActivationScratch& scratch = *m_activationScratch[m_activationDepth];
    ++m_activationDepth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{m_activationDepth};

    // Pre-order, as handles, so callbacks may destroy parts of the tree while we walk it.
    scratch.subtree.clear();
    scratch.stack.clear();
    scratch.stack.push_back(&root.transform());
    while (!scratch.stack.empty()) {
        Transform* t = scratch.stack.back();
        scratch.stack.pop_back();
        scratch.subtree.emplace_back(&t->gameObject());
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            scratch.stack.push_back(*it);
        }
    }
    // First bring every cached state up to date, then call back, so callbacks see a consistent tree.
    scratch.changed.clear();
    for (auto& h : scratch.subtree) {
        GameObject& go = *h;
        const Transform* parent = go.m_transform->m_parent;
        bool active = go.m_activeSelf && !go.m_isTemplate;
        if (parent != nullptr) {
            active = active && parent->gameObject().m_activeInHierarchy;
        }
        if (active != go.m_activeInHierarchy) {
            go.m_activeInHierarchy = active;
            scratch.changed.push_back(h);
        }
    }
    for (auto& h : scratch.changed) {
        if (!h) {
            continue;
        }
        scratch.components.clear();
        for (std::size_t i = 0; i < h->componentCount(); ++i) {
            scratch.components.emplace_back(&h->GetComponentAt(i));
        }
        for (auto& c : scratch.components) {
            if (c) {
                Reconcile(*c);
            }
        }
    }
}

void World::SetActive(GameObject& go, bool active) {
    if (go.m_activeSelf == active) {
        return;
    }
    go.m_activeSelf = active;
    RefreshActivation(go);
}

void World::SetEnabled(Component& c, bool enabled) {
    if (c.m_enabled == enabled) {
        return;
    }
    c.m_enabled = enabled;
    Reconcile(c);
}

void World::RequestDestroy(Object* object, float delay) {
    if (object == nullptr) {
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(object)) {
        LogError(fmt::format("Destroying the Transform of \"{}\" is not allowed; destroy the object instead",
                             t->gameObject().name()));
        return;
    }
    if (delay > 0.0f) {
        // Due from this frame's game time: a request made mid-frame must not count the frame as past.
        m_delayed.push_back({Handle<Object>(object), m_engine.time().timeAsDouble() + delay});
        return;
    }
    if (object->m_destroyRequested) {
        return;
    }
    object->m_destroyRequested = true;
    m_destroyQueue.emplace_back(object);
}

void World::DestroyNow(Object* object) {
    if (object == nullptr || object->m_handleBlock->target == nullptr) {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c) != nullptr) {
            LogError(
                fmt::format("Destroying the Transform of \"{}\" is not allowed; destroy the object instead",
                            c->gameObject().name()));
            return;
        }
        DestroyComponent(*c);
    }
}

void World::DestroyComponent(Component& c) {
    Handle<Component> alive(&c);
    c.m_destroyRequested = true;
    if (c.m_activeAndEnabled) {
        c.m_activeAndEnabled = false;
        NoteRunnable(c);
        Call(c, "OnDisable", [&] { c.OnDisable(); });
        if (!alive) {
            return;
        }
    }
    if (c.m_awake) {
        c.m_awake = false;  // OnDestroy once
        Call(c, "OnDestroy", [&] { c.OnDestroy(); });
        if (!alive) {
            return;
        }
    }
    GameObject& go = *c.m_gameObject;
    c.m_handleBlock->target = nullptr;
    ForgetCallbacks(c);
    auto it = std::find_if(go.m_components.begin(), go.m_components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.m_components.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        go.m_components.erase(it);
        StructureChanged();
        ++go.m_componentVersion;
    }
}

void World::DestroyObjectTree(GameObject& root) {
    Handle<GameObject> rootAlive(&root);
    // Callbacks may add children or components while the tree dies; repeat until every component of
    // the tree has had its OnDisable and OnDestroy.
    for (;;) {
        bool calledBack = false;
        for (auto& h : Subtree(root)) {
            if (!h) {
                continue;
            }
            h->m_destroyRequested = true;
            for (auto& c : ComponentsOf(*h)) {
                if (c && !c->m_destroyRequested) {
                    c->m_destroyRequested = true;
                }
                if (c && c->m_activeAndEnabled) {
                    c->m_activeAndEnabled = false;
                    NoteRunnable(*c);
                    calledBack = true;
                    Component& comp = *c;
                    Call(comp, "OnDisable", [&] { comp.OnDisable(); });
                }
            }
            if (!rootAlive) {
                return;
            }
        }
        for (auto& h : Subtree(root)) {
            if (!h) {
                continue;
            }
            for (auto& c : ComponentsOf(*h)) {
                if (c && c->m_awake) {
                    c->m_awake = false;
                    calledBack = true;
                    Component& comp = *c;
                    Call(comp, "OnDestroy", [&] { comp.OnDestroy(); });
                }
            }
            if (!rootAlive) {
                return;
            }
        }
        if (!calledBack) {
            break;
        }
    }
    Unlink(root);
    Free(root);
}

void World::Unlink(GameObject& go) {
    StructureChanged();
    Transform& t = *go.m_transform;
    std::vector<Transform*>* list = nullptr;
    if (t.m_parent != nullptr) {
        list = &t.m_parent->m_children;
        list->erase(std::remove(list->begin(), list->end(), &t), list->end());
        t.m_parent = nullptr;
        t.PlacementChanged();
    } else {
        auto& roots = SiblingsOfRoot(go);
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
}

void World::Free(GameObject& go) {
    StructureChanged();
    // Children first; each child is already detached from the world's view by the walk.
    Transform& t = *go.m_transform;
    while (!t.m_children.empty()) {
        Transform* child = t.m_children.back();
        t.m_children.pop_back();
        child->m_parent = nullptr;
        child->PlacementChanged();
        Free(child->gameObject());
    }
    for (auto& c : go.m_components) {
        c->m_handleBlock->target = nullptr;
        ForgetCallbacks(*c);
    }
    go.m_handleBlock->target = nullptr;
    const std::size_t index = go.m_worldIndex;
    std::unique_ptr<GameObject> doomed = std::move(m_objects[index]);
    if (index + 1 != m_objects.size()) {
        m_objects[index] = std::move(m_objects.back());
        m_objects[index]->m_worldIndex = index;
    }
    m_objects.pop_back();
    // Components go before their object so their destructors may still read gameObject().
    // The version moves first: a destructor that looks at its object sees the list without itself.
    while (doomed->m_components.size() > 1) {
        ++doomed->m_componentVersion;
        doomed->m_components.pop_back();
    }
    ++doomed->m_componentVersion;
    doomed->m_components.clear();
}

std::vector<GameObject*>& World::SiblingsOfRoot(GameObject& root) {
    if (root.m_isTemplate || root.m_scene == nullptr) {
        return m_templates;
    }
    return root.m_scene->m_roots;
}

void World::SetSceneRecursive(GameObject& go, Scene* scene, bool isTemplate) {
    go.m_scene = scene;
    go.m_isTemplate = isTemplate;
    for (Transform* child : go.m_transform->m_children) {
        SetSceneRecursive(child->gameObject(), scene, isTemplate);
    }
}

void World::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.m_parent) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(child)) {
        LogError(fmt::format("SetParent: \"{}\" cannot become a child of its own descendant \"{}\"",
                             child.gameObject().name(), parent->gameObject().name()));
        return;
    }
    const Vector3 worldPos = child.position();
    const Quaternion worldRot = child.rotation();
    const Vector3 worldScale = child.lossyScale();

    GameObject& go = child.gameObject();
    Unlink(go);
    if (parent != nullptr) {
        child.m_parent = parent;
        child.PlacementChanged();
        parent->m_children.push_back(&child);
        StructureChanged();
        GameObject& p = parent->gameObject();
        SetSceneRecursive(go, p.m_scene, p.m_isTemplate);
    } else {
        Scene* scene = go.m_isTemplate ? nullptr : (go.m_scene != nullptr ? go.m_scene : m_active);
        SetSceneRecursive(go, scene, go.m_isTemplate);
        SiblingsOfRoot(go).push_back(&go);
    }
    if (worldPositionStays) {
        child.SetPositionAndRotation(worldPos, worldRot);
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        child.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                             divide(worldScale.z, parentScale.z)});
    }
    child.m_hasChanged = true;
    RefreshActivation(go);
}

void World::DontDestroyOnLoad(Object* object) {
    if (object == nullptr) {
        return;
    }
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (go == nullptr) {
        if (auto* c = dynamic_cast<Component*>(object)) {
            go = &c->gameObject();
        } else {
            return;
        }
    }
    GameObject& root = go->transform().root().gameObject();
    if (root.m_isTemplate || root.m_scene == m_keptScene.get()) {
        return;
    }
    auto& roots = SiblingsOfRoot(root);
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    SetSceneRecursive(root, m_keptScene.get(), false);
    m_keptScene->m_roots.push_back(&root);
    root.m_dontDestroyOnLoad = true;
}

// ---------------------------------------------------------------- instantiate

namespace {
// Keeps the stand-ins' journal off for a while, as it was before however the while ends.
class JournalPaused {
public:
    explicit JournalPaused(CallLog& calls) : m_calls(calls), m_was(calls.enabled()) {
        calls.SetEnabled(false);
    }
    ~JournalPaused() { m_calls.SetEnabled(m_was); }
    JournalPaused(const JournalPaused&) = delete;
    JournalPaused& operator=(const JournalPaused&) = delete;

private:
    CallLog& m_calls;
    bool m_was;
};
}  // namespace

GameObject& World::CopyTree(const GameObject& original, InstantiateMap& map,
                            std::vector<std::pair<const Component*, Component*>>& copies,
                            Transform* copyParent) {
    GameObject& copy = CreateObject(original.m_name, copyParent, copyParent == nullptr);
    map.Add(&original, &copy);
    map.Add(original.m_transform, copy.m_transform);
    copy.m_tag = original.m_tag;
    copy.m_layer = original.m_layer;
    copy.m_activeSelf = original.m_activeSelf;
    const templates::TemplateTypes& types = m_engine.templateTypes();
    for (std::size_t i = 1; i < original.m_components.size(); ++i) {
        const Component& source = *original.m_components[i];
        // A new component, then its registered fields, as the template loader builds one: what a
        // component holds of its own life (callbacks, registrations, caches) starts afresh.
        const templates::ComponentType* type = types.Find(typeid(source));
        std::unique_ptr<Component> clone = type != nullptr ? type->create() : source.MakeFresh();
        if (!clone) {
            throw std::logic_error(fmt::format("Instantiate: component {} of \"{}\" cannot be copied",
                                               FullTypeName(typeid(source)), original.m_name));
        }
        clone->m_enabled = source.m_enabled;
        Component& made = *clone;
        map.Add(&source, &made);
        copies.emplace_back(&source, &made);
        Attach(copy, std::move(clone));  // inside a template: no callbacks yet
        if (type != nullptr) {
            // Set by the engine, not asked of the stand-ins: the journal leaves it out. A setter
            // that throws discards the partial copy.
            const JournalPaused paused(m_engine.calls());
            type->CopyFields(made, source);
        }
    }
    // After the fields: a field that places the object (a rect's anchored position) was set
    // against the copy's parent, which the root of the copy does not have yet.
    Transform& t = *copy.m_transform;
    t.m_localPosition = original.m_transform->m_localPosition;
    t.m_localRotation = original.m_transform->m_localRotation;
    t.m_localScale = original.m_transform->m_localScale;
    t.PlacementChanged();
    for (const Transform* child : original.m_transform->m_children) {
        CopyTree(child->gameObject(), map, copies, copy.m_transform);
    }
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool worldSpace,
                               InstantiateMap* mapOut, const Vector3* position, const Quaternion* rotation) {
    InstantiateMap localMap;
    InstantiateMap& map = mapOut != nullptr ? *mapOut : localMap;
    std::vector<std::pair<const Component*, Component*>> copies;
    // The copy is built as a template, so nothing runs until it is complete and in place.
    // CopyTree makes exactly one template root first; on failure that partial copy is discarded.
    const std::size_t templatesBefore = m_templates.size();
    GameObject* building = nullptr;
    try {
        building = &CopyTree(original, map, copies, nullptr);
    } catch (...) {
        if (m_templates.size() > templatesBefore) {
            DestroyObjectTree(*m_templates[templatesBefore]);
        }
        throw;
    }
    GameObject& copy = *building;
    copy.m_name = original.m_name + "(Clone)";
    const templates::TemplateTypes& types = m_engine.templateTypes();
    for (const auto& [source, copied] : copies) {
        Component* c = copied;                // a plain name, so the lambda below may capture it
        types.RemapFields(*c, *source, map);  // the handle fields a template names
        Call(*c, "RemapReferences", [&] { c->RemapReferences(map); });
    }

    const Vector3 worldPos = original.m_transform->position();
    const Quaternion worldRot = original.m_transform->rotation();
    auto& templates = m_templates;
    templates.erase(std::remove(templates.begin(), templates.end(), &copy), templates.end());
    if (parent != nullptr) {
        Transform& t = *copy.m_transform;
        t.m_parent = parent;
        t.PlacementChanged();
        parent->m_children.push_back(&t);
        StructureChanged();
        GameObject& p = parent->gameObject();
        SetSceneRecursive(copy, p.m_scene, p.m_isTemplate);
        if (worldSpace) {
            t.SetPositionAndRotation(worldPos, worldRot);
        }
    } else {
        SetSceneRecursive(copy, m_active, false);
        m_active->m_roots.push_back(&copy);
        copy.m_transform->SetPositionAndRotation(worldPos, worldRot);
    }
    if (position != nullptr && rotation != nullptr) {
        copy.m_transform->SetPositionAndRotation(*position, *rotation);
    }
    RefreshActivation(copy);
    return copy;
}

// ---------------------------------------------------------------- scenes

void World::SetActiveScene(Scene& scene) {
    if (&scene == m_keptScene.get()) {
        LogError("SetActiveScene: the kept-on-load scene cannot be active");
        return;
    }
    m_active = &scene;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool World::RequestLoad(std::string_view name, LoadSceneMode mode) {
    if (m_builders.find(name) == m_builders.end()) {
        LogError(fmt::format("LoadScene: no scene named \"{}\" is registered", name));
        return false;
    }
    m_sceneRequests.push_back({std::string(name), true, mode});
    return true;
}

bool World::RequestUnload(std::string_view name) {
    if (FindScene(name) == nullptr) {
        LogError(fmt::format("UnloadScene: scene \"{}\" is not loaded", name));
        return false;
    }
    if (m_scenes.size() <= 1) {
        LogError(fmt::format("UnloadScene: \"{}\" is the only loaded scene", name));
        return false;
    }
    m_sceneRequests.push_back({std::string(name), false, LoadSceneMode::Single});
    return true;
}

Scene* World::FindScene(std::string_view name) {
    for (auto& s : m_scenes) {
        if (s->m_name == name) {
            return s.get();
        }
    }
    return nullptr;
}

int World::AddSceneLoadedListener(SceneLoadedListener listener) {
    const int token = m_nextListenerToken++;
    m_loadedListeners.emplace_back(token, std::move(listener));
    return token;
}

void World::RemoveSceneLoadedListener(int token) {
    std::erase_if(m_loadedListeners, [&](const auto& entry) { return entry.first == token; });
}

std::vector<GameObject*> World::AllRoots() const {
    std::vector<GameObject*> out;
    for (const auto& s : m_scenes) {
        out.insert(out.end(), s->m_roots.begin(), s->m_roots.end());
    }
    out.insert(out.end(), m_keptScene->m_roots.begin(), m_keptScene->m_roots.end());
    return out;
}

GameObject* World::FindInRoots(GameObject* (*visit)(GameObject& root)) const {
    for (const auto& s : m_scenes) {
        for (GameObject* root : s->m_roots) {
            if (GameObject* found = visit(*root)) {
                return found;
            }
        }
    }
    for (GameObject* root : m_keptScene->m_roots) {
        if (GameObject* found = visit(*root)) {
            return found;
        }
    }
    return nullptr;
}

Scene* World::FirstSceneOtherThan(const Scene* scene) const {
    for (const auto& s : m_scenes) {
        if (s.get() != scene) {
            return s.get();
        }
    }
    return nullptr;
}

void World::DestroyScenes(const std::vector<Scene*>& doomed, Scene* survivor) {
    // Objects made by OnDestroy while these scenes die must land in a scene that stays, so the
    // survivor is active throughout. A callback may still make another doomed scene active, so
    // repeat until every doomed scene is empty before anyone frees them.
    auto doomedActive = [&] { return std::find(doomed.begin(), doomed.end(), m_active) != doomed.end(); };
    m_active = survivor;
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (Scene* s : doomed) {
            if (doomedActive()) {
                m_active = survivor;
            }
            any = any || !s->m_roots.empty();
            DestroyScene(*s);
        }
        if (!any) {
            break;
        }
    }
    if (doomedActive()) {
        m_active = survivor;
    }
    for (Scene* s : doomed) {
        // Still not empty after several passes: callbacks keep creating objects there. Move what is
        // left to the survivor rather than leave it pointing at a freed scene.
        for (GameObject* root : std::vector<GameObject*>(s->m_roots)) {
            SetSceneRecursive(*root, survivor, false);
            survivor->m_roots.push_back(root);
        }
        s->m_roots.clear();
    }
}

void World::DestroyScene(Scene& scene) {
    // Destroy roots one by one; callbacks may add or remove roots meanwhile.
    while (!scene.m_roots.empty()) {
        DestroyObjectTree(*scene.m_roots.back());
    }
    scene.m_isLoaded = false;
}

void World::ApplySceneRequests() {
    // Requests made while applying (from a builder or Awake) wait for the next frame.
    std::vector<SceneRequest> requests;
    requests.swap(m_sceneRequests);
    for (auto& request : requests) {
        if (!request.load) {
            Scene* scene = FindScene(request.name);
            if (scene == nullptr || m_scenes.size() <= 1) {
                continue;
            }
            std::vector<Scene*> doomed{scene};
            DestroyScenes(doomed, m_active == scene ? FirstSceneOtherThan(scene) : m_active);
            std::erase_if(m_scenes, [&](const auto& s) { return s.get() == scene; });
            continue;
        }
        auto builder = m_builders.find(request.name);
        if (builder == m_builders.end()) {
            continue;
        }
        auto fresh = std::unique_ptr<Scene>(new Scene(request.name, m_nextSceneHandle++));
        Scene* scene = fresh.get();
        m_scenes.push_back(std::move(fresh));
        if (request.mode == LoadSceneMode::Single) {
            std::vector<Scene*> old;
            for (auto& s : m_scenes) {
                if (s.get() != scene) {
                    old.push_back(s.get());
                }
            }
            DestroyScenes(old, scene);
            std::erase_if(m_scenes, [&](const auto& s) { return s.get() != scene; });
        }
        Scene* previousActive = request.mode == LoadSceneMode::Single ? scene : m_active;
        m_active = scene;
        try {
            builder->second(*scene);
        } catch (...) {
            ReportCurrentException(fmt::format("Building scene \"{}\" failed", request.name));
        }
        m_active = previousActive;
        auto listeners = m_loadedListeners;
        for (auto& [token, listener] : listeners) {
            listener(*scene, request.mode);
        }
    }
}

// ---------------------------------------------------------------- frame phases

void World::FlushStarts() {
    // Starts may add components that are ready at once; they start in this same pass.
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i].Get();
        if (c == nullptr) {
            continue;
        }
        c->m_startQueued = false;
        if (!c->m_started && c->m_activeAndEnabled) {
            c->m_started = true;
            NoteRunnable(*c);
            Call(*c, "Start", [&] { c->Start(); });
        }
    }
    m_startQueue.clear();
}

// Only the components whose class overrides one of the steps are walked (in the order they were
// added, as the callback list has them), and each only for the steps it overrides.
void World::RunPhase(void (Component::*callback)(), std::uint8_t phase, const char* what) {
    const std::size_t count = m_stepped.size();
    for (std::size_t i = 0; i < count; ++i) {
        if ((m_runnable[i] & phase) == 0) {
            continue;
        }
        Component* c = m_stepped[i];
        if (c != nullptr && c->m_started && c->m_activeAndEnabled) {
            Call(*c, what, [&] { (c->*callback)(); });
        }
    }
}

void World::RunFixedUpdate() {
    RunPhase(&Component::FixedUpdate, ComponentPhases::kFixedUpdate, "FixedUpdate");
}
void World::RunUpdate() {
    RunPhase(&Component::Update, ComponentPhases::kUpdate, "Update");
}
void World::RunLateUpdate() {
    RunPhase(&Component::LateUpdate, ComponentPhases::kLateUpdate, "LateUpdate");
}

void World::NoteRunnable(const Component& c) {
    if (c.m_stepSlot != static_cast<std::size_t>(-1)) {
        m_runnable[c.m_stepSlot] = c.m_started && c.m_activeAndEnabled ? c.m_phases : 0;
    }
}

void World::ForgetCallbacks(Component& c) {
    if (c.m_slot != static_cast<std::size_t>(-1)) {
        m_callbacks[c.m_slot] = nullptr;
        ++m_deadCallbacks;
    }
    if (c.m_stepSlot != static_cast<std::size_t>(-1)) {
        m_stepped[c.m_stepSlot] = nullptr;
        m_runnable[c.m_stepSlot] = 0;
    }
}

void World::EndOfFrame(double time) {
    for (std::size_t i = 0; i < m_delayed.size();) {
        if (m_delayed[i].due <= time) {
            Object* target = m_delayed[i].target.Get();
            m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
            RequestDestroy(target, 0.0f);
        } else {
            ++i;
        }
    }
    for (std::size_t i = 0; i < m_destroyQueue.size(); ++i) {
        Handle<Object> target = m_destroyQueue[i];
        DestroyNow(target.Get());
    }
    m_destroyQueue.clear();
    // Every walk skips an emptied slot, so the lists close up only once half of them are empty: a
    // frame that ends a few components no longer walks every component of the world.
    if (m_deadCallbacks * 2 >= m_callbacks.size()) {
        CompactCallbacks();
    }
}

void World::CompactCallbacks() {
    if (m_deadCallbacks == 0) {
        return;
    }
    std::size_t out = 0;
    for (Component* c : m_callbacks) {
        if (c != nullptr) {
            c->m_slot = out;
            m_callbacks[out++] = c;
        }
    }
    m_callbacks.resize(out);
    out = 0;
    for (std::size_t i = 0; i < m_stepped.size(); ++i) {
        if (Component* c = m_stepped[i]; c != nullptr) {
            c->m_stepSlot = out;
            m_runnable[out] = m_runnable[i];
            m_stepped[out++] = c;
        }
    }
    m_stepped.resize(out);
    m_runnable.resize(out);
    m_deadCallbacks = 0;
}

void World::BroadcastPause(bool paused) {
    const std::size_t count = m_callbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_callbacks[i];
        if (c != nullptr && c->m_activeAndEnabled) {
            Call(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
    }
}

void World::BroadcastQuit() {
    const std::size_t count = m_callbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_callbacks[i];
        if (c != nullptr && c->m_activeAndEnabled) {
            Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
    }
}

void World::DestroyAll() {
    // Scenes, then the kept scene, then templates; a few passes in case callbacks create more.
    for (int pass = 0; pass < 8 && !m_objects.empty(); ++pass) {
        for (auto& s : m_scenes) {
            DestroyScene(*s);
        }
        DestroyScene(*m_keptScene);
        while (!m_templates.empty()) {
            DestroyObjectTree(*m_templates.back());
        }
    }
    m_startQueue.clear();
    m_destroyQueue.clear();
    m_delayed.clear();
    CompactCallbacks();
}

}  // namespace kestrow::engine::detail
