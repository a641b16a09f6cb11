/*
 * Reshapes or builds UI meshes: tiling, strips, moved slice lines, a cut-out centre, mirroring,
 * copies around a circle, rings and thick lines. Most effects read the mesh as a triangle stream,
 * work out bounds, change or multiply the vertices and put the result back with Replace; when a
 * precondition fails they return early and leave the mesh as it was. TriangleCircleTileExtend and
 * UILineRendererEffect ignore the incoming shape and draw from their own settings, so an empty
 * result clears the mesh. Rotations go through RotateAbout, and the line renderer collects
 * segments before joins.
 */
#include "ui/visuals/ShapeEffects.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Color;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

namespace {

// A quad is two triangles of three vertices in the stream, so quad q starts at index 6 * q.
constexpr std::size_t kQuadStream = 6;

// Changing a field does not rebuild the mesh by itself; this asks the graphic on the same object
// to do so, and does nothing without one.
void DirtyVertices(engine::Component& c) {
    if (auto* g = c.GetComponent<engine::ui::Graphic>()) {
        g->SetVerticesDirty();
    }
}

Vector2 XY(const Vector3& v) {
    return {v.x, v.y};
}

// Rotation about c by `degrees`, the vertical offset scaled by `aspect` (an ellipse for aspect != 1).
Vector2 RotateAbout(Vector2 p, Vector2 c, float degrees, float aspect) {
    // Positive angles turn clockwise with y pointing up: the offset (-1, 0) turned by 90 degrees
    // becomes (0, 1), and (0, 0.5) with an aspect of 0.5.
    const float a = degrees * Mathf::Deg2Rad;
    const float dx = p.x - c.x;
    const float dy = p.y - c.y;
    return {c.x + dx * std::cos(a) + dy * std::sin(a), c.y + (dy * std::cos(a) - dx * std::sin(a)) * aspect};
}

// An empty range leaves min at infinity and max at minus infinity, so callers make sure there are
// vertices or test the extent.
void Bounds(const VertexList& list, std::size_t begin, std::size_t end, Vector2& min, Vector2& max) {
    min = {Mathf::Infinity, Mathf::Infinity};
    max = {-Mathf::Infinity, -Mathf::Infinity};
    for (std::size_t i = begin; i < end; ++i) {
        min.x = std::min(min.x, list[i].position.x);
        min.y = std::min(min.y, list[i].position.y);
        max.x = std::max(max.x, list[i].position.x);
        max.y = std::max(max.y, list[i].position.y);
    }
}

// The stream vertex of quad [begin, begin + 6) nearest the corner (x, y).
const UIVertex& CornerOf(const VertexList& list, std::size_t begin, float x, float y) {
    std::size_t best = begin;
    float bestDistance = Mathf::Infinity;
    for (std::size_t i = begin; i < begin + kQuadStream; ++i) {
        // Sum of the x and y distances. The strict comparison keeps the first of equal vertices,
        // such as the two on the diagonal shared by both triangles.
        const float d = std::abs(list[i].position.x - x) + std::abs(list[i].position.y - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Refers into the list, so it holds only while the list is neither resized nor cleared.
    return list[best];
}

// The old mesh is cleared first, otherwise the new triangles would be added to it.
void Replace(VertexHelper& vh, const VertexList& stream) {
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace

// --- TiledSliceEffect

TiledSliceEffect::TileType TiledSliceEffect::BorderTileType() const {
    KESTROW_PATCHABLE(TiledSliceEffect, BorderTileType);
    return m_borderTileType;
}
void TiledSliceEffect::SetBorderTileType(TileType value) {
    KESTROW_PATCHABLE(TiledSliceEffect, SetBorderTileType, value);
    // Setting the same value again costs no mesh rebuild.
    if (value != m_borderTileType) {
        m_borderTileType = value;
        Dirty();
    }
}
TiledSliceEffect::TileType TiledSliceEffect::CenterTileType() const {
    KESTROW_PATCHABLE(TiledSliceEffect, CenterTileType);
    return m_centerTileType;
}
void TiledSliceEffect::SetCenterTileType(TileType value) {
    KESTROW_PATCHABLE(TiledSliceEffect, SetCenterTileType, value);
    if (value != m_centerTileType) {
        m_centerTileType = value;
        Dirty();
    }
}
bool TiledSliceEffect::ChangeCenterColor() const {
    KESTROW_PATCHABLE(TiledSliceEffect, ChangeCenterColor);
    return m_changeCenterColor;
}
void TiledSliceEffect::SetChangeCenterColor(bool value) {
    KESTROW_PATCHABLE(TiledSliceEffect, SetChangeCenterColor, value);
    if (value != m_changeCenterColor) {
        m_changeCenterColor = value;
        Dirty();
    }
}
Color TiledSliceEffect::GetCustomCenterColor(int i) const {
    KESTROW_PATCHABLE(TiledSliceEffect, GetCustomCenterColor, i);
    // White is neutral, as these colours are multiplied in; an index outside 0..3 therefore reads
    // as no tint.
    return i >= 0 && i < 4 ? m_customCenterColor[static_cast<std::size_t>(i)] : Color::white();
}
// Corner order is 0 bottom left, 1 top left, 2 top right, 3 bottom right, as ModifyMesh picks
// them. Other indices are ignored.
void TiledSliceEffect::SetCustomCenterColor(int i, const Color& color) {
    KESTROW_PATCHABLE(TiledSliceEffect, SetCustomCenterColor, i, color);
    if (i < 0 || i >= 4) {
        return;
    }
    m_customCenterColor[static_cast<std::size_t>(i)] = color;
    Dirty();
}
// Both counts for either direction; the three queries below follow the same pattern.
bool TiledSliceEffect::IsBorderTileVertical() const {
    KESTROW_PATCHABLE(TiledSliceEffect, IsBorderTileVertical);
    return m_borderTileType == TileType::Vertical || m_borderTileType == TileType::Both;
}
bool TiledSliceEffect::IsBorderTileHorizontal() const {
    KESTROW_PATCHABLE(TiledSliceEffect, IsBorderTileHorizontal);
    return m_borderTileType == TileType::Horizontal || m_borderTileType == TileType::Both;
}
bool TiledSliceEffect::IsCenterTileVertical() const {
    KESTROW_PATCHABLE(TiledSliceEffect, IsCenterTileVertical);
    return m_centerTileType == TileType::Vertical || m_centerTileType == TileType::Both;
}
bool TiledSliceEffect::IsCenterTileHorizontal() const {
    KESTROW_PATCHABLE(TiledSliceEffect, IsCenterTileHorizontal);
    return m_centerTileType == TileType::Horizontal || m_centerTileType == TileType::Both;
}

// Makes a new material object on each call and sets just its name.
engine::ui::MaterialPtr TiledSliceEffect::LoadMaterial() {
    KESTROW_PATCHABLE(TiledSliceEffect, LoadMaterial);
    auto material = std::make_shared<engine::ui::Material>();
    material->name = "UIMaterial/TileUI";
    return material;
}

// Puts a newly made material on the image, replacing the one it had.
void TiledSliceEffect::ResetMaterial() {
    KESTROW_PATCHABLE(TiledSliceEffect, ResetMaterial);
    if (engine::ui::Image* img = image()) {
        img->SetMaterial(std::const_pointer_cast<engine::ui::Material>(LoadMaterial()));
    }
}

// Looked up on first use and again while none is found, so calls before OnEnable work too.
engine::ui::Image* TiledSliceEffect::image() {
    if (!m_image) {
        m_image = GetComponent<engine::ui::Image>();
    }
    return m_image.Get();
}

void TiledSliceEffect::Dirty() {
    DirtyVertices(*this);
}

void TiledSliceEffect::OnEnable() {
    BaseMeshEffect::OnEnable();
    if (engine::ui::Image* img = image(); img != nullptr && img->overrideSprite()) {
        // ModifyMesh chooses between nine-slice and single quad from this type, so it has to match
        // whether the sprite has a border.
        img->SetType(img->hasBorder() ? engine::ui::Image::Type::Sliced : engine::ui::Image::Type::Simple);
    }
}

// Leaves positions and uv0 alone. It writes the repeat counts to uv1 and the quad's texture
// corners to uv2 and uv3 for the material to use, and tints colours on the way.
void TiledSliceEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(TiledSliceEffect, ModifyMesh, vh);
    engine::ui::Image* img = image();
    if (!IsActive() || img == nullptr || !img->overrideSprite()) {
        return;
    }
    const engine::ui::Sprite& sprite = *img->overrideSprite();
    const bool sliced = img->type() == engine::ui::Image::Type::Sliced && img->hasBorder();
    const bool withCentre = img->fillCenter();
    // Nine quads with a filled centre, eight without, one for a plain image.
    const std::size_t quads = !sliced ? 1 : (withCentre ? 9 : 8);
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    // A mesh with another count, for instance one already changed by another effect, cannot be
    // matched to the roles below and is left alone.
    if (stream->size() != quads * kQuadStream) {
        return;
    }
    const float ppu = img->pixelsPerUnit();
    // Size of the sprite's middle part once its borders are taken off, in the mesh's units. One
    // repeat has this size.
    const Vector2 centre{(sprite.rect.width - sprite.border.x - sprite.border.z) / ppu,
                         (sprite.rect.height - sprite.border.y - sprite.border.w) / ppu};
    // Per quad in nine-slice order: whether it tiles along x and along y, and whether it is the
    // filled centre.
    struct Role {
        bool x, y, centre;
    };
    const bool bh = IsBorderTileHorizontal();
    const bool bv = IsBorderTileVertical();
    const bool ch = IsCenterTileHorizontal();
    const bool cv = IsCenterTileVertical();
    // Corners do not tile; the left and right sides tile along y only, the top and bottom edges
    // along x only.
    const Role none{false, false, false};
    const Role side{false, bv, false};
    const Role edge{bh, false, false};
    const Role middle{ch, cv, true};
    // Quads run column by column from the left, bottom to top in each, so index 1 is the left
    // side, 3 the bottom edge and 4 the centre.
    const std::array<Role, 9> withFill{none, side, none, edge, middle, edge, none, side, none};
    // Without the centre the later quads move up by one. The ninth entry just fills the array, as
    // the loop stops at eight.
    const std::array<Role, 9> hollow{none, side, none, edge, edge, none, side, none, none};
    for (std::size_t q = 0; q < quads; ++q) {
        // A plain image has a single quad, which tiles by the centre settings.
        const Role role = !sliced ? Role{ch, cv, true} : (withCentre ? withFill[q] : hollow[q]);
        const std::size_t begin = q * kQuadStream;
        Vector2 min;
        Vector2 max;
        Bounds(*stream, begin, begin + kQuadStream, min, max);
        const Vector2 size{std::abs(max.x - min.x), std::abs(max.y - min.y)};
        // A sprite 100 wide with borders of 20 has a middle of 60, so a centre quad 180 wide
        // repeats 3 times. Zero marks an axis that does not tile, and also covers a sprite without
        // a middle part.
        const Vector2 repeat{role.x && centre.x > 0.0f ? size.x / centre.x : 0.0f,
                             role.y && centre.y > 0.0f ? size.y / centre.y : 0.0f};
        // The corners are found by position, so the order of the vertices in the stream does not
        // matter.
        const Vector2 uvTopLeft = CornerOf(*stream, begin, min.x, max.y).uv0;
        const Vector2 uvBottomRight = CornerOf(*stream, begin, max.x, min.y).uv0;
        for (std::size_t i = begin; i < begin + kQuadStream; ++i) {
            UIVertex& v = (*stream)[i];
            // All six vertices get the same three values, so interpolation leaves them constant
            // across the quad.
            v.uv1 = repeat;
            v.uv2 = uvTopLeft;
            v.uv3 = uvBottomRight;
            // Needs the sliced case: the single quad of a plain image has the centre role but
            // takes the border tint.
            const bool isCentre = sliced && role.centre;
            if (m_changeBorderColor && !isCentre) {
                v.color = engine::Color32(Color(v.color) * m_borderColor);
            }
            if (m_changeCenterColor && isCentre) {
                // Each vertex is assigned to a corner by the half of the quad it lies in, which
                // also gives shared corners the same colour in both triangles.
                const bool left = v.position.x <= (min.x + max.x) * 0.5f;
                const bool bottom = v.position.y <= (min.y + max.y) * 0.5f;
                const std::size_t corner = left ? (bottom ? 0 : 1) : (bottom ? 3 : 2);
                v.color = engine::Color32(Color(v.color) * m_customCenterColor[corner]);
            }
        }
    }
    Replace(vh, *stream);
}

// --- SpaceTile

void SpaceTile::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(SpaceTile, ModifyMesh, vh);
    if (!m_image) {
        m_image = GetComponent<engine::ui::Image>();
    }
    engine::ui::Image* img = m_image.Get();
    if (!IsActive() || vh.currentVertCount() == 0 || img == nullptr || !img->overrideSprite()) {
        return;
    }
    const engine::ui::Sprite& sprite = *img->overrideSprite();
    const float ppu = img->pixelsPerUnit();
    // Size of one tile: the sprite's own size in mesh units times scaleFactor.
    const Vector2 tile{sprite.rect.width / ppu * scaleFactor.x, sprite.rect.height / ppu * scaleFactor.y};
    const engine::Rect r = img->rectTransform().rect();
    // The rect divides the shrink below and tile plus gap divides the counts. A negative gap is
    // accepted as long as that sum stays positive.
    if (r.width <= 0.0f || r.height <= 0.0f || tile.x + tileSpace.x <= 0.0f || tile.y + tileSpace.y <= 0.0f) {
        return;
    }
    // Only whole steps count: a width of 100 with tiles of 30 and gaps of 10 gives 100 / 40 = 2
    // columns.
    const int columns = static_cast<int>(r.width / (tile.x + tileSpace.x));
    const int rows = static_cast<int>(r.height / (tile.y + tileSpace.y));
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    Vector2 min;
    Vector2 max;
    Bounds(*stream, 0, stream->size(), min, max);
    // Shrinks the whole mesh to one tile towards its lower left corner; the loops below then only
    // have to shift copies of it.
    for (UIVertex& v : *stream) {
        v.position.x = min.x + (v.position.x - min.x) * tile.x / r.width;
        v.position.y = min.y + (v.position.y - min.y) * tile.y / r.height;
    }
    const std::size_t source = stream->size();
    // A rect smaller than one step gives no copies, and the mesh ends up empty.
    const std::size_t copies = static_cast<std::size_t>(std::max(0, columns * rows));
    ScopedVertexList tiles(static_cast<int>(source * copies));
    // Columns are the outer loop, so tiles are stored column by column from the lower left, and
    // with overlaps later ones are drawn over earlier ones.
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const float dx = (tile.x + tileSpace.x) * static_cast<float>(i);
            const float dy = (tile.y + tileSpace.y) * static_cast<float>(j);
            for (std::size_t k = 0; k < source; ++k) {
                UIVertex v = (*stream)[k];
                v.position.x += dx;
                v.position.y += dy;
                tiles->push_back(v);
            }
        }
    }
    Replace(vh, *tiles);
}

