// The showcase: character builds with loads completed in chosen orders, the pool, the rotation,
// where a UI rectangle puts the avatar, the weapon's picture and elements moved to camera space.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/modules/View.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Device.h"
#include "engine/rendering/RenderState.h"
#include "framework/log/LogComponent.h"
#include "presentation/quality/QualityManager.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"
#include "ui/Showcase.h"
#include "ui/UIModel.h"

namespace kestrow::ui {
namespace {

// Runs the showcase components against a fake asset source, so that a test decides when each model
// load completes and in which order. FakeAssets queues the model requests, and Answer later
// creates the object and calls the stored callback; controllers and clips complete inside the
// call. The fixture fills two small config tables whose ids the tests pass on, and puts one
// Exhibition and one AvatarContainer on the same object. The logger keeps lines as text, so a test
// can count how often a message was written.
class RecordingLogger : public framework::LogComponent {
public:
    std::vector<std::string> lines;

protected:
    // The line arrives as a view, so it is copied into a string that can be searched after the
    // call.
    void OnLogException(std::string_view line, bool) override { lines.emplace_back(line); }
};

// Loads wait until the test answers them; the controller and clips answer at once.
struct FakeAssets final : IShowcaseAssets {
    // The parent is held by a handle and not by a pointer because an avatar may be destroyed while
    // its load is still waiting for an answer.
    struct Request {
        std::string path;
        engine::Handle<engine::Transform> parent;
        ModelDone done;
    };
    // Requests are only appended and stay here after being answered, so an index is the number of
    // the request since the test began and Paths is the whole load history.
    std::vector<Request> models;
    int controllers = 0;
    // Null unless a test sets it, and it is read at the moment of the request, so it must be set
    // before the animator is.
    std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller;

    void LoadModel(const std::string& path, engine::Transform& parent, ModelDone done) override {
        models.push_back({path, engine::Handle<engine::Transform>(&parent), std::move(done)});
    }
    void LoadController(const std::string&, ControllerDone done) override {
        ++controllers;
        done(controller);
    }
    // The result has one entry per path, as a caller would expect, but all the entries are null.
    void LoadClips(const std::vector<std::string>& paths, ClipsDone done) override {
        done(std::vector<std::shared_ptr<const engine::animation::AnimationClip>>(paths.size()));
    }
    // Answers request i with a new object under its parent, with a hand node when asked.
    engine::GameObject& Answer(std::size_t i, bool withHand) {
        // An index that was never requested makes at() throw, which ends the test at that point.
        Request& request = models.at(i);
        engine::GameObject& model = engine::GameObject::Create(request.path, request.parent.Get());
        // The hand sits below a spine node and not directly under the model, so finding it takes a
        // search through deeper levels.
        if (withHand) {
            engine::GameObject& spine = engine::GameObject::Create("Spine", &model.transform());
            engine::GameObject::Create(std::string(AvatarModel::kHandNode), &spine.transform());
        }
        request.done(&model);
        return model;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Request& r : models) {
            paths.push_back(r.path);
        }
        return paths;
    }
};

class ShowcaseTest : public ::testing::Test {
protected:
    // The harness, registry and table scope are members and so are ready before this body runs.
    // The logger comes first, and the pool gets its assets before any test can ask for an avatar.
    ShowcaseTest() {
        logger = &engine::GameObject::Create("Logger").AddComponent<RecordingLogger>();
        // Profession 3 has two rows, 5 with skin 1 and 6 with skin 2, so a lookup by profession
        // has a real choice to make.
        config::TableManager::LoadOneTableByContent<config::TableProfessionModel>(tools::WriteTableText(
            R"({"columns": ["id:int", "professionID:int", "skinID:int", "name:string", "nameId:string",
                "descriptionId:string", "uiModelPath:string"],
                "rows": [[3, 1, 1, "", "", "", "m3"], [4, 2, 1, "", "", "", "m4"], [5, 3, 1, "", "", "", "m5"],
                         [6, 3, 2, "", "", "", "m6"]]})",
            "TableProfessionModel"));
        // Rows 7 and 8 share a gunID but differ in path, so a change of gun can be seen in the
        // path requested.
        config::TableManager::LoadOneTableByContent<config::TableGunModel>(tools::WriteTableText(
            R"({"columns": ["id:int", "gunName:string", "gunID:int", "promote:int", "battleModelPath:string"],
                "rows": [[7, "", 70, 1, "g7"], [8, "", 70, 2, "g8"]]})",
            "TableGunModel"));
        auto& stage = engine::GameObject::Create("Exhibition");
        exhibition = &stage.AddComponent<Exhibition>();
        exhibition->avatarRootTrans = engine::Handle<engine::Transform>(
            &engine::GameObject::Create("Avatars", &stage.transform()).transform());
        pool = &stage.AddComponent<AvatarContainer>();
        pool->SetAssets(assets);
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the
    // registry, the tables and the assets.
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    testing::TableScope tables;
    RecordingLogger* logger = nullptr;
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    Exhibition* exhibition = nullptr;
    AvatarContainer* pool = nullptr;
};

