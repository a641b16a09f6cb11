/*
 * Reads, checks, writes and queries the signed list of bundles. Read splits off the trailing
 * signature, verifies it over the rest and only then hands that body to ReadBody, which parses it
 * and enforces the rules on names, duplicates and dependencies. Write goes the other way: it
 * serialises the entries and appends a signature of those bytes. Entries stay in file order in a
 * vector, with a name index beside it that Add keeps in step and the lookups and the cycle search
 * rely on.
 */
#include "engine/BundleManifest.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <functional>

#include "engine/BinaryIO.h"

namespace kestrow::engine {

namespace {

constexpr std::uint8_t kManifestMagic[4] = {'K', 'S', 'T', 'M'};
constexpr std::uint16_t kManifestVersion = 1;
constexpr std::size_t kSignatureSize = crypto_sign_BYTES;
constexpr std::size_t kMaxNameLength = 256;
// Tested before the entry loop, so an oversized count is refused before the first entry is read.
constexpr std::uint32_t kMaxBundles = 100000;

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

}  // namespace

SigningKeyPair SigningKeyPair::Generate() {
    Hash128::Of({});  // initialises libsodium
    SigningKeyPair pair;
    crypto_sign_keypair(pair.publicKey.data(), pair.secretKey.data());
    return pair;
}

bool IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) {
        return false;
    }
    for (char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '/';
        if (!ok) {
            return false;
        }
    }
    std::size_t start = 0;
    // The character test lets dots and slashes through, so "../x" gets this far and is caught here
    // as a part. "a//b" and "a/" fail on their empty part.
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        const auto part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<BundleManifest> BundleManifest::Read(std::span<const std::uint8_t> data,
                                                   const SigningPublicKey& key, std::string* error) {
    // first() and last() below need at least this many bytes; a shorter span would make the
    // subtraction wrap around.
    if (data.size() < kSignatureSize) {
        SetError(error, "manifest too short for its signature");
        return std::nullopt;
    }
    Hash128::Of({});  // initialises libsodium
    const auto body = data.first(data.size() - kSignatureSize);
    const auto signature = data.last(kSignatureSize);
    // The parser runs only on bytes that passed this check, so a changed byte in the body ends
    // here and not in a parse error.
    if (crypto_sign_verify_detached(signature.data(), body.data(), body.size(), key.data()) != 0) {
        SetError(error, "manifest signature does not verify");
        return std::nullopt;
    }
    return ReadBody(body, error);
}

std::optional<BundleManifest> BundleManifest::ReadBody(std::span<const std::uint8_t> body,
                                                       std::string* error) {
    detail::LeReader in(body);
    std::span<const std::uint8_t> magic;
    std::uint16_t version = 0;
    std::uint16_t reserved = 0;
    std::int64_t buildTime = 0;
    std::uint32_t count = 0;
    if (!in.ReadBytes(4, magic) || !std::equal(magic.begin(), magic.end(), kManifestMagic)) {
        SetError(error, "not a manifest");
        return std::nullopt;
    }
    if (!in.Read(version) || !in.Read(reserved) || !in.Read(buildTime) || !in.Read(count)) {
        SetError(error, "truncated manifest header");
        return std::nullopt;
    }
    if (version != kManifestVersion || count > kMaxBundles) {
        SetError(error, fmt::format("unsupported manifest (version {}, {} bundles)", version, count));
        return std::nullopt;
    }
    BundleManifest manifest;
    manifest.m_buildTime = buildTime;
    // Any failure inside the loop drops the whole manifest; a caller never gets a partly filled
    // one.
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        std::span<const std::uint8_t> hash;
        std::uint16_t depCount = 0;
        if (!in.ReadString(entry.name) || !in.ReadBytes(16, hash) || !in.Read(entry.length) ||
            !in.Read(depCount)) {
            SetError(error, fmt::format("manifest truncated at bundle {}", i));
            return std::nullopt;
        }
        std::copy(hash.begin(), hash.end(), entry.hash.bytes.begin());
        for (std::uint16_t d = 0; d < depCount; ++d) {
            std::string dep;
            if (!in.ReadString(dep)) {
                SetError(error, fmt::format("manifest truncated in the dependencies of \"{}\"", entry.name));
                return std::nullopt;
            }
            entry.dependencies.push_back(std::move(dep));
        }
        // Dependency names do not go through this test themselves. They are covered by the last
        // loop, which requires each to equal a listed name, and listed names have passed here.
        if (!IsSafeBundleName(entry.name)) {
            SetError(error, fmt::format("manifest names a bundle \"{}\" that is not a safe relative name",
                                        entry.name));
            return std::nullopt;
        }
        // Must come before Add, which would point the index at the second entry while the first
        // stayed in the list.
        if (manifest.m_index.contains(entry.name)) {
            SetError(error, fmt::format("manifest lists bundle \"{}\" twice", entry.name));
            return std::nullopt;
        }
        manifest.Add(std::move(entry));
    }
    if (in.remaining() != 0) {
        SetError(error, "manifest has bytes after its last bundle");
        return std::nullopt;
    }
    // Runs after all entries are in, because a bundle may depend on one listed later in the file.
    for (const auto& entry : manifest.m_entries) {
        for (const auto& dep : entry.dependencies) {
            if (!manifest.m_index.contains(dep)) {
                SetError(error,
                         fmt::format("bundle \"{}\" depends on unknown bundle \"{}\"", entry.name, dep));
                return std::nullopt;
            }
        }
    }
    return manifest;
}

