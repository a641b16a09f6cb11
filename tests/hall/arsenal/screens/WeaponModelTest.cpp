// The gun on the showcase's weapon stage: loads answered in chosen orders, requests during a load,
// failed loads, drag rotation and the showcase setting by the first and last transfer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIConfig.h"
#include "engine/Device.h"
#include "engine/ui/RectTransform.h"
#include "hall/arsenal/WeaponModel.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"
#include "ui/UIModel.h"

namespace kestrow::hall {
namespace {

using testing::DataFixture;
namespace cols = testing::cols;

// Loads wait until the test answers them, with a model or with nothing.
struct PendingAssets final : ui::IShowcaseAssets {
    // One recorded load. Entries are not removed once answered, so an index always means the same
    // request, counted from 0 in the order they were made.
    struct Request {
        std::string path;
        engine::Handle<engine::Transform> parent;
        ModelDone done;
    };
    std::vector<Request> models;

    void LoadModel(const std::string& path, engine::Transform& parent, ModelDone done) override {
        models.push_back({path, engine::Handle<engine::Transform>(&parent), std::move(done)});
    }
    // Controllers and clips are answered at once with nothing, so models are the only loads a test
    // has to answer.
    void LoadController(const std::string&, ControllerDone done) override { done(nullptr); }
    void LoadClips(const std::vector<std::string>&, ClipsDone done) override { done({}); }
    // Creates an object named after the path under the requested parent, or passes null for a
    // failed load. An index that was not requested throws from at(), so a test expecting a load
    // that did not start fails here.
    void Answer(std::size_t i, bool found = true) {
        Request& request = models.at(i);
        engine::GameObject* model =
            found ? &engine::GameObject::Create(request.path, request.parent.Get()) : nullptr;
        request.done(model);
    }
    // The whole history of requests, answered or not; a repeated path shows that a model was
    // loaded again.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Request& r : models) {
            paths.push_back(r.path);
        }
        return paths;
    }
};

class WeaponModelTest : public ::testing::Test {
protected:
    WeaponModelTest() {
        // Gun 1 has a different model at promote 1 and 2, and gun 2 has one. Other guns, such as
        // 9, have no row.
        DataFixture::Load<config::TableGunModel>(cols::kTableGunModel, R"(
            {"id": 1, "gunID": 1, "promote": 1, "modelPath": "gunA"},
            {"id": 2, "gunID": 1, "promote": 2, "modelPath": "gunB"},
            {"id": 3, "gunID": 2, "promote": 1, "modelPath": "gunC"})");
        // The tree is Exhibition, then Weapons, then Root. Weapons is the object switched on and
        // off with the stage, and models are loaded under Root.
        auto& stage = engine::GameObject::Create("Exhibition");
        showcase = &stage.AddComponent<ui::Exhibition>();
        auto& weapons = engine::GameObject::Create("Weapons", &stage.transform());
        showcase->weaponExhibition = engine::Handle<engine::GameObject>(&weapons);
        showcase->weaponRootTrans = engine::Handle<engine::Transform>(
            &engine::GameObject::Create("Root", &weapons.transform()).transform());
        container = &stage.AddComponent<WeaponContainer>();
        // Set before a weapon is made, so each load of these tests lands in the pending list.
        container->SetAssets(assets);
    }
    engine::Transform& root() { return *showcase->weaponRootTrans.Get(); }
    // The name is given only when exactly one model stands under Root. An empty stage and two
    // models at once both give an empty name, so a leftover model makes a name check fail.
    std::string Shown() { return root().childCount() == 1 ? root().GetChild(0).gameObject().name() : ""; }
    UIWeaponTransfer& Transfer(const std::string& name) {
        return engine::GameObject::Create(name).AddComponent<UIWeaponTransfer>();
    }

    testing::ScreensFixture fx;
    std::shared_ptr<PendingAssets> assets = std::make_shared<PendingAssets>();
    ui::Exhibition* showcase = nullptr;
    WeaponContainer* container = nullptr;
};

