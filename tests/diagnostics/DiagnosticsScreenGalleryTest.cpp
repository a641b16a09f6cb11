// The diagnostics overlays from the sample templates; with KESTROW_SNAPSHOT_DIR set each writes a
// picture of the screen there ("DebugOverlay.png": shapes and a dump; "VersionInfo.png";
// "ExceptionViewer.png": the bug button and the window of caught exceptions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/DebugUI.h"
#include "app/ui/UITemplateTypes.h"
#include "diagnostics/DeveloperToolClasses.h"
#include "diagnostics/Logger.h"
#include "diagnostics/VersionInfo.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/UiSnapshot.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/support/EngineHarness.h"

#if KESTROW_DEVELOPER_TOOLS
#include "engine/ui/DebugGui.h"
#endif

namespace kestrow::diagnostics {
namespace {

// Puts each diagnostics overlay on a 1280 by 720 screen, fills it with fixed sample data, steps
// frames so that it is drawn, and checks a few values before asking for a picture. Two overlays
// are instantiated from templates of the sample content, the third is a component on a new object.
// Pictures are written only when the environment names a folder; without one the other checks
// still run. The record declared first is the subject of the overlay's dump, its fields made known
// through a registry.
struct GalleryRecord {
    std::string name;
    int level = 0;
    std::vector<std::string> tags;
};

class DiagnosticsScreenGallery : public ::testing::Test {
protected:
    DiagnosticsScreenGallery() {
        // The component types have to be registered before Place is called, since the template
        // reader is handed this same registry to build the objects.
        auto& types = harness.engine().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        app::RegisterUiRootTemplateTypes(types);
        RegisterDeveloperToolTemplateTypes(types);
        harness.Step();
    }
    // Static because the harness member's initialiser calls it while the fixture is still being
    // constructed.
    static engine::EngineConfig Screen() {
        engine::EngineConfig config;
        config.screen.width = 1280;
        config.screen.height = 720;
        return config;
    }
    engine::GameObject& Place(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        // A function that returns a value cannot use ASSERT, so a missing file is recorded as a
        // failure with its path and the reader is then given an empty asset.
        EXPECT_TRUE(bytes) << path << " is not in the sample content";
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, harness.engine().templateTypes());
        return engine::Object::Instantiate(templ);
    }
    void Snapshot(std::string_view name) {
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        // An unset variable and an empty one are treated alike: no picture and no failure.
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        // A failed write ends only this helper, not the test that called it; the return also keeps
        // the size check from running on a file that may not exist.
        ASSERT_TRUE(engine::ui::WriteUiSnapshot(file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }

    testing::EngineHarness harness{Screen()};
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
};

TEST_F(DiagnosticsScreenGallery, DebugOverlay) {
    auto* overlay = Place("Loading/Prefab/DebugOverlay").GetComponent<app::DebugUI>();
    ASSERT_NE(overlay, nullptr);
    harness.Step();
    EXPECT_FALSE(app::DebugUI::IsShow()) << "hidden until shown";
    app::DebugUI::Show(true);
    app::FieldRegistry fields;
    fields.Add<GalleryRecord>("GalleryRecord")
        .Field("name", &GalleryRecord::name)
        .Field("level", &GalleryRecord::level)
        .Field("tags", &GalleryRecord::tags);
    GalleryRecord record{"sniper", 7, {"scope", "silencer"}};
    overlay->Log(fields, record, 2);
    std::vector<std::string> list = {"a", "b", "c"};
    overlay->Log(fields, list, 1);
    ASSERT_NE(overlay->treeView(), nullptr);
    // Each Log call adds one node at the root, the record and the list, however many fields or
    // items lie below it.
    EXPECT_EQ(overlay->treeView()->children().size(), 2u);
    harness.Step();
    // The shapes battle code draws: an aim circle, a lock rectangle, a touch zone and a line.
    app::DebugUI::DrawCircle(app::TCircle(900, 360, 120), engine::Color{1, 0.2f, 0.2f, 1}, "aim");
    app::DebugUI::DrawRect(app::TRect(900, 360, 160, 100), engine::Color{0.2f, 1, 0.2f, 1}, "lock");
    app::DebugUI::DrawEllipse(app::TEllipse(300, 150, 360, 160), engine::Color{0.3f, 0.6f, 1, 1});
    app::DebugUI::DrawLine({640, 0}, {900, 360}, engine::Color{1, 1, 0, 1});
    // The shapes above are drawn for this frame, and the triangle count below is that of the last
    // one, so the step has to stand between them.
    harness.Step();
#if KESTROW_DEVELOPER_TOOLS
    EXPECT_GT(engine::ui::DebugGui::Current().lastTriangleCount(), 100);
#endif
    Snapshot("DebugOverlay");
}

TEST_F(DiagnosticsScreenGallery, VersionInfo) {
    auto* info = Place("Loading/Prefab/VersionInfo").GetComponent<VersionInfo>();
    ASSERT_NE(info, nullptr);
    VersionInfo::Services services;
    // Constant answers take the place of the real clock and network, so the texts and the picture
    // are the same on every run. They are handed over before Init.
    services.gameReady = [] { return true; };
    services.network = [] { return NetworkReach::LocalArea; };
    services.now = [] { return framework::DateTime(2026, 12, 30, 19, 30, 5); };
    info->SetServices(std::move(services));
    info->Init();
    harness.Step();
    info->ResetShow(true);  // the gallery has no configuration to ask
    info->SetIp("127.0.0.1:7101", true);
    info->SetPlayerID("10001");
    harness.Step();
    // The true passed to SetIp appears as "UDP" directly after the port, with no space.
    EXPECT_EQ(info->ip->text(), "IP: 127.0.0.1:7101UDP");
    // The clock is shown in twelve hours without a marker: 19:30:05 is written as 07:30:05.
    EXPECT_EQ(info->serverTime->text(), "2026-12-30 07:30:05");
    Snapshot("VersionInfo");
}

TEST_F(DiagnosticsScreenGallery, ExceptionViewer) {
    auto& viewer = engine::GameObject::Create("ExceptionViewer").AddComponent<app::ExceptionViewer>();
    viewer.ExceptionString = "Exception : Exception For Test, Ignore this.\n  at ModuleTest::Update\n";
    viewer.TimeoutString = "request 4123 timed out after 10 s";
    harness.Step();
#if KESTROW_DEVELOPER_TOOLS
    EXPECT_GT(engine::ui::DebugGui::Current().lastTriangleCount(), 0) << "the window is drawn";
#endif
    Snapshot("ExceptionViewer");
}

}  // namespace
}  // namespace kestrow::diagnostics