TEST_F(ShowcaseTest, RequestsDuringABuildLeaveOnlyTheLatestToBuildNext) {
    AvatarModel* avatar = pool->GetAvatar(3, 7);
    ASSERT_NE(avatar, nullptr);
    std::vector<int> done;
    // The first call starts loading and the next two arrive while it is out. Only one request can
    // wait, so 5 replaces 4, and the callback of 4 never runs.
    avatar->ShowAvatar(3, 7, [&] { done.push_back(3); });
    avatar->ShowAvatar(4, 7, [&] { done.push_back(4); });
    avatar->ShowAvatar(5, 7, [&] { done.push_back(5); });
    EXPECT_EQ(assets->Paths(), std::vector<std::string>{"m3"});

    // The first model has no hand: it is built without its gun, with one line.
    assets->Answer(0, false);
    // The first request still reports completion although newer ones have arrived, and finishing
    // it starts m5 before Answer returns.
    EXPECT_EQ(done, std::vector<int>{3});
    EXPECT_EQ(assets->Paths(), (std::vector<std::string>{"m3", "m5"}));
    EXPECT_EQ(
        std::count_if(logger->lines.begin(), logger->lines.end(),
                      [](const std::string& l) { return l.find("Bip003 R Hand") != std::string::npos; }),
        1);

    // The second has one: the gun loads into a slot under the hand.
    assets->Answer(1, true);
    ASSERT_EQ(assets->Paths().size(), 3u);
    EXPECT_EQ(assets->models[2].path, "g7");
    // The gun is requested only once the model is there, because its parent is a slot named
    // "Weapon" created below that model's hand.
    ASSERT_TRUE(assets->models[2].parent);
    EXPECT_EQ(assets->models[2].parent->gameObject().name(), "Weapon");
    EXPECT_EQ(assets->models[2].parent->parent()->gameObject().name(), AvatarModel::kHandNode);
    assets->Answer(2, false);
    // The second build counts as done only after its gun has arrived.
    EXPECT_EQ(done, (std::vector<int>{3, 5}));
    EXPECT_FALSE(avatar->isLoading());
    ASSERT_NE(avatar->avatarTrans(), nullptr);
    EXPECT_EQ(avatar->avatarTrans()->gameObject().layer(), AvatarModel::kShowcaseLayer);
    // One controller load per built model: one for m3 and one for m5.
    EXPECT_EQ(assets->controllers, 2);

    // A new gun for the same model rebuilds only the gun, without setting up the animator again.
    avatar->ShowAvatar(5, 8, {});
    EXPECT_EQ(assets->Paths().back(), "g8");
    assets->Answer(3, false);
    EXPECT_EQ(assets->controllers, 2);
    // Hidden, then the same again: nothing loads and it is shown.
    avatar->Hide();
    EXPECT_FALSE(avatar->avatarTrans()->gameObject().activeSelf());
    avatar->ShowAvatar(5, 8, {});
    // Still m3, m5, g7 and g8: showing the same pair again activates the existing model and adds
    // no fifth request.
    EXPECT_EQ(assets->Paths().size(), 4u);
    EXPECT_TRUE(avatar->avatarTrans()->gameObject().activeSelf());
}

TEST_F(ShowcaseTest, APoolOfSixReusesHiddenModelsAndRefusesASeventh) {
    std::vector<AvatarModel*> shown;
    for (int i = 0; i < 6; ++i) {
        // The six ids run from 3 to 8, so no two slots match. The model table ends at 6, but
        // GetAvatar hands out an avatar for 7 and 8 all the same.
        AvatarModel* avatar = pool->GetAvatar(3 + i, 7);
        ASSERT_NE(avatar, nullptr);
        avatar->ShowAvatar(3 + i, 7, {});
        shown.push_back(avatar);
    }
    // All six are being shown, so none can be taken over: the result is null, with a single log
    // line. Callers have to check for null.
    EXPECT_EQ(pool->GetAvatar(20, 7), nullptr);
    EXPECT_EQ(std::count_if(logger->lines.begin(), logger->lines.end(),
                            [](const std::string& l) {
                                return l.find("AvatarContainer is full: 6") != std::string::npos;
                            }),
              1);
    // Hiding is what frees a slot. The hidden avatar itself is handed out again for the new ids,
    // and the count stays at 6.
    shown[2]->Hide();
    EXPECT_EQ(pool->GetAvatar(20, 7), shown[2]);  // any hidden one
    EXPECT_EQ(pool->count(), 6u);
    // A death while a load is out: the late answer is dropped.
    pool->DestroyAvatar(*shown[0]);
    assets->Answer(0, true);
    EXPECT_EQ(pool->count(), 5u);
}

