/*
 * On Awake or on request, adopts a direct child that carries the template's component type or,
 * failing that, copies the template under this transform. The component found is kept in m_ins,
 * and while that is set later calls change nothing; without a template nothing is made.
 */
#include "app/ui/PrefabInstantiate.h"

#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

PrefabInstantiate::PrefabInstantiate() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PrefabInstantiate);
}

void PrefabInstantiate::Awake() {
    Instantiate();
}

void PrefabInstantiate::Instantiate() {
    KESTROW_PATCHABLE(PrefabInstantiate, Instantiate);
    const engine::Component* prefab = rawPrefab.Get();
    if (prefab == nullptr) {
        return;
    }
    // Taken through the dereferenced pointer, so this is the template's dynamic type; the match is
    // exact and a subclass does not count.
    const std::type_info& wanted = typeid(*prefab);
    if (!m_ins) {
        for (const engine::Transform* child : transform().children()) {
            const engine::GameObject& go = child->gameObject();
            for (std::size_t i = 0; i < go.componentCount(); ++i) {
                engine::Component& c = go.GetComponentAt(i);
                if (typeid(c) == wanted) {
                    m_ins = &c;  // the last such child wins
                    break;
                }
            }
        }
    }
    if (m_ins) {
        return;
    }
    engine::GameObject& copy = engine::Object::Instantiate(prefab->gameObject(), &transform());
    copy.SetName(prefab->gameObject().name());
    // The copy is switched on whatever the template's own active state.
    copy.SetActive(true);
    if (resetPos) {
        copy.transform().SetLocalPosition(engine::Vector3::zero());
    }
    for (std::size_t i = 0; i < copy.componentCount(); ++i) {
        engine::Component& c = copy.GetComponentAt(i);
        if (typeid(c) == wanted) {
            m_ins = &c;
            break;
        }
    }
}

void PrefabInstantiate::RemapReferences(const engine::InstantiateMap& map) {
    m_ins = map.Remap(m_ins);
}

}  // namespace kestrow::app
