// Pictures inline in announcement texts, from the loopback asset server through the remote-image
// proxy: shown when the address passes the URL policy, hidden and logged when it does not or when
// the picture fails to load.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/assets/NetImageProxy.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/AssetServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngBytes.h"
#include "tests/support/RegistryScope.h"
#include "ui/UIText.h"

namespace kestrow::ui {
namespace {

using testing::AssetServer;

std::filesystem::path MakeRoot() {
    auto root =
        std::filesystem::temp_directory_path() /
        ("kestrow-rich-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "notice.png", std::ios::binary) << testing::PngBytes(8, 4, 200, 100, 50);
    return root;
}

class RichTextRawTest : public ::testing::Test {
protected:
    RichTextRawTest() : root(MakeRoot()), server(root), canvas(engine::ui::Canvas::Create("Canvas")) {
        auto network = std::make_shared<net::NetworkManager>(std::make_shared<net::ConnectionManager>());
        net::UrlPolicy policy;
        policy.orderSchemes = {"http"};  // as the tests' configuration sets it for loopback
        policy.hosts = {"127.0.0.1"};
        network->SetUrlPolicy(policy);
        scope.registry().RegisterManager<net::NetworkManager>(network);
        scope.registry().RegisterProxy<app::NetImageProxy>(
            std::make_shared<app::NetImageProxy>(harness.engine().webRequests()));
    }
    ~RichTextRawTest() override {
        scope.registry().UnRegisterProxy<app::NetImageProxy>();
        std::filesystem::remove_all(root);
    }

    Text& Announcement(const std::string& text) {
        auto& rect = engine::ui::RectTransform::Create("Notice", &canvas.rectTransform());
        rect.SetSizeDelta({600, 80});
        Text& label = rect.gameObject().AddComponent<Text>();
        label.allowRawImages = true;
        label.SetFontSize(20);
        label.SetText(text);
        return label;
    }
    void Frame() {
        harness.Step();
        scope.registry().GetProxy<app::NetImageProxy>()->Update();
    }
    RawImage& Slot(const Text& text) { return *text.rawImageList().at(0).Get(); }

    std::filesystem::path root;
    AssetServer server;
    testing::EngineHarness harness;
    testing::RegistryScope scope;
    engine::ui::Canvas& canvas;
};

TEST_F(RichTextRawTest, AnAllowedPictureShowsOnceItHasLoaded) {
    Text& text = Announcement("<quad _raw=" + server.BaseUrl() + "notice.png size=40 width=2 /> News");
    Frame();  // the mesh, then the images in the next late update
    Frame();
    RawImage& slot = Slot(text);
    EXPECT_TRUE(slot.gameObject().activeSelf());
    EXPECT_EQ(slot.rectTransform().sizeDelta(), engine::Vector2(80, 40));
    ASSERT_TRUE(testing::FrameUntil([this] { Frame(); }, [&] { return slot.texture() != nullptr; }));
    EXPECT_EQ(slot.texture()->width, 8);
    EXPECT_FLOAT_EQ(slot.color().a, 1.0f);
    EXPECT_EQ(server.RequestCount("notice.png"), 1);

    text.SetText("only a <quad name=coin /> now");
    Frame();
    Frame();
    EXPECT_FALSE(slot.gameObject().activeSelf()) << "raw slots no tag takes are hidden";
    EXPECT_EQ(text.rawImageList().size(), 1u);
}

TEST_F(RichTextRawTest, RefusedAddressesAndFailedPicturesHideTheirSlot) {
    testing::LogCapture log;
    server.SetBehaviour("missing.png", AssetServer::Behaviour::NotFound);
    struct Case {
        std::string address;
        bool announcement;
        const char* logged;
    };
    const Case cases[] = {
        {server.BaseUrl() + "notice.png", false, "announcement texts only"},
        {"http://198.51.100.7/p.png", true, "host not allowed"},
        {"ftp://127.0.0.1/p.png", true, "scheme not allowed"},
        {server.BaseUrl() + "missing.png", true, "did not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        log.Clear();
        Text& text = Announcement("<quad _raw=" + c.address + " />");
        text.allowRawImages = c.announcement;
        text.SetVerticesDirty();
        RawImage* slot = nullptr;
        ASSERT_TRUE(testing::FrameUntil([this] { Frame(); },
                                        [&] {
                                            slot = text.rawImageList().empty() ? nullptr : &Slot(text);
                                            return slot != nullptr && log.Contains(c.logged);
                                        }));
        Frame();
        EXPECT_FALSE(slot->gameObject().activeSelf());
        EXPECT_EQ(slot->texture(), nullptr);
        EXPECT_EQ(log.CountContaining("rich text"), 1u);
    }
    EXPECT_EQ(server.RequestCount("notice.png"), 0) << "a refused address is never fetched";
}

TEST_F(RichTextRawTest, TheLoopbackHallsSampleAnnouncementShowsItsPicture) {
    testing::HallTestServer hall;
    hall.ServeAnnouncements(testing::HallTestServer::SampleAnnouncements());
    const auto announcements = hall.Announcements();
    ASSERT_EQ(announcements.announcements_size(), 1);
    Text& text = Announcement(announcements.announcements(0).content());
    Frame();
    Frame();
    ASSERT_EQ(text.rawImageList().size(), 1u);
    RawImage& slot = Slot(text);
    ASSERT_TRUE(testing::FrameUntil([this] { Frame(); }, [&] { return slot.texture() != nullptr; }));
    EXPECT_EQ(slot.texture()->width, 16);
    EXPECT_TRUE(slot.gameObject().activeSelf());
}

}  // namespace
}  // namespace kestrow::ui