// The index holds positions rather than pointers, so it stays right when the vector grows and
// moves its entries. The position is taken before the push, when the size equals the new entry's
// slot. Names are not checked here; ReadBody does that before calling.
void BundleManifest::Add(Entry entry) {
    m_index[entry.name] = m_entries.size();
    m_entries.push_back(std::move(entry));
}

// The field order and widths must match what ReadBody reads; a change to one needs the same change
// in the other.
std::vector<std::uint8_t> BundleManifest::WriteBody() const {
    detail::LeWriter out;
    out.WriteBytes(kManifestMagic);
    out.Write(kManifestVersion);
    // The reserved field: ReadBody reads past it without looking at its value.
    out.Write(static_cast<std::uint16_t>(0));
    out.Write(m_buildTime);
    out.Write(static_cast<std::uint32_t>(m_entries.size()));
    for (const auto& entry : m_entries) {
        out.WriteString(entry.name);
        out.WriteBytes(entry.hash.bytes);
        out.Write(entry.length);
        out.Write(static_cast<std::uint16_t>(entry.dependencies.size()));
        for (const auto& dep : entry.dependencies) {
            out.WriteString(dep);
        }
    }
    // bytes() returns a reference to the writer's buffer, so without the move the whole body would
    // be copied.
    return std::move(out.bytes());
}

std::vector<std::uint8_t> BundleManifest::Write(const SigningSecretKey& key) const {
    Hash128::Of({});  // initialises libsodium
    auto bytes = WriteBody();
    std::array<std::uint8_t, kSignatureSize> signature{};
    // Signs the body alone. The signature is appended afterwards, so that Read can cut it off and
    // verify the same bytes.
    crypto_sign_detached(signature.data(), nullptr, bytes.data(), bytes.size(), key.data());
    bytes.insert(bytes.end(), signature.begin(), signature.end());
    return bytes;
}

// The pointer leads into the entry vector, so a later Add may leave it dangling. Null means the
// name is not listed.
const BundleManifest::Entry* BundleManifest::Find(std::string_view name) const {
    auto it = m_index.find(std::string(name));
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        names.push_back(entry.name);
    }
    return names;
}

Hash128 BundleManifest::GetAssetBundleHash(std::string_view name) const {
    const auto* entry = Find(name);
    return entry ? entry->hash : Hash128{};
}

// An unlisted name and a bundle without dependencies both give an empty list; use Find to tell
// them apart.
std::vector<std::string> BundleManifest::GetDirectDependencies(std::string_view name) const {
    const auto* entry = Find(name);
    return entry ? entry->dependencies : std::vector<std::string>{};
}

// Each dependency must be listed, or at() throws. ReadBody ensures this, but entries put in
// through Add alone are not checked. The walk recurses once per step, so its depth follows the
// longest dependency chain.
std::vector<std::string> BundleManifest::FindCycles() const {
    // Colours of a depth-first walk: 0 unseen, 1 on the path, 2 done.
    std::vector<int> colour(m_entries.size(), 0);
    std::vector<std::string> cyclic;
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        colour[i] = 1;
        for (const auto& dep : m_entries[i].dependencies) {
            const std::size_t j = m_index.at(dep);
            // Meeting a bundle still on the path closes a cycle, and the name recorded is the one
            // the path returned to. With a -> b -> a, walking from a, b finds a on the path and a
            // is recorded, not b.
            if (colour[j] == 1) {
                cyclic.push_back(m_entries[j].name);
            } else if (colour[j] == 0) {
                visit(j);
            }
        }
        // Done bundles are not walked again, so two bundles sharing a dependency are not taken for
        // a cycle.
        colour[i] = 2;
    };
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (colour[i] == 0) {
            visit(i);
        }
    }
    // Several paths can return to the same bundle and record it more than once. unique only
    // removes neighbours, hence the sort first.
    std::sort(cyclic.begin(), cyclic.end());
    cyclic.erase(std::unique(cyclic.begin(), cyclic.end()), cyclic.end());
    return cyclic;
}

}  // namespace kestrow::engine
