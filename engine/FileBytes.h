#pragma once
// Reading a whole file in one go, into a buffer of its size (content assets, bundles, stored
// downloads, the preferences, local documents).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::engine {

// The file's bytes, or nothing when it cannot be opened or read whole (`error` says why).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                       std::string* error = nullptr);
// The same as text.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace kestrow::engine