// --- TessellationEffect

int TessellationEffect::Fineness() const {
    KESTROW_PATCHABLE(TessellationEffect, Fineness);
    return m_Fineness;
}

void TessellationEffect::SetFineness(int value) {
    KESTROW_PATCHABLE(TessellationEffect, SetFineness, value);
    if (value != m_Fineness) {
        m_Fineness = value;
        DirtyVertices(*this);
    }
}

void TessellationEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(TessellationEffect, ModifyMesh, vh);
    // One strip per quad would be the mesh as it is, so 1 and below change nothing.
    if (!IsActive() || m_Fineness <= 1) {
        return;
    }
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    const std::size_t quads = stream->size() / kQuadStream;
    // Each quad becomes m_Fineness quads of the same size in the stream; a fineness of 4 turns 6
    // vertices into 24.
    ScopedVertexList strips(static_cast<int>(stream->size()) * m_Fineness);
    for (std::size_t q = 0; q < quads; ++q) {
        const std::size_t begin = q * kQuadStream;
        Vector2 min;
        Vector2 max;
        Bounds(*stream, begin, begin + kQuadStream, min, max);
        // Corners by place, so image quads and glyph quads (and glyphs stored rotated in the
        // atlas) interpolate their texture coordinates the same way.
        const UIVertex& ll = CornerOf(*stream, begin, min.x, min.y);
        const UIVertex& ul = CornerOf(*stream, begin, min.x, max.y);
        const UIVertex& ur = CornerOf(*stream, begin, max.x, max.y);
        const UIVertex& lr = CornerOf(*stream, begin, max.x, min.y);
        // Gives the vertex at fraction t of the bottom or top edge. Position, uv0 and colour are
        // interpolated; the remaining attributes come from the lower left corner.
        auto at = [&](float t, bool top) {
            UIVertex v = ll;
            const UIVertex& a = top ? ul : ll;
            const UIVertex& b = top ? ur : lr;
            v.position = Vector3::LerpUnclamped(a.position, b.position, t);
            v.uv0 = Vector2::LerpUnclamped(a.uv0, b.uv0, t);
            // Interpolated as a float colour and converted back at the end, so rounding to 8 bits
            // happens once.
            v.color = engine::Color32(Color::LerpUnclamped(Color(a.color), Color(b.color), t));
            return v;
        };
        for (int k = 0; k < m_Fineness; ++k) {
            // With a fineness of 4, strip 1 covers 0.25 to 0.5. Its right edge is computed from
            // the same fraction as the left edge of strip 2, so no gap opens.
            const float t0 = static_cast<float>(k) / static_cast<float>(m_Fineness);
            const float t1 = static_cast<float>(k + 1) / static_cast<float>(m_Fineness);
            const UIVertex a = at(t0, false);
            const UIVertex b = at(t0, true);
            const UIVertex c = at(t1, true);
            const UIVertex d = at(t1, false);
            // Two triangles, a-b-c and c-d-a, which share the diagonal from lower left to upper
            // right.
            for (const UIVertex* v : {&a, &b, &c, &c, &d, &a}) {
                strips->push_back(*v);
            }
        }
    }
    Replace(vh, *strips);
}

