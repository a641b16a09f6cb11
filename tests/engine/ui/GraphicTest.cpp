/*
 * Builds small UI objects on the fixture's canvas and checks what reaches their CanvasRenderer:
 * vertices, indices, material, clip rect, cull flag, colour and alpha. The usual path is that a
 * setter marks a graphic dirty, Update() rebuilds it, mesh effects and material modifiers rewrite
 * the result, and the renderer holds what the test reads. Checks of a mesh or material are
 * therefore made after an Update(). The cross-fade test instead steps the harness by set times,
 * since its values depend on the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Shadow.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui::testing {
namespace {

class GraphicTest : public UiTest {
protected:
    // The rect lies around its centre pivot, so a size of {200, 100} gives local corners from
    // (-100, -50) to (100, 50). The expected positions in these tests rest on that.
    Image& MakeImage(Vector2 size, RectTransform* parent = nullptr) {
        RectTransform& rt = Child("image", size, parent);
        return rt.gameObject().AddComponent<Image>();
    }
    // The border runs left, bottom, right, top, in sprite pixels. The 64 x 32 sprite sits at the
    // origin of a 128 x 64 texture, so its texture coordinates go from 0 to 0.5 both ways.
    static SpritePtr MakeSprite(Vector4 border = {}) {
        auto s = std::make_shared<Sprite>();
        s->name = "frame";
        s->rect = {0, 0, 64, 32};
        s->border = border;
        s->textureName = "atlas";
        s->textureSize = {128, 64};
        return s;
    }
    // Follows the indices and not the vertex list, so it gives one position for each triangle
    // corner: a quad with four vertices yields six.
    static std::vector<Vector2> StreamPositions(const Graphic& g) {
        std::vector<Vector2> out;
        const UIMesh& mesh = g.canvasRenderer().mesh();
        for (int i : mesh.indices) {
            out.emplace_back(mesh.vertices[static_cast<std::size_t>(i)].position);
        }
        return out;
    }
};

TEST_F(GraphicTest, ImageVertexCountsByType) {
    using T = Image::Type;
    using F = Image::FillMethod;
    struct Case {
        const char* what;
        T type;
        Vector4 border;
        bool fillCenter;
        F method;
        float amount;
        int vertices;
    };
    // Counts are four vertices to a quad. Tiles are rounded up: 200 / 64 and 100 / 32 are both
    // 3.125, so 4 x 4 = 16 quads. With the border the centre is 184 x 84 and its tile 48 x 16, so
    // 4 x 6. A radial 360 fill has one quad for each quarter it touches: 0.6 reaches into the
    // third, so 12.
    const Case cases[] = {
        {"simple", T::Simple, {}, true, F::Radial360, 1, 4},
        {"sliced without border draws simple", T::Sliced, {}, true, F::Radial360, 1, 4},
        {"sliced", T::Sliced, {8, 8, 8, 8}, true, F::Radial360, 1, 36},
        {"sliced without centre", T::Sliced, {8, 8, 8, 8}, false, F::Radial360, 1, 32},
        {"sliced with one border still nine quads", T::Sliced, {8, 0, 0, 0}, true, F::Radial360, 1, 36},
        {"tiled 64x32 sprite in 200x100: 4 x 4 tiles", T::Tiled, {}, true, F::Radial360, 1, 64},
        {"tiled with border: 8 pieces + 4 x 6 centre tiles of 48x16",
         T::Tiled,
         {8, 8, 8, 8},
         true,
         F::Radial360,
         1,
         32 + 4 * 6 * 4},
        {"filled horizontal", T::Filled, {}, true, F::Horizontal, 0.5f, 4},
        {"filled empty", T::Filled, {}, true, F::Horizontal, 0.0f, 0},
        {"radial 360 full", T::Filled, {}, true, F::Radial360, 1, 16},
        {"radial 360 under a quarter", T::Filled, {}, true, F::Radial360, 0.2f, 4},
        {"radial 360 just past half", T::Filled, {}, true, F::Radial360, 0.6f, 12},
        {"radial 180 full", T::Filled, {}, true, F::Radial180, 1, 8},
        {"radial 90 half", T::Filled, {}, true, F::Radial90, 0.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image& image = MakeImage({200, 100});
        image.SetSprite(MakeSprite(c.border));
        image.SetType(c.type);
        image.SetFillCenter(c.fillCenter);
        image.SetFillMethod(c.method);
        image.SetFillAmount(c.amount);
        Update();
        EXPECT_EQ(c.vertices, image.canvasRenderer().vertexCount());
        // Two triangles to a quad need six indices. For 36 vertices that is 36 / 4 * 6 = 54, and
        // for an empty fill it is 0.
        EXPECT_EQ(c.vertices / 4 * 6, static_cast<int>(image.canvasRenderer().mesh().indices.size()));
        Object::Destroy(&image.gameObject());
    }
}

TEST_F(GraphicTest, TilesFarFromThePivotEndAfterTheirCount) {
    // 10 x 10 tiles of 0.64 x 0.32 units, around x = 64 million, where floats are 4 apart: a
    // loop that added the tile size to the position would never end.
    auto sprite = std::make_shared<Sprite>(*MakeSprite());
    // Set on a copy of the sprite, so that the tiles become tiny: 6.4 / 0.64 and 3.2 / 0.32 give
    // ten each way.
    sprite->pixelsPerUnit = 10000.0f;
    Image& image = MakeImage({6.4f, 3.2f});
    // The left edge lies at minus the pivot times the width, so 1e7 * 6.4 = 64 million.
    image.rectTransform().SetPivot({-1e7f, 0.5f});
    image.SetSprite(sprite);
    image.SetType(Image::Type::Tiled);
    Update();
    EXPECT_GT(image.canvasRenderer().vertexCount(), 0);
    // An upper bound and not an exact count. What matters is that tiling ends, makes something,
    // and makes no more than ten by ten quads.
    EXPECT_LE(image.canvasRenderer().vertexCount(), 10 * 10 * 4);
}

TEST_F(GraphicTest, SimpleQuadStreamsInImageOrder) {
    Image& image = MakeImage({200, 100});
    Update();
    const std::vector<Vector2> expected = {{-100, -50}, {-100, 50}, {100, 50},
                                           {100, 50},   {100, -50}, {-100, -50}};
    // The first triangle goes lower left, upper left, upper right. The second starts at the upper
    // right, goes to the lower right and closes at the lower left, so the two share the diagonal.
    const auto stream = StreamPositions(image);
    ASSERT_EQ(expected.size(), stream.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(Near(expected[i], stream[i])) << i;
    }
}

TEST_F(GraphicTest, SlicedQuadsRunByColumnsFromTheLowerLeft) {
    Image& image = MakeImage({200, 100});
    // Left 10, bottom 6, right 12 and top 4 differ, so a mixed-up side would show. The cuts in the
    // 200 x 100 rect fall at x = -100 + 10 = -90 and 100 - 12 = 88, and at y = -50 + 6 = -44 and
    // 50 - 4 = 46.
    image.SetSprite(MakeSprite({10, 6, 12, 4}));
    image.SetType(Image::Type::Sliced);
    // Leaves out the middle quad of the middle column. The quads after it move up by one, so
    // number 4 is already the top of that column.
    image.SetFillCenter(false);
    Update();
    const UIMesh& mesh = image.canvasRenderer().mesh();
    ASSERT_EQ(32u, mesh.vertices.size());
    // Lower-left corner of each quad: left column bottom, middle, top; middle column bottom, top;
    // right column bottom, middle, top.
    const std::vector<Vector2> lowerLeft = {{-100, -50}, {-100, -44}, {-100, 46}, {-90, -50},
                                            {-90, 46},   {88, -50},   {88, -44},  {88, 46}};
    for (std::size_t q = 0; q < lowerLeft.size(); ++q) {
        // The first of a quad's four vertices is its lower-left corner, so quad q starts at vertex
        // 4 * q.
        EXPECT_TRUE(Near(lowerLeft[q], Vector2(mesh.vertices[q * 4].position))) << q;
    }
    // Texture coordinates: the border in texels of the 128 x 64 atlas.
    EXPECT_NEAR(10.0f / 128.0f, mesh.vertices[3 * 4].uv0.x, 1e-6f);
    // Quad 2 is the upper-left corner piece. It starts 4 texels below the sprite's top, at 28 /
    // 64, and its second vertex, the upper-left one, is at the top itself, 32 / 64.
    EXPECT_NEAR((32.0f - 4.0f) / 64.0f, mesh.vertices[2 * 4].uv0.y, 1e-6f);
    EXPECT_NEAR(32.0f / 64.0f, mesh.vertices[2 * 4 + 1].uv0.y, 1e-6f);
}

TEST_F(GraphicTest, FillsCutTheQuadFromTheirOrigin) {
    Image& image = MakeImage({200, 100});
    image.SetSprite(MakeSprite());
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    // A quarter of 200 is 50, so a fill from the right keeps x from 50 to 100. The texture is cut
    // along with the rect and not squeezed into it.
    image.SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
    image.SetFillAmount(0.25f);
    Update();
    const UIMesh& mesh = image.canvasRenderer().mesh();
    ASSERT_EQ(4u, mesh.vertices.size());
    EXPECT_TRUE(Near({50, -50}, Vector2(mesh.vertices[0].position)));
    EXPECT_TRUE(Near({100, 50}, Vector2(mesh.vertices[2].position)));
    EXPECT_NEAR(0.375f, mesh.vertices[0].uv0.x, 1e-6f);  // 3/4 of the way across the 0..0.5 sprite

    // Radial 360 at a quarter from the bottom, clockwise: the lower-left quarter of the rect.
    image.SetFillMethod(Image::FillMethod::Radial360);
    // The origin is not set again after the change of method. The expected quarter is the one a
    // start at the bottom gives: clockwise from there the fill goes left first.
    image.SetFillAmount(0.25f);
    Update();
    ASSERT_EQ(4, image.canvasRenderer().vertexCount());
    // The bounds start far outside the rect on the wrong side, so the first vertex replaces both.
    // Comparing bounds keeps the check free of the order in which the radial fill emits its
    // vertices.
    Vector2 lo(1e9f, 1e9f);
    Vector2 hi(-1e9f, -1e9f);
    for (const UIVertex& v : image.canvasRenderer().mesh().vertices) {
        lo = Vector2::Min(lo, Vector2(v.position));
        hi = Vector2::Max(hi, Vector2(v.position));
    }
    EXPECT_TRUE(Near({-100, -50}, lo));
    EXPECT_TRUE(Near({0, 0}, hi));
}

TEST_F(GraphicTest, PreserveAspectAndNativeSize) {
    Image& image = MakeImage({200, 200});
    image.SetSprite(MakeSprite());  // 64 x 32
    // The sprite is twice as wide as high, so in a square of 200 it keeps the full width and only
    // 100 of the height, centred: y from -50 to 50.
    image.SetPreserveAspect(true);
    Update();
    const UIMesh& mesh = image.canvasRenderer().mesh();
    EXPECT_TRUE(Near({-100, -50}, Vector2(mesh.vertices[0].position)));
    EXPECT_TRUE(Near({100, 50}, Vector2(mesh.vertices[2].position)));
    EXPECT_FLOAT_EQ(64.0f, image.preferredWidth());
    // Resizes the rect itself at once, so no Update() is needed before reading it.
    image.SetNativeSize();
    EXPECT_TRUE(Near({64, 32}, image.rectTransform().rect().size()));
}

class Shift final : public BaseMeshEffect {
public:
    // Reads each vertex, moves it and writes it back to the same index, so the count and the
    // triangles stay as they were. The offset is far larger than the image, so a shifted mesh
    // can't be taken for a plain one.
    void ModifyMesh(VertexHelper& vh) override {
        UIVertex v;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            vh.PopulateUIVertex(v, i);
            v.position.x += 1000.0f;
            vh.SetUIVertex(v, i);
        }
    }
};

class Swap final : public UIBehaviour, public IMaterialModifier {
public:
    // Made once for each component, so every rebuild gets the same material and not a new one. The
    // incoming material is ignored.
    MaterialPtr replacement = [] {
        auto m = std::make_shared<Material>();
        m->name = "swapped";
        return m;
    }();
    MaterialPtr GetModifiedMaterial(const MaterialPtr&) override { return replacement; }
};

TEST_F(GraphicTest, MeshAndMaterialModifiersRewriteTheRebuild) {
    Image& image = MakeImage({10, 10});
    Shift& shift = image.gameObject().AddComponent<Shift>();
    Swap& swap = image.gameObject().AddComponent<Swap>();
    Update();
    // The left edge of a 10 wide image is -5, plus the 1000 from Shift.
    EXPECT_FLOAT_EQ(995.0f, image.canvasRenderer().mesh().vertices[0].position.x);
    EXPECT_EQ("swapped", image.canvasRenderer().material()->name);
    shift.SetEnabled(false);  // marks the graphic dirty
    swap.SetEnabled(false);
    // Swap is a plain UIBehaviour with no code of its own to mark the graphic, so the test asks
    // for the material rebuild itself. Otherwise the old replacement could stay on the renderer.
    image.SetMaterialDirty();
    Update();
    EXPECT_FLOAT_EQ(-5.0f, image.canvasRenderer().mesh().vertices[0].position.x);
    EXPECT_EQ("Default UI Material", image.canvasRenderer().material()->name);
}

TEST_F(GraphicTest, MasksSetStencilDepthAndRectMasksClipAndCull) {
    Image& maskImage = MakeImage({100, 100});
    // The mask and the graphics directly under it share depth 1: the mask writes the level that
    // its children are tested against.
    Mask& mask = maskImage.gameObject().AddComponent<Mask>();
    Image& inside = MakeImage({20, 20}, &maskImage.rectTransform());
    Update();
    EXPECT_EQ(1, maskImage.canvasRenderer().material()->stencilDepth);
    EXPECT_EQ(1, inside.canvasRenderer().material()->stencilDepth);
    // Hides the mask's own picture by turning off its colour writes. It must still draw into the
    // stencil, so the image is not disabled, and the child keeps writing colour.
    mask.SetShowMaskGraphic(false);
    Update();
    EXPECT_FALSE(maskImage.canvasRenderer().material()->writesColor);
    EXPECT_TRUE(inside.canvasRenderer().material()->writesColor);

    RectTransform& clipRoot = Child("clip", {100, 100});
    clipRoot.gameObject().AddComponent<RectMask2D>();
    Image& visible = MakeImage({20, 20}, &clipRoot);
    Image& outside = MakeImage({20, 20}, &clipRoot);
    // Puts the image at x from 190 to 210, wholly outside the clip, which ends at 50. It can be
    // culled, while the image at the centre is drawn with the clip rect set.
    outside.rectTransform().SetAnchoredPosition({200, 0});
    Update();
    EXPECT_TRUE(visible.canvasRenderer().hasRectClipping());
    EXPECT_TRUE(NearRect({-50, -50, 100, 100}, visible.canvasRenderer().clipRect()));
    EXPECT_FALSE(visible.canvasRenderer().cull());
    EXPECT_TRUE(outside.canvasRenderer().cull());
    // Turning the mask off must clear both the clip rect and the cull flag, or the outside image
    // would stay hidden with nothing left to clip it.
    clipRoot.gameObject().GetComponent<RectMask2D>()->SetEnabled(false);
    Update();
    EXPECT_FALSE(outside.canvasRenderer().cull());
    EXPECT_FALSE(visible.canvasRenderer().hasRectClipping());
}

// The clipping a rect mask gives follows its graphics when they move under it or out of it after
// the frames have settled, and when a mask comes on another object.
TEST_F(GraphicTest, RectMaskClippingFollowsGraphicsMovedUnderAndOutOfIt) {
    RectTransform& clipRoot = Child("clip", {100, 100});
    clipRoot.gameObject().AddComponent<RectMask2D>();
    RectTransform& other = Child("other", {100, 100});
    Image& leaving = MakeImage({20, 20}, &clipRoot);
    Image& coming = MakeImage({20, 20}, &other);
    Update();
    Update();
    // Both starting states are asserted, so the checks after the swap prove a change and not a
    // state that was there from the start.
    ASSERT_TRUE(leaving.canvasRenderer().hasRectClipping());
    ASSERT_FALSE(coming.canvasRenderer().hasRectClipping());

    leaving.transform().SetParent(&other.transform(), false);
    coming.transform().SetParent(&clipRoot.transform(), false);
    Update();
    EXPECT_FALSE(leaving.canvasRenderer().hasRectClipping());
    EXPECT_TRUE(coming.canvasRenderer().hasRectClipping());

    // The image called leaving is now a child of this object. A mask that arrives later must also
    // find graphics that are already below it.
    other.gameObject().AddComponent<RectMask2D>();
    Update();
    EXPECT_TRUE(leaving.canvasRenderer().hasRectClipping());
}

TEST_F(GraphicTest, CrossFadeRunsOnGameOrRealTime) {
    Image& image = MakeImage({10, 10});
    Update();
    // Fades from white to black over one second of game time. After 0.25 s red is 1 - 0.25 = 0.75.
    // The next steps run past the end, where the colour must stop at 0 and the fade must end.
    image.CrossFadeColor(Color(0, 0, 0, 1), 1.0f, false, true);
    harness.Step(0.25);
    EXPECT_NEAR(0.75f, image.canvasRenderer().GetColor().r, 1e-4f);
    harness.StepSeconds(1.0, 0.25);
    EXPECT_NEAR(0.0f, image.canvasRenderer().GetColor().r, 1e-4f);
    EXPECT_FALSE(image.isCrossFading());

    harness.engine().time().SetTimeScale(0.0f);
    image.CrossFadeAlpha(0.0f, 0.5f, false);
    harness.Step(0.25);
    EXPECT_FLOAT_EQ(1.0f, image.canvasRenderer().GetAlpha());  // game time stands still
    // Replaces the fade that stands still and counts real time, so the zero time scale does not
    // hold it: half of the 0.5 s has passed after one step, and alpha is 0.5.
    image.CrossFadeAlpha(0.0f, 0.5f, true);
    harness.Step(0.25);
    EXPECT_NEAR(0.5f, image.canvasRenderer().GetAlpha(), 1e-4f);
    EXPECT_NEAR(0.0f, image.canvasRenderer().GetColor().r, 1e-4f);  // alpha-only fade keeps the colour
    // A duration of zero sets the value at once, with no step in between.
    image.CrossFadeAlpha(0.2f, 0.0f, true);
    EXPECT_FLOAT_EQ(0.2f, image.canvasRenderer().GetAlpha());
}

TEST_F(GraphicTest, RebuildsOnlyWhenDirtyAndSurvivesDestruction) {
    Image& image = MakeImage({10, 10});
    Update();
    EXPECT_FALSE(image.verticesDirty());
    // Marks the vertices dirty right away, but the rebuild waits for the next Update(). The image
    // is thus still queued when it is destroyed below.
    image.rectTransform().SetSizeDelta({30, 10});
    EXPECT_TRUE(image.verticesDirty());
    image.SetColor(Color::green());
    Object::DestroyImmediate(&image.gameObject());
    Update();  // the queued graphic is gone; nothing dangles
    EXPECT_TRUE(CanvasUpdateRegistry::Current().graphics().empty());
}

TEST_F(GraphicTest, ShadowAndOutlineCopyTheTrianglesUnderTheGraphic) {
    Image& image = MakeImage({20, 10});
    image.SetColor({1, 1, 1, 0.5f});
    auto& shadow = image.gameObject().AddComponent<Shadow>();
    shadow.SetEffectDistance({2, -3});
    Update();
    const auto& v = image.canvasRenderer().mesh().vertices;
    // The effect works on the triangle stream, so the quad counts as six vertices and not four.
    // The copy comes first because what is earlier in the mesh is drawn underneath.
    ASSERT_EQ(v.size(), 12u);  // the shadow's six stream vertices, then the image's six
    EXPECT_EQ(v[0].position, v[6].position + Vector3(2, -3, 0));
    EXPECT_EQ(v[0].color, Color32(0, 0, 0, 64));  // half the shadow's alpha of 128
    EXPECT_EQ(v[6].color, Color32(255, 255, 255, 128));

    // Removed first, so the outline works on the bare image. Four copies and the image make 5 * 6
    // = 30 vertices, with the copies starting at 0, 6, 12 and 18 and the image last, at 24.
    Object::DestroyImmediate(&shadow);
    auto& outline = image.gameObject().AddComponent<Outline>();
    outline.SetEffectDistance({1, 1});
    Update();
    const auto& w = image.canvasRenderer().mesh().vertices;
    ASSERT_EQ(w.size(), 30u);
    EXPECT_EQ(w[0].position, w[24].position + Vector3(1, 1, 0));
    EXPECT_EQ(w[6].position, w[24].position + Vector3(1, -1, 0));
    EXPECT_EQ(w[12].position, w[24].position + Vector3(-1, 1, 0));
    EXPECT_EQ(w[18].position, w[24].position + Vector3(-1, -1, 0));
}

}  // namespace
}  // namespace kestrow::engine::ui::testing
