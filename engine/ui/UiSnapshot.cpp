/*
 * Paints canvases in software into an RGBA buffer and writes it out as a PNG. WriteCanvasSnapshot
 * and WriteUiSnapshot start a fresh Drawing, DrawCanvas picks and orders the graphics, and
 * DrawGraphic turns a graphic into glyphs, texels, triangles or a filled box. These painters end
 * in Picture::Blend, which applies the picture bounds, the current hole and the alpha, so whatever
 * is painted later lies on top. Coordinates are screen pixels with y up until Rows flips them for
 * the encoder. Meshes are read as the graphics hold them, so any pending layout or rebuild has to
 * run before a snapshot.
 */
#include "engine/ui/UiSnapshot.h"

#include <png.h>

#ifdef KESTROW_HAVE_DEBUG_FONT
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Device.h"
#include "engine/rendering/DebugDraw.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::ui {

namespace {

// Boxes that do not overlap intersect to inverted edges: x 0..10 with x 20..30 gives x0 = 20 and
// x1 = 10, which empty() reports. Callers can therefore chain Intersect calls and test once at the
// end.
struct Box {
    float x0, y0, x1, y1;  // screen pixels, y up
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

class Picture {
public:
    // Starts as opaque dark grey. Blend writes the three colour channels and leaves alpha alone,
    // so the 255 set here survives whatever is blended over it.
    Picture(int width, int height)
        : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height * 4) {
        for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
            m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = 40;
            m_pixels[i + 3] = 255;
        }
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint8_t* data() { return m_pixels.data(); }

    // Rounds outwards, so a pixel the box merely touches gets the full colour: x from 2.3 to 4.1
    // paints columns 2, 3 and 4. Intersecting with the picture first bounds the loops however
    // large the box is.
    void Fill(const Box& box, const Color& c) {
        const Box b = box.Intersect({0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height)});
        if (b.empty() || c.a <= 0.0f) {
            return;
        }
        const int x0 = static_cast<int>(std::floor(b.x0));
        const int x1 = static_cast<int>(std::ceil(b.x1));
        const int y0 = static_cast<int>(std::floor(b.y0));
        const int y1 = static_cast<int>(std::ceil(b.y1));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Blend(x, y, c);
            }
        }
    }
    // A one-pixel frame and both diagonals: the mark of a sprite box.
    void Mark(const Box& box, const Color& c, const Box& clip) {
        // The frame follows the clipped box, so a partly hidden sprite still gets a closed
        // outline. The diagonals below follow the unclipped box and skip points outside the clip,
        // which keeps their slope true. The min and max in the strips keep them inside a box
        // thinner than one pixel.
        const Box b = box.Intersect(clip);
        if (b.empty()) {
            return;
        }
        Fill({b.x0, b.y0, b.x1, std::min(b.y1, b.y0 + 1.0f)}, c);
        Fill({b.x0, std::max(b.y0, b.y1 - 1.0f), b.x1, b.y1}, c);
        Fill({b.x0, b.y0, std::min(b.x1, b.x0 + 1.0f), b.y1}, c);
        Fill({std::max(b.x0, b.x1 - 1.0f), b.y0, b.x1, b.y1}, c);
        const float w = box.x1 - box.x0;
        const float h = box.y1 - box.y0;
        // About one step per pixel of the longer side leaves no gaps: a 30 x 10 box gets 31 points
        // per diagonal, each moving one pixel in x and a third of a pixel in y.
        const int steps = static_cast<int>(std::max(w, h));
        for (int i = 0; i <= steps; ++i) {
            const float t = steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
            for (const float y : {box.y0 + t * h, box.y1 - t * h}) {
                const float x = box.x0 + t * w;
                if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) {
                    Fill({x, y, x + 1.0f, y + 1.0f}, c);
                }
            }
        }
    }

    // The pointers refer to the pixel buffer itself, so the picture must stay alive until the
    // encoder has finished. With a height of 3, the first row points at y = 2.
    std::vector<png_bytep> Rows() {
        std::vector<png_bytep> rows(static_cast<std::size_t>(m_height));
        for (int y = 0; y < m_height; ++y) {
            // PNG rows run top down; the screen's y runs up.
            rows[static_cast<std::size_t>(y)] =
                &m_pixels[static_cast<std::size_t>(m_height - 1 - y) * m_width * 4];
        }
        return rows;
    }

    // Pixels inside the ellipse inscribed in `hole` are left alone until the hole is cleared.
    void SetHole(const Box& hole) { m_hole = hole; }
    // A box without area is empty, which is how InHole knows that no hole is set.
    void ClearHole() { m_hole = Box{0.0f, 0.0f, 0.0f, 0.0f}; }

    // Mixes the stored bytes directly, with no gamma conversion: white at alpha 0.5 over the
    // background value 40 gives 127.5 + 20 = 147.5, stored as 148. The bounds test matters to
    // callers that do not clip beforehand, such as the debug lines in WriteUiSnapshot.
    void Blend(int x, int y, const Color& c) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height || InHole(x, y)) {
            return;
        }
        std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
        const float a = Mathf::Clamp01(c.a);
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
            const float v = Mathf::Clamp01(src[k]) * 255.0f * a + static_cast<float>(p[k]) * (1.0f - a);
            p[k] = static_cast<std::uint8_t>(std::lround(v));
        }
    }

    // Scales the pixel centre into the unit circle of the hole. For a hole from (0,0) to (10,10),
    // pixel (5,5) maps to (0.1, 0.1) and is inside, while pixel (0,0) maps to (-0.9, -0.9), whose
    // squares add up to 1.62, and is outside. The empty test must come first, because it rules out
    // dividing by a zero radius.
    bool InHole(int x, int y) const {
        if (m_hole.empty()) {
            return false;
        }
        const float rx = (m_hole.x1 - m_hole.x0) * 0.5f;
        const float ry = (m_hole.y1 - m_hole.y0) * 0.5f;
        const float dx = (static_cast<float>(x) + 0.5f - (m_hole.x0 + rx)) / rx;
        const float dy = (static_cast<float>(y) + 0.5f - (m_hole.y0 + ry)) / ry;
        return dx * dx + dy * dy <= 1.0f;
    }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    Box m_hole{0.0f, 0.0f, 0.0f, 0.0f};
};

