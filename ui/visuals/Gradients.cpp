/*
 * Recolours or reshapes the mesh of a UI graphic during its rebuild, and asks for a new rebuild
 * when a setter changes the look. Gradient and Italic measure the bounds and then edit the
 * existing vertices in place; GradientCircle and GradientMultiPoint read what they need, clear the
 * helper and build new geometry. A ModifyMesh whose preconditions fail leaves the mesh as it was.
 * The material switch stands apart and acts on the graphic's material instead of its vertices.
 */
#include "ui/visuals/Gradients.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Color;
using engine::Vector2;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

namespace {

// Does nothing when no Graphic is found. The setters call this, but a plain write to a public
// colour field does not request a rebuild.
void SetVerticesDirtyOf(engine::Component& c) {
    if (auto* g = c.GetComponent<engine::ui::Graphic>()) {
        g->SetVerticesDirty();
    }
}

}  // namespace

// --- UIMaterialModifier

engine::ui::MaterialPtr UIMaterialModifier::GetModifiedMaterial(const engine::ui::MaterialPtr& baseMaterial) {
    KESTROW_PATCHABLE(UIMaterialModifier, GetModifiedMaterial, baseMaterial);
    // The flag alone decides, so a null material is handed on as it is while the component is
    // enabled.
    return isEnabled ? material : baseMaterial;
}

void UIMaterialModifier::MarkDirty() {
    if (auto* g = GetComponent<engine::ui::Graphic>()) {
        g->SetMaterialDirty();
    }
}

void UIMaterialModifier::OnEnable() {
    // The flag changes before the material is marked dirty, so that a GetModifiedMaterial call
    // triggered by the mark sees the new state; OnDisable keeps the same order.
    isEnabled = true;
    MarkDirty();
}

void UIMaterialModifier::OnDisable() {
    isEnabled = false;
    MarkDirty();
}

// --- Gradient

void Gradient::Awake() {
    targetGraphic = GetComponent<engine::ui::Graphic>();
}

void Gradient::MarkDirty() {
    SetVerticesDirtyOf(*this);
}

void Gradient::SetVertical(const Color& top, const Color& bottom) {
    KESTROW_PATCHABLE(Gradient, SetVertical, top, bottom);
    // With equal colours along each horizontal edge, the bilinear mix in ModifyMesh depends on y
    // alone.
    color1 = color2 = bottom;
    color3 = color4 = top;
    MarkDirty();
}

void Gradient::SetHorizontal(const Color& left, const Color& right) {
    KESTROW_PATCHABLE(Gradient, SetHorizontal, left, right);
    color1 = color4 = left;
    color2 = color3 = right;
    MarkDirty();
}

void Gradient::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(Gradient, ModifyMesh, vh);
    if (!IsActive() || vh.currentVertCount() == 0) {
        return;
    }
    const auto& verts = vh.mesh().vertices;
    Vector2 min;
    Vector2 max;
    // Measured once: the loop below changes only colours, so the bounds stay valid. The vertex
    // count test above keeps an empty list out.
    EffectHelper::GetMinMaxVerts(verts, min, max);
    const float area = (max.x - min.x) * (max.y - min.y);
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        const float x = v.position.x;
        const float y = v.position.y;
        Color c;
        if (area > 0.0f) {
            // Each corner is weighted by the area of the rectangle opposite to it, and the weights
            // add up to the whole area. In a 100 by 50 mesh starting at 0, the vertex (25, 10)
            // gets 0.6 of color1, 0.2 of color2, 0.05 of color3 and 0.15 of color4.
            c = (color1 * ((max.x - x) * (max.y - y)) + color2 * ((x - min.x) * (max.y - y)) +
                 color3 * ((x - min.x) * (y - min.y)) + color4 * ((max.x - x) * (y - min.y))) *
                (1.0f / area);
        } else {
            c = color1;  // a mesh without area has no bilinear weights: the first corner colour
        }
        if (!overrideTargetColor) {
            c = c * Color(v.color);
        }
        v.color = engine::Color32(c);
        vh.SetUIVertex(v, i);
    }
}

// --- GradientCircle

Vector2 GradientCircle::EdgePoint(float angle) {
    // Angles start at the middle of the bottom edge and run through left, top and right: 0 gives
    // (0.5, 0), 45 gives (0, 0), 90 gives (0, 0.5) and 180 gives (0.5, 1). Every branch measures
    // from the middle of its edge, so the tangent stays within 45 degrees either way and the slide
    // within half an edge.
    auto slide = [](float degrees) { return 0.5f * std::tan(degrees * engine::Mathf::Deg2Rad); };
    if (angle <= 45.0f) {
        return {0.5f - slide(angle), 0.0f};
    }
    if (angle <= 135.0f) {
        return {0.0f, 0.5f + slide(angle - 90.0f)};
    }
    if (angle <= 225.0f) {
        return {0.5f + slide(angle - 180.0f), 1.0f};
    }
    if (angle <= 315.0f) {
        return {1.0f, 0.5f - slide(angle - 270.0f)};
    }
    return {0.5f - slide(angle - 360.0f), 0.0f};
}