TEST_F(ShowcaseTest, APoseSetBeforeTheModelArrivesIsAppliedWhenItDoes) {
    AvatarModel* avatar = pool->GetAvatar(3, 7);
    avatar->ShowAvatar(3, 7, {});
    // No model exists yet, so position and rotation are kept by the avatar and reach the model
    // later. The two turns add up, 90 + 90 = 180.
    avatar->ResetPosAndRot({1, 2, 3}, {0, 0, 0});
    avatar->RotateModel(90);
    avatar->RotateModel(90);
    engine::GameObject& model = assets->Answer(0, false);
    harness.Step();
    EXPECT_EQ(model.transform().localPosition(), engine::Vector3(1, 2, 3));
    // Euler angles come back from a stored rotation, so a small tolerance is allowed here, while
    // the position is compared exactly.
    EXPECT_NEAR(model.transform().localEulerAngles().y, 180.0f, 0.01f);
}

TEST_F(ShowcaseTest, DragsTurnAgainstTheFingerAndIdleTurnsAfterTheDelay) {
    // The screen is fixed first because the turn is checked as an exact number: at this size a
    // drag of 100 gives -100.
    engine::Screen::SetResolution(1920, 1080);
    app::UIConfig::CheckUpdateScreenParameters();
    auto& go = engine::GameObject::Create("Rotator");
    auto& rotator = go.AddComponent<AvatarRotator>();
    float turned = 0;
    rotator.onRotate = [&](float angle) { turned += angle; };
    rotator.OnFingerDrag({100, 0});
    EXPECT_FLOAT_EQ(turned, -100.0f);

    turned = 0;
    // Three waits enclose the rule: nothing while the finger is down, nothing for 1.9 s after it
    // is lifted, then a turn within the next 1.1 s. The tolerance of 9 leaves room for the frame
    // in which turning begins.
    rotator.autoRotate = true;
    rotator.OnPointerDown();
    harness.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(turned, 0.0f);  // a finger is down
    rotator.OnPointerUp();
    harness.StepSeconds(1.9);
    EXPECT_FLOAT_EQ(turned, 0.0f);
    harness.StepSeconds(1.1);
    EXPECT_NEAR(turned, 90.0f, 9.0f);
}

TEST_F(ShowcaseTest, TheRectanglePlacesAndTurnsTheAvatar) {
    // The turn depends on how far the rectangle lies from the centre: 177.5 in the middle, and at
    // half the base width 65 / 2 = 32.5 more, which makes 210.
    const float w = app::UIConfig::baseWidth();
    EXPECT_FLOAT_EQ(UIAvatarTransfer::Place({0, 0}, 400, 500).turn, 177.5f);
    EXPECT_FLOAT_EQ(UIAvatarTransfer::Place({w / 2, 0}, 400, 500).turn, 177.5f + 65.0f / 2);
    // A size of 0 gives the same place as 0.1, so a rectangle that has no size yet still gets a
    // usable position.
    const auto flat = UIAvatarTransfer::Place({100, 50}, 0, 500);
    const auto tenth = UIAvatarTransfer::Place({100, 50}, 0.1f, 500);
    EXPECT_EQ(flat.position, tenth.position);
    // Smaller rectangles put the model deeper.
    EXPECT_GT(UIAvatarTransfer::Place({0, 0}, 200, 500).position.z,
              UIAvatarTransfer::Place({0, 0}, 400, 500).position.z);
    // The profession's model row is its skin 1.
    ASSERT_TRUE(UIAvatarTransfer::ProfessionModelRow(3));
    // Rows 5 and 6 both belong to profession 3; row 5 is the one with skin 1.
    EXPECT_EQ(UIAvatarTransfer::ProfessionModelRow(3)->id, 5);
}

