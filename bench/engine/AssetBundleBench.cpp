// Bundles: opening a bundle of 1,000 small assets and loading all of them, next to reading the
// same bytes from one plain file; verifying 50 MB of downloaded bundles against a signed
// manifest (signature, lengths, hashes), next to hashing the bytes alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/BundleManifest.h"
#include "engine/FileBytes.h"
#include "engine/Hash128.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::engine;

// Two sets of test data are each built once, on first use, and then shared read-only by a pair of
// benchmarks: small assets on disk for the file pair, large buffers in memory for the hash pair.
// Each benchmark fetches its data before it creates the allocation counter and enters the loop, so
// building the data is neither timed nor counted. Within a pair both report throughput over the
// same byte count, which makes their rates directly comparable.
constexpr int kAssets = 1000;
constexpr int kBundles = 50;
constexpr std::size_t kBundleBytes = 1u << 20;

void CountAllocations(benchmark::State& state, const kestrow::testing::AllocationCounter& counter) {
    state.counters["allocs/iter"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

struct SmallAssets {
    // The clock's tick count in the name keeps one run from reusing another's folder. The two
    // paths below are built from this member, so it must stay declared before them.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("kestrow-bundle-bench-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::path bundle = folder / "small.bytes";
    std::filesystem::path plain = folder / "small.plain";
    std::size_t bytes = 0;

    SmallAssets() {
        std::filesystem::create_directories(folder);
        AssetBundleWriter writer;
        std::string all;
        for (int i = 0; i < kAssets; ++i) {
            // Lengths run from 64 to 511 bytes: asset 0 has 64, asset 1 has 101, and asset 13
            // wraps round to 97 (481 % 448 = 33). The letter repeats every 26 assets.
            const std::string text(64 + (i * 37) % 448, static_cast<char>('a' + i % 26));
            writer.Add("asset" + std::to_string(i), text);
            all += text;
        }
        // The size of the contents alone, without what the bundle format adds; both file
        // benchmarks use it for their rate.
        bytes = all.size();
        const auto data = writer.Write();
        // The temporary stream closes at the end of the statement, so the file is flushed before a
        // benchmark reads it.
        std::ofstream(bundle, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        std::ofstream(plain, std::ios::binary).write(all.data(), static_cast<std::streamsize>(all.size()));
    }
    ~SmallAssets() { std::filesystem::remove_all(folder); }
};

const SmallAssets& Small() {
    // Being static, the data lives until the program exits, and its destructor then removes the
    // folder.
    static const SmallAssets s_assets;
    return s_assets;
}

void BM_PlainFileRead(benchmark::State& state) {
    const auto& assets = Small();
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        auto bytes = ReadFileBytes(assets.plain);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(assets.bytes));
    CountAllocations(state, counter);
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMicrosecond);

void BM_BundleOpenAndLoadAll(benchmark::State& state) {
    const auto& assets = Small();
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        // Both the bundle and the loaded assets go out of scope at the end of each pass, so the
        // next one opens the file again.
        auto bundle = AssetBundle::LoadFromFile(assets.bundle);
        auto all = bundle->LoadAllAssets();
        benchmark::DoNotOptimize(all);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(assets.bytes));
    state.SetItemsProcessed(state.iterations() * kAssets);
    CountAllocations(state, counter);
}
BENCHMARK(BM_BundleOpenAndLoadAll)->Unit(benchmark::kMicrosecond);

struct Downloads {
    SigningKeyPair keys = SigningKeyPair::Generate();
    std::vector<std::vector<std::uint8_t>> bundles;
    std::vector<std::uint8_t> manifest;

    Downloads() {
        BundleManifest m;
        for (int i = 0; i < kBundles; ++i) {
            std::vector<std::uint8_t> bytes(kBundleBytes);
            for (std::size_t j = 0; j < bytes.size(); ++j) {
                // The index shifts the pattern, so the bundles differ and so should their hashes:
                // bundles 0 and 1 first part at j = 5, where 655 >> 3 is 81 and 656 >> 3 is 82.
                bytes[j] = static_cast<std::uint8_t>((j * 131 + static_cast<std::size_t>(i)) >> 3);
            }
            // The hash and length must be taken before the move below empties the buffer. The
            // verifying benchmark rebuilds this same name for its look-up, so the two must change
            // together.
            m.Add({"pack/b" + std::to_string(i) + ".bytes", Hash128::Of(bytes), bytes.size(), {}});
            bundles.push_back(std::move(bytes));
        }
        // Signed once all entries are in, because the signature has to cover the complete list.
        manifest = m.Write(keys.secretKey);
    }
};

const Downloads& FiftyMegabytes() {
    static const Downloads s_downloads;
    return s_downloads;
}

void BM_HashAlone(benchmark::State& state) {
    const auto& d = FiftyMegabytes();
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        for (const auto& bytes : d.bundles) {
            benchmark::DoNotOptimize(Hash128::Of(bytes));
        }
    }
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
    CountAllocations(state, counter);
}
BENCHMARK(BM_HashAlone)->Unit(benchmark::kMillisecond);

// What the storage does before it uses or stores downloads: the manifest's signature, then each
// bundle's length and hash against its entry.
void BM_VerifyAgainstSignedManifest(benchmark::State& state) {
    // Hashes the same buffers as BM_HashAlone, so the time above that baseline is the manifest's
    // reading, signature check and look-ups.
    const auto& d = FiftyMegabytes();
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        // Read anew in each iteration, so the signature check is part of every measured pass.
        const auto manifest = BundleManifest::Read(d.manifest, d.keys.publicKey);
        int good = 0;
        for (int i = 0; i < kBundles; ++i) {
            const auto* entry = manifest->Find("pack/b" + std::to_string(i) + ".bytes");
            const auto& bytes = d.bundles[static_cast<std::size_t>(i)];
            // The order matters: a null entry stops the test before it is dereferenced, and a
            // wrong length stops it before the costly hash. Each match adds 1, so good ends at 50
            // when all bundles agree.
            good += entry != nullptr && entry->length == bytes.size() && entry->hash == Hash128::Of(bytes);
        }
        benchmark::DoNotOptimize(good);
    }
    state.SetBytesProcessed(state.iterations() * kBundles * static_cast<std::int64_t>(kBundleBytes));
    CountAllocations(state, counter);
}
BENCHMARK(BM_VerifyAgainstSignedManifest)->Unit(benchmark::kMillisecond);

}  // namespace
