#pragma once
// The components of one type that a run driver looks at every frame: found again only when the
// world's structure changed (an object made, destroyed or moved, a component added or removed)
// instead of a search of the whole scene each frame, and kept as handles, so one that goes reads
// empty. They are offered as Object::FindObjectsOfType<T>() lists them: active ones, in its order.

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace kestrow::app {

template <class T>
class RunScan {
public:
    // Calls visit(T&) on each until it returns true; `anchor` is any object of the world.
    template <class Visit>
    void Any(const engine::GameObject& anchor, Visit&& visit) {
        if (const std::uint64_t version = anchor.hierarchyVersion(); !m_scanned || version != m_version) {
            m_scanned = true;
            m_version = version;
            m_found.clear();
            for (T* item : engine::Object::FindObjectsOfType<T>(true)) {
                m_found.emplace_back(item);
            }
        }
        for (const engine::Handle<T>& kept : m_found) {
            T* item = kept.Get();
            if (item != nullptr && item->gameObject().activeInHierarchy() && visit(*item)) {
                return;
            }
        }
    }

private:
    std::vector<engine::Handle<T>> m_found;
    std::uint64_t m_version = 0;
    bool m_scanned = false;
};

}  // namespace kestrow::app