// Draws real glyphs with the debug font, each inside its glyph box; without the font (or when it
// does not open) there is none and glyph boxes are filled instead.
class GlyphInk {
public:
    // Any failure leaves m_face null, which ready() reports and DrawGraphic answers by filling
    // glyph boxes. When the library starts but the font does not open, m_library stays set so that
    // the destructor still releases it.
    GlyphInk() {
#ifdef KESTROW_HAVE_DEBUG_FONT
        if (FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return;
        }
        if (FT_New_Face(m_library, KESTROW_DEBUG_FONT, 0, &m_face) != 0) {
            m_face = nullptr;
        }
#endif
    }
    // The face goes first: FT_Done_FreeType also destroys the faces a library still holds, so the
    // opposite order would release the face twice.
    ~GlyphInk() {
#ifdef KESTROW_HAVE_DEBUG_FONT
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
#endif
    }
    // A copy would release the same handles a second time. Deleting the copy also leaves the class
    // without a move, so Drawing holds it through a unique_ptr to stay movable itself.
    GlyphInk(const GlyphInk&) = delete;
    GlyphInk& operator=(const GlyphInk&) = delete;

#ifdef KESTROW_HAVE_DEBUG_FONT
    bool ready() const {
        return m_face != nullptr;
    }
#else
    bool ready() const {
        return false;
    }
#endif

