#pragma once
// The bundle manifest: every bundle file of a build with its 128-bit content hash, its length and
// its direct dependencies, signed with Ed25519. A manifest is only used after its signature checks
// against the public key the client trusts.
//
// File layout (little-endian):
//   "KSTM" | u16 version (1) | u16 reserved (0) | i64 build time | u32 bundle count
//   per bundle: u16 name length | name | 16-byte hash | u64 length | u16 dependency count
//               | per dependency: u16 length | name
//   64-byte Ed25519 signature of every byte before it
//
// Bundle names become file names: only relative lower-case names of [a-z0-9_.-/] without empty,
// "." or ".." parts are accepted; every dependency must name a listed bundle.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Hash128.h"

namespace kestrow::engine {

using SigningPublicKey = std::array<std::uint8_t, 32>;
using SigningSecretKey = std::array<std::uint8_t, 64>;

struct SigningKeyPair {
    SigningPublicKey publicKey{};
    SigningSecretKey secretKey{};
    static SigningKeyPair Generate();
};

// A name that is safe to use as a relative file name under a bundle folder.
bool IsSafeBundleName(std::string_view name);

class BundleManifest {
public:
    struct Entry {
        std::string name;
        Hash128 hash;
        std::uint64_t length = 0;
        std::vector<std::string> dependencies;
    };

    // Checks the signature, then reads the manifest. Nothing on any failure; `error` says why.
    static std::optional<BundleManifest> Read(std::span<const std::uint8_t> data, const SigningPublicKey& key,
                                              std::string* error = nullptr);
    // Reads the body of a manifest without its signature (the fuzz target, the bundler's checks).
    static std::optional<BundleManifest> ReadBody(std::span<const std::uint8_t> body,
                                                  std::string* error = nullptr);

    // The signed file.
    std::vector<std::uint8_t> Write(const SigningSecretKey& key) const;
    void Add(Entry entry);
    void SetBuildTime(std::int64_t fileTime) { m_buildTime = fileTime; }

    std::int64_t buildTime() const { return m_buildTime; }
    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* Find(std::string_view name) const;
    std::vector<std::string> GetAllAssetBundles() const;
    // The zero hash for a bundle the manifest does not list.
    Hash128 GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    // Bundles that can reach themselves through their dependencies (reported, not refused: the
    // loader's walks stop where a path meets itself).
    std::vector<std::string> FindCycles() const;

private:
    std::vector<std::uint8_t> WriteBody() const;

    std::int64_t m_buildTime = 0;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

}  // namespace kestrow::engine
