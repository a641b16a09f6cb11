/*
 * Reads and writes a bundle: a fixed header, a table of assets, then their bytes back to back.
 * LoadFromMemory checks the header, the table and the data ranges before it returns a bundle, and
 * Load relies on those checks when it unpacks an asset on first request and caches it. Unload
 * drops the raw bytes, after which lookups and loads come back empty. AssetBundleWriter produces
 * the same layout, so the field order in Write and LoadFromMemory must change together, along with
 * the version.
 */
#include "engine/AssetBundle.h"

#include <fmt/format.h>
#include <zstd.h>

#include <algorithm>

#include "engine/AsciiText.h"
#include "engine/BinaryIO.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace kestrow::engine {

namespace {

constexpr std::uint8_t kMagic[4] = {'K', 'S', 'T', 'B'};
constexpr std::uint16_t kVersion = 1;
// These values are stored in files, so they must keep their meaning. kZstd must also stay the
// highest, because the table check refuses anything above it.
constexpr std::uint8_t kStored = 0;
constexpr std::uint8_t kZstd = 1;

// Records the reason if the caller asked for one; `error` may be null.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> data, std::string* error) {
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle());
    detail::LeReader in(data);
    std::span<const std::uint8_t> magic;
    std::uint16_t version = 0;
    std::uint16_t flags = 0;
    std::uint32_t count = 0;
    if (!in.ReadBytes(4, magic) || !std::equal(magic.begin(), magic.end(), kMagic)) {
        Fail(error, "not a bundle file");
        return nullptr;
    }
    if (!in.Read(version) || !in.Read(flags) || !in.Read(count)) {
        Fail(error, "truncated header");
        return nullptr;
    }
    if (version != kVersion) {
        Fail(error, fmt::format("unknown bundle version {}", version));
        return nullptr;
    }
    // Checked before the reserve below, so a count read from the file cannot ask for unlimited
    // memory.
    if (count > kMaxAssets) {
        Fail(error, fmt::format("{} assets is more than {}", count, kMaxAssets));
        return nullptr;
    }
    // Only the lowest flag bit is read; the others are ignored.
    bundle->m_scene = (flags & 1u) != 0;
    bundle->m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        std::uint8_t kind = 0;
        if (!in.ReadString(entry.name) || !in.Read(kind) || !in.Read(entry.compression) ||
            !in.Read(entry.size) || !in.Read(entry.stored) || !in.Read(entry.offset)) {
            Fail(error, fmt::format("truncated table at asset {}", i));
            return nullptr;
        }
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos) {
            Fail(error, fmt::format("asset {} has no usable name", i));
            return nullptr;
        }
        // Takes AudioClip as the highest kind, so a kind added after it is refused until this line
        // changes. The size limit bounds the buffer Load allocates later, and an uncompressed
        // asset must store exactly its own size because Load copies it without another check.
        if (kind > static_cast<std::uint8_t>(AssetKind::AudioClip) || entry.compression > kZstd ||
            entry.size > kMaxAssetSize || (entry.compression == kStored && entry.stored != entry.size)) {
            Fail(error, fmt::format("asset \"{}\" has a bad description", entry.name));
            return nullptr;
        }
        entry.kind = static_cast<AssetKind>(kind);
        // Lookup ignores ASCII case, so "UI/Icon" and "ui/icon" count as the same asset and the
        // bundle is refused. The index is the place the entry takes in the push below.
        if (!bundle->m_byName.emplace(ToLowerAscii(entry.name), bundle->m_entries.size()).second) {
            Fail(error, fmt::format("asset \"{}\" is listed twice", entry.name));
            return nullptr;
        }
        bundle->m_entries.push_back(std::move(entry));
    }
    // Offsets in the table count from here, the first byte after the table.
    bundle->m_dataStart = in.position();
    const std::uint64_t dataSize = in.remaining();
    for (const auto& entry : bundle->m_entries) {
        // Compares by subtraction because offset + stored could wrap around. With 100 bytes of
        // data, offset 90 and stored 20, 20 > 10 refuses the asset.
        if (entry.offset > dataSize || entry.stored > dataSize - entry.offset) {
            Fail(error, fmt::format("asset \"{}\" lies outside the file", entry.name));
            return nullptr;
        }
    }
    // Moved only now, as the reader above works on `data`.
    bundle->m_data = std::move(data);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file,
                                                       std::string* error) {
    auto data = ReadFileBytes(file, error);
    return data ? LoadFromMemory(std::move(*data), error) : nullptr;
}

// Names come in table order with their original spelling, and are still listed after Unload
// because the table is kept.
std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

bool AssetBundle::Contains(std::string_view assetName) const {
    return !m_unloaded && m_byName.contains(ToLowerAscii(assetName));
}

