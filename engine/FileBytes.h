#pragma once
// Reading a whole file in one go, into a buffer of its size (content assets, bundles, stored
// downloads, the preferences, local documents). Only regular files are read: a folder, a FIFO or a
// device in a file's place is unreadable, found before it is opened and opened without blocking,
// so a planted FIFO cannot hold the client.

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

// Moves an unreadable file (or whatever stands in its place) out of the way, to the first free
// "<file>.unreadable" or "<file>.unreadable.N" beside it, so it is kept for a look and the next
// write finds the name free. The new path, or nothing when it could not be moved (`error` says why).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string* error = nullptr);

}  // namespace kestrow::engine
