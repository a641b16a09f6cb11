#pragma once
// The UI library's per-registry state: the deferred show queue, the battle camera and the device
// facts the quality manager pushes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/UIFaces.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "framework/util/Singleton.h"

namespace kestrow::app {

// The per-registry state of the library.
// unpatchable: plain state the library's operations keep; the operations carry the slots.
class UIHelperState : public framework::Singleton<UIHelperState> {
public:
    // `registry`'s state, or nullptr (also for no registry).
    static UIHelperState* In(const framework::RegistryBase* registry);
    static UIHelperState* In(const framework::RegistryBase& registry) { return In(&registry); }
    // `registry`'s state, made on first use.
    static UIHelperState& MakeIn(framework::RegistryBase& registry);

    // The deferred scale queue, in insertion order; one entry per transform.
    struct ScaleEntry {
        engine::Handle<engine::Transform> transform;
        engine::Vector3 scale;
    };
    void Queue(engine::Transform& transform, const engine::Vector3& scale);
    void Apply();
    std::size_t queued() const { return m_entries.size(); }

    std::weak_ptr<IUIBattleCamera> battleCamera;
    // Pushed by the quality manager: its level (none while there is no manager) and whether the
    // device reads ETC2 textures without unpacking them.
    std::optional<int> qualityLevel;
    bool etc2Supported = true;

private:
    std::size_t Slot(const void* key) const;

    std::vector<ScaleEntry> m_entries;
    std::vector<std::int32_t> m_index;  // open addressing over m_entries, -1 free
};

// The state of the registry stepping its frame, made on first use; nullptr without one. Only for
// the static forms that are handed no state.
UIHelperState* CurrentUIHelperState();
// The same, never made: nullptr while that registry has none.
UIHelperState* FindCurrentUIHelperState();

}  // namespace kestrow::app