    // The character's glyph at the box's height, standing on a baseline a fifth of the height
    // above the box's bottom, centred in the box; clipped to the box and `clip`. Every glyph of
    // one size is drawn at that size: one wider than its box (the model's advance) is narrowed to
    // the box's width, never made shorter.
    void Draw([[maybe_unused]] Picture& picture, [[maybe_unused]] const Box& box,
              [[maybe_unused]] const Box& clip, [[maybe_unused]] char32_t ch,
              [[maybe_unused]] const Color& c) {
#ifdef KESTROW_HAVE_DEBUG_FONT
        // The rounded box height is the pixel size asked of the font, so a box under half a pixel
        // high rounds to 0 and draws nothing. Width 0 in FT_Set_Pixel_Sizes means the same as the
        // height.
        const int height = static_cast<int>(std::lround(box.y1 - box.y0));
        if (!ready() || height < 1 || FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(height)) != 0 ||
            FT_Load_Char(m_face, ch, FT_LOAD_RENDER) != 0) {
            return;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const float boxWidth = box.x1 - box.x0;
        // A 12-column glyph in a box 8.6 wide is drawn 8 pixels wide. The lower limit of 1 keeps
        // the column mapping below from dividing by zero when the box is narrower than a pixel.
        const unsigned drawnWidth = static_cast<float>(bitmap.width) > boxWidth
                                        ? static_cast<unsigned>(std::max(1.0f, std::floor(boxWidth)))
                                        : bitmap.width;
        const Box limit = box.Intersect(clip);
        // For a box of height 20 whose bottom is at 100, the baseline is 104. A bitmap_top of 14
        // then puts the first bitmap row at y = 117, and later rows go down from there.
        const int baseline = static_cast<int>(std::lround(box.y0 + 0.2f * static_cast<float>(height)));
        const int left =
            static_cast<int>(std::lround(box.x0 + (boxWidth - static_cast<float>(drawnWidth)) / 2));
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = baseline + slot->bitmap_top - static_cast<int>(row) - 1;
            // Rows are stepped by pitch rather than width, since a bitmap row may carry padding
            // bytes.
            const unsigned char* line = bitmap.buffer + row * static_cast<unsigned>(bitmap.pitch);
            for (unsigned col = 0; col < drawnWidth; ++col) {
                const int x = left + static_cast<int>(col);
                // The glyph columns this pixel covers, averaged.
                const unsigned from = col * bitmap.width / drawnWidth;
                // With 12 columns drawn 8 wide, pixel 0 averages column 0 and pixel 1 averages
                // columns 1 and 2. At equal widths a pixel takes exactly one column. Forcing at
                // least one column keeps the divisor below above zero.
                const unsigned to = std::max(from + 1, (col + 1) * bitmap.width / drawnWidth);
                unsigned sum = 0;
                for (unsigned k = from; k < to; ++k) {
                    sum += line[k];
                }
                const float coverage = static_cast<float>(sum) / static_cast<float>(to - from) / 255.0f;
                if (coverage <= 0.0f || static_cast<float>(x) < limit.x0 ||
                    static_cast<float>(x) >= limit.x1 || static_cast<float>(y) < limit.y0 ||
                    static_cast<float>(y) >= limit.y1) {
                    continue;
                }
                Color ink = c;
                ink.a *= coverage;
                picture.Blend(x, y, ink);
            }
        }
#endif
    }

private:
#ifdef KESTROW_HAVE_DEBUG_FONT
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
#endif
};

// The state shared by a whole snapshot: the canvases of one call add to the same pixels and
// labels, and the font is opened once for them.
struct Drawing {
    Picture picture;
    std::vector<std::string> labels;  // "sprite" text chunks
    std::unique_ptr<GlyphInk> ink = std::make_unique<GlyphInk>();
};

