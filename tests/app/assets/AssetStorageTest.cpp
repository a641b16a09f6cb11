// The asset storage against a loopback asset server: which copy of a bundle is used, reference
// counts and load keys, verified downloads, the start-up decisions and the update pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/assets/UpdatePass.h"
#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/modules/TaskExtends.h"
#include "framework/events/EventManager.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/support/AssetServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

using testing::AssetRig;
using testing::AssetServer;
using testing::BundleSet;
using testing::FileListJson;
using testing::LogCapture;

// A Windows file time in 2024.
constexpr std::int64_t kServerTime = 133'500'000'000'000'000;

// Holds two sets of bundles signed with the same key: packaged for the read-only folder and remote
// for the server. rig has to be declared first, since the server's folder and both sets are built
// from it.
class AssetStorageTest : public ::testing::Test {
protected:
    // The server's folder lies beside the content folder under the rig's temporary root, so the
    // rig's destructor removes it with the rest.
    AssetStorageTest() : server(rig.contentDir().parent_path() / "server") {}

    // Platform and version as AssetRig::Start() configures them; a file written elsewhere would
    // not be found under the URLs the storage asks for.
    std::filesystem::path serverDir() const { return server.root() / "Linux" / "1"; }

    // The same names everywhere; the server's copies differ from the packaged ones in content.
    void LayOut() {
        // The order of the Add() calls matters, as tests pick bundles by index: 0 is hall, 1
        // fonts, 2 icons and 3 shop. Only hall has dependencies.
        packaged.Add(
            {"ui/hall.bytes", {{"Hall", "packaged hall"}}, {"shared/fonts.bytes", "shared/icons.bytes"}});
        packaged.Add({"shared/fonts.bytes", {{"Font", "font"}}});
        packaged.Add({"shared/icons.bytes", {{"Icons", "icons"}}});
        packaged.Add({"ui/shop.bytes", {{"Shop", "packaged shop"}}});
        packaged.WriteTo(rig.readOnlyDir());
        // The packaged list is stamped one tick before the server's time, which is just enough for
        // the server's build to count as the newer one.
        BundleSet::WriteText(
            rig.contentDir() / "StreamingFileList.json",
            FileListJson(kServerTime - 1, {{"ui/hall.bytes", packaged.HashOf("ui/hall.bytes")},
                                           {"shared/fonts.bytes", packaged.HashOf("shared/fonts.bytes")},
                                           {"shared/icons.bytes", packaged.HashOf("shared/icons.bytes")},
                                           {"ui/shop.bytes", packaged.HashOf("ui/shop.bytes")}}));
        // Only hall and shop get new texts, so fonts and icons keep equal hashes on both sides and
        // need no download.
        remote = packaged;
        remote.specs()[0].texts = {{"Hall", "server hall"}};
        remote.specs()[3].texts = {{"Shop", "server shop"}};
        remote.WriteTo(serverDir());
        // The blank and the line break around the number are deliberate input: the reader has to
        // accept them.
        BundleSet::WriteText(server.root() / "Linux" / "1" / "timestamp_1",
                             " " + std::to_string(kServerTime) + "\n");
    }

    // Builds a new controller and loader on the files as they are now, so a test can change the
    // folders and call this again. Without a server the address is empty.
    void StartStorage(bool withServer = true) {
        rig.Start(withServer ? server.BaseUrl() : std::string());
        bool loaded = false;
        rig.controller().InitManifest([&] { loaded = true; });
        // An init error ends the wait too, so a refused manifest fails at the next line with its
        // own message and not by running out of frames.
        ASSERT_TRUE(rig.RunUntil([&] { return loaded || rig.controller().initError(); }));
        ASSERT_TRUE(loaded) << rig.controller().initError().value_or("");
    }

    // Loads under the file name without its ending, so "ui/shop.bytes" gets the key "ui/shop"; the
    // name must therefore end in the six characters ".bytes". The callback comes for a failed load
    // as well, with a null bundle. Each successful call adds a reference, which the caller gives
    // back with unloadResource() where the count matters.
    std::shared_ptr<engine::AssetBundle> Load(const std::string& file) {
        std::shared_ptr<engine::AssetBundle> result;
        bool done = false;
        rig.controller().loadResource(file.substr(0, file.size() - 6), file, [&](const auto& bundle) {
            result = bundle;
            done = true;
        });
        EXPECT_TRUE(rig.RunUntil([&] { return done; }));
        return result;
    }

