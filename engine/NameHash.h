#pragma once
// The one hash from names to ids (animator parameters and states, shader properties): FNV-1a over
// the UTF-8 bytes, stable across runs and builds, so ids may be kept in tables.

#include <cstdint>
#include <string_view>

namespace kestrow::engine {

constexpr int NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace kestrow::engine
