/*
 * Finds or creates the state in a registry and runs its scale queue. Queue pairs a dense list of
 * entries with a hash table of positions, so a repeated request finds its entry without a scan.
 * Apply walks the list in order, then resets both together, since the table means nothing without
 * the list.
 */
#include "app/ui/UIHelperState.h"

#include <algorithm>

#include "framework/registry/GameFacade.h"

namespace kestrow::app {

using engine::Vector3;

UIHelperState* UIHelperState::In(const framework::RegistryBase* registry) {
    return registry != nullptr ? static_cast<UIHelperState*>(registry->FindService(typeid(UIHelperState)))
                               : nullptr;
}

UIHelperState& UIHelperState::MakeIn(framework::RegistryBase& registry) {
    if (UIHelperState* state = In(registry)) {
        return *state;
    }
    return *static_cast<UIHelperState*>(
        registry.SetService(typeid(UIHelperState), std::make_shared<UIHelperState>()));
}

UIHelperState* CurrentUIHelperState() {
    framework::RegistryBase* registry = framework::RegistryBase::Current();
    return registry != nullptr ? &UIHelperState::MakeIn(*registry) : nullptr;
}

UIHelperState* FindCurrentUIHelperState() {
    return UIHelperState::In(framework::RegistryBase::Current());
}

// The low bits of the product depend only on the low bits of the key, so seven are dropped before
// the mask.
std::size_t UIHelperState::Slot(const void* key) const {
    std::size_t h = reinterpret_cast<std::uintptr_t>(key);
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    return (h >> 7) & (m_index.size() - 1);
}

void UIHelperState::Queue(engine::Transform& transform, const Vector3& scale) {
    // This must come before any probe: an empty table has no slot to look at. With 64 slots the
    // 32nd entry still fits (2 * 32 = 64); the next call finds 64 < 66 and doubles to 128.
    if (m_index.size() < 2 * (m_entries.size() + 1)) {
        // Grow and re-index; capacity is kept across frames, so steady frames never allocate.
        m_index.assign(std::max<std::size_t>(64, m_index.size() * 2), -1);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            std::size_t s = Slot(m_entries[i].transform.Block().get());
            while (m_index[s] != -1) {
                s = (s + 1) & (m_index.size() - 1);
            }
            m_index[s] = static_cast<std::int32_t>(i);
        }
    }
    engine::Handle<engine::Transform> handle(transform);
    const void* key = handle.Block().get();
    std::size_t s = Slot(key);
    while (m_index[s] != -1) {
        ScaleEntry& entry = m_entries[static_cast<std::size_t>(m_index[s])];
        if (entry.transform.Block().get() == key) {
            entry.scale = scale;  // the last wish of the frame wins
            return;
        }
        s = (s + 1) & (m_index.size() - 1);
    }
    // The size before the push is the position the new entry will get, so this line has to come
    // first.
    m_index[s] = static_cast<std::int32_t>(m_entries.size());
    m_entries.push_back({std::move(handle), scale});
}

void UIHelperState::Apply() {
    for (ScaleEntry& entry : m_entries) {
        if (engine::Transform* t = entry.transform.Get()) {
            if (!(t->localScale() == entry.scale)) {
                t->SetLocalScale(entry.scale);
            }
        }
    }
    m_entries.clear();
    // Positions left over from this round would point past the end of the emptied list.
    std::fill(m_index.begin(), m_index.end(), -1);
}

}  // namespace kestrow::app