UIVertex GradientCircle::MakeVertex(Vector2 unit, const Color& color) const {
    UIVertex v;
    v.position = {xMin + (xMax - xMin) * unit.x, yMin + (yMax - yMin) * unit.y, 0.0f};
    v.uv0 = {uvXMin + (uvXMax - uvXMin) * unit.x, uvYMin + (uvYMax - uvYMin) * unit.y};
    v.color = engine::Color32(color);
    return v;
}

Color GradientCircle::EdgeColor(float angle, float fill, const Color& tint) const {
    // The whole from-to range is spread over the filled part: at fill 0.5, 90 degrees is halfway
    // and 180 degrees reaches `to`. Fill must not be 0, which ModifyMesh ensures.
    const Color c = Color::Lerp(from, to, angle / 360.0f / fill);
    return overrideTargetColor ? c : c * tint;
}

void GradientCircle::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(GradientCircle, ModifyMesh, vh);
    if (!image) {
        image = GetComponent<engine::ui::Image>();
    }
    if (!trans) {
        trans = GetComponent<engine::ui::RectTransform>();
    }
    engine::ui::Image* img = image.Get();
    engine::ui::RectTransform* rt = trans.Get();
    if (img == nullptr || rt == nullptr || img->fillAmount() == 0.0f || vh.currentVertCount() < 3 ||
        smoothCount <= 0) {
        return;
    }
    const float fill = img->fillAmount();
    const engine::Rect r = rt->rect();
    // MakeVertex maps unit coordinates through these members and the uv ones below, so they must
    // all be set before the first vertex is made.
    xMin = r.xMin();
    yMin = r.yMin();
    xMax = r.xMax();
    yMax = r.yMax();
    UIVertex first;
    UIVertex third;
    // Copied out now because the uv range depends on them and the mesh is cleared further down.
    vh.PopulateUIVertex(first, 0);
    vh.PopulateUIVertex(third, 2);
    if (fill == 1.0f) {
        uvXMin = first.uv0.x;
        uvYMin = first.uv0.y;
        uvXMax = third.uv0.x;
        uvYMax = third.uv0.y;
    } else {
        // For a partial fill the range is rebuilt around the third vertex: v ends at twice its v,
        // and u reaches equally far to both sides, scaled by the rectangle's aspect. In a square
        // with the first v at 0 and the third uv at (0.5, 0.5), half is 0.5 and both axes run from
        // 0 to 1.
        uvYMin = first.uv0.y;
        uvYMax = third.uv0.y * 2.0f;
        const float half = r.height > 0.0f ? r.width / r.height * (uvYMax - uvYMin) / 2.0f : 0.0f;
        uvXMin = third.uv0.x - half;
        uvXMax = third.uv0.x + half;
    }
    // A step that divides 45 degrees puts a vertex on each corner of the rectangle that the fill
    // passes; otherwise a wedge would cut across the corner.
    const float step = 45.0f / static_cast<float>(smoothCount);
    const int segments = static_cast<int>(fill * 360.0f / step);
    const Color tint = img->color();
    vh.Clear();
    const Vector2 centre{0.5f, 0.5f};
    float previousAngle = 0.0f;
    vh.AddVert(MakeVertex(EdgePoint(0.0f), EdgeColor(0.0f, fill, tint)));
    // The last vertex added is the previous border point, so each wedge adds only a centre and a
    // new border point. The centre is not shared, because its colour is the mean of this wedge's
    // two border colours.
    auto wedge = [&](float angle) {
        const Color a = EdgeColor(previousAngle, fill, tint);
        const Color b = EdgeColor(angle, fill, tint);
        const int previous = vh.currentVertCount() - 1;
        vh.AddVert(MakeVertex(centre, Color::Lerp(a, b, 0.5f)));
        vh.AddVert(MakeVertex(EdgePoint(angle), b));
        vh.AddTriangle(previous, previous + 1, previous + 2);
        previousAngle = angle;
    };
    for (int k = 1; k <= segments; ++k) {
        wedge(static_cast<float>(k) * step);
    }
    // Closes the part that the truncated segment count left over: with smoothCount 2 and fill 0.3,
    // four steps of 22.5 reach 90 degrees and this wedge ends at 108. When the steps already fit,
    // it has no width.
    wedge(fill * 360.0f);
}

