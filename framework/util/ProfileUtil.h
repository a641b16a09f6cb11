#pragma once

#include <cstdint>
#include <unordered_map>

namespace kestrow::framework {

// Holder of network profiling; the hook does nothing.
class ProfileUtil {
public:
    struct NetworkUsage {};

    static inline std::unordered_map<std::int32_t, NetworkUsage> s_networkSend;
    static inline std::unordered_map<std::int32_t, NetworkUsage> s_networkReceive;
    static inline float s_beginNetworkProfileTime = 0.0f;
    static inline bool s_startProfile = true;

    static void EndNetworkProfile() {}
};

}  // namespace kestrow::framework
