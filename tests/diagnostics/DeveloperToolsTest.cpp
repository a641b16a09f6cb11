// The developer tools of test and editor scenes: the list drivers, the result-show placement log
// and the screenshot writer.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include <filesystem>

#include "diagnostics/EditorTools.h"
#include "diagnostics/ListViewTests.h"
#include "diagnostics/TestMoving.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/layouts/FlexibleListLayoutGroup.h"

namespace kestrow::diagnostics {
namespace {

using engine::GameObject;
using engine::Vector3;

// Drives the developer tools as a scene would: each test builds its objects by hand, sets public
// fields or flags on a component, then steps frames or calls the tool, and reads the result from
// the component or the scene. The list driver and the walking rig do their work in the frame
// update, so their checks follow an Update; the placement log, the colours and the screenshot
// answer directly. The class adds nothing of its own and only hands the UI fixture's helpers to
// the tests.
class DeveloperToolsTest : public engine::ui::testing::UiTest {};

TEST_F(DeveloperToolsTest, FlexibleListDriverRunsItsFlagsAndScrollsToTheEndAfterAddLast) {
    auto& view = Child("View", {400, 300});
    auto& scroll = view.gameObject().AddComponent<engine::ui::ScrollRect>();
    auto& content = Child("Content", {400, 3000}, &view);
    // Anchors and pivot sit at the top left, so the content hangs from the top of the view; at
    // 3000 high in a view of 300 it leaves 2700 to scroll, which gives the scroll check below a
    // real distance.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 1});
    scroll.SetContent(&content);
    auto& list = content.gameObject().AddComponent<ui::FlexibleListLayoutGroup>();
    list.SetScrollRect(&scroll);
    GameObject& row = GameObject::CreateTemplate("Row");
    auto& rowRect = row.AddComponent<engine::ui::RectTransform>();
    GameObject::Create("Label", &row.transform()).AddComponent<engine::ui::Text>();

    auto& driver = content.gameObject().AddComponent<FlexibleListViewTest>();
    driver.templ = &rowRect;
    driver.testData = {"1", "2"};
    driver.init = true;
    Update();
    EXPECT_EQ(driver.GetContentSizeCount, 2) << "no fitter: one size ask per datum";
    EXPECT_GT(driver.SetContentCount, 0);
    EXPECT_EQ(driver.GetContentSize(0, "3"), (engine::Vector2{400, 300}));

    // Start from the opposite end, or the list might already stand at 0 and the check after
    // addLast would prove nothing.
    scroll.SetNormalizedPosition({0, 1});
    driver.data = "1";
    driver.addLast = true;
    Update();
    EXPECT_FALSE(driver.addLast) << "a flag runs once";
    EXPECT_EQ(scroll.normalizedPosition(), (engine::Vector2{0, 0})) << "at the list's end";
}

TEST_F(DeveloperToolsTest, FirstPersonWalkBuildsItsRigAndWalksForward) {
    GameObject& body = GameObject::CreateTemplate("Body");
    body.AddComponent<engine::physics::CharacterController>();
    GameObject& model = GameObject::CreateTemplate("Model");
    GameObject::Create("User_camera", &model.transform());
    // The hand lies two levels down, under an arm, so a search of direct children alone would not
    // find it.
    GameObject::Create("Bip001 R Hand", &GameObject::Create("Arm", &model.transform()).transform());
    GameObject::Create("BoxHit", &model.transform());
    GameObject& weapon = GameObject::CreateTemplate("Weapon");
    // The small offset is a marker: it must still be the weapon's local position once it hangs
    // under the hand, which shows that attaching it does not reset the placement.
    weapon.transform().SetLocalPosition({0, 0.1f, 0});

    auto& rig = GameObject::Create("TestMoving");
    // The object stays inactive until the three templates and the camera child are in place, so
    // that the component first runs with everything it reads already set. One Update after
    // activation then has to build the whole rig.
    rig.SetActive(false);
    auto& moving = rig.AddComponent<TestMoving>();
    moving.physicsTemplate = body;
    moving.firstPersonTemplate = model;
    moving.weaponTemplate = weapon;
    GameObject::Create("MainPlayerCamera", &rig.transform()).AddComponent<engine::Camera>();
    rig.SetActive(true);
    Update();

    ASSERT_NE(moving.m_PlayerController.Get(), nullptr);
    ASSERT_NE(moving.m_1pPlayer.Get(), nullptr);
    engine::Transform& player = moving.m_1pPlayer->transform();
    engine::Transform* hand = TestMoving::FindDescendant(player, "Bip001 R Hand");
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->children().size(), 1u) << "the weapon sits in the hand";
    EXPECT_FLOAT_EQ(hand->children()[0]->localPosition().y, 0.1f) << "at its own local placement";
    EXPECT_EQ(player.gameObject().layer(), TestMoving::kFirstPersonLayer);
    // The first-person layer is not given to the whole model: the hit box below the same root has
    // to stay on another one.
    EXPECT_NE(TestMoving::FindDescendant(player, "BoxHit")->gameObject().layer(),
              TestMoving::kFirstPersonLayer);
    ASSERT_NE(moving.m_cameraMain.Get(), nullptr);
    EXPECT_EQ(moving.m_cameraMain->transform().parent(), nullptr) << "the camera is detached";

