#pragma once
// Text and byte assets read by logical path ("Preload/ModuleInfo") from the content folder. A path
// names a file either exactly or by its name without extension. Paths that are absolute or climb out
// of the folder ("..") are refused: content is data, not a way to read arbitrary files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::engine {

class ContentFolder {
public:
    ContentFolder() = default;
    explicit ContentFolder(std::filesystem::path root) : m_root(std::move(root)) {}

    const std::filesystem::path& root() const { return m_root; }
    // The file a logical path names, or nothing (refused paths and missing files; refusals are logged).
    std::optional<std::filesystem::path> Resolve(std::string_view logicalPath) const;
    bool Exists(std::string_view logicalPath) const { return Resolve(logicalPath).has_value(); }
    std::optional<std::string> ReadText(std::string_view logicalPath) const;
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view logicalPath) const;

private:
    std::filesystem::path m_root;
};

// Facade over the current engine's content folder.
struct ContentAssets {
    static bool Exists(std::string_view logicalPath);
    static std::optional<std::string> ReadText(std::string_view logicalPath);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view logicalPath);
};

}  // namespace kestrow::engine