// --- MiddleOutSlice

void MiddleOutSlice::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(MiddleOutSlice, ModifyMesh, vh);
    if (!m_image) {
        m_image = GetComponent<engine::ui::Image>();
    }
    engine::ui::Image* img = m_image.Get();
    // Without a border there are no inner slice lines to move.
    if (!IsActive() || img == nullptr || !img->overrideSprite() || !img->hasBorder()) {
        return;
    }
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    const int count = static_cast<int>(stream->size());
    // Accepts a mesh that is one shape short of maxShapeCount, and refuses one of ten shapes or
    // more.
    if (count < (maxShapeCount - 1) * vertexCountInOneShape || count >= 10 * vertexCountInOneShape) {
        return;
    }
    const engine::ui::Sprite& sprite = *img->overrideSprite();
    const float ppu = img->pixelsPerUnit();
    const engine::Rect r = img->rectTransform().rect();
    const Vector2 centre{(sprite.rect.width - sprite.border.x - sprite.border.z) / ppu,
                         (sprite.rect.height - sprite.border.y - sprite.border.w) / ppu};
    Vector2 min;
    Vector2 max;
    Bounds(*stream, 0, stream->size(), min, max);
    // The middle cell keeps the sprite's own size, unless the rect is smaller.
    const Vector2 s{std::min(r.width, centre.x), std::min(r.height, centre.y)};
    // An offset of 1 centres the cell: bounds 0 to 300 and a cell of 100 give 100 to 200. An
    // offset of 0 puts it at the low side and 2 at the high side.
    const Vector2 lower{min.x + ((max.x - min.x) - s.x) / 2.0f * offsetX,
                        min.y + ((max.y - min.y) - s.y) / 2.0f * offsetY};
    const Vector2 upper = lower + s;
    // The inner grid lines: the x and y values strictly inside the bounds, low one first.
    float innerX[2] = {max.x, min.x};
    // The pairs start at the opposite bounds, so the first inner value found replaces both
    // entries.
    float innerY[2] = {max.y, min.y};
    for (const UIVertex& v : *stream) {
        if (v.position.x > min.x && v.position.x < max.x) {
            innerX[0] = std::min(innerX[0], v.position.x);
            innerX[1] = std::max(innerX[1], v.position.x);
        }
        if (v.position.y > min.y && v.position.y < max.y) {
            innerY[0] = std::min(innerY[0], v.position.y);
            innerY[1] = std::max(innerY[1], v.position.y);
        }
    }
    // Moves only the inner lines. The outer bounds and all texture coordinates stay, so the cells
    // around the middle take up the stretch.
    for (UIVertex& v : *stream) {
        // Exact comparison is fine here, because the line values were copied from these same
        // positions.
        if (v.position.x == innerX[0]) {
            v.position.x = lower.x;
        } else if (v.position.x == innerX[1]) {
            v.position.x = upper.x;
        }
        if (v.position.y == innerY[0]) {
            v.position.y = lower.y;
        } else if (v.position.y == innerY[1]) {
            v.position.y = upper.y;
        }
    }
    Replace(vh, *stream);
}

