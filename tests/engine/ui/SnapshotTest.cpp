// The debug picture: graphics filled with their colour and alpha in draw order, sprite boxes
// marked and labelled, pictures of sprites and raw images drawn, text glyph boxes, masks applied.

#include <gtest/gtest.h>

#include <png.h>
#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/rendering/DebugDraw.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PngBytes.h"

namespace kestrow::engine::ui {
namespace {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel at screen point (x, y), y up.
    Color32 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

Decoded Read(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        return d;
    }
    image.format = PNG_FORMAT_RGBA;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.rgba.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, d.rgba.data(), 0, nullptr);
    return d;
}

class SnapshotTest : public testing::UiTest {
protected:
    ~SnapshotTest() override { std::remove(file.c_str()); }
    Image& Box(const std::string& name, Vector2 centre, Vector2 size, Color color,
               RectTransform* parent = nullptr) {
        RectTransform& rt = Child(name, size, parent);
        rt.SetAnchoredPosition(centre);
        Image& image = rt.gameObject().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    // One file per test and process: tests run in parallel, and other runs share the folder.
    std::string file = ::testing::TempDir() + "kestrow-ui-snapshot-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                       std::to_string(::getpid()) + ".png";
};

TEST_F(SnapshotTest, FillsGraphicsInDrawOrderWithAlphaAndClipsToMasks) {
    Box("Red", {0, 0}, {200, 200}, Color::red());
    Box("HalfBlue", {100, 0}, {200, 200}, {0, 0, 1, 0.5f});
    Image& mask = Box("Mask", {-500, 0}, {100, 100}, Color::white());
    mask.gameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    Box("Green", {0, 0}, {400, 400}, Color::green(), &mask.rectTransform());
    Update();
    std::string error;
    ASSERT_TRUE(WriteUiSnapshot(file, &error)) << error;
    const Decoded d = Read(file);
    ASSERT_EQ(d.width, 1920);
    ASSERT_EQ(d.height, 1080);
    EXPECT_EQ(d.At(900, 540), Color32(255, 0, 0, 255));     // red alone
    EXPECT_EQ(d.At(1000, 540), Color32(128, 0, 128, 255));  // half blue over red
    EXPECT_EQ(d.At(460, 540), Color32(0, 255, 0, 255));     // green inside the mask
    EXPECT_EQ(d.At(460, 700), Color32(40, 40, 40, 255));    // green outside the mask: clipped
    EXPECT_EQ(d.At(5, 5), Color32(40, 40, 40, 255));        // the screen
}

TEST_F(SnapshotTest, DebugLinesOfTheLastFrameGoOverTheCanvases) {
    Box("Red", {0, 0}, {200, 200}, Color::red());
    auto& draw = rendering::DebugDraw::Of(Engine::Current());
    draw.DrawRect({900, 500, 100, 60}, Color::green());
    draw.DrawLine({0, 0}, {99, 99}, {1, 1, 1, 0.5f});
    Update();  // the frame ends: its lines are the ones shown
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    EXPECT_EQ(d.At(950, 500), Color32(0, 255, 0, 255));    // the bottom edge, over the red box
    EXPECT_EQ(d.At(1000, 530), Color32(0, 255, 0, 255));   // the right edge
    EXPECT_EQ(d.At(950, 530), Color32(255, 0, 0, 255));    // inside the outline: the box
    EXPECT_EQ(d.At(50, 50), Color32(148, 148, 148, 255));  // half white over the screen
    EXPECT_EQ(d.At(50, 51), Color32(40, 40, 40, 255));     // one pixel wide
}

TEST_F(SnapshotTest, AMaterialWithACutOutLeavesTheCircleOfItsGlobalSquareClear) {
    Image& shade = Box("Shade", {0, 0}, {1920, 1080}, Color::black());
    auto material = std::make_shared<Material>();
    material->cutOutGlobal = "_SnapshotHole";
    shade.SetMaterial(material);
    // A circle of radius 100 about the point 300 right of the centre, in the shade's own space.
    rendering::Shader::SetGlobalVector("_SnapshotHole", {200, -100, 400, 100});
    Update();
    std::string error;
    ASSERT_TRUE(WriteUiSnapshot(file, &error)) << error;
    Decoded d = Read(file);
    EXPECT_EQ(d.At(1260, 540), Color32(40, 40, 40, 255));  // the centre of the hole
    EXPECT_EQ(d.At(1260, 630), Color32(40, 40, 40, 255));  // inside, near the edge
    EXPECT_EQ(d.At(1345, 625), Color32(0, 0, 0, 255));     // the square's corner lies outside the circle
    EXPECT_EQ(d.At(960, 540), Color32(0, 0, 0, 255));

    // An empty square cuts nothing.
    rendering::Shader::SetGlobalVector("_SnapshotHole", {0, 0, -1, -1});
    ASSERT_TRUE(WriteUiSnapshot(file, &error)) << error;
    d = Read(file);
    EXPECT_EQ(d.At(1260, 540), Color32(0, 0, 0, 255));
}

TEST_F(SnapshotTest, SpritesAreMarkedAndLabelledAndTextShowsItsGlyphs) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "icon_coin";
    Box("Coin", {0, 0}, {100, 100}, Color::white()).SetSprite(sprite);
    RectTransform& label = Child("Label", {200, 40});
    label.SetAnchoredPosition({0, -300});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetFontSize(20);
    text.SetColor(Color::yellow());
    text.SetText("ab");
    Update();
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    EXPECT_EQ(d.At(910, 540), Color32(0, 0, 0, 255));        // the frame of the box, in the opposite colour
    EXPECT_EQ(d.At(940, 540), Color32(255, 255, 255, 255));  // inside: the image's colour
    EXPECT_EQ(d.At(960, 540), Color32(0, 0, 0, 255));        // the cross through the centre
    // "ab": two glyphs of 10 x 20 from the rect's upper-left corner (860, 260), each drawn as its
    // letter inside its box: some ink, some background, and different shapes.
    auto inkOf = [&](int x0) {
        std::vector<bool> ink;
        for (int y = 240; y < 260; ++y) {
            for (int x = x0; x < x0 + 10; ++x) {
                const Color32 p = d.At(x, y);
                ink.push_back(p.r > 150 && p.g > 150 && p.b < 90);
            }
        }
        return ink;
    };
    const std::vector<bool> a = inkOf(860);
    const std::vector<bool> b = inkOf(870);
    EXPECT_GT(std::count(a.begin(), a.end(), true), 10);
    EXPECT_GT(std::count(a.begin(), a.end(), false), 10);
    EXPECT_GT(std::count(b.begin(), b.end(), true), 10);
    EXPECT_NE(a, b);
    EXPECT_EQ(d.At(885, 250), Color32(40, 40, 40, 255));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(std::string("sprite\0icon_coin 910,490 100x100", 32)), std::string::npos);
}

