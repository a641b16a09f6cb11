#pragma once
// Reading a whole file in one go (bundles, stored downloads, local documents).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::engine {

// The file's bytes, or nothing when it cannot be opened or read (`error` says why).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                       std::string* error = nullptr);

}  // namespace kestrow::engine
