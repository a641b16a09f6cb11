#pragma once
// Debug shapes of one engine, in screen pixels (origin bottom-left, as the UI snapshot's
// picture): lines and rectangle outlines asked for during a frame are what that frame shows; the
// UI snapshot paints the last finished frame's over the canvases. Drawing allocates nothing once
// a frame's shapes have fitted before.

#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace kestrow::engine::rendering {

class DebugDraw final : public EngineExtension {
public:
    struct Line {
        Vector2 from;
        Vector2 to;
        Color color;
    };

    // The engine's debug shapes (made on first use).
    static DebugDraw& Of(Engine& engine);

    void DrawLine(const Vector2& from, const Vector2& to, const Color& color);
    // The outline of a screen rectangle (x, y: its bottom-left corner).
    void DrawRect(const Rect& rect, const Color& color);

    // The shapes of the last finished frame.
    const std::vector<Line>& shownLines() const { return m_shown; }
    // The shapes asked for so far in this frame.
    const std::vector<Line>& pendingLines() const { return m_pending; }

    // Ends the frame: its shapes become the shown ones.
    void AfterLateUpdate() override;

private:
    std::vector<Line> m_pending;
    std::vector<Line> m_shown;
};

}  // namespace kestrow::engine::rendering