// --- RemoveCenter

void RemoveCenter::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(RemoveCenter, ModifyMesh, vh);
    // Works on a single four-vertex quad only; sliced or already changed meshes are left alone.
    if (!IsActive() || vh.currentVertCount() != 4) {
        return;
    }
    UIVertex first;
    vh.PopulateUIVertex(first, 0);
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{-Mathf::Infinity, -Mathf::Infinity};
    Vector2 uvMin;
    Vector2 uvMax;
    UIVertex v;
    for (int i = 0; i < 4; ++i) {
        vh.PopulateUIVertex(v, i);
        // Testing both axes finds the lower left vertex, and below it the upper right one,
        // whatever the order; each brings its own texture coordinate.
        if (v.position.x <= min.x && v.position.y <= min.y) {
            min = XY(v.position);
            uvMin = v.uv0;
        }
        if (v.position.x >= max.x && v.position.y >= max.y) {
            max = XY(v.position);
            uvMax = v.uv0;
        }
    }
    // The offsets are fractions of the quad: 0.25 on a width of 200 leaves a frame of 50 on each
    // side.
    const Vector2 border{offsetX * (max.x - min.x), offsetY * (max.y - min.y)};
    // The same fractions cut the texture, so the remaining frame shows the part of the image it
    // showed before.
    const Vector2 uvBorder{offsetX * (uvMax.x - uvMin.x), offsetY * (uvMax.y - uvMin.y)};
    const float xs[4] = {min.x, min.x + border.x, max.x - border.x, max.x};
    const float ys[4] = {min.y, min.y + border.y, max.y - border.y, max.y};
    const float us[4] = {uvMin.x, uvMin.x + uvBorder.x, uvMax.x - uvBorder.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + uvBorder.y, uvMax.y - uvBorder.y, uvMax.y};
    // Eight quads of six vertices.
    ScopedVertexList stream(48);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            // Leaving out the middle cell of the three by three grid makes the hole.
            if (col == 1 && row == 1) {
                continue;
            }
            EffectHelper::MakeQuad(*stream, first, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
                                   {us[col], vs[row]}, {us[col + 1], vs[row + 1]});
        }
    }
    Replace(vh, *stream);
}

// --- MirrorEffect

void MirrorEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(MirrorEffect, ModifyMesh, vh);
    if (!IsActive() || vh.currentVertCount() == 0) {
        return;
    }
    // Room for the source and its mirrored copy.
    ScopedVertexList stream(vh.currentIndexCount() * 2);
    vh.GetUIVertexStream(*stream);
    const std::size_t source = stream->size();
    Vector2 min;
    Vector2 max;
    Bounds(*stream, 0, source, min, max);
    // Keeps the seam inside the mesh.
    const float s = Mathf::Clamp01(mirrorScale);
    const bool vertical = mirrorType == MirrorType::Top || mirrorType == MirrorType::Bottom;
    const float lo = vertical ? min.y : min.x;
    const float hi = vertical ? max.y : max.x;
    const float span = hi - lo;
    if (span <= 0.0f) {
        return;  // no extent to mirror across
    }
    // With bounds 0 to 100 and a scale of 0.6 the seam is at 60: for Right, the source is squeezed
    // into 0 to 60 and the mirror image into 60 to 100.
    const float seam = lo + s * span;
    // Source part and mirrored part on the mirror axis; another type keeps the source whole and
    // lays the mirror image over it.
    float srcFrom = lo;
    float srcTo = hi;
    float copyFrom = lo;
    float copyTo = hi;
    switch (mirrorType) {
        case MirrorType::Right:
        case MirrorType::Top:
            srcTo = seam;
            copyFrom = seam;
            break;
        case MirrorType::Left:
        case MirrorType::Bottom:
            srcFrom = seam;
            copyTo = seam;
            break;
    }
    // The count was taken before the loop, so the vertices being appended are not copied again.
    for (std::size_t i = 0; i < source; ++i) {
        stream->push_back((*stream)[i]);
    }
    // The first half of the stream is the source and the second the copy, told apart by index
    // alone.
    for (std::size_t i = 0; i < stream->size(); ++i) {
        UIVertex& v = (*stream)[i];
        float& c = vertical ? v.position.y : v.position.x;
        const float t = (c - lo) / span;
        // t runs from 0 at the low edge to 1 at the high edge, and 1 - t flips the copy. For
        // Right, the high edge lands on the seam in both halves; for Left, the low edge does.
        c = i < source ? srcFrom + t * (srcTo - srcFrom) : copyFrom + (1.0f - t) * (copyTo - copyFrom);
    }
    Replace(vh, *stream);
}