    std::string TextOf(const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& asset) {
        auto loaded = bundle ? bundle->LoadAsset(asset) : nullptr;
        return loaded ? std::string(loaded->text()) : std::string("<none>");
    }

    AssetRig rig;
    AssetServer server;
    BundleSet packaged{rig.keys};
    BundleSet remote{rig.keys};
};

TEST_F(AssetStorageTest, PathDecisionFollowsTheHashes) {
    LayOut();
    // Downloaded earlier: the server's hall; the list also claims a fonts copy nobody has.
    remote.WriteTo(rig.persistentDir());
    // The list names hall alone, although the call above put the other remote bundles into the
    // folder too. Shop is still expected from the server: the list decides, not the presence of a
    // file.
    BundleSet::WriteText(rig.persistentDir() / "Linux.bytes_downloaded",
                         FileListJson(0, {{"ui/hall.bytes", remote.HashOf("ui/hall.bytes")}}));
    StartStorage();
    ASSERT_TRUE(rig.controller().hasAbServer());
    // The time is the one from the timestamp file, read despite the white space around it.
    EXPECT_EQ(rig.controller().remoteAssetBundleTime(), FileTimeToDateTime(kServerTime));

    struct Case {
        const char* file;
        BundleSource expected;
    };
    const Case withServer[] = {
        {"ui/hall.bytes", BundleSource::Persistent},     // server hash = downloaded hash
        {"shared/fonts.bytes", BundleSource::ReadOnly},  // server hash = packaged hash
        {"ui/shop.bytes", BundleSource::Server},         // differs from both
        {"Linux.bytes", BundleSource::Server},           // the manifest, in no list
        {"ui/unknown.bytes", BundleSource::None},
    };
    for (const auto& c : withServer) {
        EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices(c.file, false).source, c.expected)
            << c.file;
    }
    // The address is made of the base URL, the platform, the version and the bundle's name, the
    // same layout as serverDir().
    const auto shop = rig.controller().getInsideOrOutsidePathForDevices("ui/shop.bytes", true);
    EXPECT_EQ(shop.path, server.BaseUrl() + "Linux/1/ui/shop.bytes");
}

TEST_F(AssetStorageTest, WithoutAServerThePackagedListDecides) {
    LayOut();
    // Hall is listed with the server's hash and fonts with the packaged one. Neither file is
    // written to the persistent folder, so the choices below rest on the hashes alone.
    BundleSet::WriteText(rig.persistentDir() / "Linux.bytes_downloaded",
                         FileListJson(0, {{"ui/hall.bytes", remote.HashOf("ui/hall.bytes")},
                                          {"shared/fonts.bytes", packaged.HashOf("shared/fonts.bytes")}}));
    StartStorage(/*withServer=*/false);
    EXPECT_FALSE(rig.controller().hasAbServer());
    EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices("ui/hall.bytes", false).source,
              BundleSource::ReadOnly);  // downloaded hash differs from the packaged one
    EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices("shared/fonts.bytes", false).source,
              BundleSource::Persistent);
    EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices("Linux.bytes", false).source,
              BundleSource::ReadOnly);
}

TEST_F(AssetStorageTest, UnreadableDownloadedListCountsAsNothingDownloaded) {
    LayOut();
    // The JSON breaks off in the middle of an entry. The start must still succeed, with one log
    // line and an empty list.
    BundleSet::WriteText(rig.persistentDir() / "Linux.bytes_downloaded",
                         "{\"fileList\": [[\"ui/hall.bytes\", ");
    LogCapture logs;
    StartStorage(/*withServer=*/false);
    EXPECT_EQ(logs.CountContaining("downloaded list"), 1u);
    EXPECT_TRUE(rig.controller().downloadedManifest().fileList.empty());
    // With nothing listed as downloaded, hall counts as invalid in the persistent folder, yet the
    // packaged copy can still be used.
    EXPECT_TRUE(rig.controller().IsInvalid("ui/hall.bytes"));
    EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices("ui/hall.bytes", false).source,
              BundleSource::ReadOnly);
}