// The upright bounds of the four transformed corners. The box starts inverted at infinity, so the
// first corner sets all its edges. A rotated rect yields a larger box: a 10 x 10 square turned by
// 45 degrees comes out about 14.1 wide and high.
Box ScreenBoxOfLocal(const Transform& t, const Camera* camera, Vector2 min, Vector2 max) {
    Box box{Mathf::Infinity, Mathf::Infinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    const Vector2 corners[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
    for (const Vector2& c : corners) {
        const Vector2 s =
            RectTransformUtility::WorldToScreenPoint(camera, t.TransformPoint({c.x, c.y, 0.0f}));
        box = {std::min(box.x0, s.x), std::min(box.y0, s.y), std::max(box.x1, s.x), std::max(box.y1, s.y)};
    }
    return box;
}

Box ScreenBox(const RectTransform& rt, const Camera* camera) {
    const Rect r = rt.rect();
    return ScreenBoxOfLocal(rt.transform(), camera, r.min(), r.max());
}

// The clip of the masks above a graphic (its own Mask does not clip the mask graphic itself).
Box ClipOf(const Graphic& g, const Camera* camera, const Box& screen) {
    // The walk starts at the parent, which is what leaves the graphic's own mask out. Nested masks
    // narrow the clip one after another. A mask counts by its upright screen box, so neither its
    // rotation nor the shape of its sprite shows in the clip.
    Box clip = screen;
    for (const Transform* t = g.transform().parent(); t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        const auto* mask = go.GetComponent<Mask>();
        const auto* rectMask = go.GetComponent<RectMask2D>();
        if ((mask != nullptr && mask->MaskEnabled()) ||
            (rectMask != nullptr && rectMask->isActiveAndEnabled())) {
            if (const RectTransform* rt = RectTransformOf(go)) {
                clip = clip.Intersect(ScreenBox(*rt, camera));
            }
        }
    }
    return clip;
}

// One axis of a sprite laid over a box: the texel coordinate under screen coordinate `at`. The
// borders keep their texel size (shrunk together when the box is too small for both) and the
// middle stretches; without borders the whole sprite stretches.
float TexelAt(float at, float box0, float box1, float rect0, float rectSize, float low, float high) {
    // For a box 0..100 over texels 0..30 with borders of 10: 5 maps to texel 5, 95 maps to 25, and
    // 50 lies halfway through the stretched middle and maps to 10 + 40 / 80 * 10 = 15.
    const float length = box1 - box0;
    if (low + high > length && low + high > 0.0f) {
        // With a box only 10 long and borders of 10 and 10, the scale is 0.5 and both borders
        // shrink to 5: position 2 shows texel 4, and position 8 shows texel 26 of a 30-texel
        // sprite. The middle vanishes, so this branch has to return by itself.
        const float scale = length / (low + high);
        low *= scale;
        high *= scale;
        // A squeezed border shows its whole texel span.
        const float t = at - box0;
        return t < low ? rect0 + t / scale : rect0 + rectSize - (box1 - at) / scale;
    }
    if (at - box0 < low) {
        return rect0 + (at - box0);
    }
    if (box1 - at < high) {
        return rect0 + rectSize - (box1 - at);
    }
    const float middle = length - low - high;
    const float texels = rectSize - low - high;
    // The middle has no length when the borders fill the box exactly; the test avoids dividing by
    // zero then.
    return rect0 + low + (middle > 0.0f ? (at - box0 - low) / middle * texels : 0.0f);
}

// The sprite's texels over its box, nearest texel, tinted by the graphic's colour.
void DrawSpritePixels(Picture& picture, const Box& box, const Box& clip, const Sprite& sprite,
                      const Texture2D& pixels, bool sliced, const Color& tint) {
    // Clipping limits the loops, while TexelAt still gets the full box. A half-hidden sprite is
    // therefore cut off rather than squeezed into its visible part.
    const Box b = box.Intersect(clip).Intersect(
        {0.0f, 0.0f, static_cast<float>(picture.width()), static_cast<float>(picture.height())});
    if (b.empty() || tint.a <= 0.0f) {
        return;
    }
    // The border's x, y, z and w serve as left, bottom, right and top in the TexelAt calls below.
    // A zero border makes TexelAt stretch the whole rect.
    const Vector4 border = sliced ? sprite.border : Vector4();
    const Rect& r = sprite.rect;
    const int x0 = static_cast<int>(std::floor(b.x0));
    const int x1 = static_cast<int>(std::ceil(b.x1));
    const int y0 = static_cast<int>(std::floor(b.y0));
    const int y1 = static_cast<int>(std::ceil(b.y1));
    const auto& rgba = pixels.pixels();
    for (int y = y0; y < y1; ++y) {
        const float ty =
            TexelAt(static_cast<float>(y) + 0.5f, box.y0, box.y1, r.y, r.height, border.y, border.w);
        // Texture rows run top down; texel coordinates run up.
        const int row = pixels.height() - 1 - std::clamp(static_cast<int>(ty), 0, pixels.height() - 1);
        for (int x = x0; x < x1; ++x) {
            const float tx =
                TexelAt(static_cast<float>(x) + 0.5f, box.x0, box.x1, r.x, r.width, border.x, border.z);
            // Because the loops round outwards, a pixel centre can lie just outside the box and
            // give a texel coordinate below 0 or past the end. The clamp keeps the index within
            // the texture.
            const int col = std::clamp(static_cast<int>(tx), 0, pixels.width() - 1);
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * pixels.width() + col) * 4];
            const Color texel(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
            picture.Blend(x, y, texel * tint);
        }
    }
}

// True when a vertex carries another colour than the graphic's own (a mesh effect painted it):
// the picture then follows the triangles and their colours rather than the graphic's box.
bool HasVertexColours(const Graphic& g) {
    // Compares as Color32, the type the vertices store, so a colour's float digits cannot make it
    // look different. An empty mesh gives false and leaves the graphic to the box painters.
    const Color32 own(g.color());
    const auto& vertices = g.canvasRenderer().mesh().vertices;
    return std::any_of(vertices.begin(), vertices.end(),
                       [&](const UIVertex& v) { return !(v.color == own); });
}

// Twice the signed area of (a, b, point): positive when the point lies left of a towards b. The
// same edge walked the other way gives exactly the negated value.
float EdgeAt(Vector2 a, Vector2 b, float px, float py) {
    // For a = (0,0), b = (10,0) and the point (5,2) the result is 20, twice the triangle's area of
    // 10. The exact negation matters because a centre on a shared edge then gives zero in both
    // triangles, and OwnsEdge can settle the tie.
    return (a.x - px) * (b.y - py) - (b.x - px) * (a.y - py);
}

// Which of two triangles sharing an edge draws the pixel centres on it: the one walking it
// downwards (or rightwards when level), so a shared edge is drawn once.
bool OwnsEdge(Vector2 a, Vector2 b) {
    // Two counter-clockwise triangles walk their shared edge in opposite directions, so exactly
    // one of them passes: (0,10) to (0,0) owns the edge, (0,0) to (0,10) does not. Without the
    // rule a translucent seam would be blended twice.
    return a.y > b.y || (a.y == b.y && b.x > a.x);
}

// The mesh's triangles, each pixel centre coloured by the vertex colours blended across its
// triangle, times the texel under its texture coordinate when there is a picture, times `tint`.
void DrawTriangles(Picture& picture, const Graphic& g, const Camera* camera, const Box& clip,
                   const Texture2D* pixels, const Color& tint) {
    const UIMesh& mesh = g.canvasRenderer().mesh();
    const Box bounds = clip.Intersect(
        {0.0f, 0.0f, static_cast<float>(picture.width()), static_cast<float>(picture.height())});
    if (bounds.empty() || tint.a <= 0.0f) {
        return;
    }
    // Vertices are projected one by one, so a rotated or bent mesh keeps its real outline here,
    // unlike in the painters that work on an upright box.
    const auto screen = [&](const UIVertex& v) {
        return RectTransformUtility::WorldToScreenPoint(camera, g.transform().TransformPoint(v.position));
    };
    // The bound i + 2 drops an incomplete triangle at the end of the index list.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const UIVertex* v[3];
        Vector2 p[3];
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = mesh.indices[i + k];
            // Once one index is out of range, valid stays false for the rest of the triangle and
            // no further vertex is read.
            valid = valid && index >= 0 && static_cast<std::size_t>(index) < mesh.vertices.size();
            if (valid) {
                v[k] = &mesh.vertices[static_cast<std::size_t>(index)];
                p[k] = screen(*v[k]);
            }
        }
        float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        // A triangle with almost no area covers no pixels worth drawing, and the weights below
        // divide by this value.
        if (!valid || std::fabs(area) < 1e-6f) {
            continue;
        }
        if (area < 0.0f) {  // every triangle counter-clockwise, so edge tests share one sign
            // Vertices and screen points are swapped together, so colours and texture coordinates
            // stay with their corners. Negating the area keeps the weights positive.
            std::swap(v[1], v[2]);
            std::swap(p[1], p[2]);
            area = -area;
        }
        const Box b =
            bounds.Intersect({std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
                              std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y})});
        if (b.empty()) {
            continue;
        }
        const Color c[3] = {Color(v[0]->color), Color(v[1]->color), Color(v[2]->color)};
        for (int y = static_cast<int>(std::floor(b.y0)); y < static_cast<int>(std::ceil(b.y1)); ++y) {
            for (int x = static_cast<int>(std::floor(b.x0)); x < static_cast<int>(std::ceil(b.x1)); ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const float e0 = EdgeAt(p[1], p[2], px, py);
                const float e1 = EdgeAt(p[2], p[0], px, py);
                const float e2 = EdgeAt(p[0], p[1], px, py);
                if (e0 < 0.0f || e1 < 0.0f || e2 < 0.0f || (e0 == 0.0f && !OwnsEdge(p[1], p[2])) ||
                    (e1 == 0.0f && !OwnsEdge(p[2], p[0])) || (e2 == 0.0f && !OwnsEdge(p[0], p[1]))) {
                    continue;
                }
                // An edge value is twice the area of the part opposite its vertex, so the weights
                // add up to 1 apart from rounding. In the triangle (0,0), (10,0), (0,10) the area
                // value is 100, and the point (2.5, 2.5) gives 50, 25 and 25, so the weights are
                // 0.5, 0.25 and 0.25.
                const float w0 = e0 / area;
                const float w1 = e1 / area;
                const float w2 = e2 / area;
                Color colour = c[0] * w0 + c[1] * w1 + c[2] * w2;
                if (pixels != nullptr && pixels->width() > 0 && pixels->height() > 0) {
                    const Vector2 uv = v[0]->uv0 * w0 + v[1]->uv0 * w1 + v[2]->uv0 * w2;
                    // Coordinates are clamped, not repeated: uv.x = 1 on a picture 64 wide would
                    // be column 64 and becomes 63.
                    const int col = std::clamp(static_cast<int>(uv.x * static_cast<float>(pixels->width())),
                                               0, pixels->width() - 1);
                    // Texture rows run top down; texture coordinates run up.
                    const int row = pixels->height() - 1 -
                                    std::clamp(static_cast<int>(uv.y * static_cast<float>(pixels->height())),
                                               0, pixels->height() - 1);
                    const std::uint8_t* t =
                        &pixels->pixels()[(static_cast<std::size_t>(row) * pixels->width() + col) * 4];
                    colour = colour * Color(t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f);
                }
                picture.Blend(x, y, colour * tint);
            }
        }
    }
}

