#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::config {

// One asset of a group request: its path and its bytes, or nothing when it is absent.
struct TableAsset {
    std::string path;
    std::optional<std::vector<std::uint8_t>> bytes;
};

// Where the table manager gets its assets. Callbacks run on the main thread, at once or
// in a later frame; a group calls back once, with its members in request order.
class ITableAssetLoader {
public:
    virtual ~ITableAssetLoader() = default;

    virtual void LoadText(const std::string& path,
                          std::function<void(std::optional<std::string>)> onLoaded) = 0;
    virtual void LoadGroup(const std::vector<std::string>& paths,
                           std::function<void(std::vector<TableAsset>&)> onLoaded) = 0;
    // Synchronous forms, for the few callers that cannot wait.
    virtual std::optional<std::string> LoadTextSync(const std::string& path) = 0;
    virtual std::optional<std::vector<std::uint8_t>> LoadBytesSync(const std::string& path) = 0;
    // The asset's rows have been read; the loader may drop it.
    virtual void Release(const std::string& path) {}
};

// Serves assets from the engine's content folder, calling back at once.
class ContentFolderTableLoader final : public ITableAssetLoader {
public:
    void LoadText(const std::string& path, std::function<void(std::optional<std::string>)> onLoaded) override;
    void LoadGroup(const std::vector<std::string>& paths,
                   std::function<void(std::vector<TableAsset>&)> onLoaded) override;
    std::optional<std::string> LoadTextSync(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> LoadBytesSync(const std::string& path) override;
};

}  // namespace kestrow::config