// --- GradientMultiPoint

float GradientMultiPoint::Along(const UIVertex& v) const {
    return gradientDirection == Direction::Horizontal ? v.position.x : v.position.y;
}

float GradientMultiPoint::Across(const UIVertex& v) const {
    return gradientDirection == Direction::Horizontal ? v.position.y : v.position.x;
}

void GradientMultiPoint::SortRows(VertexList& list) const {
    std::sort(list.begin(), list.end(), [this](const UIVertex& a, const UIVertex& b) {
        // The comparison is exact, so the vertices of one row must agree in this coordinate to the
        // last bit, or the grid indexing in ModifyMesh no longer holds.
        if (Across(a) != Across(b)) {
            return Across(a) < Across(b);
        }
        return Along(a) < Along(b);
    });
}

void GradientMultiPoint::Paint(UIVertex& v, const Color& c) const {
    // The flag works the opposite way to the one in Gradient and GradientCircle: here true
    // multiplies by the vertex colour.
    v.color = engine::Color32(overrideTargetColor ? c * Color(v.color) : c);
}

void GradientMultiPoint::CheckRatioColor() {
    KESTROW_PATCHABLE(GradientMultiPoint, CheckRatioColor);
    for (std::size_t i = 0; i < ratioColors.size(); ++i) {
        RatioColor& stop = ratioColors[i];
        stop.ratio = std::clamp(stop.ratio, RATIOMIN, RATIOMAX);
        // The first stop overwrites the results of an earlier call. With no stops rc0 and rc1 keep
        // their old values, so ModifyMesh reads them only when hasStops is true.
        if (i == 0 || stop.ratio < rc0.ratio) {
            rc0 = stop;
        }
        if (i == 0 || stop.ratio > rc1.ratio) {
            rc1 = stop;
        }
    }
}

