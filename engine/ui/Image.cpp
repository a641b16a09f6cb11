/*
 * Builds the quads for sprites and raw textures. Setters compare first and mark dirty only on a
 * real change; when a rebuild calls OnPopulateMesh, the image type picks a generator, which fills
 * the vertex helper from a rect, the sprite's texture coordinates and the colour. Sprite pixels
 * become canvas units through pixelsPerUnit, which borders, tiles and preferred sizes share. The
 * generators dereference the sprite unchecked, so OnPopulateMesh draws a plain coloured quad
 * itself when there is none.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace kestrow::engine::ui {

namespace {
constexpr int kMaxTiles = 16000;  // about 64k vertices: a tiny tile in a huge rect stops there

// Maps a point of `r` to the same relative place in the texture box `uv`: 25 along a rect 100
// wide, with u running from 0 to 0.5, gives 0.125. A side of no length gives the low edge instead
// of dividing by zero.
Vector2 LerpUV(const Vector4& uv, const Rect& r, Vector2 p) {
    const float tx = r.width != 0.0f ? (p.x - r.xMin()) / r.width : 0.0f;
    const float ty = r.height != 0.0f ? (p.y - r.yMin()) / r.height : 0.0f;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}
}  // namespace

void Image::SetSprite(SpritePtr s) {
    if (m_sprite == s) {
        return;
    }
    m_sprite = std::move(s);
    // The preferred size depends on the sprite, so the layout is marked as well as the mesh and
    // the material.
    SetAllDirty();
}
void Image::SetOverrideSprite(SpritePtr s) {
    if (m_overrideSprite == s) {
        return;
    }
    m_overrideSprite = std::move(s);
    SetAllDirty();
}
void Image::SetType(Type t) {
    if (m_type != t) {
        m_type = t;
        SetVerticesDirty();
    }
}
void Image::SetPreserveAspect(bool v) {
    if (m_preserveAspect != v) {
        m_preserveAspect = v;
        SetVerticesDirty();
    }
}
void Image::SetFillCenter(bool v) {
    if (m_fillCenter != v) {
        m_fillCenter = v;
        SetVerticesDirty();
    }
}
void Image::SetFillMethod(FillMethod m) {
    if (m_fillMethod != m) {
        m_fillMethod = m;
        // An origin stands for a different side or corner under different methods, so it goes back
        // to 0; a caller that wants another one sets it after the method.
        m_fillOrigin = 0;
        SetVerticesDirty();
    }
}
void Image::SetFillAmount(float v) {
    v = Mathf::Clamp01(v);
    if (m_fillAmount != v) {
        m_fillAmount = v;
        SetVerticesDirty();
    }
}
void Image::SetFillClockwise(bool v) {
    if (m_fillClockwise != v) {
        m_fillClockwise = v;
        SetVerticesDirty();
    }
}
void Image::SetFillOrigin(int origin) {
    if (m_fillOrigin != origin) {
        m_fillOrigin = origin;
        SetVerticesDirty();
    }
}

bool Image::hasBorder() const {
    const Sprite* s = overrideSprite().get();
    return s != nullptr &&
           (s->border.x > 0.0f || s->border.y > 0.0f || s->border.z > 0.0f || s->border.w > 0.0f);
}

float Image::pixelsPerUnit() const {
    const Sprite* s = overrideSprite().get();
    const float spritePixels = s != nullptr ? s->pixelsPerUnit : 100.0f;
    const Canvas* c = Canvas::GetNearest(gameObject());
    const float reference = c != nullptr ? c->referencePixelsPerUnit() : 100.0f;
    // Sprite pixels per canvas unit: 200 against a canvas reference of 100 gives 2, so a sprite
    // 100 pixels wide takes 50 units.
    return reference > 0.0f ? spritePixels / reference : 1.0f;
}

float Image::preferredWidth() const {
    const Sprite* s = overrideSprite().get();
    if (s == nullptr) {
        return 0.0f;
    }
    // The middle of a sliced or tiled sprite stretches or repeats to fit, so only the borders ask
    // for room: 12 and 8 pixels at a ratio of 2 ask for 10 units.
    if (m_type == Type::Sliced || m_type == Type::Tiled) {
        return (s->border.x + s->border.z) / pixelsPerUnit();
    }
    return s->size().x / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const Sprite* s = overrideSprite().get();
    if (s == nullptr) {
        return 0.0f;
    }
    if (m_type == Type::Sliced || m_type == Type::Tiled) {
        return (s->border.y + s->border.w) / pixelsPerUnit();
    }
    return s->size().y / pixelsPerUnit();
}

void Image::SetNativeSize() {
    const Sprite* s = overrideSprite().get();
    if (s == nullptr) {
        return;
    }
    RectTransform& rt = rectTransform();
    // The anchors are brought together first so that the size delta alone gives the size.
    rt.SetAnchorMax(rt.anchorMin());
    rt.SetSizeDelta(s->size() / pixelsPerUnit());
    SetAllDirty();
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform().rect();
    const Sprite* s = overrideSprite().get();
    if (!m_preserveAspect || s == nullptr || s->size().y <= 0.0f || r.height <= 0.0f) {
        return r;
    }
    // Fit the sprite's aspect inside the rect, shrinking one side about the pivot.
    const Vector2 pivot = rectTransform().pivot();
    const float spriteRatio = s->size().x / s->size().y;
    const float rectRatio = r.width / r.height;
    // A sprite of 200 by 100 in a square rect of 100 has the larger ratio, 2 against 1: the height
    // becomes 50, and a pivot of 0.5 moves y up by 25 to keep the picture centred. The offset
    // needs the old height, so it is worked out before the height is replaced.
    if (spriteRatio > rectRatio) {
        const float height = r.width / spriteRatio;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        const float width = r.height * spriteRatio;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

Vector4 Image::AdjustedBorder(const Rect& r) const {
    const Sprite& s = *overrideSprite();
    Vector4 border = s.border / pixelsPerUnit();
    const float sumX = border.x + border.z;
    // Borders that do not fit shrink by one common factor, so that they meet instead of crossing:
    // 30 and 10 in a width of 20 become 15 and 5. The second test prevents a division by zero when
    // a rect of negative width has no borders.
    if (sumX > r.width && sumX > 0.0f) {
        border.x *= r.width / sumX;
        border.z *= r.width / sumX;
    }
    const float sumY = border.y + border.w;
    if (sumY > r.height && sumY > 0.0f) {
        border.y *= r.height / sumY;
        border.w *= r.height / sumY;
    }
    return border;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = rectTransform().rect();
    if (!overrideSprite()) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (m_type) {
        case Type::Simple:
            GenerateSimple(vh, DrawingRect());
            break;
        case Type::Sliced:
            // Without borders there is nothing to slice, so the sprite is stretched over the whole
            // rect; preserving the aspect applies only to simple and filled images.
            hasBorder() ? GenerateSliced(vh, r) : GenerateSimple(vh, r);
            break;
        case Type::Tiled:
            GenerateTiled(vh, r);
            break;
        case Type::Filled:
            GenerateFilled(vh, DrawingRect());
            break;
    }
}

void Image::GenerateSimple(VertexHelper& vh, const Rect& r) const {
    const Vector4 uv = overrideSprite()->outerUV();
    vh.AddQuad(r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, Color32(color()));
}

void Image::GenerateSliced(VertexHelper& vh, const Rect& r) const {
    const Sprite& s = *overrideSprite();
    const Vector4 outer = s.outerUV();
    const Vector4 inner = s.innerUV();
    const Vector4 border = AdjustedBorder(r);
    // Four cuts per axis in the rect, paired by index with four in the texture, make a grid of
    // three by three cells. In a rect 100 wide with borders of 10 the cuts lie at 0, 10, 90 and
    // 100, so corners keep their size while the rest stretches.
    const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    const Color32 c(color());
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!m_fillCenter && x == 1 && y == 1) {
                continue;
            }
            vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh, const Rect& r) const {
    const Sprite& s = *overrideSprite();
    const Vector4 outer = s.outerUV();
    const Vector4 inner = s.innerUV();
    const float ppu = pixelsPerUnit();
    Vector2 tile((s.size().x - s.border.x - s.border.z) / ppu, (s.size().y - s.border.y - s.border.w) / ppu);
    const Vector4 border = hasBorder() ? AdjustedBorder(r) : Vector4();
    const Color32 c(color());
    const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    if (hasBorder()) {
        const float us[4] = {outer.x, inner.x, inner.z, outer.z};
        const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                // Border cells are stretched as in a sliced image; the centre is left to the tiles
                // below.
                if (x == 1 && y == 1) {
                    continue;
                }
                vh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
            }
        }
        if (!m_fillCenter) {
            return;
        }
    }
    const float x0 = xs[1];
    const float x1 = xs[2];
    const float y0 = ys[1];
    const float y1 = ys[2];
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    // A sprite whose borders use up its pixels on an axis has no tile size there; one tile then
    // spans the centre, which also avoids a division by zero.
    if (tile.x <= 0.0f) {
        tile.x = x1 - x0;
    }
    if (tile.y <= 0.0f) {
        tile.y = y1 - y0;
    }
    // The counts stay doubles until they have passed the limit, since a tiny tile can give numbers
    // too large for an int. A centre 100 wide with tiles of 30 needs 4 columns.
    const double columns = std::ceil((x1 - x0) / tile.x);
    const double rows = std::ceil((y1 - y0) / tile.y);
    if (columns * rows > kMaxTiles) {
        // Too many to draw: the centre stretches instead.
        vh.AddQuad({x0, y0}, {x1, y1}, {inner.x, inner.y}, {inner.z, inner.w}, c);
        return;
    }
    // Counted loops: adding a small tile to a large coordinate may not move it.
    for (int row = 0; row < static_cast<int>(rows); ++row) {
        const float ty = y0 + tile.y * static_cast<float>(row);
        if (ty >= y1) {
            break;
        }
        const float ty1 = std::min(ty + tile.y, y1);
        const float v1 = inner.y + (inner.w - inner.y) * (ty1 - ty) / tile.y;
        for (int column = 0; column < static_cast<int>(columns); ++column) {
            const float tx = x0 + tile.x * static_cast<float>(column);
            if (tx >= x1) {
                break;
            }
            const float tx1 = std::min(tx + tile.x, x1);
            // A tile cut short by the edge shows the matching share of the texture: the last of 4
            // columns of 30 in a width of 100 is 10 wide, so it ends a third of the way across.
            const float u1 = inner.x + (inner.z - inner.x) * (tx1 - tx) / tile.x;
            vh.AddQuad({tx, ty}, {tx1, ty1}, {inner.x, inner.y}, {u1, v1}, c);
        }
    }
}

void Image::GenerateFilled(VertexHelper& vh, const Rect& r) const {
    if (m_fillAmount < 0.001f) {
        return;
    }
    const Vector4 uv = overrideSprite()->outerUV();
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vector2 lo = r.min();
        Vector2 hi = r.max();
        Vector2 uvLo(uv.x, uv.y);
        Vector2 uvHi(uv.z, uv.w);
        const float length = (hi[axis] - lo[axis]) * m_fillAmount;
        // Texture coordinates are cut by the same share as the quad, so the picture is uncovered
        // and not squeezed. At 0.25 a horizontal fill of a rect 200 wide keeps 50 units; with
        // origin 1 these are the right-hand 50, showing the last quarter of the texture.
        const float uvLength = (uvHi[axis] - uvLo[axis]) * m_fillAmount;
        if (m_fillOrigin == 1) {
            lo[axis] = hi[axis] - length;
            uvLo[axis] = uvHi[axis] - uvLength;
        } else {
            hi[axis] = lo[axis] + length;
            uvHi[axis] = uvLo[axis] + uvLength;
        }
        vh.AddQuad(lo, hi, uvLo, uvHi, Color32(color()));
        return;
    }
    GenerateRadial(vh, r, uv);
}

// Radial fills sweep around a centre P (a corner, an edge's midpoint or the rect's centre) from a
// start direction, clockwise or not, through fillAmount of their full turn (90, 180 or 360
// degrees). The swept area splits into quarters, each the part of the rect between two axis
// directions from P. In a quarter with axes u (where it starts) and v, of extents eu and ev, the
// part swept up to angle b is the polygon P, P + u eu, then the far corner once b passes the
// corner's angle, then where the ray at b leaves the quarter; it is drawn as one quad (the last
// point doubled when the corner is not reached).
void Image::GenerateRadial(VertexHelper& vh, const Rect& r, Vector4 uv) const {
    const Vector2 lo = r.min();
    const Vector2 hi = r.max();
    const Vector2 mid = r.center();
    Vector2 pivot;
    float startAngle = 0.0f;  // degrees, counter-clockwise from +x
    float turn = 360.0f;
    // SetFillOrigin takes any int; the mask keeps the index inside the four-entry tables below, so
    // 5 becomes 1.
    const int origin = m_fillOrigin & 3;
    if (m_fillMethod == FillMethod::Radial90) {
        turn = 90.0f;
        // Corner, and the angle of the quarter's counter-clockwise-most edge seen from it.
        static constexpr float kLow[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        // Seen from the lower left corner the rect lies between 0 and 90 degrees, so a clockwise
        // fill starts at 90 and sweeps down, and a counter-clockwise one starts at 0. The corner
        // order must match kLow.
        const Vector2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        pivot = corners[origin];
        startAngle = m_fillClockwise ? kLow[origin] + 90.0f : kLow[origin];
    } else if (m_fillMethod == FillMethod::Radial180) {
        turn = 180.0f;
        static constexpr float kLow[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        const Vector2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        pivot = edges[origin];
        startAngle = m_fillClockwise ? kLow[origin] + 180.0f : kLow[origin];
    } else {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        pivot = mid;
        // A full turn has no end edges, so both directions share one start.
        startAngle = kStart[origin];
    }
    const float direction = m_fillClockwise ? -1.0f : 1.0f;
    // A share of 0.3 of a full turn is 108 degrees: one whole quarter and 18 degrees of the next.
    const float swept = turn * m_fillAmount;
    const Color32 c(color());
    auto axisAt = [&](float degrees) {
        const float rad = degrees * Mathf::Deg2Rad;
        // The angles passed in are multiples of 90 degrees, where sine and cosine miss 0 by a
        // little in floats; rounding gives exact axis directions.
        return Vector2(std::round(std::cos(rad)), std::round(std::sin(rad)));
    };
    auto extentAlong = [&](Vector2 axis) {
        if (axis.x > 0.5f) {
            return hi.x - pivot.x;
        }
        if (axis.x < -0.5f) {
            return pivot.x - lo.x;
        }
        return axis.y > 0.5f ? hi.y - pivot.y : pivot.y - lo.y;
    };
    auto vertex = [&](Vector2 p) {
        UIVertex v;
        v.position = {p.x, p.y, 0.0f};
        v.color = c;
        v.uv0 = LerpUV(uv, r, p);
        return v;
    };
    // The small tolerance keeps rounding from opening another quarter for an invisible sliver, as
    // when a sweep of 90 degrees comes out slightly above it.
    for (int quarter = 0; quarter * 90.0f < swept - 1e-4f && quarter * 90.0f < turn; ++quarter) {
        const Vector2 u = axisAt(startAngle + direction * 90.0f * static_cast<float>(quarter));
        const Vector2 v = axisAt(startAngle + direction * 90.0f * static_cast<float>(quarter + 1));
        const float eu = extentAlong(u);
        const float ev = extentAlong(v);
        const float b = std::min(swept - 90.0f * static_cast<float>(quarter), 90.0f) * Mathf::Deg2Rad;
        const float cosB = std::cos(b);
        const float sinB = std::sin(b);
        // The ray leaves the quarter at whichever side it meets first; a side nearly parallel to
        // it is left out, to avoid dividing by almost zero. With both extents 50 and b at 30
        // degrees, t is the smaller of 57.7 and 100, so the ray ends 50 along u and 28.9 along v.
        float t = Mathf::Infinity;
        if (cosB > 1e-6f) {
            t = eu / cosB;
        }
        if (sinB > 1e-6f) {
            t = std::min(t, ev / sinB);
        }
        const Vector2 end = pivot + (u * cosB + v * sinB) * t;
        // The far corner lies at 45 degrees when both extents are equal, so a sweep of 60 degrees
        // takes it in and one of 30 does not.
        const bool pastCorner = std::atan2(ev, eu) < b;
        const Vector2 corner = pivot + u * eu + v * ev;
        const UIVertex quad[4] = {vertex(pivot), vertex(pivot + u * eu), vertex(pastCorner ? corner : end),
                                  vertex(end)};
        vh.AddUIVertexQuad(std::span<const UIVertex, 4>(quad, 4));
    }
}

// ---------------------------------------------------------------- raw image

void RawImage::SetTexture(TexturePtr t) {
    if (m_texture == t) {
        return;
    }
    m_texture = std::move(t);
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::SetUVRect(const Rect& r) {
    if (m_uvRect == r) {
        return;
    }
    m_uvRect = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!m_texture) {
        return;
    }
    RectTransform& rt = rectTransform();
    rt.SetAnchorMax(rt.anchorMin());
    // The size follows the part of the texture shown: 256 pixels with a UV width of 0.5 give 128.
    // Unlike for a sprite, no pixels-per-unit ratio is applied.
    rt.SetSizeDelta({static_cast<float>(m_texture->width) * m_uvRect.width,
                     static_cast<float>(m_texture->height) * m_uvRect.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = rectTransform().rect();
    vh.AddQuad(r.min(), r.max(), m_uvRect.min(), m_uvRect.max(), Color32(color()));
}

}  // namespace kestrow::engine::ui
