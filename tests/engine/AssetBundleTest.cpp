/*
 * Builds bundles and manifests in memory, reads them back, and checks both what survives and what
 * is refused. The bundle tests go from a writer through its bytes to a loaded bundle and its
 * assets. The manifest tests add a signing key pair: a manifest is written with the secret key and
 * read with the public one. The malformed cases start from good output and spoil one thing, so a
 * refusal can be laid to that change. The last test pins the hash that the manifest entries carry.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/AssetBundle.h"
#include "engine/BundleManifest.h"
#include "engine/audio/AudioClipAsset.h"

namespace kestrow::engine {
namespace {

// A literal passed here becomes a view that ends at its first zero byte, so binary test data given
// this way must not contain one.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(AssetBundleTest, ClipsTravelAsTheirOwnKindAndABrokenHeaderGivesNoClip) {
    AssetBundleWriter writer;
    audio::AudioClip clip;
    clip.length = 2.5f;
    clip.channels = 1;
    audio::AddAudioClipAsset(writer, "Click", clip);
    // The text has a positive length, as a clip header would, so the refusal further down turns on
    // the asset's kind and not on its content.
    writer.Add("Icon", AssetKind::Sprite, Bytes("{\"length\": 1}"));
    auto bundle = AssetBundle::LoadFromMemory(writer.Write());
    ASSERT_TRUE(bundle);
    const auto asset = bundle->LoadAsset("Click");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->kind(), AssetKind::AudioClip);
    const auto read = audio::ReadAudioClip(*asset, "Audio/Click");
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->length, 2.5f);
    EXPECT_EQ(read->channels, 1);
    // The clip takes the name the caller passes, not the name "Click" it is stored under.
    EXPECT_EQ(read->name, "Audio/Click");
    EXPECT_FALSE(audio::ReadAudioClip(*bundle->LoadAsset("Icon"), "icon"));  // not a clip's kind
    for (std::string_view header :
         {"", "[1]", "{\"length\": 0}", "{\"length\": \"2\"}", "{\"length\": -1}"}) {
        EXPECT_FALSE(audio::ParseAudioClip(header, "bad")) << header;
    }
}

TEST(AssetBundleTest, RoundTripsPlainAndCompressedAssets) {
    AssetBundleWriter writer;
    writer.Add("PreloadRules", "{\"rules\":[1]}");
    const std::string big(5000, 'a');
    writer.Add("big", big, /*compress=*/true);
    const auto raw = Bytes("\x01\x02");
    writer.Add("icon", AssetKind::Sprite, raw);
    // A UTF-8 byte order mark stands before the text, and text() must drop it. The escape ends at
    // "t" because that is no hex digit; a word starting with a to f would be swallowed into it.
    writer.Add("bom", "\xEF\xBB\xBFtext");
    auto bundle = AssetBundle::LoadFromMemory(writer.Write());
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->isStreamedSceneAssetBundle());
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"PreloadRules", "big", "icon", "bom"}));
    EXPECT_EQ(bundle->LoadAsset("preloadrules")->text(), "{\"rules\":[1]}");  // any ASCII case
    EXPECT_EQ(bundle->LoadAsset("big")->text(), big);
    EXPECT_EQ(bundle->LoadAsset("icon")->kind(), AssetKind::Sprite);
    EXPECT_EQ(bundle->LoadAsset("bom")->text(), "text");
    EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
    EXPECT_EQ(bundle->LoadAllAssets().size(), 4u);

    // Assets stay with their holders after the bundle is closed.
    auto held = bundle->LoadAsset("big");
    bundle->Unload(true);
    EXPECT_EQ(bundle->LoadAsset("big"), nullptr);
    EXPECT_EQ(held->text(), big);
}

TEST(AssetBundleTest, SceneFlagAndEmptyBundle) {
    AssetBundleWriter writer;
    // No asset is added, so this also shows that a bundle with none loads and is not taken for a
    // malformed one.
    writer.SetScene(true);
    auto bundle = AssetBundle::LoadFromMemory(writer.Write());
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->isStreamedSceneAssetBundle());
    EXPECT_TRUE(bundle->LoadAllAssets().empty());
}

TEST(AssetBundleTest, MalformedFilesAreRefusedWithAReason) {
    AssetBundleWriter writer;
    writer.Add("a", "hello");
    writer.Add("z", std::string(3000, 'z'), true);
    const auto good = writer.Write();
    // Each change works on its own copy of the good bytes, so the cases do not add up and their
    // order does not matter.
    auto mutate = [&](auto change) {
        auto bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"bad magic", mutate([](auto& b) { b[0] = 'X'; })},
        {"version", mutate([](auto& b) { b[4] = 9; })},
        {"truncated table", mutate([](auto& b) { b.resize(20); })},
        {"truncated data", mutate([](auto& b) { b.pop_back(); })},
        {"count beyond table", mutate([](auto& b) { b[8] = 3; })},
        {"unknown kind", mutate([](auto& b) { b[15] = 9; })},  // kind of asset "a"
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A damaged compressed body fails on its own load only.
    auto damaged = good;
    // "z" was added last, so the tail of the file is its compressed body. Flipping all bits of one
    // byte there leaves the table and "a" intact, and the bundle still opens.
    damaged.at(damaged.size() - 5) ^= 0xFF;  // at(): g++ otherwise warns of a write before an empty copy
    auto bundle = AssetBundle::LoadFromMemory(damaged);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset("a")->text(), "hello");
    EXPECT_EQ(bundle->LoadAsset("z"), nullptr);
}