// --- CircleTileEffect

void CircleTileEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(CircleTileEffect, ModifyMesh, vh);
    if (!IsActive() || vh.currentVertCount() == 0) {
        return;
    }
    // An angle of 0 counts as a full turn, which allows one copy and avoids dividing by zero.
    const float step = angle == 0.0f ? 360.0f : angle;
    // Never more than fit in one turn: an angle of 30 and a count of 20 give 12 copies. A negative
    // angle gives a count below zero, which returns further down.
    const int copies = static_cast<int>(std::min(static_cast<float>(count), 360.0f / step));
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    Vector2 min;
    Vector2 max;
    Bounds(*stream, 0, stream->size(), min, max);
    const float width = max.x - min.x;
    if (width <= 0.0f || copies <= 0) {
        return;  // no aspect to rotate with
    }
    // Middle of the left edge; scaling works outwards from this point.
    const Vector2 base{min.x, (min.y + max.y) * 0.5f};
    const Vector2 pivot2 = XY(pivot);
    // The pivot is an offset from the middle of the mesh, so (0, 0) turns the copies about that
    // middle.
    const Vector2 centre = (min + max) * 0.5f + pivot2;
    const float reference = (base - pivot2).magnitude();
    // Height over width, which makes the copies follow an ellipse when the mesh is not square.
    const float aspect = (max.y - min.y) / width;
    ScopedVertexList out(static_cast<int>(stream->size()) * copies);
    for (int i = 0; i < copies; ++i) {
        const float a = startAngle + angle * static_cast<float>(i);
        for (const UIVertex& source : *stream) {
            UIVertex v = source;
            const Vector2 d{(v.position.x - base.x) * scaleX, (v.position.y - base.y) * scaleY};
            // In perspective mode the offset from the base grows with the vertex's distance from
            // the centre, measured against `reference`; a zero reference falls back to no change.
            const float k =
                perspective && reference > 0.0f ? (base + d - centre).magnitude() / reference : 1.0f;
            const Vector2 p = RotateAbout(base + d * k, centre, a, aspect);
            // Only x and y change; z, colour and texture coordinates are those of the source
            // vertex.
            v.position.x = p.x;
            v.position.y = p.y;
            out->push_back(v);
        }
    }
    Replace(vh, *out);
}

// --- TriangleCircleTileEffect

void TriangleCircleTileEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(TriangleCircleTileEffect, ModifyMesh, vh);
    // The first quad supplies bounds, texture area and vertex template, so at least one is needed.
    // The angle divides below.
    if (!IsActive() || vh.currentIndexCount() < static_cast<int>(kQuadStream) || angle <= 0.0f) {
        return;
    }
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    Vector2 min;
    Vector2 max;
    // Measures the first quad only; what follows in the stream is dropped when the mesh is
    // replaced.
    Bounds(*stream, 0, kQuadStream, min, max);
    const float width = max.x - min.x;
    const float height = max.y - min.y;
    if (width == 0.0f) {
        return;
    }
    Vector2 uvMin{Mathf::Infinity, Mathf::Infinity};
    Vector2 uvMax{-Mathf::Infinity, -Mathf::Infinity};
    for (std::size_t i = 0; i < kQuadStream; ++i) {
        const Vector2 uv = (*stream)[i].uv0;
        uvMin = {std::min(uvMin.x, uv.x), std::min(uvMin.y, uv.y)};
        uvMax = {std::max(uvMax.x, uv.x), std::max(uvMax.y, uv.y)};
    }
    // Whole wedges that fit in one turn. With angle 60, count 10 and fill 0.75 this is 6, so the
    // total is 270 degrees: 4 full wedges and 30 degrees left over.
    const float whole = std::trunc(std::min(static_cast<float>(count), 360.0f / angle));
    const float total = fill * angle * whole;
    const int full = static_cast<int>(total / angle);
    const float rest = total - static_cast<float>(full) * angle;
    // With the pivot in a texture corner, the texture covers a quarter turn around it, so a wedge
    // can span 90 degrees at most.
    const float s = pivot == EPivot::RightBottom ? std::min(angle, 90.0f) : angle;
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 left{min.x, centre.y};
    const float aspect = std::abs(height / width);
    Vector2 apex;
    Vector2 base;
    // `apex` is the texture point shown at the centre of the circle and `base` the one that is
    // swung around it to get the rim.
    switch (pivot) {
        case EPivot::RightBottom:
            apex = {uvMax.x, uvMin.y};
            base = uvMin;
            break;
        case EPivot::RightMiddle:
            apex = {uvMax.x, (uvMin.y + uvMax.y) * 0.5f};
            base = {uvMin.x, (uvMin.y + uvMax.y) * 0.5f};
            break;
        case EPivot::Middle:
            apex = (uvMin + uvMax) * 0.5f;
            base = {uvMin.x, (uvMin.y + uvMax.y) * 0.5f};
            break;
    }
    // Moves the rim point along its line from the apex: below 1 a smaller part of the texture is
    // shown, above 1 a larger one.
    base = apex + (base - apex) * uvScale;
    // The sampled wedge lies evenly on both sides of the base direction.
    float start = -s / 2.0f;
    if (pivot == EPivot::RightBottom) {
        // Pushes the wedge back so that it ends at 90 degrees: a startAngle of 70 with a span of
        // 30 starts at 60.
        start = startAngle + s > 90.0f ? 90.0f - s : startAngle;
    }
    const float uvWidth = uvMax.x - uvMin.x;
    // Takes the place of the aspect when rotating in texture space; a texture area without width
    // falls back to 1.
    const float uvFactor = uvCurve * (uvWidth != 0.0f ? std::abs((uvMax.y - uvMin.y) / uvWidth) : 1.0f);
    const UIVertex vertexTemplate = (*stream)[0];
    // Three vertices per wedge, with room for the partial one.
    ScopedVertexList out((full + 1) * 3);
    // Adds one wedge: two rim points got by turning the middle of the left edge, and the centre.
    // Sampling begins at `start` for each wedge, so the texture repeats around the circle.
    auto triangle = [&](float from, float to, float uvTo) {
        UIVertex a = vertexTemplate;
        UIVertex b = vertexTemplate;
        UIVertex c = vertexTemplate;
        const Vector2 pa = RotateAbout(left, centre, from, aspect);
        const Vector2 pb = RotateAbout(left, centre, to, aspect);
        a.position = {pa.x, pa.y, 0.0f};
        b.position = {pb.x, pb.y, 0.0f};
        c.position = {centre.x, centre.y, 0.0f};
        a.uv0 = RotateAbout(base, apex, start, uvFactor);
        b.uv0 = RotateAbout(base, apex, uvTo, uvFactor);
        c.uv0 = apex;
        out->push_back(a);
        out->push_back(b);
        out->push_back(c);
    };
    for (int i = 0; i < full; ++i) {
        triangle(s * static_cast<float>(i) + rotation, s * static_cast<float>(i + 1) + rotation, start + s);
    }
    // Rounding can leave a tiny remainder, which would add a sliver of a triangle.
    if (rest > 0.0f && !Mathf::Approximately(rest, 0.0f)) {
        // The texture ends at start + rest, so the last wedge is cut off and not squeezed: 30
        // degrees left of 60 show half of it.
        triangle(s * static_cast<float>(full) + rotation, total + rotation, start + rest);
    }
    Replace(vh, *out);
}