TEST_F(AssetStorageTest, TimestampAndPackagedBuildTimeCanTurnTheServerOff) {
    LayOut();
    struct Case {
        std::string timestamp;
        bool serverUsed;
        std::size_t errorLines;
    };
    // The packaged list carries kServerTime - 1. The first stamp is later, so the server is used;
    // the last, kServerTime - 2, is earlier and turns it off without an error line. Text that is
    // no number turns it off with one.
    const Case cases[] = {
        {"\t" + std::to_string(kServerTime) + "  ", true, 0},
        {"abc", false, 1},
        {std::to_string(kServerTime - 2), false, 0},  // the packaged list is newer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timestamp);
        BundleSet::WriteText(serverDir() / "timestamp_1", c.timestamp);
        // A new capture in each round, so the counts below belong to this case alone.
        LogCapture logs;
        StartStorage();
        EXPECT_EQ(rig.controller().hasAbServer(), c.serverUsed);
        EXPECT_EQ(logs.CountContaining("TimeStamp Error: abc"), c.errorLines);
        // Whichever side the manifest comes from, its signature is verified once in each start.
        EXPECT_EQ(logs.CountContaining("manifest signature verified"), 1u);
    }
}

TEST_F(AssetStorageTest, ManifestFromTheServerFallsBackToThePackagedOne) {
    LayOut();
    // The server answers the manifest request with other bytes, so the signature check is what
    // fails, not the transfer.
    server.SetBehaviour("Linux/1/Linux.bytes", AssetServer::Behaviour::WrongBody);
    LogCapture logs;
    StartStorage();
    EXPECT_TRUE(rig.controller().useStreamAsset());
    EXPECT_FALSE(rig.controller().hasAbServer());
    EXPECT_EQ(logs.CountContaining("signature does not verify"), 1u);
    // The server is given up as a whole and not just for its manifest: shop differs there, but the
    // packaged copy is now chosen.
    EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices("ui/shop.bytes", false).source,
              BundleSource::ReadOnly);
}

TEST_F(AssetStorageTest, BrokenPackagedManifestIsAnInitErrorNotAWait) {
    LayOut();
    BundleSet::WriteText(rig.readOnlyDir() / "Linux.bytes",
                         "not a manifest at all, and long enough to carry a signature.......");
    // Started by hand and without a server, because StartStorage() would treat the expected init
    // error as a failure.
    rig.Start();
    bool loaded = false;
    rig.controller().InitManifest([&] { loaded = true; });
    server.SetBehaviour("Linux/1/Linux.bytes", AssetServer::Behaviour::NotFound);
    ASSERT_TRUE(rig.RunUntil(
        [&] { return rig.controller().initError().has_value() && !rig.controller().hasAbServer(); }));
    // A few more frames after the error, in which a late callback would still set loaded.
    for (int i = 0; i < 5; ++i) {
        rig.Frame();
    }
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(rig.controller().IsInited());
    // The message has to name the file, so that a failed start can be traced to it.
    EXPECT_NE(rig.controller().initError()->find("Linux.bytes"), std::string::npos);
}

TEST_F(AssetStorageTest, ServerCopyIsVerifiedStoredWithItsHashAndOpenedFromThere) {
    LayOut();
    StartStorage();
    // Shop differs from the packaged copy and has not been downloaded yet, so this load goes to
    // the server.
    auto shop = Load("ui/shop.bytes");
    EXPECT_EQ(TextOf(shop, "Shop"), "server shop");
    EXPECT_TRUE(std::filesystem::exists(rig.persistentDir() / "ui" / "shop.bytes"));
    EXPECT_EQ(rig.controller().downloadedManifest().GetFileHash("ui/shop.bytes"),
              remote.HashOf("ui/shop.bytes"));
    // Storing the file also entered its hash in the downloaded list, which moves the choice from
    // Server to Persistent.
    EXPECT_EQ(rig.controller().getInsideOrOutsidePathForDevices("ui/shop.bytes", false).source,
              BundleSource::Persistent);
    EXPECT_EQ(server.RequestCount("Linux/1/ui/shop.bytes"), 1);
}

TEST_F(AssetStorageTest, TamperedTruncatedOrMissingDownloadsAreRefusedAndNothingIsStored) {
    LayOut();
    StartStorage();
    // Two answers with bad content and two with an error status; all four must end alike, with a
    // null bundle and one line naming it.
    for (auto behaviour : {AssetServer::Behaviour::WrongBody, AssetServer::Behaviour::Truncate,
                           AssetServer::Behaviour::NotFound, AssetServer::Behaviour::ServerError}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        server.SetBehaviour("Linux/1/ui/shop.bytes", behaviour);
        LogCapture logs;
        EXPECT_EQ(Load("ui/shop.bytes"), nullptr);
        EXPECT_EQ(logs.CountContaining("ui/shop.bytes"), 1u);
        EXPECT_FALSE(std::filesystem::exists(rig.persistentDir() / "ui" / "shop.bytes"));
        // A zero hash is what the list gives for a file it does not hold.
        EXPECT_TRUE(rig.controller().downloadedManifest().GetFileHash("ui/shop.bytes").IsZero());
        // Without this the next round would meet the failed entry under the same key and not make
        // a fresh attempt.
        rig.controller().unloadResource("ui/shop.bytes", true, true, false);  // drops the failed entry
    }
}