// Null stands for an unloaded bundle, an unknown name and a damaged asset alike; only damage is
// logged.
AssetPtr AssetBundle::LoadAsset(std::string_view assetName) {
    if (m_unloaded) {
        return nullptr;
    }
    auto it = m_byName.find(ToLowerAscii(assetName));
    return it == m_byName.end() ? nullptr : Load(m_entries[it->second]);
}

std::vector<AssetPtr> AssetBundle::LoadAllAssets() {
    std::vector<AssetPtr> assets;
    if (m_unloaded) {
        return assets;
    }
    assets.reserve(m_entries.size());
    for (auto& entry : m_entries) {
        // Damaged assets are skipped, so the result can be shorter than GetAllAssetNames and must
        // not be matched to it by index.
        if (auto asset = Load(entry)) {
            assets.push_back(std::move(asset));
        }
    }
    return assets;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    m_unloaded = true;
    if (unloadAllLoadedObjects) {
        for (auto& entry : m_entries) {
            // Drops only the bundle's own reference; an asset that someone else still holds lives
            // on.
            entry.loaded.reset();
        }
    }
    m_data.clear();
    // Clearing alone would keep the capacity, and with it the memory.
    m_data.shrink_to_fit();
}

// Callers must check m_unloaded first, since the raw bytes are gone after Unload. A failure is not
// cached, so a damaged asset is tried and logged again at each request.
AssetPtr AssetBundle::Load(Entry& entry) {
    if (entry.loaded) {
        return entry.loaded;
    }
    const std::uint8_t* stored = m_data.data() + m_dataStart + entry.offset;
    std::vector<std::uint8_t> bytes;
    if (entry.compression == kStored) {
        bytes.assign(stored, stored + entry.stored);
    } else {
        const unsigned long long declared = ZSTD_getFrameContentSize(stored, entry.stored);
        // zstd reports an unknown size or a bad frame as values near the top of the 64-bit range,
        // which no permitted size equals, so this one comparison covers those cases too.
        if (declared != entry.size) {
            LogError(fmt::format("Bundle {}: asset \"{}\" is damaged (size)", m_name, entry.name));
            return nullptr;
        }
        bytes.resize(entry.size);
        const std::size_t n = ZSTD_decompress(bytes.data(), bytes.size(), stored, entry.stored);
        if (ZSTD_isError(n) || n != entry.size) {
            LogError(fmt::format("Bundle {}: asset \"{}\" is damaged", m_name, entry.name));
            return nullptr;
        }
    }
    // Strips a UTF-8 byte order mark so that text starts with its first real character. It has to
    // follow the size checks, because the asset ends up three bytes shorter than the table says.
    if (entry.kind == AssetKind::Text && bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB &&
        bytes[2] == 0xBF) {
        bytes.erase(bytes.begin(), bytes.begin() + 3);
    }
    entry.loaded = std::make_shared<const Asset>(entry.name, entry.kind, std::move(bytes));
    return entry.loaded;
}

// Copies the bytes, so the caller's buffer is free afterwards. Names are not checked here:
// LoadFromMemory refuses empty ones and those that differ only in ASCII case.
void AssetBundleWriter::Add(std::string name, AssetKind kind, std::span<const std::uint8_t> bytes,
                            bool compress) {
    Item item{std::move(name),
              kind,
              kStored,
              static_cast<std::uint32_t>(bytes.size()),
              {bytes.begin(), bytes.end()}};
    if (compress && !bytes.empty()) {
        std::vector<std::uint8_t> packed(ZSTD_compressBound(bytes.size()));
        const std::size_t n = ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 19);
        // The packed form is kept only when it is smaller. If 10 bytes pack to 19, the item stays
        // as kStored with its original 10.
        if (!ZSTD_isError(n) && n < bytes.size()) {
            packed.resize(n);
            item.stored = std::move(packed);
            item.compression = kZstd;
        }
    }
    m_items.push_back(std::move(item));
}

std::vector<std::uint8_t> AssetBundleWriter::Write() const {
    detail::LeWriter out;
    out.WriteBytes(kMagic);
    out.Write(kVersion);
    out.Write(static_cast<std::uint16_t>(m_scene ? 1 : 0));
    out.Write(static_cast<std::uint32_t>(m_items.size()));
    // Running total of the stored sizes: items of 10, 5 and 7 bytes get offsets 0, 10 and 15.
    std::uint64_t offset = 0;
    for (const auto& item : m_items) {
        out.WriteString(item.name);
        out.Write(static_cast<std::uint8_t>(item.kind));
        out.Write(item.compression);
        out.Write(item.size);
        out.Write(static_cast<std::uint32_t>(item.stored.size()));
        out.Write(offset);
        offset += item.stored.size();
    }
    // Must go through the items in the same order as the table loop, with nothing in between, or
    // the offsets would point at the wrong bytes.
    for (const auto& item : m_items) {
        out.WriteBytes(item.stored);
    }
    return std::move(out.bytes());
}

}  // namespace kestrow::engine
