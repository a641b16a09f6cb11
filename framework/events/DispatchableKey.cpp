#include "framework/events/DispatchableKey.h"

#include <functional>

namespace kestrow::framework {

std::int32_t DispatchableKeyView::GetHashCode() const noexcept {
    // The key fills bits 8..31 over the sub-key; its top 8 bits are shifted out.
    const std::uint32_t numbers = static_cast<std::uint32_t>(subKey) | (static_cast<std::uint32_t>(key) << 8);
    const std::uint32_t nameHash =
        hasName ? static_cast<std::uint32_t>(std::hash<std::string_view>{}(eventName)) : 0u;
    return static_cast<std::int32_t>(numbers ^ nameHash);
}

bool operator!=(DispatchableKeyView a, DispatchableKeyView b) noexcept {
    if (a.hasName != b.hasName) {
        return true;
    }
    if (a.hasName && a.eventName != b.eventName) {
        return true;
    }
    return a.key != b.key || a.subKey != b.subKey;
}

}  // namespace kestrow::framework
