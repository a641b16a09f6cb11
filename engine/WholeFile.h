#pragma once
// Reading a file's whole content at once, in one read into a buffer of its size: content
// assets, the preferences and the local documents all come in through it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::engine {

// Empty when the file cannot be opened or not be read whole (a read error, a file that shrank
// while it was read); the caller says what the file was for.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::filesystem::path& file);

}  // namespace kestrow::engine
