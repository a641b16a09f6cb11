// The battle's tutorial overlay from its sample template and texts as a beginner sees it in the
// teaching battle: a top tip, the arrow at a control, the drag guide towards a point to the right
// and the zone being taken; with KESTROW_SNAPSHOT_DIR set it writes "BattleTutorial.png" there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/events/EventNames.h"
#include "app/ui/UIConfig.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/battle/hud/BattleTutorialRoom.h"

namespace kestrow::battle::testing {
namespace {

using TutorialGalleryEvent = app::event::names::BattleTutorialEvent;

class BattleTutorialGallery : public ::testing::Test {
protected:
    BattleTutorialGallery() {
        EXPECT_TRUE(language.ready);
        engine::Screen::SetResolution(1920, 1080);
        app::UIConfig::CheckUpdateScreenParameters();
        // The battle camera a few metres behind the player, looking along +z.
        auto& eye = engine::GameObject::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<engine::Camera>();
        eye.transform().SetPosition(room.LocalPosition() + engine::Vector3{0, 2, -6});
    }
    void Snapshot(std::string_view name) {
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(room.canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    BattleTutorialRoom room{
        *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json"), content};
    // The client's texts, loaded once the client exists.
    app::testing::SampleLanguage language;
};

TEST_F(BattleTutorialGallery, BattleTutorial) {
    tutorial::BattleTutorialView& view = *room.view;
    room.Send(TutorialGalleryEvent::SHOW_TOP_TIP, std::string("TUTORIAL_TEACH_ZONE_TIP"));
    app::event::ArrowParameter arrow;
    arrow.rectTransform = engine::Handle<engine::ui::RectTransform>(
        engine::ui::RectTransformOf(room.view->transform().Find("BattleTime")->gameObject()));
    arrow.isShowArrow = true;
    arrow.dir = app::event::ArrowDir::up;
    room.Send(TutorialGalleryEvent::SET_ARROW, arrow);
    room.facade->SendEventT<engine::Vector3>(TutorialGalleryEvent::SHOW_DRAG_GUIDE,
                                             room.LocalPosition() + engine::Vector3{8, 0, 6});
    room.Frames(3, 2.0f);
    room.client.engine().Frame();
    Snapshot("BattleTutorial");

    EXPECT_TRUE(view.topTipGameObj->activeSelf());
    EXPECT_TRUE(view.arrowAnim->gameObject().activeSelf());
    EXPECT_NEAR(view.arrowAnim->transform().localEulerAngles().z, 180.0f, 1e-3f);
    EXPECT_TRUE(view.dragArrow->gameObject().activeSelf());
    EXPECT_TRUE(view.dragTarget->gameObject().activeSelf());
    EXPECT_TRUE(view.zoneTimeAlphaGO->activeSelf());
    EXPECT_NEAR(view.zoneTime->fillAmount(), 0.6f, 1e-5f);
}

}  // namespace
}  // namespace kestrow::battle::testing
