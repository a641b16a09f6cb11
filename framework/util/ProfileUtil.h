#pragma once

#include <cstdint>
#include <unordered_map>

#include "framework/util/Singleton.h"

namespace kestrow::framework {

// Holder of network profiling, a service of the registry (it goes with it); the hook does nothing.
class ProfileUtil : public Singleton<ProfileUtil> {
public:
    struct NetworkUsage {};

    std::unordered_map<std::int32_t, NetworkUsage> s_networkSend;
    std::unordered_map<std::int32_t, NetworkUsage> s_networkReceive;
    float s_beginNetworkProfileTime = 0.0f;
    bool s_startProfile = true;

    static void EndNetworkProfile() {}
};

}  // namespace kestrow::framework
