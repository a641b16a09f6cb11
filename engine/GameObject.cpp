/*
 * Implements scene objects as a thin layer over the world that holds them, plus searches by name,
 * path and tag and the layer name table. Creation, activation and attaching components are passed
 * to the world. The searches start from the root objects and go depth first, leaving out inactive
 * branches. Creating objects and looking up layer names go through the current engine, while an
 * existing object uses the world it was built with.
 */
#include "engine/GameObject.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/detail/World.h"
#include "engine/rendering/RenderState.h"

namespace kestrow::engine {

GameObject::GameObject(detail::World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().world().CreateObject(std::move(name), parent, false);
}

GameObject& GameObject::CreateTemplate(std::string name) {
    return Engine::Current().world().CreateObject(std::move(name), nullptr, true);
}

// A number outside 0..31 is logged and the old layer stays; the range matches the bits of the int
// that GetMask builds.
void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError(fmt::format("SetLayer: layer {} of \"{}\" is outside 0..31", layer, m_name));
        return;
    }
    m_layer = layer;
}

void GameObject::SetActive(bool active) {
    m_world->SetActive(*this, active);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    return m_world->Attach(*this, std::move(component));
}

// The number is the world's, not one kept for this object.
std::uint64_t GameObject::hierarchyVersion() const {
    return m_world->structureVersion();
}

namespace {

// Checks an object before its children, and one child's whole subtree before the next child. An
// inactive object ends the search of its branch.
GameObject* FindByName(GameObject& go, std::string_view name) {
    if (!go.activeInHierarchy()) {
        return nullptr;
    }
    if (go.name() == name) {
        return &go;
    }
    for (Transform* child : go.transform().children()) {
        if (GameObject* found = FindByName(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

void CollectWithTag(GameObject& go, std::string_view tag, std::vector<GameObject*>& out) {
    if (!go.activeInHierarchy()) {
        return;
    }
    if (go.CompareTag(tag)) {
        out.push_back(&go);
    }
    for (Transform* child : go.transform().children()) {
        CollectWithTag(child->gameObject(), tag, out);
    }
}

}  // namespace

// Without a slash the name may match at any depth; with one, the path starts at a root. "/A/B/C"
// loses its leading slash and splits into first "A" and rest "B/C".
GameObject* GameObject::Find(std::string_view nameOrPath) {
    const auto roots = detail::AllRootObjects();
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (GameObject* root : roots) {
            if (GameObject* found = FindByName(*root, nameOrPath)) {
                return found;
            }
        }
        return nullptr;
    }
    std::string_view path = nameOrPath;
    if (path.front() == '/') {
        path.remove_prefix(1);
    }
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Roots may share a name, so one that lacks the rest of the path does not end the search.
    for (GameObject* root : roots) {
        if (root->name() != first || !root->activeInHierarchy()) {
            continue;
        }
        if (rest.empty()) {
            return root;
        }
        // An inactive hit is passed over, and the search goes on with the next root, not with
        // another match under this one.
        if (Transform* t = root->transform().Find(rest);
            t != nullptr && t->gameObject().activeInHierarchy()) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

void GameObject::SetTag(std::string tag) {
    m_tag = std::move(tag);
    // The tag is stored even with no engine current; otherwise the camera change count rises on
    // every call, even for an unchanged tag.
    if (Engine* engine = Engine::TryCurrent()) {
        ++engine->rendering().cameraChanges;
    }
}

// Collects every match and returns the first in hierarchy order, so it costs a full walk.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : detail::AllRootObjects()) {
        CollectWithTag(*root, tag, out);
    }
    return out;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Turned away here so that an empty name cannot match a slot whose name is empty.
    if (name.empty()) {
        return -1;
    }
    auto& names = Engine::Current().world().layerNames();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) {
        return {};
    }
    return Engine::Current().world().layerNames()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    // A layer outside the table is ignored without a log entry.
    if (layer >= 0 && layer <= 31) {
        Engine::Current().world().layerNames()[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // Each known name sets the bit of its layer: layers 3 and 5 give 8 | 32 = 40. Unknown
            // names add nothing, so a list without known names gives 0.
            mask |= 1 << layer;
        }
    }
    return mask;
}

Engine& GameObject::engine() const {
    return m_world->engine();
}

}  // namespace kestrow::engine
