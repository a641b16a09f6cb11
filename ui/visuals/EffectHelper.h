#pragma once
// Shared helpers of the mesh effects: scratch vertex lists from two pools (short and long lists
// apart, so a short request never gets a list grown by a long one), the bounds of a vertex list,
// quads in the image-quad order, and a text's font size as laid out.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"
#include "framework/pool/ObjectPool.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using VertexList = std::vector<engine::ui::UIVertex>;

class EffectHelper {
public:
    static constexpr int THRESHOLD = 64;

    // A cleared list from the small pool for up to THRESHOLD vertices, else from the big one.
    static std::unique_ptr<VertexList> GetListFromPool(int size);
    // Gives the list back to the pool `originalSize` chooses: pass the size it was asked with.
    static void ReleaseToPool(int originalSize, std::unique_ptr<VertexList> list);
    // The font size; under best fit the size the layout chose in canvas units, truncated.
    static int GetActualSize(const engine::ui::Text& text);
    static void GetMinMaxVerts(const VertexList& verts, engine::Vector2& min, engine::Vector2& max);
    // Appends six vertices covering posMin..posMax: (min x, min y), (min x, max y), (max x, max y),
    // (max x, max y), (max x, min y), (min x, min y); other attributes from `vertexTemplate`.
    static void MakeQuad(VertexList& verts, const engine::ui::UIVertex& vertexTemplate,
                         engine::Vector2 posMin, engine::Vector2 posMax, engine::Vector2 uvMin,
                         engine::Vector2 uvMax);

private:
    // Memory recyclers for the whole run, never destroyed.
    static framework::ObjectPool<VertexList>& s_ListPoolSmall();
    static framework::ObjectPool<VertexList>& s_ListPoolBig();
};

namespace detail {

// A list borrowed from EffectHelper for one rebuild, given back with the size it was asked with.
class ScopedVertexList {
public:
    explicit ScopedVertexList(int size) : m_size(size), m_list(EffectHelper::GetListFromPool(size)) {}
    ~ScopedVertexList() { EffectHelper::ReleaseToPool(m_size, std::move(m_list)); }
    ScopedVertexList(const ScopedVertexList&) = delete;
    ScopedVertexList& operator=(const ScopedVertexList&) = delete;
    VertexList& operator*() const { return *m_list; }
    VertexList* operator->() const { return m_list.get(); }

private:
    int m_size;
    std::unique_ptr<VertexList> m_list;
};

}  // namespace detail

using detail::ScopedVertexList;

}  // namespace kestrow::ui
