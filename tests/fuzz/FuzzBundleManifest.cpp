// The bundle manifest reader over arbitrary bytes: the body reader (what follows a verified
// signature) and the signed reader with a key nobody signed with. A manifest that reads must hold
// only safe relative names, unique, with every dependency listed; its cycle walk must end; and
// it must read back the same after writing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unordered_set>

#include "engine/BundleManifest.h"

using kestrow::engine::BundleManifest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto s_keys = kestrow::engine::SigningKeyPair::Generate();
    const std::span<const std::uint8_t> bytes(data, size);
    if (BundleManifest::Read(bytes, s_keys.publicKey)) {
        std::abort();  // nothing here carries a signature of this key
    }
    auto manifest = BundleManifest::ReadBody(bytes);
    if (!manifest) {
        return 0;
    }
    std::unordered_set<std::string> names;
    for (const auto& entry : manifest->entries()) {
        if (!kestrow::engine::IsSafeBundleName(entry.name) || !names.insert(entry.name).second) {
            std::abort();
        }
    }
    for (const auto& entry : manifest->entries()) {
        for (const auto& dep : entry.dependencies) {
            if (!names.contains(dep)) {
                std::abort();
            }
        }
    }
    (void)manifest->FindCycles();
    const auto signed_ = manifest->Write(s_keys.secretKey);
    auto again = BundleManifest::Read(signed_, s_keys.publicKey);
    if (!again || again->entries().size() != manifest->entries().size() ||
        again->buildTime() != manifest->buildTime()) {
        std::abort();
    }
    return 0;
}
