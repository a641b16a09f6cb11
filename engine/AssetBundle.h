#pragma once
// The engine's asset bundles: one file holding named assets (text, bytes, templates, sprite and
// atlas records), optionally zstd-compressed each, with a scene-bundle flag.
//
// File layout (little-endian):
//   "KSTB" | u16 version (1) | u16 flags (bit 0: scene bundle) | u32 asset count
//   per asset: u16 name length | name (UTF-8) | u8 kind | u8 compression (0 none, 1 zstd)
//              | u32 size | u32 stored size | u64 offset into the data region
//   data region
// Opening checks the whole table (bounds, limits, unique names) before anything is used; an
// asset's body is checked (decompressed to exactly its size) when it is first loaded.
//
// Assets are shared handles: they stay valid while anyone holds them, also after the bundle is
// unloaded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrow::engine {

// AudioClip: a clip's header (engine/audio/AudioClipAsset.h); nothing is heard, so no samples.
enum class AssetKind : std::uint8_t {
    Text = 0,
    Bytes = 1,
    Template = 2,
    Sprite = 3,
    Atlas = 4,
    AudioClip = 5
};

class Asset {
public:
    Asset(std::string name, AssetKind kind, std::vector<std::uint8_t> bytes)
        : m_name(std::move(name)), m_kind(kind), m_bytes(std::move(bytes)) {}

    const std::string& name() const { return m_name; }
    AssetKind kind() const { return m_kind; }
    bool isText() const { return m_kind == AssetKind::Text; }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::string_view text() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }

private:
    std::string m_name;
    AssetKind m_kind;
    std::vector<std::uint8_t> m_bytes;
};

using AssetPtr = std::shared_ptr<const Asset>;

class AssetBundle {
public:
    static constexpr std::uint32_t kMaxAssets = 65536;
    static constexpr std::uint32_t kMaxAssetSize = 256u << 20;

    // Nothing when the data is not a well-formed bundle; `error` says why.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> data,
                                                       std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file,
                                                     std::string* error = nullptr);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool isStreamedSceneAssetBundle() const { return m_scene; }
    bool isUnloaded() const { return m_unloaded; }

    std::size_t assetCount() const { return m_entries.size(); }
    std::vector<std::string> GetAllAssetNames() const;
    // Names match without regard to ASCII case.
    bool Contains(std::string_view assetName) const;
    // Nothing when absent, broken (logged) or after Unload.
    AssetPtr LoadAsset(std::string_view assetName);
    // Every asset in file order; broken ones are left out (logged).
    std::vector<AssetPtr> LoadAllAssets();
    // Closes the bundle. Assets already handed out stay valid with their holders;
    // `unloadAllLoadedObjects` also drops the bundle's own cache of them.
    void Unload(bool unloadAllLoadedObjects);

private:
    struct Entry {
        std::string name;
        AssetKind kind;
        std::uint8_t compression;
        std::uint32_t size;
        std::uint32_t stored;
        std::uint64_t offset;
        AssetPtr loaded;
    };

    AssetPtr Load(Entry& entry);

    std::string m_name;
    bool m_scene = false;
    bool m_unloaded = false;
    std::vector<std::uint8_t> m_data;
    std::size_t m_dataStart = 0;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_byName;  // lower-case name to entry
};

// Builds a bundle file (the bundler, tests, benchmarks).
class AssetBundleWriter {
public:
    void SetScene(bool scene) { m_scene = scene; }
    // `compress` stores the asset zstd-compressed when that makes it smaller.
    void Add(std::string name, AssetKind kind, std::span<const std::uint8_t> bytes, bool compress = false);
    void Add(std::string name, std::string_view text, bool compress = false) {
        Add(std::move(name), AssetKind::Text,
            {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, compress);
    }
    std::vector<std::uint8_t> Write() const;

private:
    struct Item {
        std::string name;
        AssetKind kind;
        std::uint8_t compression;
        std::uint32_t size;
        std::vector<std::uint8_t> stored;
    };
    std::vector<Item> m_items;
    bool m_scene = false;
};

}  // namespace kestrow::engine
