// The shape mesh effects: tiling, slicing, mirroring, circles, the disc and the polyline. Vertex
// counts are stream counts (three per triangle) unless a row says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/GameObject.h"
#include "tests/ui/MeshEffectFixture.h"
#include "ui/visuals/ShapeEffects.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using fixture::MeshEffectTest;

// Gathers the distinct x positions of a stream. The set drops exact duplicates only, so a
// comparison with literal values holds just where the mesh gives the same float for every vertex
// on an edge; two values a rounding error apart would stay two entries.
std::set<float> Xs(const std::vector<engine::ui::UIVertex>& stream) {
    std::set<float> xs;
    for (const auto& v : stream) {
        xs.insert(v.position.x);
    }
    return xs;
}

// Empty on purpose: the class name is the suite name its tests are reported under, and the helpers
// come from the base.
class TiledSliceEffectTest : public MeshEffectTest {};

// Reads the repeat counts from uv1. A nine-piece image is 9 x 6 = 54 stream vertices, so quad q
// starts at 6q. With 20-unit tiles the 80-unit side pieces repeat 4 times and the 180-unit edge
// pieces 9 times; 0 marks an axis that does not tile.
TEST_F(TiledSliceEffectTest, RepeatCountsOnlyWhereTheTileTypesSay) {
    using T = TiledSliceEffect::TileType;
    // Quads are numbered up each column, then across: 0 is the lower-left corner, 1 the piece
    // above it, 3 the bottom edge, 4 the centre. A border piece takes only the axis it runs along,
    // so T::Vertical gives the left piece {0, 4} and the bottom edge {0, 0}.
    struct Case {
        const char* what;
        T border;
        T centre;
        Vector2 leftMiddle;   // quad 1
        Vector2 bottomEdge;   // quad 3
        Vector2 centrePiece;  // quad 4
    };
    // 200 x 100 over a 40 x 40 sprite with 10-unit borders: the centre is 20 x 20, the side
    // pieces 10 x 80, the edge pieces 180 x 10, the filled centre 180 x 80.
    const Case cases[] = {
        {"both", T::Both, T::Both, {0, 4}, {9, 0}, {9, 4}},
        {"borders only", T::Both, T::None, {0, 4}, {9, 0}, {0, 0}},
        {"centre across", T::None, T::Horizontal, {0, 0}, {0, 0}, {9, 0}},
        {"vertical borders", T::Vertical, T::Vertical, {0, 4}, {0, 0}, {0, 4}},
    };
    for (const Case& c : cases) {
        engine::ui::Image& image = MakeImage({200, 100});
        image.SetSprite(MakeSprite(40, 40, {10, 10, 10, 10}));
        auto& tiled = image.gameObject().AddComponent<TiledSliceEffect>();
        // No SetType call comes before this: the image has to be sliced once the bordered sprite
        // is set and the effect added, which is why the sprite goes on first.
        EXPECT_EQ(image.type(), engine::ui::Image::Type::Sliced) << "a bordered sprite slices";
        tiled.SetBorderTileType(c.border);
        tiled.SetCenterTileType(c.centre);
        Update();
        const auto stream = Stream(image);
        // An assertion rather than an expectation, because the lines below index as far as vertex
        // 24.
        ASSERT_EQ(stream.size(), 54u) << c.what;
        EXPECT_EQ(stream[0].uv1, Vector2(0, 0)) << c.what << ": corners never tile";
        EXPECT_EQ(stream[6].uv1, c.leftMiddle) << c.what;
        EXPECT_EQ(stream[18].uv1, c.bottomEdge) << c.what;
        EXPECT_EQ(stream[24].uv1, c.centrePiece) << c.what;
        // The canvas is shared by the whole test, so each case removes its image before the next
        // one builds its own.
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

// Colours the centre piece through its corner index and checks that only that corner changes. The
// centre is quad 4, so its vertices start at 24, lower-left first and upper-left second.
TEST_F(TiledSliceEffectTest, CentreColoursByCornerAndTheTileMaterial) {
    engine::ui::Image& image = MakeImage({200, 100});
    image.SetSprite(MakeSprite(40, 40, {10, 10, 10, 10}));
    auto& tiled = image.gameObject().AddComponent<TiledSliceEffect>();
    tiled.SetChangeCenterColor(true);
    // Index 0 is the lower-left corner, the one read back from stream[24]; the corners not set
    // here stay white.
    tiled.SetCustomCenterColor(0, engine::Color::red());
    tiled.SetCustomCenterColor(7, engine::Color::blue());  // not a corner: ignored
    tiled.ResetMaterial();
    Update();
    const auto stream = Stream(image);
    EXPECT_EQ(stream[24].color, engine::Color32(engine::Color::red())) << "the centre's lower-left";
    EXPECT_EQ(stream[25].color, engine::Color32(engine::Color::white())) << "its upper-left";
    EXPECT_EQ(stream[0].color, engine::Color32(engine::Color::white())) << "border pieces untouched";
    EXPECT_EQ(image.canvasRenderer().material()->name, "UIMaterial/TileUI");
}

class SpaceTileTest : public MeshEffectTest {};

// Each tile is charged its gap as well, so the count is floor(100 / 35) = 2 even though three
// tiles with two gaps between them would fill exactly 100. The tiles span 0 to 30 and 35 to 65,
// and the rest of the rect stays empty. The pivot at {0, 0} makes positions read as distances from
// the lower-left corner.
TEST_F(SpaceTileTest, WholeTilesWithGapsFromTheLowerLeft) {
    engine::ui::Image& image = MakeImage({100, 100}, {0, 0});
    image.SetSprite(MakeSprite(30, 30));
    image.gameObject().AddComponent<SpaceTile>().tileSpace = {5, 5};
    Update();
    const auto stream = Stream(image);
    EXPECT_EQ(stream.size(), 4u * 6u) << "100 / (30 + 5) = 2 tiles per axis";
    EXPECT_EQ(Xs(stream), (std::set<float>{0, 30, 35, 65}));
}

class TessellationEffectTest : public MeshEffectTest {};

// A fineness of 3 cuts the 90-unit quad into three strips of 30, which is 3 x 6 = 18 vertices. The
// cut runs along x only; a 3 x 3 grid would give 54.
TEST_F(TessellationEffectTest, EveryQuadBecomesEqualStrips) {
    engine::ui::Image& image = MakeImage({90, 10}, {0, 0});
    image.gameObject().AddComponent<TessellationEffect>().SetFineness(3);
    Update();
    const auto stream = Stream(image);
    EXPECT_EQ(stream.size(), 18u);
    EXPECT_EQ(Xs(stream), (std::set<float>{0, 30, 60, 90}));
    // Vertex 12 opens the third strip at x = 60, so its u must be 60 / 90.
    EXPECT_FLOAT_EQ(stream[12].uv0.x, 2.0f / 3.0f) << "texture coordinates follow along u";
}

class MiddleOutSliceTest : public MeshEffectTest {};

// The sprite's centre is 40 - 10 - 10 = 20 units wide. It keeps that width and the side pieces
// stretch instead: (200 - 20) / 2 = 90 on each side, so the inner edges lie at 90 and 110.
TEST_F(MiddleOutSliceTest, CentreKeepsItsNativeSize) {
    engine::ui::Image& image = MakeImage({200, 100}, {0, 0});
    image.SetSprite(MakeSprite(40, 40, {10, 10, 10, 10}));
    image.SetType(engine::ui::Image::Type::Sliced);
    image.gameObject().AddComponent<MiddleOutSlice>();
    Update();
    EXPECT_EQ(Xs(Stream(image)), (std::set<float>{0, 90, 110, 200})) << "a 20-unit centre, centred";
}

class RemoveCenterTest : public MeshEffectTest {};

// The hole takes 40% of each axis about the middle: x from 30 to 70 of 100 and y from 60 to 140 of
// 200. A 3 x 3 split without its middle leaves 8 quads, or 48 vertices.
TEST_F(RemoveCenterTest, LeavesAHoleOfFortyPercent) {
    engine::ui::Image& image = MakeImage({100, 200}, {0, 0});
    image.gameObject().AddComponent<RemoveCenter>();
    Update();
    const auto stream = Stream(image);
    ASSERT_EQ(stream.size(), 48u) << "eight quads";
    std::vector<float> xs;
    for (float x : Xs(stream)) {
        // Merges neighbours closer than 1e-3, since the same edge can be computed along different
        // paths and differ in the last bits. Comparing with the last kept value is enough because
        // the set hands out its values in ascending order.
        if (xs.empty() || x - xs.back() > 1e-3f) {
            xs.push_back(x);
        }
    }
    // Stops here on a wrong count, as the loop below reads xs[0] to xs[3].
    ASSERT_EQ(xs.size(), 4u);
    const float expected[4] = {0, 30, 70, 100};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs[i], expected[i], 1e-3f);
    }
    constexpr float e = 1e-3f;
    for (const auto& v : stream) {
        // The bounds are drawn in by e so that vertices on the rim of the hole do not count as
        // inside it.
        const bool inHole =
            v.position.x > 30 + e && v.position.x < 70 - e && v.position.y > 60 + e && v.position.y < 140 - e;
        EXPECT_FALSE(inHole) << v.position.x << ", " << v.position.y;
    }
    float maxU = 0.0f;
    for (const auto& v : stream) {
        maxU = std::max(maxU, v.uv0.x);
    }
    EXPECT_FLOAT_EQ(maxU, 1.0f) << "the texture keeps its whole rectangle";
}