void DrawGraphic(Drawing& d, const Graphic& g, const Camera* camera) {
    // A culled graphic leaves here, before it can add pixels or a sprite label.
    if (g.canvasRenderer().cull()) {
        return;
    }
    const Box screen{0.0f, 0.0f, static_cast<float>(d.picture.width()),
                     static_cast<float>(d.picture.height())};
    const Box clip = ClipOf(g, camera, screen);
    const Color color = g.renderedColor();
    const auto& vertices = g.canvasRenderer().mesh().vertices;
    if (const auto* text = dynamic_cast<const Text*>(&g); text != nullptr) {
        const std::u16string& units = text->text16();
        // Relies on the text mesh holding four consecutive vertices per glyph. The box is measured
        // from those vertices, so glyphs that a mesh effect has moved are drawn where they ended
        // up.
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
            Vector2 min(Mathf::Infinity, Mathf::Infinity);
            Vector2 max(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
            for (std::size_t k = 0; k < 4; ++k) {
                const Vector3& p = vertices[i + k].position;
                min = {std::min(min.x, p.x), std::min(min.y, p.y)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y)};
            }
            // Vertex colours carry the text's own colour (and its colour tags); add the tint and groups.
            Color tint = g.canvasRenderer().GetColor();
            tint.a *= CanvasGroup::GroupAlpha(g.gameObject());
            const Color glyph = Color(vertices[i].color) * tint;
            const Box box = ScreenBoxOfLocal(g.transform(), camera, min, max);
            // The test for empty units also guards the modulo below, which would otherwise divide
            // by zero.
            if (!d.ink->ready() || units.empty()) {
                d.picture.Fill(box.Intersect(clip), glyph);
                continue;
            }
            // One glyph per UTF-16 unit, in order; mesh effects repeat the whole run.
            const char16_t unit = units[(i / 4) % units.size()];
            // Markup units have empty boxes, so this test keeps tags out of the picture. With 5
            // units, glyph 5 (vertices 20 to 23) wraps round to unit 0, the start of a repeated
            // run.
            if (!box.empty() && unit != u' ' && unit != u'\n') {
                d.ink->Draw(d.picture, box, clip, static_cast<char32_t>(unit), glyph);
            }
        }
        return;
    }
    const Box box = ScreenBox(g.rectTransform(), camera);
    // The hole is state on the shared picture. Clearing it in a destructor covers whichever way
    // this function is left, so it cannot leak into the next graphic.
    struct HoleScope {
        Picture& picture;
        ~HoleScope() { picture.ClearHole(); }
    } holeScope{d.picture};
    if (const MaterialPtr material = g.material(); material != nullptr && !material->cutOutGlobal.empty()) {
        // The vector is read as a rectangle in the graphic's local space, with x and y as the
        // minimum and z and w as the maximum. One without area sets no hole.
        const Vector4 square = rendering::Shader::GetGlobalVector(material->cutOutGlobal);
        if (square.z > square.x && square.w > square.y) {
            d.picture.SetHole(
                ScreenBoxOfLocal(g.transform(), camera, {square.x, square.y}, {square.z, square.w}));
        }
    }
    const auto* image = dynamic_cast<const Image*>(&g);
    const SpritePtr sprite = image != nullptr ? image->overrideSprite() : nullptr;
    const auto* raw = dynamic_cast<const RawImage*>(&g);
    // Tested before the sprite and raw image cases, because those tint a whole box with one colour
    // and would lose the painted vertices. The tint leaves out the graphic's own colour, since
    // DrawTriangles multiplies by the vertex colours; the box painters take renderedColor instead.
    if (HasVertexColours(g)) {
        Color tint = g.canvasRenderer().GetColor();
        tint.a *= CanvasGroup::GroupAlpha(g.gameObject());
        const Texture2D* pixels = sprite && sprite->texture          ? sprite->texture->pixels.get()
                                  : raw != nullptr && raw->texture() ? raw->texture()->pixels.get()
                                                                     : nullptr;
        DrawTriangles(d.picture, g, camera, clip, pixels, tint);
    } else if (sprite && sprite->texture && sprite->texture->pixels) {
        DrawSpritePixels(d.picture, box, clip, *sprite, *sprite->texture->pixels,
                         image->type() == Image::Type::Sliced, color);
    } else if (raw != nullptr && raw->texture() && raw->texture()->pixels) {
        // A raw image shows its whole picture stretched over its box.
        const Texture2D& pixels = *raw->texture()->pixels;
        // A temporary sprite spanning the full picture lets a raw image share the sprite painter.
        // It is drawn unsliced, so its border plays no part.
        Sprite whole;
        whole.rect = Rect(0, 0, static_cast<float>(pixels.width()), static_cast<float>(pixels.height()));
        DrawSpritePixels(d.picture, box, clip, whole, pixels, false, color);
    } else {
        d.picture.Fill(box.Intersect(clip), color);
    }
    // A sprite without loaded pixels has been painted as plain colour or triangles above, so a
    // cross in the inverted colour marks it: white gets black ink. The label is added whether or
    // not pixels were available, and even when the clip hides the box.
    if (sprite) {
        if (!sprite->texture || !sprite->texture->pixels) {
            const Color ink(1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f);
            d.picture.Mark(box, ink, clip);
        }
        char place[96];
        // A box from (10,20) to (110,70) gives " 10,20 100x50" after the sprite's name. Four
        // 32-bit ints with their separators need at most 49 of the 96 bytes.
        std::snprintf(place, sizeof place, " %d,%d %dx%d", static_cast<int>(box.x0), static_cast<int>(box.y0),
                      static_cast<int>(box.x1 - box.x0), static_cast<int>(box.y1 - box.y0));
        d.labels.push_back(sprite->name + place);
    }
}

