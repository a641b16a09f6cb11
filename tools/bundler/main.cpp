// bundler: packs a built content folder into asset bundles at build time.
//   bundler keygen KEYDIR HEADER   a signing key pair for the sample content (kept when present)
//                                  and a header with its public key for the client
//   bundler pack LAYOUT CONTENT OUT PLATFORM KEYDIR FILETIME
//     LAYOUT    JSON: {"bundles":[{"name":"ui/hall.bytes","files":["UI/Hall.json"],"dependencies":[],
//               "scene":false,"compress":true}], "preloadRules":"PreloadRules.json"}
//               (the rules next to the layout file)
//     writes OUT/AssetBundles/PLATFORM/ (bundles and the signed manifest PLATFORM.bytes, with the
//     folder map and the preload rules in "preload/preload.bytes"), the packaged list
//     OUT/StreamingFileList.json and the server's timestamp file OUT/timestamp_1.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/assets/AssetBundleRecords.h"
#include "engine/AsciiText.h"
#include "engine/AssetBundle.h"
#include "engine/AtomicFile.h"
#include "engine/BundleManifest.h"
#include "engine/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace kestrow;

// The result is the exit code, so a caller can print and leave with one return statement.
int Fail(const std::string& message) {
    std::cerr << "bundler: " << message << "\n";
    return 1;
}

// Reports its own error, so callers return 1 without a second message.
bool WriteBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::string error;
    if (!engine::WriteFileAtomically(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                     &error)) {
        std::cerr << "bundler: " << error << "\n";
        return false;
    }
    return true;
}