TEST_F(ShowcaseTest, EachCharacterStartsItsIdleAtARandomPointOfTheFirstNineTenths) {
    auto controller = std::make_shared<engine::animation::RuntimeAnimatorController>();
    controller->name = "HallAvatarAniCtrl";
    engine::animation::AnimatorControllerLayer base;
    // The controller has one layer with a single idle state, so the layer count of 1 checked below
    // shows that it was installed.
    base.states.push_back({"idle", "", "idle"});
    controller->layers.push_back(base);
    assets->controller = controller;
    std::vector<float> starts;
    for (int i = 0; i < 4; ++i) {
        auto& go = engine::GameObject::Create("Character");
        auto& animator = go.AddComponent<engine::animation::Animator>();
        AvatarAnimation animation(assets);
        bool done = false;
        // The fake answers inside the call, so done is already true when SetAnimator returns and
        // no step is needed.
        animation.SetAnimator(&animator, {"a/idle"}, [&] { done = true; });
        EXPECT_TRUE(done);
        ASSERT_EQ(animator.layerCount(), 1);  // the hall controller took over
        starts.push_back(animator.playbackTime());
        EXPECT_GE(starts.back(), 0.0f);
        EXPECT_LE(starts.back(), AvatarAnimation::kMaxStartTime);
    }
    // Two equal starts could happen by chance, so the test fails only if all four are the same.
    EXPECT_NE(std::count(starts.begin(), starts.end(), starts.front()), 4) << "every start the same";
}

// A view for the showcase's picture and camera-space elements.
class ShowcaseView : public engine::Cloneable<ShowcaseView, app::View> {};

TEST_F(ShowcaseTest, TheWeaponCameraDrawsIntoAScreenSizedPictureTheWeaponModeShows) {
    // The resolution is set before the first step because the picture takes its size from the
    // screen, 1280 x 720.
    engine::Screen::SetResolution(1280, 720);
    auto& cameraObj = engine::GameObject::Create("WeaponCamera");
    exhibition->weaponCamera = &cameraObj.AddComponent<engine::Camera>();
    auto& weapons = engine::GameObject::Create("Weapons");
    auto& avatars = engine::GameObject::Create("AvatarStage");
    exhibition->weaponExhibition = &weapons;
    exhibition->avatarExhibition = &avatars;
    // The weapon stage starts hidden, so that finding it active later can only come from showing
    // the weapon.
    weapons.SetActive(false);
    // The camera was assigned after the Exhibition had been created; the picture is made during
    // this step and not before.
    harness.Step();
    const auto& texture = exhibition->weaponRenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 1280);
    EXPECT_EQ(texture->height, 720);
    EXPECT_EQ(texture->depth, 16);
    EXPECT_EQ(exhibition->weaponCamera->targetTexture, texture);
    EXPECT_EQ(exhibition->weaponCamera->clearFlags, engine::CameraClearFlags::SolidColor);
    // Clearing to a colour with alpha 0 leaves the picture transparent wherever no weapon is
    // drawn.
    EXPECT_FLOAT_EQ(exhibition->weaponCamera->backgroundColor.a, 0.0f);

    auto& viewRect = engine::ui::RectTransform::Create("GunView");
    viewRect.gameObject().AddComponent<ShowcaseView>();
    engine::ui::RectTransform::Create("Title", &viewRect);
    auto& slot = engine::ui::RectTransform::Create("Gun", &viewRect);
    // The slot is inactive while modelType and renderTexture are set, so the component wakes with
    // its final mode.
    slot.gameObject().SetActive(false);
    auto& model = slot.gameObject().AddComponent<UIModel>();
    model.modelType = UIModel::ModelType::Weapon;
    model.renderTexture = true;
    slot.gameObject().SetActive(true);
    int shown = 0;
    model.ShowWeapon(70, 1, [&] { ++shown; });
    RenderTextureImage* picture = model.renderTextureImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->gameObject().name(), UIModel::kRenderTextureName);
    // The picture hangs under the view and not under the slot. As sibling 0 it comes before Title,
    // and with raycastTarget off it takes no touches from the content above it.
    EXPECT_EQ(picture->transform().parent(), &viewRect.transform());
    EXPECT_EQ(picture->transform().GetSiblingIndex(), 0);  // behind the view's own content
    EXPECT_FALSE(picture->raycastTarget());
    EXPECT_EQ(picture->renderTexture(), texture);
    EXPECT_TRUE(picture->gameObject().activeSelf());
    EXPECT_EQ(shown, 0);  // two frames later
    harness.StepFrames(2);
    EXPECT_EQ(shown, 1);
    // Showing the weapon swaps the stages: weapons on, avatars off. Disabling the slot, at the
    // end, turns the weapon stage off again.
    EXPECT_TRUE(weapons.activeSelf());
    EXPECT_FALSE(avatars.activeSelf());
    // Shown again: the same picture.
    model.ShowWeapon(70, 1, {});
    EXPECT_EQ(model.renderTextureImage(), picture);
    slot.gameObject().SetActive(false);
    EXPECT_FALSE(weapons.activeSelf());

    // The showcase gives its target back when it goes.
    const int held = engine::Engine::Current().rendering().temporaryCount();
    // DestroyImmediate removes the object within the call, so the count of temporary textures can
    // be compared at once. It must fall by exactly one.
    engine::Object::DestroyImmediate(&exhibition->gameObject());
    EXPECT_EQ(engine::Engine::Current().rendering().temporaryCount(), held - 1);
}

