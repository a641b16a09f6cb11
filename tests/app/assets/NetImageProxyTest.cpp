// Remote images against the loopback server: at most three downloads at once, one download per
// URL, finished URLs served at once (failures included) until Clear, textures that outlive Clear.
#include <png.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/assets/NetImageProxy.h"
#include "tests/app/assets/BundleFixture.h"
#include "tests/support/AssetServer.h"

namespace kestrow::app {
namespace {

using testing::AssetServer;
using testing::BundleSet;

// Encodes a solid picture in which each channel byte is 0x7F, four bytes per pixel. libpng's
// simplified API is called twice with the same arguments except for the output buffer, because the
// encoded length is not known before the pixels have been compressed.
std::vector<std::uint8_t> Png(int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 0x7F);
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only stores the needed length in size, which
    // then sizes the vector for the second call.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    return out;
}

// Puts the steady clock's tick count into the directory name, so roots made at different ticks do
// not share files. Whoever calls this has to remove the directory.
std::filesystem::path MakeRoot() {
    auto root =
        std::filesystem::temp_directory_path() /
        ("kestrow-images-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(root);
    return root;
}

// Serves a temporary directory from a loopback server and drives the proxy by hand, frame by
// frame. Nothing moves between frames on the client side, so a test can look at the counters at an
// exact point.
class NetImageProxyTest : public ::testing::Test {
protected:
    NetImageProxyTest() : root(MakeRoot()), server(root) {
        // Picture i is i + 1 wide and 2 high, so a texture's width tells which file it came from:
        // p2.png gives width 3. All ten start out stalled and stay so until ReleaseStalls or a new
        // behaviour for that file.
        for (int i = 0; i < 10; ++i) {
            BundleSet::Write(root / ("p" + std::to_string(i) + ".png"), Png(i + 1, 2));
            server.SetBehaviour("p" + std::to_string(i) + ".png", AssetServer::Behaviour::Stall);
        }
        BundleSet::WriteText(root / "notapicture.png", "text");
    }
    ~NetImageProxyTest() override {
        // The body of the destructor runs before the members are destroyed, so stalled answers are
        // let go while the server still exists.
        server.ReleaseStalls();
        std::filesystem::remove_all(root);
    }

    std::string Url(int i) const { return server.BaseUrl() + "p" + std::to_string(i) + ".png"; }

    // The web requests step first and the proxy updates after them, so a download that finishes in
    // this step can be picked up in the same frame.
    void Frame() {
        web.Step();
        images.Update();
    }
    bool RunUntil(const std::function<bool()>& done) {
        return testing::FrameUntil([this] { Frame(); }, done);
    }

    // The order of these members matters. The server is built from root and the proxy from web,
    // and destruction runs the other way, so the proxy goes before the requests it refers to.
    std::filesystem::path root;
    AssetServer server;
    engine::WebRequests web{std::make_shared<engine::ManualClock>()};
    NetImageProxy images{web};
};

TEST_F(NetImageProxyTest, TenUrlsRunAtMostThreeAtATime) {
    std::vector<std::string> done;
    for (int i = 0; i < 10; ++i) {
        images.GetImage(Url(i), [&](const std::string& url, const engine::TexturePtr& texture) {
            EXPECT_NE(texture, nullptr);
            done.push_back(url);
        });
    }
    // One frame is enough to start downloads, and with each file stalled none can finish. The
    // counts are therefore exact: three running and seven waiting.
    Frame();
    EXPECT_EQ(images.wwwCount(), 3);
    EXPECT_EQ(web.inFlight(), 3u);
    server.ReleaseStalls();
    std::size_t maxInFlight = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Sampled after the stalls are gone, when finished downloads make room for waiting ones.
        // This is where a start too many would show.
        maxInFlight = std::max(maxInFlight, web.inFlight());
        return done.size() == 10;
    }));
    EXPECT_EQ(maxInFlight, 3u);
    // The server side has only an upper bound, since how far the requests overlap there depends on
    // timing.
    EXPECT_LE(server.MaxConcurrent(), 3);
    EXPECT_EQ(images.loadingCount(), 0);
    EXPECT_EQ(images.wwwCount(), 0);
}