// The ink rows and columns of the yellow text inside a screen box, as (lowest, highest, leftmost,
// rightmost); all -1 when the box holds no ink.
struct InkBounds {
    int bottom = -1, top = -1, left = -1, right = -1;
};
InkBounds InkIn(const Decoded& d, int x0, int y0, int x1, int y1) {
    InkBounds b;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color32 p = d.At(x, y);
            if (p.r > 120 && p.g > 120 && p.b < 90) {
                b.bottom = b.bottom < 0 ? y : std::min(b.bottom, y);
                b.top = std::max(b.top, y);
                b.left = b.left < 0 ? x : std::min(b.left, x);
                b.right = std::max(b.right, x);
            }
        }
    }
    return b;
}

TEST_F(SnapshotTest, GlyphsOfOneSizeAreDrawnAtOneSizeHoweverWideTheLetter) {
    RectTransform& label = Child("Label", {400, 40});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetColor(Color::yellow());
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    text.SetText("aAm4w%6x");
    Update();
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    // Glyph boxes of 20 x 40 from the rect's upper-left corner (760, 560).
    auto glyph = [&](int i) { return InkIn(d, 760 + 20 * i, 520, 780 + 20 * i, 560); };
    const InkBounds a = glyph(0), capital = glyph(1), m = glyph(2), four = glyph(3), w = glyph(4),
                    percent = glyph(5), six = glyph(6), x = glyph(7);
    for (const InkBounds* ink : {&a, &capital, &m, &four, &w, &percent, &six, &x}) {
        ASSERT_GE(ink->top, 0) << "every glyph leaves ink";
        EXPECT_NEAR(ink->bottom, a.bottom, 1) << "one baseline";
    }
    // Capitals and digits stand as high as each other, well above the small letters, and the
    // small letters of one text are of one height, wide or narrow.
    for (const InkBounds* tall : {&four, &percent, &six}) {
        EXPECT_NEAR(tall->top, capital.top, 2);
    }
    for (const InkBounds* small : {&m, &w, &x}) {
        EXPECT_NEAR(small->top, a.top, 1);
    }
    EXPECT_GT(capital.top - a.top, 5);
    // A wide letter is narrowed into its box, not shrunk.
    EXPECT_GE(m.left, 800);
    EXPECT_LT(m.right, 820);
    EXPECT_GE(m.right - m.left, 16);
}