TEST_F(ShowcaseTest, LowQualityDrawsTheWeaponWithoutAPicture) {
    // The manager has to exist before the step in which the Exhibition would make its picture. The
    // test above creates none and does get a picture.
    presentation::QualityManager::CreateInstance();  // low until told otherwise
    auto& cameraObj = engine::GameObject::Create("WeaponCamera");
    exhibition->weaponCamera = &cameraObj.AddComponent<engine::Camera>();
    harness.Step();
    EXPECT_FALSE(exhibition->weaponRenderTexture());
    EXPECT_FALSE(exhibition->weaponCamera->targetTexture);

    auto& slot = engine::ui::RectTransform::Create("Gun");
    auto& model = slot.gameObject().AddComponent<UIModel>();
    model.renderTexture = true;
    model.ShowWeapon(70, 1, {});
    // The image object is created even though there is no texture for it, but it stays inactive.
    // Code that uses it must look at its active state and not just at the pointer.
    ASSERT_NE(model.renderTextureImage(), nullptr);
    EXPECT_FALSE(model.renderTextureImage()->gameObject().activeSelf());
}

TEST_F(ShowcaseTest, AnElementMovedToCameraSpaceFollowsItsPlaceholderInTheLayout) {
    engine::Screen::SetResolution(1920, 1080);
    app::UIConfig::CheckUpdateScreenParameters();
    auto& viewRect = engine::ui::RectTransform::Create("HeroView");
    viewRect.gameObject().AddComponent<ShowcaseView>();
    auto& panel = engine::ui::RectTransform::Create("Panel", &viewRect);
    auto& badge = engine::ui::RectTransform::Create("Badge", &panel);
    // Anchors, position and size differ from one element to the other, so the placeholder checked
    // below can only have taken its values from this badge.
    badge.SetAnchorMin({0.5f, 0.5f});
    badge.SetAnchorMax({0.5f, 0.5f});
    badge.SetAnchoredPosition({120, 40});
    badge.SetSizeDelta({80, 80});
    // Only the badge asks for a bound position. The second element keeps the default and so gets
    // no placeholder.
    badge.gameObject().AddComponent<MoveTo3D>().bindPosition = true;
    auto& still = engine::ui::RectTransform::Create("Still", &panel);
    still.gameObject().AddComponent<MoveTo3D>();
    // The move happens during this step: the elements leave the panel for the view's camera-space
    // root, and the placeholder takes the badge's place in the panel.
    harness.Step();

    auto* view = viewRect.GetComponent<ShowcaseView>();
    ASSERT_NE(view->CameraSpaceRoot(), nullptr);
    EXPECT_EQ(badge.transform().parent(), &view->CameraSpaceRoot()->transform());
    EXPECT_EQ(still.transform().parent(), &view->CameraSpaceRoot()->transform());
    auto* bind = badge.GetComponent<MoveTo3D>()->bindTrans();
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->gameObject().name(), "[MoveTo3D Bind]Badge");
    EXPECT_EQ(bind->transform().parent(), &panel.transform());
    EXPECT_EQ(bind->anchoredPosition(), engine::Vector2(120, 40));
    EXPECT_EQ(bind->anchorMin(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(still.GetComponent<MoveTo3D>()->bindTrans(), nullptr);

    // The layout moves the slot; the element follows on the next frame.
    bind->SetAnchoredPosition({-200, 0});
    harness.Step();
    // The two have different parents, so the badge does not simply get (-200, 0). The expected
    // value is the placeholder's position converted by UIScreenSpace.
    EXPECT_EQ(badge.anchoredPosition(), app::UIScreenSpace::GetUIPosition(bind->transform()));
    // Without a placeholder there is nothing to follow, so a further frame must leave this element
    // where it is.
    const engine::Vector2 stillAt = still.anchoredPosition();
    harness.Step();
    EXPECT_EQ(still.anchoredPosition(), stillAt);
}

}  // namespace
}  // namespace kestrow::ui