// --- TriangleCircleTileExtend

void TriangleCircleTileExtend::Awake() {
    // Replaces whatever size delta the object had.
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) {
        rt->SetSizeDelta({100.0f, 100.0f});
    }
}

void TriangleCircleTileExtend::Start() {
    // One texture corner for each entry of `pos`, in the order in which ModifyMesh fills it.
    uvs = {Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}, Vector2{0, 0}};
}

void TriangleCircleTileExtend::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(TriangleCircleTileExtend, ModifyMesh, vh);
    engine::ui::Graphic* g = graphic();
    if (!IsActive() || g == nullptr || segments <= 0) {
        return;
    }
    const engine::ui::RectTransform& rt = g->rectTransform();
    const float width = rt.rect().width;
    // The ring cannot be thicker than half the width. The reduced value is written back to the
    // field, so it stays when the rect grows again.
    if (width / 2.0f < static_cast<float>(thickness)) {
        thickness = static_cast<int>(width / 2.0f);
    }
    // Distances from the pivot, negative for a pivot above 0, so the first point lies on the left:
    // width 100, pivot 0.5 and thickness 10 give -50 and -40.
    const float outer = -rt.pivot().x * width;
    const float inner = static_cast<float>(thickness) - rt.pivot().x * width;
    // With 36 segments, a fill of 1 gives 37 - 1 = 36 and a fill of 0.5 gives 18 - 1 = 17.
    const int drawn = static_cast<int>(fillAmount * static_cast<float>(segments + 1)) - 1;
    // Cleared before the test below, so a fill too small for one segment shows nothing and not the
    // old mesh.
    vh.Clear();
    if (drawn < 1) {
        return;
    }
    const engine::Color32 color(vertexColor);
    Vector2 previousOuter{outer, 0.0f};
    Vector2 previousInner{inner, 0.0f};
    for (int k = 1; k <= drawn; ++k) {
        const float a = 360.0f / static_cast<float>(segments) * static_cast<float>(k) * Mathf::Deg2Rad;
        const Vector2 o{outer * std::cos(a), outer * std::sin(a)};
        const Vector2 in{inner * std::cos(a), inner * std::sin(a)};
        if (fill) {
            // A slice of the disc: previous rim point, centre, new rim point. The fourth entry
            // only completes the array; three vertices are added.
            pos = {previousOuter, Vector2{0.0f, 0.0f}, o, o};
        } else {
            // A piece of the ring, listed around its outline as a quad needs.
            pos = {previousOuter, o, in, previousInner};
        }
        for (std::size_t i = 0; i < 4; ++i) {
            uiVertices[i] = UIVertex{};
            uiVertices[i].position = {pos[i].x, pos[i].y, 0.0f};
            uiVertices[i].color = color;
            uiVertices[i].uv0 = uvs[i];
        }
        if (fill) {
            // Read before the vertices are added, as it is the index the first of them will get.
            const int first = vh.currentVertCount();
            for (std::size_t i = 0; i < 3; ++i) {
                vh.AddVert(uiVertices[i]);
            }
            vh.AddTriangle(first, first + 1, first + 2);
        } else {
            vh.AddUIVertexQuad(uiVertices);
        }
        // The next piece starts from exactly these points, so neighbours meet without a gap.
        previousOuter = o;
        previousInner = in;
    }
}

// --- UIPrimitiveBaseEffect

float UIPrimitiveBaseEffect::eventAlphaThreshold() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, eventAlphaThreshold);
    return m_EventAlphaThreshold;
}
void UIPrimitiveBaseEffect::SetEventAlphaThreshold(float value) {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, SetEventAlphaThreshold, value);
    m_EventAlphaThreshold = value;
}
// Cached on first use; null as long as the object has no such component.
engine::ui::RectTransform* UIPrimitiveBaseEffect::rectTransform() {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, rectTransform);
    if (!_rectTransform) {
        _rectTransform = GetComponent<engine::ui::RectTransform>();
    }
    return _rectTransform.Get();
}
// Nothing to compute ahead: the sizes reported below are constants.
void UIPrimitiveBaseEffect::CalculateLayoutInputHorizontal() {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, CalculateLayoutInputHorizontal);
}
void UIPrimitiveBaseEffect::CalculateLayoutInputVertical() {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, CalculateLayoutInputVertical);
}
float UIPrimitiveBaseEffect::minWidth() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, minWidth);
    return 0.0f;
}
float UIPrimitiveBaseEffect::preferredWidth() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, preferredWidth);
    return 0.0f;
}
// A negative value tells the layout system that no flexible size is given, which 0 would not.
float UIPrimitiveBaseEffect::flexibleWidth() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, flexibleWidth);
    return -1.0f;
}
float UIPrimitiveBaseEffect::minHeight() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, minHeight);
    return 0.0f;
}
float UIPrimitiveBaseEffect::preferredHeight() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, preferredHeight);
    return 0.0f;
}
float UIPrimitiveBaseEffect::flexibleHeight() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, flexibleHeight);
    return -1.0f;
}
int UIPrimitiveBaseEffect::layoutPriority() const {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, layoutPriority);
    return 0;
}
// Leaves the mesh unchanged; derived effects override this.
void UIPrimitiveBaseEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(UIPrimitiveBaseEffect, ModifyMesh, vh);
}