TEST_F(SnapshotTest, AWrappedBoxTextShowsEveryLineThatFits) {
    RectTransform& box = Child("Message", {100, 110});
    box.SetAnchoredPosition({0, 0});
    auto& text = box.gameObject().AddComponent<Text>();
    text.SetFontSize(20);
    text.SetColor(Color::yellow());
    text.SetText("Please try again later.");
    Update();
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    // Ten glyphs of 10 x 20 to a line, lines 20 high from the box's top (595): "Please ",
    // "try again ", "later.".
    for (int line = 0; line < 3; ++line) {
        const int top = 595 - 20 * line;
        EXPECT_GE(InkIn(d, 910, top - 20, 1010, top).top, 0) << "line " << line << " shows";
    }
    EXPECT_LT(InkIn(d, 910, 485, 1010, 535).top, 0) << "nothing below the last line";
}

// A sprite whose atlas picture loaded is drawn from its texels: the sprite's own part of the
// texture (texel rows count up from the bottom), stretched, or sliced where it has a border.
TEST_F(SnapshotTest, SpritesWithAPictureShowTheirTexelsStretchedOrSliced) {
    const auto texture = [](int width, int height, std::vector<std::uint8_t> rgba) {
        auto t = std::make_shared<Texture>();
        t->width = width;
        t->height = height;
        t->pixels = Texture2D::Decode([&] {
            const std::string png = kestrow::testing::PngBytes(width, height, rgba);
            return std::vector<std::uint8_t>(png.begin(), png.end());
        }());
        return t;
    };
    const std::uint8_t R[] = {255, 0, 0, 255}, G[] = {0, 255, 0, 255}, B[] = {0, 0, 255, 255},
                       K[] = {0, 0, 0, 255}, W[] = {255, 255, 255, 255};
    const auto rows = [](std::initializer_list<const std::uint8_t*> texels) {
        std::vector<std::uint8_t> out;
        for (const std::uint8_t* t : texels) {
            out.insert(out.end(), t, t + 4);
        }
        return out;
    };
    // 4 x 4, top half red; the bottom-left 2 x 2 is green then blue.
    auto pair = std::make_shared<Sprite>();
    pair->name = "pair";
    pair->rect = Rect(0, 0, 2, 2);
    pair->textureSize = {4, 4};
    pair->texture = texture(4, 4, rows({R, R, R, R, R, R, R, R, G, B, R, R, G, B, R, R}));
    Box("Pair", {0, 0}, {100, 100}, Color::white()).SetSprite(pair);
    // 3 x 3, a black frame one texel wide round a white middle.
    auto framed = std::make_shared<Sprite>();
    framed->name = "framed";
    framed->rect = Rect(0, 0, 3, 3);
    framed->border = {1, 1, 1, 1};
    framed->textureSize = {3, 3};
    framed->texture = texture(3, 3, rows({K, K, K, K, W, K, K, K, K}));
    for (const auto& [name, x, type] : {std::tuple{"Sliced", -300.0f, Image::Type::Sliced},
                                        std::tuple{"Stretched", 300.0f, Image::Type::Simple}}) {
        Image& image = Box(name, {x, 0}, {60, 60}, Color(1, 1, 1, 1));
        image.SetSprite(framed);
        image.SetType(type);
    }
    Update();
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    EXPECT_EQ(d.At(930, 540), Color32(0, 255, 0, 255));
    EXPECT_EQ(d.At(990, 540), Color32(0, 0, 255, 255));
    EXPECT_EQ(d.At(960, 540), Color32(0, 0, 255, 255));  // no cross over a drawn sprite
    // Sliced (box 630..690): a one-pixel frame, then the middle; stretched (1230..1290): a frame
    // a third of the box wide.
    EXPECT_EQ(d.At(630, 540), Color32(0, 0, 0, 255));
    EXPECT_EQ(d.At(632, 540), Color32(255, 255, 255, 255));
    EXPECT_EQ(d.At(660, 569), Color32(0, 0, 0, 255));
    EXPECT_EQ(d.At(1240, 540), Color32(0, 0, 0, 255));
    EXPECT_EQ(d.At(1260, 540), Color32(255, 255, 255, 255));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(std::string("sprite\0pair 910,490 100x100", 27)), std::string::npos);
}

