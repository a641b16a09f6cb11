#pragma once
// Named throttles: a callback runs at most once per interval, so the hall does not repeat the
// same refresh request. Times are the engine's game time. An object, not a process-wide table:
// the live registry owns the one instance that the login state (which clears it at every entry)
// and the hall's requests share. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/base/Callback.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::app {

class IntervalSend {
public:
    // `registry`'s throttles, made on first use and gone with the registry. Throws for no
    // registry.
    static IntervalSend& Get(framework::RegistryBase* registry);
    // `registry`'s throttles when any were made, else null (also for no registry).
    static IntervalSend* Find(const framework::RegistryBase* registry);

    // The first call with `name` counts its last run as now + initOffset; every call runs its own
    // `callback` when at least `interval` seconds have passed since the last run. Only times are
    // kept: a callback kept from an earlier call could reach a proxy of an earlier login.
    void Do(std::string_view name, const framework::Callback<>& callback, float interval, float initOffset);
    // Forgets every name: each starts again with its next call.
    void Clear();

private:
    // Looks names up as views: a throttled call each frame makes no string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    // Last run per name, in game time.
    std::unordered_map<std::string, float, NameHash, std::equal_to<>> m_lastRuns;
};

}  // namespace kestrow::app