TEST_F(WeaponModelTest, TheSameGunTwiceLoadsOnceAndCallsBackOnce) {
    WeaponModel& model = container->NewWeapon();
    int done = 0;
    model.Show(1, 1, [&] { ++done; });
    assets->Answer(0);
    // The same gun at the same promote is already shown, so no second load starts and this
    // callback is not run: done stays 1.
    model.Show(1, 1, [&] { ++done; });
    EXPECT_EQ(assets->Paths(), std::vector<std::string>{"gunA"});
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Shown(), "gunA");
    EXPECT_EQ(root().GetChild(0).gameObject().layer(), WeaponModel::kWeaponLayer);
}

TEST_F(WeaponModelTest, OnlyTheLatestRequestDuringALoadIsShownWhenTheLoadEnds) {
    WeaponModel& model = container->NewWeapon();
    std::vector<std::string> done;
    model.Show(1, 1, [&] { done.push_back("A"); });
    model.Show(1, 2, [&] { done.push_back("B"); });
    // Only one request can wait, and C takes the place of B. gunB is therefore not loaded at all,
    // and the callbacks of A and B are dropped.
    model.Show(2, 1, [&] { done.push_back("C"); });
    EXPECT_EQ(assets->Paths(), std::vector<std::string>{"gunA"}) << "one load at a time";
    // The end of gunA's load starts the waiting request; gunA itself must not stay on the stage.
    assets->Answer(0);
    EXPECT_EQ(assets->Paths(), (std::vector<std::string>{"gunA", "gunC"}));
    EXPECT_EQ(Shown(), "") << "the superseded model never shows";
    assets->Answer(1);
    EXPECT_EQ(Shown(), "gunC");
    EXPECT_EQ(done, std::vector<std::string>{"C"});
}

TEST_F(WeaponModelTest, AFailedLoadIsLoggedAndTheSameGunLoadsAgainLater) {
    WeaponModel& model = container->NewWeapon();
    int done = 0;
    model.Show(1, 1, [&] { ++done; });
    assets->Answer(0, false);
    EXPECT_EQ(fx.data.log().CountContaining("Weapon Model doesn't exist at path : gunA"), 1u);
    EXPECT_EQ(done, 0);
    // A failure leaves the gun not counted as shown, so the same request loads again, whereas
    // after a success it would be ignored.
    model.Show(1, 1, [&] { ++done; });
    ASSERT_EQ(assets->Paths(), (std::vector<std::string>{"gunA", "gunA"}));
    assets->Answer(1);
    EXPECT_EQ(Shown(), "gunA");
    EXPECT_EQ(done, 1);
}

TEST_F(WeaponModelTest, ARowlessGunKeepsTheShownModelAndALoadEndingAfterItsModelWentLeavesNothing) {
    WeaponModel& model = container->NewWeapon();
    model.Show(1, 1, {});
    assets->Answer(0);
    // Gun 9 has no model row, so the request ends with a log line before the stage is touched or a
    // load begins.
    model.Show(9, 1, {});
    EXPECT_EQ(Shown(), "gunA");
    EXPECT_EQ(fx.data.log().CountContaining("gun 9"), 1u);

    WeaponModel& other = container->NewWeapon();
    other.Show(2, 1, {});
    // The weapon goes while its load is still pending, and the reference must not be used after
    // this.
    container->DestroyAvatar(&other);
    // The answer creates gunC under Root although its weapon is gone; the callback has to cope
    // with that and remove the model.
    assets->Answer(1);
    EXPECT_EQ(root().childCount(), 0) << "the stage was cleared for the load, and the late model goes";
}

TEST_F(WeaponModelTest, DragsAccumulateAndCancelOut) {
    WeaponModel& model = container->NewWeapon();
    model.Show(1, 1, {});
    assets->Answer(0);
    // Taken after the load, so that the angles measure the drags alone. They are read from the
    // target rotation, so no frame has to pass first.
    const engine::Quaternion before = model.targetRotation();
    model.RotateModel(10.0f);
    model.RotateModel(15.0f);
    EXPECT_NEAR(engine::Quaternion::Angle(before, model.targetRotation()), 25.0f, 1e-3f);
    // Angle has no sign: 10 + 15 gives 25, and only the drag of -25 back to 0 shows that direction
    // counts.
    model.RotateModel(-25.0f);
    EXPECT_NEAR(engine::Quaternion::Angle(before, model.targetRotation()), 0.0f, 1e-2f);
}

