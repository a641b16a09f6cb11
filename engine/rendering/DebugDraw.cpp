/*
 * Collects lines in a pending list while a frame runs and publishes them together when
 * AfterLateUpdate swaps that list with the shown one.
 */
#include "engine/rendering/DebugDraw.h"

#include <utility>

namespace kestrow::engine::rendering {

DebugDraw& DebugDraw::Of(Engine& engine) {
    return engine.Extension<DebugDraw>();
}

void DebugDraw::DrawLine(const Vector2& from, const Vector2& to, const Color& color) {
    m_pending.push_back({from, to, color});
}

void DebugDraw::DrawRect(const Rect& rect, const Color& color) {
    const Vector2 a{rect.x, rect.y};
    const Vector2 b{rect.x + rect.width, rect.y};
    const Vector2 c{rect.x + rect.width, rect.y + rect.height};
    const Vector2 d{rect.x, rect.y + rect.height};
    DrawLine(a, b, color);
    DrawLine(b, c, color);
    DrawLine(c, d, color);
    DrawLine(d, a, color);
}

void DebugDraw::AfterLateUpdate() {
    // Swapping keeps both buffers' room: a steady frame allocates nothing.
    std::swap(m_shown, m_pending);
    // After the swap this holds the previously shown lines; left in, they would be shown again a
    // frame later.
    m_pending.clear();
}

}  // namespace kestrow::engine::rendering