void DrawCanvas(Drawing& d, Canvas& canvas) {
    Canvas& root = canvas.rootCanvas();
    // The camera comes from the root canvas even when a nested canvas is drawn. Overlay canvases
    // pass null on to the screen conversions.
    const Camera* camera = root.renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : root.eventCamera();
    std::vector<const Graphic*> drawn;
    for (const Graphic* g : CanvasUpdateRegistry::Current().graphics()) {
        if (g->depth() < 0) {
            continue;
        }
        // The walk starts at the graphic itself and goes up through all its ancestors, so graphics
        // under nested canvases are collected along with direct ones.
        for (const Transform* t = &g->transform(); t != nullptr; t = t->parent()) {
            if (t == &canvas.transform()) {
                drawn.push_back(g);
                break;
            }
        }
    }
    // Sorting order outranks depth: order 0 at depth 9 is painted before order 1 at depth 2. Full
    // ties keep the registry's order. The comparison dereferences canvas(), so a collected graphic
    // must have one.
    std::stable_sort(drawn.begin(), drawn.end(), [](const Graphic* a, const Graphic* b) {
        const int sa = a->canvas()->sortingOrder();
        const int sb = b->canvas()->sortingOrder();
        return sa != sb ? sa < sb : a->depth() < b->depth();
    });
    for (const Graphic* g : drawn) {
        DrawGraphic(d, *g, camera);
    }
}