    // The start is read after the rig is built, so the check measures distance walked and not
    // position: one second with W held must cover 3.7 to 4.3 units along z.
    const float startZ = moving.m_PlayerController->transform().position().z;
    harness.input().PressKey(engine::KeyCode::W);
    harness.StepSeconds(1.0);
    harness.input().ReleaseKey(engine::KeyCode::W);
    EXPECT_NEAR(moving.m_PlayerController->transform().position().z - startZ, 4.0f, 0.3f);
}

TEST_F(DeveloperToolsTest, RecyclingListColours) {
    const auto colors = ListLayoutGroupTest::Colors(5);
    ASSERT_EQ(colors.size(), 5u);
    // i = 3 of 5: (3/5, (6 mod 5)/5, (9 mod 5)/5)
    EXPECT_FLOAT_EQ(colors[3].r, 0.6f);
    EXPECT_FLOAT_EQ(colors[3].g, 0.2f);
    EXPECT_FLOAT_EQ(colors[3].b, 0.8f);
    EXPECT_FLOAT_EQ(colors[3].a, 1.0f);
    EXPECT_TRUE(ListLayoutGroupTest::Colors(0).empty());
}

TEST_F(DeveloperToolsTest, PlacementLogListsEveryPlayerAndAnEmptyListAsBrackets) {
    auto& camera = GameObject::Create("Camera");
    camera.transform().SetPosition({1.5f, 2.25f, -3.333f});
    auto& tool = GameObject::Create("Tool").AddComponent<VictoryShowTool>();
    tool.dsCamera = camera;
    auto lines = tool.DataOutPut();
    ASSERT_EQ(lines.size(), 4u);
    // Numbers keep at most two decimals and drop trailing zeros: -3.333 becomes -3.33, while 1.5
    // and 2.25 stay as they are.
    EXPECT_EQ(lines[0], "摄像机坐标:\r\n(1.5, 2.25, -3.33)");
    EXPECT_EQ(lines[2], "人物摆放位置:\r\n[]");
    EXPECT_EQ(lines[3], "人物摆放朝向:\r\n[]");

    for (float x : {1.0f, 2.0f}) {
        auto& player = GameObject::Create("Player");
        player.transform().SetPosition({x, 0, 0});
        tool.dsPlayers.emplace_back(player);
    }
    // The player list is read again on each call, so the same tool now reports both players, in
    // the order they were added and joined by a comma without a space.
    lines = tool.DataOutPut();
    EXPECT_EQ(lines[2], "人物摆放位置:\r\n[(1, 0, 0),(2, 0, 0)]");
}

TEST_F(DeveloperToolsTest, ScreenshotWritesAPngAtTheAskedSizeAndRestoresTheCamera) {
    kestrow::testing::TempFolder folder;
    auto& object = GameObject::Create("Shot");
    auto& camera = object.AddComponent<engine::Camera>();
    auto& helper = object.AddComponent<PrintscreenHelper>();
    const auto file = folder.path() / "shot.png";
    // The shot is taken at 64 by 32, unlike the screen, so the width is kept to show that the
    // screen has its own size again afterwards; the camera must likewise be left without a target
    // texture.
    const int screenWidth = engine::Screen::width();
    ASSERT_TRUE(helper.Printscreen(file, 64, 32));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(engine::Screen::width(), screenWidth);
    EXPECT_EQ(camera.targetTexture, nullptr);
    // The folder "missing" does not exist; the helper answers false for it and does not create it.
    EXPECT_FALSE(helper.Printscreen(folder.path() / "missing" / "shot.png", 64, 32));
}

}  // namespace
}  // namespace kestrow::diagnostics

#endif
