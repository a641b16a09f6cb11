/*
 * Checks how LineRendererStandIn turns a line renderer into screen-space dashes in DebugDraw.
 * Offset feeds it through the line's material property block, and Paint calls it directly and
 * returns what that call added. The last test instead lets an engine step trigger the painting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/rendering/DebugDraw.h"
#include "engine/rendering/Renderer.h"
#include "presentation/scene/LineRendererStandIn.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::presentation {
namespace {

using engine::Vector3;

// A camera at the origin looking along +z and a line 2 m long, 5 m ahead, across the view.
class LineRendererStandInTest : public ::testing::Test {
protected:
    LineRendererStandInTest() {
        engine::GameObject& eye = engine::GameObject::Create("Camera");
        camera = &eye.AddComponent<engine::Camera>();
        // Paint is handed this camera directly, but the test that only steps the engine passes
        // none; the tag marks it as the main one.
        eye.SetTag("MainCamera");
        engine::GameObject& arrow = engine::GameObject::Create("Arrow");
        line = &arrow.AddComponent<engine::rendering::LineRenderer>();
        line->SetPositions({Vector3(-1, 0, 5), Vector3(1, 0, 5)});
        standIn = &arrow.AddComponent<LineRendererStandIn>();
    }
    // A new block replaces the line's previous one, so both vectors are written each time. In the
    // texture vector x and y are the scale, z and w the offset.
    void Offset(float x, float scale = 1.0f) {
        engine::rendering::MaterialPropertyBlock block;
        block.SetVector("_MainTex_ST", engine::Vector4(scale, 1, x, 0));
        block.SetVector("_RangeFactor", engine::Vector4(26.6f, 0.5f, 0, 0));
        line->SetPropertyBlock(block);
    }
    // The painted dashes' length along x, in screen pixels, and the first dash's start.
    std::vector<engine::rendering::DebugDraw::Line> Paint() {
        // Lines from earlier calls are still pending when no step has run between them, so the
        // size beforehand marks where this call's lines begin. The result is a copy, which lets a
        // test compare it with a later paint.
        engine::rendering::DebugDraw& shapes = engine::rendering::DebugDraw::Of(harness.engine());
        const std::size_t before = shapes.pendingLines().size();
        standIn->Paint(*camera, shapes);
        return {shapes.pendingLines().begin() + static_cast<std::ptrdiff_t>(before),
                shapes.pendingLines().end()};
    }

    // Owns the engine the objects below live in; the pointers are set in the constructor body and
    // own nothing.
    kestrow::testing::EngineHarness harness;
    engine::Camera* camera = nullptr;
    engine::rendering::LineRenderer* line = nullptr;
    LineRendererStandIn* standIn = nullptr;
};

TEST_F(LineRendererStandInTest, TheLineIsPaintedAsDashesThatMoveWithTheTextureOffset) {
    Offset(0);
    const auto still = Paint();
    ASSERT_EQ(still.size(), 2u) << "two texture widths, half of each lit";
    EXPECT_EQ(standIn->rangeFactor(), engine::Vector4(26.6f, 0.5f, 0, 0));
    const float dash = std::abs(still[0].to.x - still[0].from.x);
    EXPECT_GT(dash, 0.0f);

    Offset(-0.25f);
    // A shift can cut a dash at an end of the line, so the count is left open and only a first
    // dash is required before it is read.
    const auto moved = Paint();
    ASSERT_FALSE(moved.empty());
    EXPECT_NEAR(standIn->textureScaleOffset().z, -0.25f, 1e-6f);
    EXPECT_GT(std::abs(moved[0].from.x - still[0].from.x), 1.0f) << "a scrolled texture shifts the dashes";

    // The 2 m line now spans four texture repeats instead of two, with one lit half in each.
    Offset(0, 2.0f);
    EXPECT_EQ(Paint().size(), 4u) << "a texture scale of 2 halves the dashes";
}

TEST_F(LineRendererStandInTest, NothingIsPaintedHiddenBehindTheCameraOrWithoutPoints) {
    Offset(0);
    line->gameObject().SetActive(false);
    EXPECT_TRUE(Paint().empty());
    // Shown again first; otherwise the next check would pass merely because the object is hidden.
    line->gameObject().SetActive(true);
    line->SetPositions({Vector3(-1, 0, -5), Vector3(1, 0, -5)});
    EXPECT_TRUE(Paint().empty()) << "behind the camera";
    line->SetPositionCount(1);
    EXPECT_TRUE(Paint().empty());
}

TEST_F(LineRendererStandInTest, EachLateUpdatePaintsIntoThePictureLines) {
    Offset(0);
    // No direct Paint here: the step runs the component's late update, and the result is read from
    // the shown lines, not the pending ones.
    harness.Step();
    EXPECT_EQ(engine::rendering::DebugDraw::Of(harness.engine()).shownLines().size(), 2u);
    EXPECT_EQ(standIn->paintedSegments(), 2);
}

}  // namespace
}  // namespace kestrow::presentation
