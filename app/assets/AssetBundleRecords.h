#pragma once
// The small records the content build produces for the asset storage and the asset loader: file
// lists (bundle names with content hashes and a build time), the asset server's timestamp, the
// folder map from logical paths to bundles, the preload rules and the per-quality settings row.
// JSON members are matched by name without regard to case; missing members keep their defaults.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Hash128.h"
#include "framework/util/DateTime.h"

namespace kestrow::app {

using engine::Hash128;

// The asset server's build time: one signed 64-bit decimal (a Windows file time), white space
// around it allowed. Nothing for any other text.
std::optional<std::int64_t> ParseTimestamp(std::string_view text);
// A Windows file time as a date (UTC); times beyond the calendar's ends are held at them.
framework::DateTime FileTimeToDateTime(std::int64_t fileTime);

class AssetBundleFileList {
public:
    std::int64_t buildTimeLong = 0;
    std::vector<std::pair<std::string, std::string>> fileList;  // [bundle file name, hash text]

    // Derived by Init, never stored.
    framework::DateTime buildTime;
    std::vector<Hash128> hashList;

    // Nothing when the text is not a file list (the reason in `error`).
    static std::optional<AssetBundleFileList> FromJson(std::string_view text, std::string* error = nullptr);
    // Compact JSON of the stored members.
    std::string ToJson() const;

    void Init();
    bool IsInvalid() const { return hashList.size() != fileList.size(); }
    // True when `hash` is zero, the path is not indexed, or its stored hash differs.
    bool IsInvalid(std::string_view path, const Hash128& hash) const;
    Hash128 GetFileHash(std::string_view path) const;
    void AddFileHash(std::string_view path, const Hash128& hash);

private:
    std::unordered_map<std::string, std::size_t> m_fileIndexDict;
};

struct AssetBundleFolderInfoItem {
    std::string assetBundlePath;  // as the manifest names it, without ".bytes"
    std::string relativePath;     // the asset's name inside that bundle
};

class AssetBundleFolderInfo {
public:
    std::optional<std::vector<std::string>> filePath;
    std::optional<std::vector<AssetBundleFolderInfoItem>> folderItem;

    static std::optional<AssetBundleFolderInfo> FromJson(std::string_view text, std::string* error = nullptr);
    void Init();
    const AssetBundleFolderInfoItem* GetItem(std::string_view filePath) const;

private:
    std::unordered_map<std::string, AssetBundleFolderInfoItem> m_folders;
};

enum class EAssetBundlePreloadRule : std::int32_t {
    UpdateOnGameStart = 0,
    PreloadOnHall = 1,
    PreloadOnGameplay = 2,
    DownloadFromRemote = 3,
    UnloadManually = 4,
};

struct AssetBundlePreloadItems {
    std::vector<std::string> preloadNames;
};

class AssetBundlePreloadFileList {
public:
    std::optional<std::vector<EAssetBundlePreloadRule>> rules;
    std::optional<std::vector<AssetBundlePreloadItems>> items;
    std::unordered_set<std::string> unloadManuallyFiles;  // derived by Init

    static std::optional<AssetBundlePreloadFileList> FromJson(std::string_view text,
                                                              std::string* error = nullptr);
    void Init();
    // The first listing of the rule, or nothing.
    const std::vector<std::string>* Get(EAssetBundlePreloadRule rule) const;
};

// One row of per-quality platform settings of the quality rules asset.
struct PlatformQualityConfig {
    enum class PlayerType : std::int32_t { None = 0, Main = 1, Others = 2, All = 3 };

    bool resolution = false;
    bool UISibling = false;
    float resolutionRatio = 0.0f;
    float weaponDistance = 0.0f;
    std::int32_t pPoolSize = 0;
    std::int32_t maxP = 0;
    std::int32_t UIM = 0;
    bool UIH = false;
    bool UIE = false;
    float UIA = 0.0f;
    float audioDistFactor = 0.0f;
    PlayerType footStep = PlayerType::None;
    PlayerType weaponAnim = PlayerType::None;
    PlayerType reload = PlayerType::None;
    std::int32_t shaderH = 0;
    std::int32_t shaderB = 0;

    static std::optional<PlatformQualityConfig> FromJson(const nlohmann::json& row);
};

}  // namespace kestrow::app