TEST_F(AssetStorageTest, DamagedStoredCopyIsNotOpened) {
    LayOut();
    StartStorage();
    // The first load downloads and stores shop; the unload after it makes the next load open the
    // file from the disk again.
    ASSERT_NE(Load("ui/shop.bytes"), nullptr);
    rig.controller().unloadResource("ui/shop.bytes", true, true, false);
    // The downloaded list still holds the right hash, so this file is chosen and its damage is
    // noticed only on opening. The text is 19 bytes long, the number the log line gives.
    BundleSet::WriteText(rig.persistentDir() / "ui" / "shop.bytes", "damaged on the disk");
    LogCapture logs;
    EXPECT_EQ(Load("ui/shop.bytes"), nullptr);  // the packaged shop is not the server's either
    EXPECT_EQ(logs.CountContaining("the stored copy " + (rig.persistentDir() / "ui" / "shop.bytes").string() +
                                   " is refused (19 bytes where the manifest says"),
              1u);
}

// A damaged stored copy gives way to the packaged copy when that is the same content.
TEST_F(AssetStorageTest, ADamagedStoredCopyFallsBackToThePackagedCopyWithTheSameHash) {
    LayOut();
    StartStorage(false);
    // Index 1 is fonts, in the order of LayOut().
    const auto fonts = packaged.BundleBytes(packaged.specs()[1]);
    // Saving writes the file and lists its hash. That hash equals the packaged one, so the stored
    // copy is preferred until it turns out to be damaged.
    ASSERT_TRUE(rig.controller().SaveAssetBundle("shared/fonts.bytes", fonts, true));
    ASSERT_EQ(rig.controller().getInsideOrOutsidePathForDevices("shared/fonts.bytes", false).source,
              BundleSource::Persistent);
    BundleSet::WriteText(rig.persistentDir() / "shared" / "fonts.bytes", "damaged on the disk");
    LogCapture logs;
    // The load still succeeds, since the packaged file has the content the manifest asks for; the
    // refusal is only logged.
    EXPECT_EQ(TextOf(Load("shared/fonts.bytes"), "Font"), "font");
    EXPECT_EQ(
        logs.CountContaining("the stored copy " + (rig.persistentDir() / "shared" / "fonts.bytes").string() +
                             " is refused (19 bytes where the manifest says"),
        1u);
}

// The downloaded list, plain JSON in the data folder, only says which copy is current: a stored
// copy is used as a signed manifest lists it. A build later than the packaged one is used with its
// own signed manifest beside it; with a planted list and no such manifest, the stored copies must
// be the packaged manifest's, and a hand-made one is refused on a line naming it.
TEST_F(AssetStorageTest, AStoredCopyIsUsedOnlyAsASignedManifestListsIt) {
    LayOut();
    remote.WriteTo(rig.persistentDir());
    // The list is stamped kServerTime, one tick later than the packaged build, which is what calls
    // for a signed manifest of its own.
    BundleSet::WriteText(rig.persistentDir() / "Linux.bytes_downloaded",
                         FileListJson(kServerTime, {{"ui/hall.bytes", remote.HashOf("ui/hall.bytes")}}));
    const auto storedManifest = rig.persistentDir() / "Linux.bytes";
    BundleSet::Write(storedManifest, remote.Manifest(kServerTime).Write(rig.keys.secretKey));
    StartStorage(false);
    EXPECT_EQ(TextOf(Load("ui/hall.bytes"), "Hall"), "server hall");
    // Shop is not in the downloaded list, but the signed manifest beside it covers it. With no
    // server running, this text can only come from the stored copy.
    EXPECT_EQ(TextOf(Load("ui/shop.bytes"), "Shop"), "server shop");

    // The text stops after the bracket, so the line is counted whatever reason follows.
    const std::string refusedHall =
        "the stored copy " + (rig.persistentDir() / "ui" / "hall.bytes").string() + " is refused (";
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* why;
    } planted[] = {
        {"a manifest signed by another key",
         [&] {
             BundleSet::Write(
                 storedManifest,
                 remote.Manifest(kServerTime).Write(engine::SigningKeyPair::Generate().secretKey));
         },
         "(manifest signature does not verify)"},
        {"a signed manifest of the packaged build's time",
         [&] { BundleSet::Write(storedManifest, remote.Manifest(0).Write(rig.keys.secretKey)); },
         "(not later than the packaged build)"},
        {"no manifest", [&] { std::filesystem::remove(storedManifest); }, "(cannot open"},
    };
    // The rounds build on each other: each replaces or removes the manifest the one before left,
    // while the list and the stored bundles stay the same.
    for (const auto& c : planted) {
        SCOPED_TRACE(c.what);
        c.plant();
        LogCapture logs;
        // The manifest is read at the start, so the planted one takes effect only with a new
        // controller.
        StartStorage(false);
        // The stored hall is the server's content and does not match the packaged manifest, which
        // now decides; the load falls back to the packaged copy.
        EXPECT_EQ(TextOf(Load("ui/hall.bytes"), "Hall"), "packaged hall");
        EXPECT_EQ(logs.CountContaining(
                      std::string("the downloaded build has no signed manifest of its own ") + c.why),
                  1u);
        EXPECT_EQ(logs.CountContaining(refusedHall), 1u);
        EXPECT_EQ(logs.CountContaining("the packaged copy is used"), 1u);
    }
}