// Returns false so that a caller can report and leave in one statement; a null error pointer drops
// the message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// The libpng calls, kept apart from every C++ object: a libpng error unwinds by longjmp.
bool EncodePng(std::FILE* out, int width, int height, png_bytep* rows, png_text* texts, int textCount) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A libpng error in any call below jumps back to this setjmp with a non-zero value, so both
    // structs are released in one place. A null info short-circuits before setjmp. Destructors may
    // be skipped by the jump, so nothing created in this function may depend on one.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Text has to be set before png_write_info, which writes it ahead of the image; png_write_end
    // gets no info and would add none.
    if (textCount > 0) {
        png_set_text(png, info, texts, textCount);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool WritePng(Drawing& d, const std::filesystem::path& file, std::string* error) {
    // Opening with "wb" empties an existing file at once, so a later encoding failure does not
    // bring the old picture back.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!out) {
        return Fail(error, "cannot open " + file.string());
    }
    // The rows and texts point into the drawing's pixels and labels, so the drawing must not
    // change until EncodePng returns. The key is a local array because png_text wants a mutable
    // char pointer.
    std::vector<png_bytep> rows = d.picture.Rows();
    std::vector<png_text> texts(d.labels.size());
    char key[] = "sprite";
    for (std::size_t i = 0; i < d.labels.size(); ++i) {
        texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[i].key = key;
        texts[i].text = d.labels[i].data();
        texts[i].text_length = d.labels[i].size();
    }
    // The flush pushes buffered bytes out while a failure, such as a full disk, can still be
    // reported; the result of fclose is dropped by the unique_ptr.
    if (!EncodePng(out.get(), d.picture.width(), d.picture.height(), rows.data(), texts.data(),
                   static_cast<int>(texts.size())) ||
        std::fflush(out.get()) != 0) {
        return Fail(error, "cannot write " + file.string());
    }
    return true;
}