// A sliced image already has nine quads, so the effect must pass its 54 vertices through; cutting
// applies to a mesh of one quad.
TEST_F(RemoveCenterTest, OnlyASingleQuadIsCut) {
    engine::ui::Image& image = MakeImage({100, 100});
    image.SetSprite(MakeSprite(40, 40, {10, 10, 10, 10}));
    image.SetType(engine::ui::Image::Type::Sliced);
    image.gameObject().AddComponent<RemoveCenter>();
    Update();
    EXPECT_EQ(Stream(image).size(), 54u);
}

class MirrorEffectTest : public MeshEffectTest {};

// The first six stream vertices are the squeezed source and the next six its reflection. The seam
// lies at scale x size in each case: for Right at 0.5 the source fills 0 to 50 and its low edge 0
// is reflected to 100; for Bottom at 0.25 the source fills 25 to 100 and its low edge is on the
// seam, so the copy keeps it at 25. A scale of 2 acts as 1, which puts the seam at 100 and leaves
// the copy no width.
TEST_F(MirrorEffectTest, SourceAndMirrorShareTheRectBySide) {
    using M = MirrorEffect::MirrorType;
    struct Case {
        M type;
        float scale;
        bool vertical;
        float srcLo, srcHi;  // the source's span on the mirror axis
        float lowCornerTo;   // where the copy puts the source's low edge
    };
    const Case cases[] = {
        {M::Right, 0.5f, false, 0, 50, 100},  {M::Left, 0.5f, false, 50, 100, 50},
        {M::Top, 0.25f, true, 0, 25, 100},    {M::Bottom, 0.25f, true, 25, 100, 25},
        {M::Right, 2.0f, false, 0, 100, 100},  // the scale is kept within 0..1
    };
    for (const Case& c : cases) {
        engine::ui::Image& image = MakeImage({100, 100}, {0, 0});
        auto& mirror = image.gameObject().AddComponent<MirrorEffect>();
        // These are plain fields, so they are set before the first Update builds the mesh.
        mirror.mirrorType = c.type;
        mirror.mirrorScale = c.scale;
        Update();
        const auto stream = Stream(image);
        ASSERT_EQ(stream.size(), 12u);
        auto axis = [&](const engine::ui::UIVertex& v) { return c.vertical ? v.position.y : v.position.x; };
        // Start values far outside the rect, so that the first vertex replaces both.
        float lo = 1e9f;
        float hi = -1e9f;
        for (std::size_t i = 0; i < 6; ++i) {
            lo = std::min(lo, axis(stream[i]));
            hi = std::max(hi, axis(stream[i]));
        }
        EXPECT_FLOAT_EQ(lo, c.srcLo);
        EXPECT_FLOAT_EQ(hi, c.srcHi);
        // Vertex 6 is the copy of vertex 0, so it shows where the source's low edge went.
        EXPECT_FLOAT_EQ(axis(stream[6]), c.lowCornerTo) << "stream vertex 0 is the lower-left corner";
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

class CircleTileEffectTest : public MeshEffectTest {};

// The copies, the first included, number the smaller of count and floor(360 / angle): 20 at 30
// degrees are cut to 12, and 4 at 100 degrees to 3, since a fourth would pass the full turn. An
// angle of 0 has no such quotient and gives a single copy.
TEST_F(CircleTileEffectTest, CopiesAreCappedByAFullTurn) {
    struct Case {
        float angle;
        int count;
        std::size_t copies;
    };
    const Case cases[] = {{30, 5, 5}, {30, 20, 12}, {0, 4, 1}, {100, 4, 3}};
    for (const Case& c : cases) {
        engine::ui::Image& image = MakeImage({40, 40});
        auto& circle = image.gameObject().AddComponent<CircleTileEffect>();
        circle.angle = c.angle;
        circle.count = c.count;
        Update();
        EXPECT_EQ(Stream(image).size(), 6 * c.copies) << c.angle << " x " << c.count;
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

class TriangleCircleTileEffectTest : public MeshEffectTest {};

// The fan covers angle x count degrees, held to 360, times fill. For 30 x 12 at 0.55 that is 198
// degrees: six whole triangles use 180 and a seventh covers the last 18. With an angle of 0 the
// image keeps the two triangles of its own quad.
TEST_F(TriangleCircleTileEffectTest, TrianglesByAngleCountAndFill) {
    using P = TriangleCircleTileEffect::EPivot;
    struct Case {
        float angle;
        int count;
        float fill;
        P pivot;
        int triangles;
    };
    const Case cases[] = {
        {30, 12, 0.5f, P::Middle, 6},  // 180 degrees: six whole triangles, no partial one
        {30, 12, 1.0f, P::Middle, 12},
        {30, 12, 0.55f, P::Middle, 7},      // 198 degrees: six and a partial one
        {30, 40, 1.0f, P::Middle, 12},      // no more than a full turn
        {120, 3, 1.0f, P::RightBottom, 3},  // steps of 90 degrees, counts by the angle
        {0, 3, 1.0f, P::Middle, 2},         // no angle: the mesh is left as it was
    };
    for (const Case& c : cases) {
        engine::ui::Image& image = MakeImage({100, 100});
        auto& fan = image.gameObject().AddComponent<TriangleCircleTileEffect>();
        fan.angle = c.angle;
        fan.count = c.count;
        fan.fill = c.fill;
        fan.pivot = c.pivot;
        Update();
        EXPECT_EQ(Triangles(image), c.triangles) << c.angle << " x " << c.count << " fill " << c.fill;
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

class TriangleCircleTileExtendTest : public MeshEffectTest {};

// The number of steps is trunc(fillAmount x (segments + 1)) - 1, so a full disc of 360 segments
// gives 361 - 1 = 360 triangles. A ring needs a quad for each step: 36 steps make 72 triangles. At
// a fill amount of 0 the formula falls to -1, and nothing may be drawn.
TEST_F(TriangleCircleTileExtendTest, DiscOrRingBySegmentsAndFill) {
    struct Case {
        int segments;
        float fillAmount;
        // Chooses between disc and ring; how far round the shape goes is fillAmount's part.
        bool fill;
        int triangles;
    };
    const Case cases[] = {
        {360, 1.0f, true, 360},
        {360, 0.5f, true, 179},  // trunc(0.5 x 361) - 1
        {36, 1.0f, false, 72},   // a ring: two triangles a step
        {360, 0.0f, true, 0},
    };
    for (const Case& c : cases) {
        engine::ui::Image& image = MakeImage({10, 10});
        auto& disc = image.gameObject().AddComponent<TriangleCircleTileExtend>();
        disc.segments = c.segments;
        disc.fillAmount = c.fillAmount;
        disc.fill = c.fill;
        Update();
        EXPECT_EQ(image.rectTransform().sizeDelta(), Vector2(100, 100)) << "set when it wakes";
        EXPECT_EQ(Triangles(image), c.triangles) << c.segments << " " << c.fillAmount << " " << c.fill;
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

// The limit is written back to the field itself: at a width of 100, a thickness of 80 reads 50
// after the rebuild.
TEST_F(TriangleCircleTileExtendTest, ThicknessIsCutToHalfTheWidth) {
    engine::ui::Image& image = MakeImage({100, 100});
    auto& disc = image.gameObject().AddComponent<TriangleCircleTileExtend>();
    disc.thickness = 80;
    Update();
    EXPECT_EQ(disc.thickness, 50);
}

class UILineRendererEffectTest : public MeshEffectTest {
protected:
    // Puts a line on an image of zero size, so the rect adds no offset and vertex positions read
    // in the units of the points. The component belongs to the image's object; destroying that
    // object ends the returned reference.
    UILineRendererEffect& Line(std::vector<Vector2> points) {
        engine::ui::Image& image = MakeImage({0, 0});
        auto& line = image.gameObject().AddComponent<UILineRendererEffect>();
        line.SetPoints(std::move(points));
        return line;
    }
};

// Counts mesh vertices, four to a quad, not stream vertices. In a line list each pair is a line of
// its own, so caps cost two quads per pair: 2 x (1 + 2) x 4 = 24. A strip has caps at its two
// outer ends only: (2 + 2) x 4 = 16. A bevel adds its quad where the direction changes, so the
// straight strip stays at 8.
TEST_F(UILineRendererEffectTest, VertexCountsByMode) {
    using J = UILineRendererEffect::JoinType;
    const std::vector<Vector2> five{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    const std::vector<Vector2> straight{{0, 0}, {100, 0}, {200, 0}};
    const std::vector<Vector2> corner{{0, 0}, {100, 0}, {100, 100}};
    struct Case {
        const char* what;
        std::vector<Vector2> points;
        bool list;
        bool caps;
        J join;
        int vertices;  // four per quad
    };
    const Case cases[] = {
        {"line list of five points: two segments, the fifth ignored", five, true, false, J::Bevel, 8},
        {"line list with caps at both ends of each pair", five, true, true, J::Bevel, 24},
        {"strip", straight, false, false, J::Bevel, 8},
        {"strip with a start and an end cap", straight, false, true, J::Bevel, 16},
        {"a right-angle bevel adds a join quad", corner, false, false, J::Bevel, 12},
        {"a right-angle miter moves the corners instead", corner, false, false, J::Miter, 8},
        {"one point draws nothing", {{5, 5}}, false, true, J::Bevel, 0},
        {"no points draw nothing", {}, false, false, J::Bevel, 0},
    };
    for (const Case& c : cases) {
        UILineRendererEffect& line = Line(c.points);
        line.LineList = c.list;
        line.LineCaps = c.caps;
        line.LineJoins = c.join;
        Update();
        EXPECT_EQ(line.graphic()->canvasRenderer().vertexCount(), c.vertices) << c.what;
        engine::Object::DestroyImmediate(&line.gameObject());
    }
}

// Half the thickness is 5, so the first segment's edges run along y = 5 and y = -5 and the
// second's along x = 95 and x = 105. They cross at (95, 5) and (105, -5), and both quads must end
// on those points to leave no gap.
TEST_F(UILineRendererEffectTest, MiterMeetsAtTheOffsetLinesAndSizeCoversTheLine) {
    UILineRendererEffect& line = Line({{0, 0}, {100, 0}, {100, 100}});
    line.LineJoins = UILineRendererEffect::JoinType::Miter;
    line.LineThickness = 10;
    Update();
    const auto& verts = line.graphic()->canvasRenderer().mesh().vertices;
    ASSERT_EQ(verts.size(), 8u);
    // First segment's end corners, second segment's start corners: the two miter points.
    EXPECT_EQ(verts[2].position, engine::Vector3(95, 5, 0));
    EXPECT_EQ(verts[3].position, engine::Vector3(105, -5, 0));
    // The order inside a quad is start, start, end, end going round it, so the side that ends one
    // quad at index 2 opens the next at index 5, not 4.
    EXPECT_EQ(verts[5].position, verts[2].position);
    EXPECT_EQ(verts[4].position, verts[3].position);
    // The extent of the mitred mesh: x from 0 to 105 and y from -5 to 100.
    EXPECT_EQ(line.sizeDelta, Vector2(105, 105));
}

// Four points make one cubic curve. Basic mode cuts it into a fixed number of segments, while
// Quick decides the number itself, so there only a lower bound is checked: more than two quads.
TEST_F(UILineRendererEffectTest, BezierPathsAreSampledPerCurve) {
    UILineRendererEffect& line = Line({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    line.BezierMode = UILineRendererEffect::BezierType::Basic;
    line.BezierSegmentsPerCurve = 8;
    line.LineJoins = UILineRendererEffect::JoinType::Miter;  // mitred joins add no quads
    Update();
    EXPECT_EQ(line.graphic()->canvasRenderer().vertexCount(), 8 * 4) << "eight segments on the one curve";
    line.BezierMode = UILineRendererEffect::BezierType::Quick;
    // Assigning the field does not mark the mesh for a rebuild. Without this call the 32 vertices
    // of Basic mode would stay and satisfy the check below.
    line.graphic()->SetVerticesDirty();
    Update();
    EXPECT_GT(line.graphic()->canvasRenderer().vertexCount(), 8) << "subdivided where it bends";
}

// The margin of 20 is taken off the width and split between both ends, so x = 10 + p x 180: point
// 0 lands at 10 and point 1 at 190. In y there is no margin, so 0.5 becomes 50, and the first
// vertex lies half the default line thickness below it, at 49.
TEST_F(UILineRendererEffectTest, RelativePointsScaleByTheRectLessItsMargins) {
    engine::ui::Image& image = MakeImage({200, 100}, {0, 0});
    auto& line = image.gameObject().AddComponent<UILineRendererEffect>();
    line.SetPoints({{0, 0.5f}, {1, 0.5f}});
    line.relativeSize = true;
    line.UseMargins = true;
    line.Margin = {20, 0};
    Update();
    const auto& verts = image.canvasRenderer().mesh().vertices;
    ASSERT_EQ(verts.size(), 4u);
    EXPECT_FLOAT_EQ(verts[0].position.x, 10);
    EXPECT_FLOAT_EQ(verts[2].position.x, 190);
    EXPECT_FLOAT_EQ(verts[0].position.y, 49);
}

}  // namespace
}  // namespace kestrow::ui