void GradientMultiPoint::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(GradientMultiPoint, ModifyMesh, vh);
    constexpr int kQuad = 6;
    constexpr int kNineSlice = 54;
    ScopedVertexList stream(vh.currentIndexCount());
    vh.GetUIVertexStream(*stream);
    const int count = static_cast<int>(stream->size());
    // Other layouts (a nine-slice without its centre, tiled or filled images, texts) are left as
    // they are: their corner vertices cannot be told apart here.
    if (count != kQuad && count != kNineSlice) {
        return;
    }
    isSliced = count > kQuad;
    const int rowWidth = isSliced ? 4 : 2;
    const int rows = isSliced ? 4 : 2;
    // This is the size of the finished grid: a nine-slice with two stops needs (4 + 2) x 4 = 24
    // vertices. It chooses the pool here; the list itself starts empty.
    const int total = (rowWidth + static_cast<int>(ratioColors.size())) * rows;
    ScopedVertexList originalVertex(total);
    const VertexList& s = *stream;
    if (!isSliced) {
        // A quad's six stream vertices repeat two corners, so 3 and 5 are left out.
        for (int i : {0, 1, 2, 4}) {
            originalVertex->push_back(s[static_cast<std::size_t>(i)]);
        }
    } else {
        // The four corner slices together hold all sixteen grid points, since their inner corners
        // are also those of the middle slices.
        for (int q : {0, 2, 6, 8}) {
            for (int k : {1, 3, 4, 5}) {
                originalVertex->push_back(s[static_cast<std::size_t>(q * kQuad + k)]);
            }
        }
    }
    CheckRatioColor();
    VertexList& v = *originalVertex;
    SortRows(v);
    const bool hasStops = !ratioColors.empty();
    // A border of no width gives a zero denominator; the result 0 then keeps the outer colour.
    auto lerpT = [](float num, float den) { return den != 0.0f ? num / den : 0.0f; };
    Color columnColors[4] = {color1, color2, color2, color2};
    if (isSliced) {
        const float c0 = Along(v[0]);
        const float c1 = Along(v[1]);
        const float c2 = Along(v[2]);
        const float c3 = Along(v[3]);
        Color p1;
        Color p2;
        if (hasStops) {
            // The inner columns get the colour that the ramp between an outer edge and its nearest
            // stop has at that place. With columns at 0, 10, 90 and 100 and one stop at 0.5, the
            // stop lies at 50, so both inner columns are 0.2 of the way to its colour; without
            // stops they lie 0.1 of the way to the opposite colour.
            const float s0 = c1 + (c2 - c1) * rc0.ratio;
            const float s1 = c1 + (c2 - c1) * rc1.ratio;
            p1 = Color::Lerp(color1, rc0.color, lerpT(c1 - c0, s0 - c0));
            p2 = Color::Lerp(color2, rc1.color, lerpT(c3 - c2, c3 - s1));
        } else {
            p1 = Color::Lerp(color1, color2, lerpT(c1 - c0, c3 - c0));
            p2 = Color::Lerp(color2, color1, lerpT(c3 - c2, c3 - c0));
        }
        columnColors[1] = p1;
        columnColors[2] = p2;
        columnColors[3] = color2;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The modulo gives the column only while the list holds nothing but sorted original rows,
        // so painting must come before the stops are appended.
        Paint(v[i], columnColors[i % static_cast<std::size_t>(rowWidth)]);
    }
    // Stops lie between the row's ends, or within the centre column of a nine-slice.
    const int from = isSliced ? 1 : 0;
    const int to = isSliced ? 2 : 1;
    for (const RatioColor& stop : ratioColors) {
        for (int row = 0; row < rows; ++row) {
            // New vertices go to the end, so the original row indices stay valid until the next
            // sort. The references are used up before push_back, which may move the storage.
            const UIVertex& a = v[static_cast<std::size_t>(row * rowWidth + from)];
            const UIVertex& b = v[static_cast<std::size_t>(row * rowWidth + to)];
            UIVertex n;
            n.position = engine::Vector3::Lerp(a.position, b.position, stop.ratio);
            n.uv0 = Vector2::Lerp(a.uv0, b.uv0, stop.ratio);
            n.normal = a.normal;
            n.tangent = a.tangent;
            n.color = engine::Color32(stop.color);
            v.push_back(n);
        }
    }
    if (hasStops) {
        // Moves the appended stop vertices to their places within the rows, which makes every row
        // n vertices long for the quad loop.
        SortRows(v);
    }
    const int n = rowWidth + static_cast<int>(ratioColors.size());
    const int size = static_cast<int>(v.size());
    stream->clear();
    // Each vertex that has a right-hand neighbour in its row and a row after it starts one quad;
    // the skip keeps a quad from joining a row's end to the next row's start. Five columns in four
    // rows give 20 vertices and 4 x 3 = 12 quads.
    for (int i = 0; i + n < size; ++i) {
        if (i % n == n - 1) {
            continue;
        }
        const UIVertex& a = v[static_cast<std::size_t>(i)];
        const UIVertex& b = v[static_cast<std::size_t>(i + 1)];
        const UIVertex& c = v[static_cast<std::size_t>(i + n)];
        const UIVertex& d = v[static_cast<std::size_t>(i + n + 1)];
        // Rows run along the gradient, so for a vertical one a row is a column of the picture.
        const bool horizontal = gradientDirection == Direction::Horizontal;
        const UIVertex& ll = a;
        // Swapping these two corners for a vertical gradient keeps the same winding order in both
        // directions.
        const UIVertex& ul = horizontal ? c : b;
        const UIVertex& ur = d;
        const UIVertex& lr = horizontal ? b : c;
        for (const UIVertex* q : {&ll, &ul, &ur, &ur, &lr, &ll}) {
            stream->push_back(*q);
        }
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(*stream);
}

// --- Italic

float Italic::offset() const {
    KESTROW_PATCHABLE(Italic, offset);
    return m_Offset;
}

void Italic::SetOffset(float value) {
    KESTROW_PATCHABLE(Italic, SetOffset, value);
    m_Offset = value;
    SetVerticesDirtyOf(*this);
}

void Italic::ModifyMesh(VertexHelper& vh) {
    KESTROW_PATCHABLE(Italic, ModifyMesh, vh);
    if (!IsActive() || vh.currentVertCount() == 0) {
        return;
    }
    const auto* text = GetComponent<engine::ui::Text>();
    // Scaling by the font size keeps the slant in proportion to the letters. Without a Text the
    // size is 1, so the offset is a shift in mesh units.
    const float size = text != nullptr ? static_cast<float>(EffectHelper::GetActualSize(*text)) : 1.0f;
    Vector2 min;
    Vector2 max;
    EffectHelper::GetMinMaxVerts(vh.mesh().vertices, min, max);
    const float height = max.y - min.y;
    if (height <= 0.0f) {
        return;
    }
    // The shift grows with height above the lowest vertex. At size 20 and offset 0.15 the lean is
    // 3: the top moves by 3, the middle by 1.5 and the bottom stays. Only x changes, so min.y and
    // height hold for the whole loop.
    const float lean = size * offset();
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        v.position.x += lean * (v.position.y - min.y) / height;
        vh.SetUIVertex(v, i);
    }
}

}  // namespace kestrow::ui
