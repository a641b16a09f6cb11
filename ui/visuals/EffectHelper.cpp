/*
 * Serves the mesh effects with scratch vertex lists that are recycled between rebuilds, and with
 * small geometry and font-size helpers that keep no state of their own. The requested size alone
 * decides the pool, both when a list is taken and when it comes back, so the two calls must name
 * the same size.
 */
#include "ui/visuals/EffectHelper.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Canvas.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Vector2;
using engine::ui::UIVertex;

framework::ObjectPool<VertexList>& EffectHelper::s_ListPoolSmall() {
    // Clearing a vector keeps its capacity, so a recycled list brings its memory along.
    static auto* pool = new framework::ObjectPool<VertexList>({}, [](VertexList& l) { l.clear(); });
    return *pool;
}

framework::ObjectPool<VertexList>& EffectHelper::s_ListPoolBig() {
    static auto* pool = new framework::ObjectPool<VertexList>({}, [](VertexList& l) { l.clear(); });
    return *pool;
}

std::unique_ptr<VertexList> EffectHelper::GetListFromPool(int size) {
    KESTROW_PATCHABLE_STATIC(EffectHelper, GetListFromPool, size);
    // The size only picks the pool and reserves nothing: 64 goes to the small one, 65 to the big
    // one.
    return size <= THRESHOLD ? s_ListPoolSmall().Get() : s_ListPoolBig().Get();
}

void EffectHelper::ReleaseToPool(int originalSize, std::unique_ptr<VertexList> list) {
    KESTROW_PATCHABLE_STATIC(EffectHelper, ReleaseToPool, originalSize, list);
    if (originalSize <= THRESHOLD) {
        s_ListPoolSmall().Release(std::move(list));
    } else {
        s_ListPoolBig().Release(std::move(list));
    }
}

int EffectHelper::GetActualSize(const engine::ui::Text& text) {
    KESTROW_PATCHABLE_STATIC(EffectHelper, GetActualSize, text);
    const engine::ui::Canvas* canvas = text.canvas();
    if (!text.resizeTextForBestFit() || canvas == nullptr) {
        return text.fontSize();
    }
    const float scale = canvas->scaleFactor();
    if (scale <= 0.0f) {
        return text.fontSize();
    }
    // Dividing by the canvas scale turns the generator's size into canvas units: 45 at scale 2
    // gives 22.5, returned as 22.
    return static_cast<int>(static_cast<float>(text.cachedTextGenerator().fontSizeUsedForBestFit()) / scale);
}

void EffectHelper::GetMinMaxVerts(const VertexList& verts, Vector2& min, Vector2& max) {
    KESTROW_PATCHABLE_STATIC(EffectHelper, GetMinMaxVerts, verts, min, max);
    // Starting from the opposite extremes lets the first vertex set both bounds. An empty list
    // leaves min above max, so callers must rule it out before they use the extent.
    constexpr float kBig = std::numeric_limits<float>::max();
    min = {kBig, kBig};
    max = {-kBig, -kBig};
    for (const UIVertex& v : verts) {
        min.x = std::min(min.x, v.position.x);
        min.y = std::min(min.y, v.position.y);
        max.x = std::max(max.x, v.position.x);
        max.y = std::max(max.y, v.position.y);
    }
}

void EffectHelper::MakeQuad(VertexList& verts, const UIVertex& vertexTemplate, Vector2 posMin, Vector2 posMax,
                            Vector2 uvMin, Vector2 uvMax) {
    KESTROW_PATCHABLE_STATIC(EffectHelper, MakeQuad, verts, vertexTemplate, posMin, posMax, uvMin, uvMax);
    auto corner = [&](float x, float y, float u, float v) {
        // The template is copied afresh for each corner, so it must not be an element of verts:
        // push_back may move the storage between two corners.
        UIVertex c = vertexTemplate;
        c.position = {x, y, 0.0f};
        c.uv0 = {u, v};
        verts.push_back(c);
    };
    corner(posMin.x, posMin.y, uvMin.x, uvMin.y);
    corner(posMin.x, posMax.y, uvMin.x, uvMax.y);
    corner(posMax.x, posMax.y, uvMax.x, uvMax.y);
    corner(posMax.x, posMax.y, uvMax.x, uvMax.y);
    corner(posMax.x, posMin.y, uvMax.x, uvMin.y);
    corner(posMin.x, posMin.y, uvMin.x, uvMin.y);
}

}  // namespace kestrow::ui
