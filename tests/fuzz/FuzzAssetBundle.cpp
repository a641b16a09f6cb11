// The bundle container reader over arbitrary bytes, and over well-formed bundles built from the
// input and then cut or flipped (so the fuzzer reaches the asset bodies without a seed corpus).
// The first byte picks the form: bit 0 built, bits 1-7 how the built file is damaged. Every input
// must open or be refused, never crash, read out of bounds or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"

namespace {

using kestrow::engine::AssetBundle;
using kestrow::engine::AssetBundleWriter;
using kestrow::engine::AssetKind;

// Cuts the input into up to eight assets: one length byte, then that many body bytes.
std::vector<std::uint8_t> Build(std::span<const std::uint8_t> in) {
    AssetBundleWriter writer;
    writer.SetScene(!in.empty() && (in[0] & 1) != 0);
    std::size_t pos = 1;
    for (int i = 0; i < 8 && pos < in.size(); ++i) {
        const std::size_t length = in[pos++];
        const std::size_t n = std::min(length, in.size() - pos);
        const auto body = in.subspan(pos, n);
        pos += n;
        writer.Add("asset" + std::to_string(i), static_cast<AssetKind>(i % 5), body, (i & 1) != 0);
    }
    return writer.Write();
}

void Exercise(std::vector<std::uint8_t> data, bool mustOpen) {
    auto bundle = AssetBundle::LoadFromMemory(std::move(data));
    if (!bundle) {
        if (mustOpen) {
            std::abort();  // a bundle the writer made must open
        }
        return;
    }
    for (const auto& name : bundle->GetAllAssetNames()) {
        if (!bundle->Contains(name)) {
            std::abort();
        }
        if (auto asset = bundle->LoadAsset(name);
            asset && asset->bytes().size() > AssetBundle::kMaxAssetSize) {
            std::abort();
        }
    }
    const auto all = bundle->LoadAllAssets();
    if (mustOpen && all.size() != bundle->assetCount()) {
        std::abort();  // an undamaged bundle loads every asset
    }
    bundle->Unload(true);
    if (bundle->LoadAsset("asset0")) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        Exercise({rest.begin(), rest.end()}, false);
        return 0;
    }
    auto built = Build(rest);
    const unsigned damage = data[0] >> 1;
    if (damage == 0) {
        Exercise(std::move(built), true);
        return 0;
    }
    // Damage: odd values cut the file, even ones flip one byte, at a place the input picks.
    const std::size_t at = (damage * 2654435761u + size) % built.size();
    if ((damage & 1) != 0) {
        built.resize(at);
    } else {
        built[at] ^= static_cast<std::uint8_t>(damage | 1);
    }
    Exercise(std::move(built), false);
    return 0;
}
