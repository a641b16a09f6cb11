// The parallax layer on the settable accelerometer, the ribbon mesh and the UI camera's glow pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/rendering/Mesh.h"
#include "engine/ui/Text.h"
#include "tests/support/RegistryScope.h"
#include "tests/ui/MeshEffectFixture.h"
#include "ui/UIComponents.h"
#include "ui/space/PerspectiveLayer.h"
#include "ui/space/UI3DCamraEffect.h"
#include "ui/visuals/TextGlow.h"

namespace kestrow::ui {
namespace {

using engine::Vector3;
using fixture::MeshEffectTest;
using ::testing::ElementsAre;

// The tests step frames with chosen input and scene trees, then check positions, mesh data and
// recorded rendering commands. The parallax layer moves only while a PerspectiveSimulation exists,
// and its push compares newer accelerometer samples with older ones. The ribbon is a plain
// function from points to a mesh object. The camera effect collects the glowing texts below its
// glow root into a command buffer, which it attaches to the camera and rebuilds when the set of
// visible texts changes.
class PerspectiveLayerTest : public MeshEffectTest {
protected:
    kestrow::testing::RegistryScope registry;
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    // Members are initialized in the order of declaration, so panel must stay above layer, whose
    // initializer uses it.
    PerspectiveLayer& layer = panel.AddComponent<PerspectiveLayer>();
    // A start away from the origin lets the tests tell an offset from the start apart from an
    // absolute position.
    PerspectiveLayerTest() { panel.transform().SetLocalPosition({10, 20, 0}); }
};

TEST_F(PerspectiveLayerTest, WithoutASimulationTheLayerNeverMoves) {
    harness.input().SetAcceleration({0.3f, 0.5f, -1.0f});
    harness.StepFrames(10);
    EXPECT_EQ(panel.transform().localPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(layer.offsetPos(), engine::Vector2(0, 0));
}

TEST_F(PerspectiveLayerTest, ASteadyTiltStepsForTenFramesThenDecays) {
    engine::GameObject::Create("Simulation").AddComponent<PerspectiveSimulation>();
    harness.input().SetAcceleration({0.0f, 0.5f, -1.0f});
    std::vector<float> pushes;
    std::vector<float> ys;
    for (int frame = 1; frame <= 16; ++frame) {
        harness.Step();
        pushes.push_back(layer.frameAcc().y);
        // Stored as the offset from the starting height of 20, the quantity that decays.
        ys.push_back(panel.transform().localPosition().y - 20.0f);
    }
    // The newest five samples against the oldest five: 1..5 of them new, then 4..1 old ones left.
    for (int frame = 1; frame <= 9; ++frame) {
        EXPECT_LT(pushes[static_cast<std::size_t>(frame - 1)], 0.0f) << "frame " << frame;
    }
    // At frame 9 one old sample is left among the oldest five, a difference of 0.5 - 0.4 = 0.1.
    // From frame 10 all ten samples are equal and the two halves cancel.
    for (int frame = 10; frame <= 16; ++frame) {
        EXPECT_FLOAT_EQ(pushes[static_cast<std::size_t>(frame - 1)], 0.0f) << "frame " << frame;
    }
    // Without an offset here the decay loop below would pass on zeros alone.
    ASSERT_LT(ys[9], 0.0f) << "tilted away";
    for (std::size_t i = 10; i < ys.size(); ++i) {
        EXPECT_NEAR(ys[i], ys[i - 1] * 0.95f, 1e-4f) << "5 % back each frame";
    }
    // A push of (0, 0.1) g a frame is 0.1 x 30 = 3, shortened to the largest step of 2.
    EXPECT_FLOAT_EQ(pushes[0], -2.0f);
}

TEST_F(PerspectiveLayerTest, DisablingPutsTheLayerBack) {
    engine::GameObject::Create("Simulation").AddComponent<PerspectiveSimulation>();
    harness.input().SetAcceleration({0.5f, 0.0f, -1.0f});
    // Five frames are well within the nine that push, so the layer is displaced when it is
    // disabled.
    harness.StepFrames(5);
    ASSERT_NE(panel.transform().localPosition(), Vector3(10, 20, 0));
    layer.SetEnabled(false);
    // The comparison is exact and no frame is stepped in between: disabling restores the start
    // directly instead of letting the offset decay.
    EXPECT_EQ(panel.transform().localPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(panel.transform().rotation(), engine::Quaternion::identity());
}

TEST(GraphicsToolsTest, RibbonAlongThePointsAndNothingForOnePoint) {
    kestrow::testing::EngineHarness harness;
    const std::vector<Vector3> one{{0, 0, 0}};
    // A ribbon needs at least one segment, so a single point and an empty list both give null and
    // no object.
    EXPECT_EQ(GraphicsTools::CreateLine(one, 1.0f, nullptr), nullptr);
    EXPECT_EQ(GraphicsTools::CreateLine({}, 1.0f, nullptr), nullptr);
    const std::vector<Vector3> three{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    engine::GameObject* line = GraphicsTools::CreateLine(three, 0.5f, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name(), "CustomLine");
    const auto& mesh = *line->GetComponent<engine::rendering::MeshFilter>()->mesh;
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // Each point contributes two vertices. Index 3 is the second of point 1, raised along y by the
    // width of 0.5.
    EXPECT_EQ(mesh.vertices[3], Vector3(1, 0.5f, 0));
    // Two triangles per segment; the second segment repeats the first one's indices with 2 added.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3}));
}

class UI3DCamraEffectTest : public MeshEffectTest {};

TEST_F(UI3DCamraEffectTest, GlowPassDrawsTheGlowsBelowThePanelsParentAndBlursTwice) {
    engine::GameObject& cameraObject = engine::GameObject::Create("3DUI Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Inactive while the tree is put together, so the effect is enabled only once its material,
    // the glow panel and the text are in place.
    cameraObject.SetActive(false);
    auto& effect = cameraObject.AddComponent<UI3DCamraEffect>();
    effect.material = std::make_shared<engine::rendering::Material>(nullptr);
    // The name shows up in the recorded Blit commands, which is how the expected list identifies
    // the material.
    effect.material->name = "Blur";
    // The glow root: the parent of the glow panel below the camera, which holds the glowing text.
    engine::ui::RectTransform& root = Child("Root", {400, 100});
    root.transform().SetParent(&cameraObject.transform(), false);
    Child("Panel", {400, 100}, &root).gameObject().AddComponent<GlowPanel>();
    engine::ui::RectTransform& label = Child("Label", {400, 100}, &root);
    label.gameObject().AddComponent<engine::ui::Text>().SetText("hi");
    auto& glow = label.gameObject().AddComponent<TextGlow>();
    auto& glowImage = Child("Glow", {10, 10}, &root).gameObject().AddComponent<GlowImage>();
    glow.SetGlowImage(&glowImage);
    glow.SetAddGlowImage(true);
    cameraObject.SetActive(true);
    Update();  // the glow mesh is made by the text's rebuild
    Update();
    ASSERT_EQ(camera.commandBuffers().size(), 1u);
    EXPECT_EQ(camera.commandBuffers()[0].first, engine::rendering::CameraEvent::AfterImageEffects);
    EXPECT_EQ(effect.buf()->name, "blur and glow");
    // 480 x 270 is a quarter of 1920 x 1080 in each direction. The blur offsets below are still
    // fractions of the full size.
    EXPECT_EQ(effect.glowTexture()->width, 480);
    EXPECT_EQ(effect.glowTexture()->height, 270);
    const int glowId = effect.identifier();
    // The glows are drawn into a cleared target, then blurred in two rounds: sideways into the
    // temporary texture 123, then vertically back. The second round doubles the offset, and each
    // round ends in the glow texture, so 123 can be released.
    const std::vector<std::string> expected{
        fmt::format("SetRenderTarget({})", glowId),
        "ClearRenderTarget(true, true, (0, 0, 0, 0))",
        "DrawRenderer(Label, Default UI Material, 0, -1)",
        "GetTemporaryRT(123, 480, 270, 0)",
        fmt::format("SetGlobalVector(offsets, ({}, 0, 0, 0))", 1.0f / 1920.0f),
        fmt::format("Blit({}, 123, Blur, -1)", glowId),
        fmt::format("SetGlobalVector(offsets, (0, {}, 0, 0))", 1.0f / 1080.0f),
        "SetGlobalFloat(_BlurBrightness, 1)",
        fmt::format("Blit(123, {}, Blur, -1)", glowId),
        fmt::format("SetGlobalVector(offsets, ({}, 0, 0, 0))", 2.0f / 1920.0f),
        fmt::format("Blit({}, 123, Blur, -1)", glowId),
        fmt::format("SetGlobalVector(offsets, (0, {}, 0, 0))", 2.0f / 1080.0f),
        "SetGlobalFloat(_BlurBrightness, 1)",
        fmt::format("Blit(123, {}, Blur, -1)", glowId),
        "ReleaseTemporaryRT(123)",
    };
    // The whole list is compared, because the order matters: each offset has to be set before the
    // Blit that uses it.
    EXPECT_EQ(effect.buf()->commands(), expected);
    EXPECT_EQ(glowImage.glowCamera.Get(), &camera);
    EXPECT_EQ(glowImage.glowTexture(), effect.glowTexture());

    // A text that glows later draws too, in hierarchy order; one whose object is hidden stops until
    // it shows again.
    auto draws = [&] {
        // The buffer is fetched anew on each call, so the result reflects the latest rebuild.
        std::vector<std::string> found;
        for (const std::string& command : effect.buf()->commands()) {
            if (command.starts_with("DrawRenderer(")) {
                found.push_back(command);
            }
        }
        return found;
    };
    engine::ui::RectTransform& later = Child("Later", {400, 100}, &root);
    later.gameObject().AddComponent<engine::ui::Text>().SetText("ho");
    // No glow image is assigned to this text, and it is drawn all the same.
    later.gameObject().AddComponent<TextGlow>();
    Update();
    Update();
    EXPECT_THAT(draws(), ElementsAre("DrawRenderer(Label, Default UI Material, 0, -1)",
                                     "DrawRenderer(Later, Default UI Material, 0, -1)"));
    label.gameObject().SetActive(false);
    Update();
    EXPECT_THAT(draws(), ElementsAre("DrawRenderer(Later, Default UI Material, 0, -1)"));
    label.gameObject().SetActive(true);  // shown again with nothing else changed
    Update();
    EXPECT_THAT(draws(), ElementsAre("DrawRenderer(Label, Default UI Material, 0, -1)",
                                     "DrawRenderer(Later, Default UI Material, 0, -1)"));
    // The first list held one draw and there are now two. Any commands left over from earlier
    // rebuilds would make the count larger.
    EXPECT_EQ(effect.buf()->commands().size(), expected.size() + 1);  // rebuilt whole, one draw more

    // Disabling has to take the buffer off the camera as well as drop it, or the camera would go
    // on running the glow pass.
    effect.SetEnabled(false);
    EXPECT_TRUE(camera.commandBuffers().empty());
    EXPECT_EQ(effect.buf(), nullptr);
}

}  // namespace
}  // namespace kestrow::ui