TEST_F(SnapshotTest, ARawImageShowsItsWholePictureTinted) {
    // 2 x 1: red on the left, blue on the right.
    const std::string png = kestrow::testing::PngBytes(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    auto picture = std::make_shared<Texture>();
    picture->width = 2;
    picture->height = 1;
    picture->pixels = Texture2D::Decode(std::vector<std::uint8_t>(png.begin(), png.end()));
    RectTransform& rt = Child("Raw", {100, 100});
    RawImage& raw = rt.gameObject().AddComponent<RawImage>();
    raw.SetTexture(picture);
    raw.SetColor(Color(1, 1, 1, 0.5f));
    Update();
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    const Color32 left = d.At(930, 540), right = d.At(990, 540);
    EXPECT_GT(left.r, 100);
    EXPECT_LT(left.b, 100);
    EXPECT_GT(right.b, 100);
    EXPECT_LT(right.r, 100);
    EXPECT_LT(left.r, 255) << "half the tint's alpha over the backdrop";
}

// Paints the bottom vertices `bottom` and the top ones `top`, as a vertical gradient does.
class Paint final : public BaseMeshEffect {
public:
    Color32 bottom, top;
    void ModifyMesh(VertexHelper& vh) override {
        UIVertex v;
        float low = Mathf::Infinity;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            vh.PopulateUIVertex(v, i);
            low = std::min(low, v.position.y);
        }
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            vh.PopulateUIVertex(v, i);
            v.color = v.position.y == low ? bottom : top;
            vh.SetUIVertex(v, i);
        }
    }
};

// Keeps only the quad's lower-left half: the picture follows the triangles, not the box.
class HalfQuad final : public BaseMeshEffect {
public:
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        stream.resize(3);
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
};

// Vertex colours a mesh effect writes show, blended across each triangle, under the graphic's
// tint, whether they differ or all share a colour not the graphic's own.
TEST_F(SnapshotTest, VertexColoursBlendAcrossTheTrianglesTheMeshKeeps) {
    Image& bar = Box("Bar", {0, 0}, {200, 200}, Color::white());
    Paint& paint = bar.gameObject().AddComponent<Paint>();
    paint.bottom = Color32(255, 0, 0, 255);
    paint.top = Color32(0, 0, 255, 255);
    Image& half = Box("Half", {-500, 0}, {200, 200}, Color::white());
    half.gameObject().AddComponent<HalfQuad>();
    Paint& halfPaint = half.gameObject().AddComponent<Paint>();
    halfPaint.bottom = Color32(0, 255, 0, 255);
    halfPaint.top = Color32(0, 254, 0, 255);
    Paint& plain = Box("Plain", {500, 0}, {200, 200}, Color::white()).gameObject().AddComponent<Paint>();
    plain.bottom = plain.top = Color32(0, 255, 0, 255);
    bar.canvasRenderer().SetColor(Color(1, 1, 1, 0.5f));
    Update();
    ASSERT_TRUE(WriteUiSnapshot(file));
    const Decoded d = Read(file);
    const Color32 low = d.At(960, 445), middle = d.At(960, 540), high = d.At(960, 635);
    EXPECT_GT(low.r, 120);
    EXPECT_LT(low.b, 40);
    EXPECT_GT(high.b, 120);
    EXPECT_LT(high.r, 40);
    EXPECT_NEAR(middle.r, middle.b, 4) << "halfway up, half of each";
    EXPECT_LT(middle.r, 128) << "the tint's half alpha over the backdrop";
    const Color32 beside = d.At(961, 540);
    EXPECT_NEAR(middle.r, beside.r, 3) << "the quad's diagonal, which both triangles share, is drawn once";
    EXPECT_NEAR(middle.b, beside.b, 3);
    // The kept triangle runs from the lower left through the upper left to the upper right.
    EXPECT_GE(d.At(380, 620).g, 254);
    EXPECT_EQ(d.At(540, 460), Color32(40, 40, 40, 255)) << "the cut half shows the screen";
    EXPECT_EQ(d.At(1460, 540), Color32(0, 255, 0, 255)) << "one colour every vertex shares shows too";
}

TEST_F(SnapshotTest, AnUnwritablePathIsReported) {
    std::string error;
    EXPECT_FALSE(WriteCanvasSnapshot(canvas, "/nonexistent-folder/x.png", &error));
    EXPECT_EQ(error, "cannot open /nonexistent-folder/x.png");
}

}  // namespace
}  // namespace kestrow::engine::ui
