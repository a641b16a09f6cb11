#pragma once
// The one hash from names to ids (animator parameters and states, shader properties): FNV-1a over
// the UTF-8 bytes, stable across runs and builds, so ids may be kept in tables.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace kestrow::engine {

// The hash of the parts one after the other, as of their joined text ("Layer" "." "State"),
// without making it.
constexpr int NameHash(std::initializer_list<std::string_view> parts) {
    std::uint32_t h = 2166136261u;
    for (std::string_view part : parts) {
        for (char c : part) {
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        }
    }
    return static_cast<int>(h);
}

constexpr int NameHash(std::string_view name) {
    return NameHash({name});
}

}  // namespace kestrow::engine