// A screen size of zero is raised to 1 x 1, because a PNG cannot have an empty side.
Drawing ScreenDrawing() {
    return {Picture(std::max(1, Screen::width()), std::max(1, Screen::height())),
            {},
            std::make_unique<GlyphInk>()};
}

}  // namespace

// Draws the given canvas and what lies under it, without other root canvases, debug lines or the
// debug interface.
bool WriteCanvasSnapshot(Canvas& canvas, const std::filesystem::path& file, std::string* error) {
    Drawing d = ScreenDrawing();
    DrawCanvas(d, canvas);
    return WritePng(d, file, error);
}

bool WriteUiSnapshot(const std::filesystem::path& file, std::string* error) {
    Drawing d = ScreenDrawing();
    // Root canvases suffice, because DrawCanvas reaches the nested ones through their ancestors;
    // listing those too would paint them twice.
    std::vector<Canvas*> roots;
    for (Canvas* c : CanvasUpdateRegistry::Current().canvases()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    // Lower sorting orders are painted first and end up underneath; equal ones keep the registry's
    // order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (Canvas* c : roots) {
        DrawCanvas(d, *c);
    }
    // Painted after the canvases so that the lines lie on top. Their end points are used directly
    // as screen pixels.
    if (const auto* shapes = Engine::Current().FindExtension<rendering::DebugDraw>()) {
        for (const rendering::DebugDraw::Line& line : shapes->shownLines()) {
            // One pixel per step of the longer side: a line without gaps.
            const Vector2 along = line.to - line.from;
            const float length = std::ceil(std::max(std::fabs(along.x), std::fabs(along.y)));
            // The cast to int needs a finite length and the limit bounds the loop. A line from
            // (0,0) to (10,4) has length 10 and gets 11 points, with y growing by 0.4; a line of
            // length zero still gets one pixel.
            if (!std::isfinite(length) || !std::isfinite(line.from.x) || !std::isfinite(line.from.y) ||
                length > 65536.0f) {
                continue;  // nothing sensible to draw
            }
            const int steps = static_cast<int>(length);
            for (int i = 0; i <= steps; ++i) {
                const Vector2 at = line.from + along * (steps > 0 ? static_cast<float>(i) / steps : 0.0f);
                d.picture.Blend(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)),
                                line.color);
            }
        }
    }
#if KESTROW_DEVELOPER_TOOLS
    // The debug interface draws over every canvas.
    if (const DebugGui* gui = Engine::Current().FindExtension<DebugGui>()) {
        // Receives the raw buffer, whose first row is the bottom of the screen, and so bypasses
        // Blend with its bounds test.
        gui->Paint(d.picture.data(), d.picture.width(), d.picture.height());
    }
#endif
    return WritePng(d, file, error);
}

}  // namespace kestrow::engine::ui
