#pragma once
// Bundle sets for the asset tests: bundles written into a folder with a manifest signed by a key
// pair of the test's own, plus helpers for the packaged and downloaded lists.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/AtomicFile.h"
#include "engine/BundleManifest.h"

namespace kestrow::testing {

struct BundleSpec {
    std::string name{};  // bundle file name, "ui/hall.bytes"
    std::vector<std::pair<std::string, std::string>> texts{};
    std::vector<std::string> dependencies{};
    bool scene = false;
};

class BundleSet {
public:
    explicit BundleSet(engine::SigningKeyPair keys) : m_keys(keys) {}

    void Add(BundleSpec spec) { m_specs.push_back(std::move(spec)); }

    std::vector<std::uint8_t> BundleBytes(const BundleSpec& spec) const {
        engine::AssetBundleWriter writer;
        writer.SetScene(spec.scene);
        for (const auto& [name, text] : spec.texts) {
            writer.Add(name, text);
        }
        return writer.Write();
    }

    engine::BundleManifest Manifest(std::int64_t buildTime = 0) const {
        engine::BundleManifest manifest;
        manifest.SetBuildTime(buildTime);
        for (const auto& spec : m_specs) {
            const auto bytes = BundleBytes(spec);
            manifest.Add({spec.name, engine::Hash128::Of(bytes), bytes.size(), spec.dependencies});
        }
        return manifest;
    }

    engine::Hash128 HashOf(const std::string& name) const { return Manifest().GetAssetBundleHash(name); }

    // Writes every bundle and the manifest file "<platform>.bytes" into `folder`.
    void WriteTo(const std::filesystem::path& folder, const std::string& platform = "Linux") const {
        for (const auto& spec : m_specs) {
            Write(folder / spec.name, BundleBytes(spec));
        }
        Write(folder / (platform + ".bytes"), Manifest().Write(m_keys.secretKey));
    }

    static void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        Write(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    std::vector<BundleSpec>& specs() { return m_specs; }
    const engine::SigningKeyPair& keys() const { return m_keys; }

private:
    engine::SigningKeyPair m_keys;
    std::vector<BundleSpec> m_specs;
};

// A file list JSON: [[name, hash], ...] with a build time.
inline std::string FileListJson(std::int64_t buildTime,
                                const std::vector<std::pair<std::string, engine::Hash128>>& files) {
    std::string out = "{\"buildTimeLong\":" + std::to_string(buildTime) + ",\"fileList\":[";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out +=
            (i ? "," : "") + std::string("[\"") + files[i].first + "\",\"" + files[i].second.ToHex() + "\"]";
    }
    return out + "]}";
}

}  // namespace kestrow::testing