TEST_F(NetImageProxyTest, OneDownloadPerUrlAndFinishedUrlsAnswerAtOnce) {
    server.ReleaseStalls();
    std::vector<int> order;
    engine::TexturePtr first;
    // All three requests are made before the first frame, so the later two meet a download that is
    // not finished yet. The index n is captured by value because the loop variable is gone when
    // the callbacks run.
    for (int n = 0; n < 3; ++n) {
        images.GetImage(Url(2), [&, n](const std::string&, const engine::TexturePtr& texture) {
            order.push_back(n);
            first = texture;
        });
    }
    ASSERT_TRUE(RunUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 3);
    EXPECT_EQ(server.RequestCount("p2.png"), 1);

    // A failed URL (missing, or not a picture) answers at once, without a texture, until Clear.
    for (const std::string& url : {server.BaseUrl() + "absent.png", server.BaseUrl() + "notapicture.png"}) {
        bool called = false;
        images.GetImage(url, [&](const std::string&, const engine::TexturePtr&) { called = true; });
        // The first request for a bad URL needs frames to fail. The second one below must then
        // answer with no frame in between.
        ASSERT_TRUE(RunUntil([&] { return called; }));
        EXPECT_EQ(images.StatusOf(url), NetImageProxy::EStatus::error);
        bool again = false;
        images.GetImage(url, [&](const std::string&, const engine::TexturePtr& texture) {
            again = true;
            EXPECT_EQ(texture, nullptr);
        });
        EXPECT_TRUE(again);  // inside the call
    }
    EXPECT_EQ(server.RequestCount("absent.png"), 1);
}

TEST_F(NetImageProxyTest, ClearDropsRunningDownloadsAndKeepsHeldTexturesValid) {
    // Only p0 may finish. p1 stays stalled, so it is certain to be unfinished when Clear is
    // called.
    server.SetBehaviour("p0.png", AssetServer::Behaviour::Normal);
    engine::TexturePtr held;
    images.GetImage(Url(0), [&](const std::string&, const engine::TexturePtr& texture) { held = texture; });
    ASSERT_TRUE(RunUntil([&] { return held != nullptr; }));

    bool stalledCalled = false;
    images.GetImage(Url(1), [&](const std::string&, const engine::TexturePtr&) { stalledCalled = true; });
    // Waits until the server has seen the request, so that Clear meets a download that is really
    // running and not one that still waits to start.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount("p1.png") == 1; }));
    ASSERT_EQ(images.wwwCount(), 1);
    images.Clear();
    EXPECT_EQ(images.loadingCount(), 0);
    // An empty status means the URL is unknown again; the finished entry for p0 is forgotten
    // together with the running one.
    EXPECT_FALSE(images.StatusOf(Url(0)).has_value());
    // Gives a callback that survived Clear some frames in which it could still run.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_FALSE(stalledCalled);
    EXPECT_EQ(held->width(), 1);  // still a valid texture with its holder

    // A later request starts a new download.
    server.ReleaseStalls();
    bool later = false;
    images.GetImage(
        Url(1), [&](const std::string&, const engine::TexturePtr& texture) { later = texture != nullptr; });
    ASSERT_TRUE(RunUntil([&] { return later; }));
    // One request belongs to the dropped download and one to the new one.
    EXPECT_EQ(server.RequestCount("p1.png"), 2);
}

// A picture whose URL answers with a redirect to another host is an error: the other host is
// never asked.
TEST_F(NetImageProxyTest, ARedirectElsewhereFetchesNothingThere) {
    const auto otherRoot = MakeRoot();
    BundleSet::Write(otherRoot / "moved.png", Png(4, 4));
    AssetServer other(otherRoot);
    const std::string moved = other.BaseUrl() + "moved.png";
    // Searching from index 5 skips the colon behind the scheme, which sits at index 4. What is
    // kept starts at the colon before the port, so the redirect reaches the same port and path
    // under another host name.
    server.SetRedirect("p5.png", "http://localhost" + moved.substr(moved.find(':', 5)));
    bool called = false;
    // Starts as null and is expected to end as null, so the separate flag is what shows that the
    // callback ran.
    engine::TexturePtr texture;
    images.GetImage(Url(5), [&](const std::string&, const engine::TexturePtr& got) {
        called = true;
        texture = got;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(images.StatusOf(Url(5)), NetImageProxy::EStatus::error);
    EXPECT_EQ(other.RequestCount("moved.png"), 0);
    std::filesystem::remove_all(otherRoot);
}

}  // namespace
}  // namespace kestrow::app