// --- UILineRendererEffect

namespace {

// The first coordinate runs along the line and the second across it. The body samples only the
// middle column at 0.5, so a long segment does not stretch the ends of the texture, which go to
// the caps.
const Vector2 UV_TOP_LEFT{0.0f, 0.0f};
const Vector2 UV_BOTTOM_LEFT{0.0f, 1.0f};
const Vector2 UV_TOP_CENTER{0.5f, 0.0f};
const Vector2 UV_BOTTOM_CENTER{0.5f, 1.0f};
const Vector2 UV_TOP_RIGHT{1.0f, 0.0f};
const Vector2 UV_BOTTOM_RIGHT{1.0f, 1.0f};
// These arrays follow the corner order used in MakeQuad; changing one without the other would
// twist the texture.
const std::array<Vector2, 4> startUvs{UV_TOP_LEFT, UV_BOTTOM_LEFT, UV_BOTTOM_CENTER, UV_TOP_CENTER};
const std::array<Vector2, 4> middleUvs{UV_TOP_CENTER, UV_BOTTOM_CENTER, UV_BOTTOM_CENTER, UV_TOP_CENTER};
const std::array<Vector2, 4> endUvs{UV_TOP_CENTER, UV_BOTTOM_CENTER, UV_BOTTOM_RIGHT, UV_TOP_RIGHT};

// `p` must point at four consecutive points. t = 0 gives the first and t = 1 the last; at 0.5 the
// weights are 1/8, 3/8, 3/8 and 1/8.
Vector2 CubicPoint(const Vector2* p, float t) {
    const float u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

// Adaptive subdivision: a piece is split while its control points stray from its chord.
void Subdivide(const Vector2* p, float t0, float t1, int depth, std::vector<Vector2>& out) {
    const Vector2 a = CubicPoint(p, t0);
    const Vector2 b = CubicPoint(p, t1);
    const Vector2 mid = CubicPoint(p, (t0 + t1) * 0.5f);
    // Compares the curve at the middle parameter with the middle of the chord, in the units of the
    // given points.
    const float deviation = (mid - (a + b) * 0.5f).magnitude();
    // The depth bounds the recursion: starting from 6, a curve yields at most 64 pieces.
    if (depth > 0 && deviation > 0.25f) {
        Subdivide(p, t0, (t0 + t1) * 0.5f, depth - 1, out);
        Subdivide(p, (t0 + t1) * 0.5f, t1, depth - 1, out);
        return;
    }
    // Only the end point is added, as the start is already there from the piece before; the caller
    // adds the very first point.
    out.push_back(b);
}

// Crossing of the endless lines p + r * t and q + s * u, also beyond the given lengths: (0, 0)
// along (1, 0) and (5, -1) along (0, 1) meet at (5, 0). Near-parallel lines return false and leave
// `at` untouched.
bool Intersect(Vector2 p, Vector2 r, Vector2 q, Vector2 s, Vector2& at) {
    const float cross = r.x * s.y - r.y * s.x;
    if (std::abs(cross) < 1e-6f) {
        return false;
    }
    const Vector2 qp = q - p;
    const float t = (qp.x * s.y - qp.y * s.x) / cross;
    at = p + r * t;
    return true;
}

}  // namespace

const std::vector<Vector2>& UILineRendererEffect::Points() const {
    KESTROW_PATCHABLE(UILineRendererEffect, Points);
    return m_points;
}

// Stores the points without marking the graphic dirty; the drawing takes them up at the next mesh
// rebuild.
void UILineRendererEffect::SetPoints(std::vector<Vector2> value) {
    KESTROW_PATCHABLE(UILineRendererEffect, SetPoints, value);
    m_points = std::move(value);
}

void UILineRendererEffect::SamplePath() {
    m_drawn.clear();
    // Neighbouring curves share an end point, so 7 points make 2 curves. Points that do not
    // complete a curve are left out: 9 points also make 2.
    const int curves = (static_cast<int>(m_points.size()) - 1) / 3;
    // Too few points for a curve are drawn as a plain polyline.
    if (BezierMode == BezierType::None || m_points.size() <= 3 || curves < 1) {
        m_drawn.insert(m_drawn.end(), m_points.begin(), m_points.end());
        return;
    }
    // At least one step per curve, which then is a straight line between its end points and keeps
    // the division below valid.
    const int perCurve = std::max(1, BezierSegmentsPerCurve);
    // Added once here; each curve below adds only points after its start, so shared points are not
    // doubled.
    m_drawn.push_back(m_points[0]);
    for (int c = 0; c < curves; ++c) {
        const Vector2* control = &m_points[static_cast<std::size_t>(3 * c)];
        if (BezierMode == BezierType::Quick) {
            Subdivide(control, 0.0f, 1.0f, 6, m_drawn);
            continue;
        }
        for (int k = 1; k <= perCurve; ++k) {
            m_drawn.push_back(CubicPoint(control, static_cast<float>(k) / static_cast<float>(perCurve)));
        }
    }
}

void UILineRendererEffect::MakeQuad(Vector2 start, Vector2 end, SegmentType type, Quad& out) const {
    Vector2 dir = end - start;
    const float length = dir.magnitude();
    // Coinciding points have no direction; pointing right avoids a division by zero.
    dir = length > 0.0f ? dir / length : Vector2{1.0f, 0.0f};
    // Half the thickness to the left of the direction: (1, 0) with a thickness of 4 gives (0, 2).
    const Vector2 offset = Vector2{-dir.y, dir.x} * (LineThickness / 2.0f);
    // A cap is a quad half a thickness long that lies outside the segment and touches its end.
    if (type == SegmentType::Start) {
        end = start;
        start = start - dir * (LineThickness / 2.0f);
    } else if (type == SegmentType::End) {
        start = end;
        end = end + dir * (LineThickness / 2.0f);
    }
    const std::array<Vector2, 4>& uv =
        type == SegmentType::Start ? startUvs : (type == SegmentType::End ? endUvs : middleUvs);
    // Corners 0 and 3 lie on the right edge, 1 and 2 on the left. Join relies on this order.
    const Vector2 corners[4] = {start - offset, start + offset, end + offset, end - offset};
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = UIVertex{};
        out[i].position = {corners[i].x, corners[i].y, 0.0f};
        out[i].color = m_color;
        out[i].uv0 = uv[i];
    }
}