TEST_F(WeaponModelTest, TheFirstTransferSetsTheWeaponStageAndTheLastHidesTheShowcase) {
    UIWeaponTransfer& first = Transfer("First");
    UIWeaponTransfer& second = Transfer("Second");
    // Each transfer gets a weapon of its own, so both loads are pending together: index 0 is gunA
    // for the first, index 1 is gunC for the second. One load at a time holds per weapon, not per
    // stage.
    first.Show(1, 1);
    second.Show(2, 1);
    EXPECT_TRUE(showcase->weaponExhibition->activeSelf());
    EXPECT_EQ(container->count(), 2u);
    // The load finishing last is the one on the stage.
    assets->Answer(1);
    assets->Answer(0);
    EXPECT_EQ(Shown(), "gunA");

    // Hiding gives up the transfer's weapon, but the stage stays on while another transfer has
    // one.
    first.Hide();
    EXPECT_EQ(first.weapon(), nullptr);
    EXPECT_TRUE(showcase->weaponExhibition->activeSelf()) << "one transfer still shows";
    // Deactivating the object must count as hiding, without a call to Hide; with the last weapon
    // gone the stage goes off.
    second.gameObject().SetActive(false);
    EXPECT_EQ(container->count(), 0u);
    EXPECT_FALSE(showcase->weaponExhibition->activeSelf());
}

// The gun stands where its screen rectangle is: placed once loaded, and again when the rectangle
// moves; between moves a drag keeps its turn.
TEST_F(WeaponModelTest, TheModelFollowsItsScreenRectangle) {
    engine::Screen::SetResolution(1920, 1080);
    // Must follow the resolution change, so that the base width used for the expected turns
    // belongs to the new screen.
    app::UIConfig::CheckUpdateScreenParameters();
    // Without a canvas a rectangle's world origin is the virtual screen's centre.
    engine::ui::RectTransform& rect = engine::ui::RectTransform::Create("WeaponRect");
    rect.SetSizeDelta({400, 200});
    rect.SetAnchoredPosition({100, 0});
    UIWeaponTransfer& transfer = rect.gameObject().AddComponent<UIWeaponTransfer>();
    transfer.Show(1, 1);
    assets->Answer(0);
    // The placement is read after a frame has run; the same step is needed after each later drag
    // or move.
    fx.data.engine().Step();
    const engine::Transform& model = root().GetChild(0);
    // Ratio 1 without a weapon camera: depth 1 / 200 x 1.8 x 0.76, the offset scaled by it, the
    // turn by the offset's share of the screen width.
    const ui::UIAvatarTransfer::Placement right = ui::UIAvatarTransfer::Place({100, 0}, 200, 1.0f);
    // Worked out, the depth is 0.00684. The height of 200 is what divides it, so a taller
    // rectangle gives a smaller depth.
    EXPECT_NEAR(right.position.z, 1.0f / 200 * 1.8f * 0.76f, 1e-6f);
    EXPECT_NEAR(model.localPosition().x, right.position.x, 1e-5f);
    EXPECT_NEAR(model.localPosition().y, -0.9f, 1e-5f);
    EXPECT_NEAR(model.localPosition().z, right.position.z, 1e-6f);
    // If the base width is 1920, for example, the turn is 100 / 1920 x 65 + 177.5, about 180.89
    // degrees.
    EXPECT_NEAR(model.localEulerAngles().y, 100.0f / app::UIConfig::baseWidth() * 65.0f + 177.5f, 1e-3f);

    transfer.weapon()->RotateModel(10.0f);
    fx.data.engine().Step();
    EXPECT_NEAR(model.localEulerAngles().y, right.turn + 10.0f, 1e-3f)
        << "a drag stays while the rectangle does";

    // The mirrored position negates x. The turn is worked out anew from the rectangle, so the 10
    // degrees dragged before are gone: at a base width of 1920 it is about 174.11, not 184.11.
    rect.SetAnchoredPosition({-100, 0});
    fx.data.engine().Step();
    EXPECT_NEAR(model.localPosition().x, -right.position.x, 1e-5f);
    EXPECT_NEAR(model.localEulerAngles().y, -100.0f / app::UIConfig::baseWidth() * 65.0f + 177.5f, 1e-3f);
}

}  // namespace
}  // namespace kestrow::hall