// A packaged bundle is opened only when its length and hash are the signed manifest's.
TEST_F(AssetStorageTest, APackagedBundleThatDiffersFromTheManifestIsNotOpened) {
    LayOut();
    StartStorage(false);
    const auto shop = packaged.BundleBytes(packaged.specs()[3]);
    auto flipped = shop;
    // Changes the lowest bit of the middle byte. The length stays right, so only the content hash
    // can tell the difference.
    flipped[flipped.size() / 2] ^= 0x01;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // One case for each check: a file one byte short fails on its length, the flipped one on its
    // hash.
    const Case cases[] = {
        {"cut short", {shop.begin(), shop.end() - 1}, "bytes where the manifest says"},
        {"one bit flipped", flipped, "content hash differs from the manifest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is replaced after the storage has started, so the comparison has to happen when
        // the bundle is opened.
        BundleSet::Write(rig.readOnlyDir() / "ui" / "shop.bytes", c.bytes);
        LogCapture logs;
        EXPECT_EQ(Load("ui/shop.bytes"), nullptr);
        EXPECT_EQ(logs.CountContaining("packaged copy of ui/shop.bytes does not match the manifest"), 1u);
        EXPECT_EQ(logs.CountContaining(c.error), 1u);
        // Drops the failed entry, so that the next load reads the file again.
        rig.controller().unloadResource("ui/shop.bytes", true, true, false);
    }
    // With the original bytes back the same storage opens the bundle, so the refusals came from
    // the content alone.
    BundleSet::Write(rig.readOnlyDir() / "ui" / "shop.bytes", shop);
    EXPECT_EQ(TextOf(Load("ui/shop.bytes"), "Shop"), "packaged shop");
}

TEST_F(AssetStorageTest, LoadKeysCountReferencesAndCallBackOnceForAllDependencies) {
    LayOut();
    StartStorage(/*withServer=*/false);
    int calls = 0;
    std::shared_ptr<engine::AssetBundle> hall;
    // The key "ui/hall" is the one Load() derives from "ui/hall.bytes", so the later Load() counts
    // on the same entry.
    rig.controller().loadResource("ui/hall", "ui/hall.bytes", [&](const auto& bundle) {
        ++calls;
        hall = bundle;
        // Every file of the key is open by then.
        EXPECT_TRUE(rig.controller().InRegistry("shared/fonts.bytes"));
        EXPECT_TRUE(rig.controller().InRegistry("shared/icons.bytes"));
    });
    ASSERT_TRUE(rig.RunUntil([&] { return calls > 0; }));
    // A second call, one for each dependency for instance, would come in these frames.
    for (int i = 0; i < 3; ++i) {
        rig.Frame();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TextOf(hall, "Hall"), "packaged hall");

    // A second load of the key raises the count of hall and of its dependencies together, from 1
    // to 2.
    ASSERT_NE(Load("ui/hall.bytes"), nullptr);
    EXPECT_EQ(rig.controller().RefCount("ui/hall.bytes"), 2);
    EXPECT_EQ(rig.controller().RefCount("shared/fonts.bytes"), 2);
    // The first unload names the file and the second the key; both forms reach the same entry. The
    // counts go from 2 to 1 and then to 0, where hall and fonts leave the registry.
    rig.controller().unloadResource("ui/hall.bytes", false, false, true);
    EXPECT_EQ(rig.controller().RefCount("ui/hall.bytes"), 1);
    EXPECT_EQ(rig.controller().RefCount("shared/fonts.bytes"), 1);
    rig.controller().unloadResource("ui/hall", false, false, true);
    EXPECT_FALSE(rig.controller().InRegistry("ui/hall.bytes"));
    EXPECT_FALSE(rig.controller().InRegistry("shared/fonts.bytes"));
    // The bundle's assets stay with whoever holds them.
    EXPECT_TRUE(hall->isUnloaded());

    ASSERT_NE(Load("ui/shop.bytes"), nullptr);
    ASSERT_NE(Load("shared/fonts.bytes"), nullptr);
    const std::unordered_set<std::string> keep{"ui/shop.bytes"};
    // Both bundles hold a reference here; being in the keep set is what makes the difference.
    rig.controller().unloadAll(&keep, true);
    EXPECT_TRUE(rig.controller().InRegistry("ui/shop.bytes"));
    EXPECT_FALSE(rig.controller().InRegistry("shared/fonts.bytes"));
}

TEST_F(AssetStorageTest, UnsafeNamesAreNeverWrittenOutsideTheBundleFolder) {
    LayOut();
    StartStorage();
    LogCapture logs;
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // A step to the parent folder, an absolute path, a backslash, and a parent step hidden in the
    // middle of the name. Each has to be refused with a log line of its own.
    for (const char* name : {"../escape.bytes", "/tmp/abs.bytes", "ui\\back.bytes", "ui/../../x.bytes"}) {
        EXPECT_FALSE(rig.controller().SaveAssetBundle(name, bytes, true)) << name;
    }
    EXPECT_EQ(logs.CountContaining("not a safe bundle name"), 4u);
    // This is where the first name would have ended up, one level above the bundle folder.
    EXPECT_FALSE(std::filesystem::exists(rig.persistentDir().parent_path() / "escape.bytes"));
}

// --- the update pass ---

class UpdatePassTest : public AssetStorageTest {
protected:
    // Lays out its own eight bundles in place of LayOut(): indexes 0 to 6 are the packs that
    // change on the server, and 7 is same.bytes, equal on both sides. The storage is started last,
    // when every file and server behaviour is in place.
    void SetUp() override {
        // Seven changed bundles on the server, each slow enough to overlap.
        for (int i = 0; i < 7; ++i) {
            const std::string name = "pack/p" + std::to_string(i) + ".bytes";
            packaged.Add({name, {{"A", "packaged " + std::to_string(i)}}});
        }
        packaged.Add({"same.bytes", {{"A", "unchanged"}}});
        packaged.WriteTo(rig.readOnlyDir());
        std::vector<std::pair<std::string, engine::Hash128>> files;
        for (const auto& spec : packaged.specs()) {
            files.emplace_back(spec.name, packaged.HashOf(spec.name));
        }
        BundleSet::WriteText(rig.contentDir() / "StreamingFileList.json",
                             FileListJson(kServerTime - 1, files));
        remote = packaged;
        for (int i = 0; i < 7; ++i) {
            // Each pack gets 20000 copies of its own letter, "a" for p0 up to "g" for p6, so all
            // seven hashes differ from the packaged ones.
            remote.specs()[static_cast<std::size_t>(i)].texts = {{"A", std::string(20000, char('a' + i))}};
        }
        remote.WriteTo(serverDir());
        BundleSet::WriteText(serverDir() / "timestamp_1", std::to_string(kServerTime));
        for (int i = 0; i < 7; ++i) {
            server.SetBehaviour("Linux/1/pack/p" + std::to_string(i) + ".bytes",
                                AssetServer::Behaviour::Slow);
        }
        // Replaces the slow behaviour set in the loop; p4 is the one bundle whose download has to
        // fail.
        server.SetBehaviour("Linux/1/pack/p4.bytes", AssetServer::Behaviour::WrongBody);
        StartStorage();
    }

    // Drives the pass together with the rig's frames until Step() returns false. The number in
    // flight is sampled before each step, so the highest value seen is kept in maxInFlight.
    bool Run(UpdatePass& pass) {
        return rig.RunUntil([&] {
            maxInFlight = std::max(maxInFlight, pass.inFlight());
            return !pass.Step();
        });
    }

    std::size_t maxInFlight = 0;
};

TEST_F(UpdatePassTest, FetchesChangedBundlesThreeAtATimeAndRefusesTheTamperedOne) {
    std::size_t askedFiles = 0;
    std::uint64_t askedBytes = 0;
    // The pass hands over the number of files and bytes and waits for the answer; here it is given
    // at once, from inside the question.
    UpdatePass pass(rig.controller(), [&](std::size_t files, std::uint64_t bytes, auto answer) {
        askedFiles = files;
        askedBytes = bytes;
        answer(true);
    });
    std::vector<std::pair<std::string, double>> reports;
    pass.SetReport([&](const std::string& name, double seconds, const std::string&) {
        reports.emplace_back(name, seconds);
    });
    LogCapture logs;
    ASSERT_TRUE(Run(pass));

    EXPECT_EQ(askedFiles, 7u);
    EXPECT_EQ(askedBytes, pass.bytesTotal());
    // The pass must reach its limit exactly. The server's own count is only bounded from above,
    // since how far requests overlap there depends on timing.
    EXPECT_EQ(maxInFlight, UpdatePass::kMaxDownloads);
    EXPECT_LE(server.MaxConcurrent(), 3);
    // The failed file counts as done too: 7 done less 1 failed gives the 6 stored files in the log
    // line below.
    EXPECT_EQ(pass.filesDone(), 7u);
    EXPECT_EQ(pass.filesFailed(), 1u);
    // The bytes of the refused bundle are counted as well, so the progress still reaches its
    // total.
    EXPECT_EQ(pass.bytesDone(), pass.bytesTotal());
    ASSERT_EQ(reports.size(), 7u);
    for (const auto& [name, seconds] : reports) {
        // A negative time marks a failed file. Comparing the two conditions checks both
        // directions: p4 must be negative and the other six must not.
        EXPECT_EQ(seconds < 0, name == "pack/p4.bytes") << name;
    }
    EXPECT_GE(logs.CountContaining("update of pack/p4.bytes failed: refused"), 1u);
    EXPECT_GE(logs.CountContaining("Bundles: update 7/7 files"), 1u);
    // The pass reports its failure by the bundle's name.
    EXPECT_THAT(pass.failure(), ::testing::StartsWith("update of pack/p4.bytes failed (refused"));
    EXPECT_EQ(logs.CountContaining("update pass failed: 6 of 7 files stored"), 1u);

    // What was stored is on the disk and in the written list; the tampered one is not.
    const auto list = AssetBundleFileList::FromJson(
        *engine::ContentFolder(rig.persistentDir()).ReadText("Linux.bytes_downloaded"));
    ASSERT_TRUE(list);
    // The list was read back from the disk, not taken from the controller's memory. It is const,
    // so Init() runs on a copy.
    auto stored = *list;
    stored.Init();
    for (int i = 0; i < 7; ++i) {
        const std::string name = "pack/p" + std::to_string(i) + ".bytes";
        const bool good = i != 4;
        EXPECT_EQ(std::filesystem::exists(rig.persistentDir() / name), good) << name;
        // For p4 the equality must be false: the refused bundle may not be listed with the
        // server's hash.
        EXPECT_EQ(stored.GetFileHash(name) == remote.HashOf(name), good) << name;
    }
    EXPECT_TRUE(rig.controller().IsInvalid("pack/p4.bytes"));
    EXPECT_FALSE(rig.controller().IsInvalid("pack/p0.bytes"));
    // Equal hashes on both sides keep this bundle out of the queue, so the server is never asked
    // for it.
    EXPECT_EQ(server.RequestCount("Linux/1/same.bytes"), 0);
}

// The start-up step: the pass waits for the player's OK in the message box, the bar shows the
// share of downloads started, and a bundle that failed fails the step by its name.
TEST_F(UpdatePassTest, TheStartUpStepAsksThroughTheMessageBoxAndFailsByTheBundlesName) {
    testing::RegistryScope registry;
    auto& bus = *framework::EventManager::instance();
    std::vector<std::string> boxes;
    event::MessageBox::ResultCallback answer;
    // Plays the player's side: records the text and style of each box and keeps its callback, so
    // the test decides when to answer.
    bus.Register(event::MessageBox::EVENT_SHOW,
                 framework::Callback<const framework::Body&>([&](const framework::Body& body) {
                     auto* box = std::any_cast<event::MessageBox*>(body);
                     boxes.push_back(box->message + " " + std::to_string(static_cast<int>(box->style)));
                     answer = box->callback;
                 }));
    std::vector<std::string> bar;
    bus.Register(event::GameState::LOADING_PROGRESS,
                 framework::Callback<const framework::Body&>([&](const framework::Body& body) {
                     auto* step = std::any_cast<event::GameState*>(body);
                     // Turns the share back into a file count. A target of 3/7 gives about 3.0,
                     // and the added half keeps a slightly low float from being cut to 2.
                     bar.push_back(step->descKey + " " + step->otherMessage + " " +
                                   std::to_string(static_cast<int>(step->target * 7.0f + 0.5f)));
                 }));
    auto task = TaskExtends::WaitForUpdateResources(registry.registry().context(), rig.loader(), true);
    // Five frames without an answer: the step has to stay unfinished, show a single box and
    // download nothing.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(task->Step());
        rig.Frame();
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"MSGOBX_DOWNLOAD_CONFIRM_CONTENT 2"}));  // only OK
    EXPECT_EQ(server.RequestCount("Linux/1/pack/p0.bytes"), 0);
    ASSERT_TRUE(answer);
    answer(event::MessageBoxResult(0, event::EMessageBoxResult::OK));

    LogCapture logs;
    ASSERT_TRUE(rig.RunUntil([&] { return !task->Step(); }));
    // One report at the start with no file name, then one for each of the seven files as its
    // download begins.
    ASSERT_EQ(bar.size(), 8u);
    EXPECT_EQ(bar[0], "LOADING_UPDATE_RESOURCES  0");
    // p0 is reported as 1, not 0, because the bar counts the downloads started.
    EXPECT_EQ(bar[1], "LOADING_UPDATE_RESOURCES pack/p0.bytes 1");
    EXPECT_EQ(bar[3], "LOADING_UPDATE_RESOURCES pack/p2.bytes 3");
    EXPECT_EQ(bar[7], "LOADING_UPDATE_RESOURCES pack/p6.bytes 7");
    EXPECT_THAT(task->failure(), ::testing::StartsWith("update of pack/p4.bytes failed"));
    EXPECT_EQ(logs.CountContaining("update pass failed: 6 of 7 files stored"), 1u);

    // The failed bundle is asked for again at the next start; once up to date, no box is shown.
    server.SetBehaviour("Linux/1/pack/p4.bytes", AssetServer::Behaviour::Normal);
    auto again = TaskExtends::WaitForUpdateResources(registry.registry().context(), rig.loader(), true);
    // The first step already shows the box, which also replaces the callback in answer; the one
    // used before belongs to the finished task.
    ASSERT_TRUE(again->Step());
    ASSERT_EQ(boxes.size(), 2u);
    answer(event::MessageBoxResult(0, event::EMessageBoxResult::OK));
    ASSERT_TRUE(rig.RunUntil([&] { return !again->Step(); }));
    EXPECT_EQ(again->failure(), "");
    // Six bundles were stored by the first run, so only p4 is left to fetch.
    EXPECT_EQ(again->pass()->filesTotal(), 1u);
    // Nothing is left to fetch now, so the very first step ends the task and the number of boxes
    // stays at 2.
    auto upToDate = TaskExtends::WaitForUpdateResources(registry.registry().context(), rig.loader(), true);
    EXPECT_FALSE(upToDate->Step());
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(UpdatePassTest, DeclinedOrNothingToFetch) {
    // A refusal ends the pass before any request is made, and declined() tells it apart from a
    // completed one.
    UpdatePass declined(rig.controller(), [](std::size_t, std::uint64_t, auto answer) { answer(false); });
    ASSERT_TRUE(Run(declined));
    EXPECT_TRUE(declined.declined());
    EXPECT_EQ(server.RequestCount("Linux/1/pack/p0.bytes"), 0);

    // p4 has to succeed this time; otherwise the last pass would still find it in its queue and
    // ask.
    server.SetBehaviour("Linux/1/pack/p4.bytes", AssetServer::Behaviour::Normal);
    // Without a question callback the pass starts its downloads unasked.
    UpdatePass all(rig.controller(), nullptr);
    ASSERT_TRUE(Run(all));
    int asked = 0;
    UpdatePass again(rig.controller(), [&](std::size_t, std::uint64_t, auto answer) {
        ++asked;
        answer(true);
    });
    ASSERT_TRUE(Run(again));
    EXPECT_EQ(asked, 0);  // an empty queue ends the pass without asking
    EXPECT_EQ(all.failure(), "");
    EXPECT_TRUE(again.queue().empty());
}

}  // namespace
}  // namespace kestrow::app