// Two lower-case digits per byte, high half first: 175 is 10 * 16 + 15 and becomes "af".
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// Reverses Hex pair by pair, taking upper case too if HexDigit does; a character that is no hex
// digit makes the whole result empty.
std::optional<std::vector<std::uint8_t>> Unhex(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = engine::HexDigit(text[i]);
        const int lo = engine::HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

// Keeps an existing pair, but writes the header on every run from the public key file. A build can
// therefore call this repeatedly without changing the key that clients are compiled with.
int KeyGen(const fs::path& keyDir, const fs::path& header) {
    const fs::path secretFile = keyDir / "bundle-signing.key";
    const fs::path publicFile = keyDir / "bundle-signing.pub";
    // If either half is missing both are generated again, because a new public key would not match
    // an old secret one.
    if (!fs::exists(secretFile) || !fs::exists(publicFile)) {
        const auto keys = engine::SigningKeyPair::Generate();
        const std::string secret = Hex(keys.secretKey);
        const std::string pub = Hex(keys.publicKey);
        if (!engine::WriteFileAtomically(secretFile, secret) ||
            !engine::WriteFileAtomically(publicFile, pub)) {
            return Fail("cannot write the key pair to " + keyDir.string());
        }
    }
    // Read back from disk even when just written, so a fresh pair and a kept one take the same
    // path into the header.
    const auto pub = engine::ReadFileBytes(publicFile);
    if (!pub) {
        return Fail("cannot read " + publicFile.string());
    }
    // The file's hexadecimal text goes between the quotes as it stands.
    const std::string text =
        "#pragma once\n// Written by the bundler: the key the client trusts bundle manifests signed with.\n"
        "#define KESTROW_BUNDLE_PUBLIC_KEY \"" +
        std::string(pub->begin(), pub->end()) + "\"\n";
    return engine::WriteFileAtomically(header, text) ? 0 : Fail("cannot write " + header.string());
}

// Checks the key and the layout before writing anything, then writes the bundles while collecting
// what the later files need: manifest entries, the packaged list and the folder map. The preload
// bundle, the manifest, the list and the timestamp follow in that order. A failure returns 1 and
// leaves bundles already written in place.
int Pack(const fs::path& layoutFile, const fs::path& content, const fs::path& out,
         const std::string& platform, const fs::path& keyDir, std::int64_t fileTime) {
    const auto layoutBytes = engine::ReadFileBytes(layoutFile);
    const auto secretHex = engine::ReadFileBytes(keyDir / "bundle-signing.key");
    if (!layoutBytes || !secretHex) {
        return Fail("cannot read the layout or the signing key");
    }
    const auto secret = Unhex({reinterpret_cast<const char*>(secretHex->data()), secretHex->size()});
    engine::SigningSecretKey key{};
    // The size has to match before the copy below, which writes into a fixed-size array without
    // checking its bounds.
    if (!secret || secret->size() != key.size()) {
        return Fail("the signing key is not 64 bytes of hexadecimal text");
    }
    std::copy(secret->begin(), secret->end(), key.begin());
    // With exceptions turned off, malformed JSON gives a discarded value. That is not an object,
    // so the next check reports it as well.
    const json layout = json::parse(layoutBytes->begin(), layoutBytes->end(), nullptr, false);
    if (!layout.is_object() || !layout.contains("bundles") || !layout["bundles"].is_array()) {
        return Fail("the layout is not {\"bundles\":[...]}");
    }

    const fs::path bundleDir = out / "AssetBundles" / platform;
    engine::BundleManifest manifest;
    // One build time goes into the manifest, the packaged list and timestamp_1, so the three
    // agree.
    manifest.SetBuildTime(fileTime);
    app::AssetBundleFileList packaged;
    packaged.buildTimeLong = fileTime;
    // Parallel arrays: entry i of folderItems tells where the path in entry i of folderPaths is
    // stored. Both must grow together.
    json folderPaths = json::array();
    json folderItems = json::array();

    // Shared by the layout's bundles and the preload bundle. A bundle enters the manifest and the
    // packaged list only after its file is on disk, so neither names a bundle that failed to
    // write.
    const auto addBundle = [&](const std::string& name, engine::AssetBundleWriter& writer,
                               std::vector<std::string> deps) -> bool {
        // The name becomes part of an output path, so it is checked before anything is written. A
        // bundle without a name arrives as an empty text and is refused by the ending.
        if (!engine::IsSafeBundleName(name) || !name.ends_with(".bytes")) {
            std::cerr << "bundler: \"" << name
                      << "\" is not a safe lower-case bundle name ending in .bytes\n";
            return false;
        }
        const auto bytes = writer.Write();
        if (!WriteBytes(bundleDir / name, bytes)) {
            return false;
        }
        // Hash and size are taken from the same buffer that was written, so they describe the file
        // exactly.
        const auto hash = engine::Hash128::Of(bytes);
        manifest.Add({name, hash, bytes.size(), std::move(deps)});
        packaged.AddFileHash(name, hash);
        std::cout << "bundler: " << name << " (" << bytes.size() << " bytes)\n";
        return true;
    };

    for (const auto& bundle : layout["bundles"]) {
        const std::string name = bundle.value("name", "");
        const bool compress = bundle.value("compress", false);
        engine::AssetBundleWriter writer;
        writer.SetScene(bundle.value("scene", false));
        for (const auto& file : bundle.value("files", json::array())) {
            const std::string relative = file.get<std::string>();
            const auto bytes = engine::ReadFileBytes(content / relative);
            if (!bytes) {
                return Fail("cannot read " + (content / relative).string());
            }
            const fs::path rel(relative);
            const std::string assetName = rel.stem().string();
            // For "UI/Hall.json" the asset name is "Hall" and the logical path "UI/Hall". The
            // generic form uses forward slashes on every platform, which the "Atlas/" test below
            // relies on.
            const std::string logical = (rel.parent_path() / rel.stem()).generic_string();
            // A file without an extension counts as bytes, like .bytes and .png.
            const bool text = rel.has_extension() && rel.extension() != ".bytes" && rel.extension() != ".png";
            // Atlas records sit under "Atlas/" beside the sprite index, which is a template, and
            // their pictures, which stay bytes.
            const bool atlas =
                logical.starts_with("Atlas/") && logical != "Atlas/SpritePath" && rel.extension() != ".png";
            // The order of the tests matters: an atlas record such as "Atlas/Hall.json" and a
            // .clip file both satisfy the text test too, so text comes after them.
            // "Atlas/SpritePath.json" ends up as text and "Atlas/Hall.png" as bytes.
            const engine::AssetKind kind = atlas                        ? engine::AssetKind::Atlas
                                           : rel.extension() == ".clip" ? engine::AssetKind::AudioClip
                                           : text                       ? engine::AssetKind::Text
                                                                        : engine::AssetKind::Bytes;
            writer.Add(assetName, kind, *bytes, compress);
            // Lower-cased, so a lookup has to lower its path as well: "UI/Hall" is listed as
            // "ui/hall".
            folderPaths.push_back(engine::ToLowerAscii(logical));
            // Dropping six characters removes ".bytes", so "ui/hall.bytes" is recorded as
            // "ui/hall". Other endings are refused by addBundle once the files are collected.
            folderItems.push_back(
                {{"assetBundlePath", name.substr(0, name.size() - 6)}, {"relativePath", assetName}});
        }
        if (!addBundle(name, writer, bundle.value("dependencies", std::vector<std::string>{}))) {
            return 1;
        }
    }

    // The preload bundle: the folder map and the preload rules.
    std::string rules = R"({"rules":[],"items":[]})";
    // A layout without this entry gets the empty rules above, but a rules file that is named and
    // cannot be read ends the run.
    if (layout.contains("preloadRules")) {
        const auto bytes =
            engine::ReadFileBytes(layoutFile.parent_path() / layout["preloadRules"].get<std::string>());
        if (!bytes) {
            return Fail("cannot read the preload rules");
        }
        // The text is passed on unparsed, so mistakes in the rules do not show up here.
        rules.assign(bytes->begin(), bytes->end());
    }
    engine::AssetBundleWriter preload;
    // Built after the loop because the map needs the files of all bundles. The map does not list
    // this bundle's own two assets.
    preload.Add("AssetBundleFolderInfo", json{{"filePath", folderPaths}, {"folderItem", folderItems}}.dump());
    preload.Add("PreloadRules", rules);
    if (!addBundle("preload/preload.bytes", preload, {})) {
        return 1;
    }
    // Signed and written after the last addBundle, since a later entry would be missing from it.
    // The manifest is not an entry of its own or of the packaged list.
    if (!WriteBytes(bundleDir / (platform + ".bytes"), manifest.Write(key))) {
        return 1;
    }
    const std::string list = packaged.ToJson();
    const std::string stamp = std::to_string(fileTime) + "\n";
    // These come last and the list goes before the timestamp, so a run that fails earlier does not
    // put out a new timestamp.
    if (!engine::WriteFileAtomically(out / "StreamingFileList.json", list) ||
        !engine::WriteFileAtomically(out / "timestamp_1", stamp)) {
        return Fail("cannot write the packaged list or the timestamp");
    }
    std::cout << "bundler: signed manifest " << platform << ".bytes with " << manifest.entries().size()
              << " bundles\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command. The sizes below count it: keygen
    // with 2 operands makes 3, pack with 6 makes 7.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "keygen") {
        return KeyGen(args[1], args[2]);
    }
    if (args.size() == 7 && args[0] == "pack") {
        // Parsed before Pack starts, so a bad time costs no file work.
        const auto time = app::ParseTimestamp(args[6]);
        if (!time) {
            return Fail("FILETIME must be a decimal Windows file time");
        }
        return Pack(args[1], args[2], args[3], args[4], args[5], *time);
    }
    std::cerr << "usage: bundler keygen KEYDIR HEADER\n"
                 "       bundler pack LAYOUT CONTENT OUT PLATFORM KEYDIR FILETIME\n";
    // A wrong command line gives 2, a failed run 1.
    return 2;
}