class BundleManifestTest : public ::testing::Test {
protected:
    // The hash and length are made from the name, as no real bundle stands behind an entry. Both
    // must be read before the name is moved out.
    static BundleManifest::Entry Entry(std::string name, std::vector<std::string> deps = {}) {
        BundleManifest::Entry entry;
        entry.hash = Hash128::Of(Bytes(name));
        entry.length = name.size();
        entry.name = std::move(name);
        entry.dependencies = std::move(deps);
        return entry;
    }
    // The fixture is built anew for each test, so every test signs with its own pair.
    SigningKeyPair m_keys = SigningKeyPair::Generate();
};

TEST_F(BundleManifestTest, SignedManifestRoundTrips) {
    BundleManifest manifest;
    manifest.SetBuildTime(133000000000000000);
    // Names a dependency that is added only on the next line: Add does not need the bundles in
    // dependency order.
    manifest.Add(Entry("preload/preload.bytes", {"shared/fonts.bytes"}));
    manifest.Add(Entry("shared/fonts.bytes"));
    auto read = BundleManifest::Read(manifest.Write(m_keys.secretKey), m_keys.publicKey);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->buildTime(), 133000000000000000);
    EXPECT_EQ(read->GetAllAssetBundles(),
              (std::vector<std::string>{"preload/preload.bytes", "shared/fonts.bytes"}));
    EXPECT_EQ(read->GetDirectDependencies("preload/preload.bytes"),
              std::vector<std::string>{"shared/fonts.bytes"});
    EXPECT_EQ(read->GetAssetBundleHash("shared/fonts.bytes"), Hash128::Of(Bytes("shared/fonts.bytes")));
    // An unknown name gives the zero hash, so callers have to test for it.
    EXPECT_TRUE(read->GetAssetBundleHash("nope.bytes").IsZero());
}

TEST_F(BundleManifestTest, SignatureMustVerify) {
    BundleManifest manifest;
    manifest.Add(Entry("a.bytes"));
    auto bytes = manifest.Write(m_keys.secretKey);
    std::string error;
    EXPECT_FALSE(BundleManifest::Read(bytes, SigningKeyPair::Generate().publicKey, &error));
    EXPECT_EQ(error, "manifest signature does not verify");
    // Flips a single bit after signing, so the signature no longer fits the bytes it covers.
    bytes[20] ^= 1;  // a tampered body under the right key
    EXPECT_FALSE(BundleManifest::Read(bytes, m_keys.publicKey, &error));
    EXPECT_FALSE(BundleManifest::Read(std::vector<std::uint8_t>(10), m_keys.publicKey, &error));
}

TEST_F(BundleManifestTest, UnsafeNamesAndUnknownDependenciesAreRefused) {
    const char* unsafe[] = {"../evil.bytes", "/abs.bytes", "a\\b.bytes", "a//b.bytes", "Upper.bytes",
                            "./a.bytes",     "a/../b",     "",           "a/",         "x y.bytes"};
    for (const char* name : unsafe) {
        BundleManifest manifest;
        manifest.Add(Entry(name));
        std::string error;
        // Write signs these names without complaint and the key matches, so it is Read that turns
        // them down: a valid signature does not excuse a bad name.
        EXPECT_FALSE(BundleManifest::Read(manifest.Write(m_keys.secretKey), m_keys.publicKey, &error))
            << name;
        EXPECT_NE(error.find("not a safe relative name"), std::string::npos) << name;
    }
    BundleManifest manifest;
    manifest.Add(Entry("a.bytes", {"ghost.bytes"}));
    std::string error;
    EXPECT_FALSE(BundleManifest::Read(manifest.Write(m_keys.secretKey), m_keys.publicKey, &error));
    EXPECT_EQ(error, "bundle \"a.bytes\" depends on unknown bundle \"ghost.bytes\"");
}

TEST_F(BundleManifestTest, CyclesAreFound) {
    BundleManifest manifest;
    manifest.Add(Entry("a.bytes", {"b.bytes"}));
    manifest.Add(Entry("b.bytes", {"a.bytes"}));
    manifest.Add(Entry("c.bytes", {"a.bytes"}));
    manifest.Add(Entry("d.bytes", {"d.bytes"}));
    // One name stands for each cycle: a and b depend on each other and only a is listed. c leads
    // into that cycle without being on it and is left out, while d, which depends on itself,
    // counts as a cycle.
    EXPECT_EQ(manifest.FindCycles(), (std::vector<std::string>{"a.bytes", "d.bytes"}));
}

TEST(Hash128Test, HexAndBlake2b) {
    // BLAKE2b with a 16-byte output of "abc".
    const auto hash = Hash128::Of(Bytes("abc"));
    EXPECT_EQ(hash.ToHex(), "cf4ab791c62b8d2b2109c90275287816");
    EXPECT_EQ(Hash128::FromHex("CF4AB791C62B8D2B2109C90275287816"), hash);
    // One digit short, 31 instead of 32.
    EXPECT_FALSE(Hash128::FromHex("cf4ab791c62b8d2b2109c9027528781"));
    EXPECT_FALSE(Hash128::FromHex("zf4ab791c62b8d2b2109c90275287816"));
    EXPECT_TRUE(Hash128{}.IsZero());
    Hash128Builder pieces;
    // Feeding "a" and then "bc" must give the same hash as "abc" in one go, so the split into
    // pieces has no effect.
    pieces.Update(Bytes("a"));
    pieces.Update(Bytes("bc"));
    EXPECT_EQ(pieces.Final(), hash);
}

}  // namespace
}  // namespace kestrow::engine
