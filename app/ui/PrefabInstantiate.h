#pragma once
// A placeholder that makes an instance of its template in its own place on demand and hands out
// the instance's component. The template's component type is the type looked for.

#include <stdexcept>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class PrefabInstantiate : public engine::Cloneable<PrefabInstantiate> {
public:
    PrefabInstantiate();

    engine::Handle<engine::Component> rawPrefab;
    bool resetPos = false;

    // Makes the instance when there is none: the last direct child carrying the template's
    // component type, else a copy of the template.
    void Instantiate();
    engine::Component* instance() const {
        KESTROW_PATCHABLE(PrefabInstantiate, instance);
        return m_ins.Get();
    }

    // The instance's component as T; nothing without an instance; another type throws.
    template <class T>
    T* GetIns() {
        Instantiate();
        engine::Component* ins = m_ins.Get();
        if (ins == nullptr) {
            return nullptr;
        }
        T* typed = dynamic_cast<T*>(ins);
        if (typed == nullptr) {
            throw std::bad_cast();
        }
        return typed;
    }

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<engine::Component> m_ins;
};

}  // namespace kestrow::app