// Works on two neighbouring body quads and changes them in place. A corner that cannot be joined
// is left with the square ends from MakeQuad.
void UILineRendererEffect::Join(Quad& previous, Quad& current, std::vector<Quad>& joins) const {
    const Vector2 p0 = XY(previous[0].position);
    const Vector2 p3 = XY(previous[3].position);
    const Vector2 c0 = XY(current[0].position);
    const Vector2 c3 = XY(current[3].position);
    const Vector2 d1 = p3 - p0;
    const Vector2 d2 = c3 - c0;
    const float len1 = d1.magnitude();
    const float len2 = d2.magnitude();
    // A zero-length segment has no direction to measure a turn from.
    if (len1 <= 0.0f || len2 <= 0.0f) {
        return;
    }
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(Vector2::Dot(d1, d2) / (len1 * len2), -1.0f, 1.0f);
    const float turn = std::acos(cosine);
    // A straight continuation needs no join, and the tangent below would be zero.
    if (turn <= 0.0f) {
        return;
    }
    const float miter = LineThickness / (2.0f * std::tan(turn / 2.0f));
    // At a thickness of 4 and a right angle, `miter` is 2, so both segments must be longer than 4.
    // This keeps corners from being pulled past the middle of a short segment.
    const bool fits = miter < len1 / 2.0f && miter < len2 / 2.0f;
    Vector2 plus;
    Vector2 minus;
    // `plus` is where the two left edges cross and `minus` where the two right edges cross.
    // Segments that fold straight back have parallel edges and return below.
    const bool crossPlus = Intersect(XY(previous[1].position), d1, XY(current[1].position), d2, plus);
    const bool crossMinus = Intersect(p0, d1, c0, d2, minus);
    if (!crossPlus || !crossMinus) {
        return;
    }
    // Both quads are moved to the two crossings, so they meet along one line and need no extra
    // quad. A turn too small for this can still get a bevel below.
    if (LineJoins == JoinType::Miter && fits && turn > MIN_MITER_JOIN) {
        previous[2].position = current[1].position = {plus.x, plus.y, 0.0f};
        previous[3].position = current[0].position = {minus.x, minus.y, 0.0f};
        return;
    }
    if (!fits || turn <= MIN_BEVEL_NICE_JOIN) {
        return;
    }
    // The inner side is the one the line turns towards; the outer wedge gets a join quad.
    const bool left = d1.x * d2.y - d1.y * d2.x > 0.0f;
    Quad join;
    if (left) {
        previous[2].position = current[1].position = {plus.x, plus.y, 0.0f};
        // Built after the inner corners have moved, because the quad copies them. Those two now
        // coincide, so the quad is in effect a triangle that closes the outer wedge.
        join = {previous[3], previous[2], current[1], current[0]};
    } else {
        previous[3].position = current[0].position = {minus.x, minus.y, 0.0f};
        join = {previous[2], previous[3], current[0], current[1]};
    }
    joins.push_back(join);
}

void UILineRendererEffect::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(UILineRendererEffect, ModifyMesh, vh);
    // The graphic's own mesh is thrown away; from here on an early return means that nothing is
    // drawn.
    vh.Clear();
    sizeDelta = {};
    engine::ui::RectTransform* rt = rectTransform();
    if (m_points.empty() || rt == nullptr) {
        return;
    }
    engine::ui::Graphic* g = graphic();
    m_color = engine::Color32(g != nullptr ? g->color() : Color::white());
    SamplePath();
    const engine::Rect rect = rt->rect();
    Vector2 size{rect.width, rect.height};
    // Brings the origin from the pivot to the lower left corner of the rect.
    Vector2 offset = Vector2{-rt->pivot().x * size.x, -rt->pivot().y * size.y};
    Vector2 scale = relativeSize ? size : Vector2{1.0f, 1.0f};
    if (UseMargins) {
        if (relativeSize) {
            // Relative points are squeezed to make room for the margin; absolute ones are only
            // shifted by half of it.
            scale = scale - Margin;
        }
        offset = offset + Margin / 2.0f;
    }
    for (Vector2& p : m_drawn) {
        // With a width of 200, pivot 0.5 and relative size, 0.25 becomes 50 - 100 = -50; with a
        // margin of 20 it becomes 45 - 90 = -45.
        p = {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    m_segments.clear();
    m_joins.clear();
    Quad quad;
    if (LineList) {
        // Points are taken in pairs, each a separate line with its own caps and no joins; an odd
        // last point is ignored.
        for (std::size_t i = 1; i < m_drawn.size(); i += 2) {
            const Vector2 a = m_drawn[i - 1];
            const Vector2 b = m_drawn[i];
            if (LineCaps) {
                MakeQuad(a, b, SegmentType::Start, quad);
                m_segments.push_back(quad);
            }
            MakeQuad(a, b, SegmentType::Middle, quad);
            m_segments.push_back(quad);
            if (LineCaps) {
                MakeQuad(a, b, SegmentType::End, quad);
                m_segments.push_back(quad);
            }
        }
    } else if (m_drawn.size() >= 2) {
        if (LineCaps) {
            MakeQuad(m_drawn[0], m_drawn[1], SegmentType::Start, quad);
            m_segments.push_back(quad);
        }
        for (std::size_t i = 1; i < m_drawn.size(); ++i) {
            MakeQuad(m_drawn[i - 1], m_drawn[i], SegmentType::Middle, quad);
            m_segments.push_back(quad);
            // From the second segment on, the last two entries are both body quads, so the start
            // cap never gets into a join.
            if (i >= 2) {
                Join(m_segments[m_segments.size() - 2], m_segments.back(), m_joins);
            }
        }
        // Added after the loop: in between, it would be taken for a segment by Join, which works
        // on the last two entries.
        if (LineCaps) {
            const std::size_t n = m_drawn.size();
            MakeQuad(m_drawn[n - 2], m_drawn[n - 1], SegmentType::End, quad);
            m_segments.push_back(quad);
        }
    }
    for (const Quad& q : m_segments) {
        vh.AddUIVertexQuad(q);
    }
    // Joins come last and so are drawn over the segments they connect.
    for (const Quad& q : m_joins) {
        vh.AddUIVertexQuad(q);
    }
    // Size of what was really drawn, caps and thickness included. Without vertices sizeDelta stays
    // zero.
    if (vh.currentVertCount() > 0) {
        Vector2 min;
        Vector2 max;
        EffectHelper::GetMinMaxVerts(vh.mesh().vertices, min, max);
        sizeDelta = max - min;
    }
}

}  // namespace kestrow::ui
