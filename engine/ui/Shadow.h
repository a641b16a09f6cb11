#pragma once
// Mesh effects on the graphic of their object. A shadow draws a copy of the graphic's triangles
// under it, moved by the effect distance and tinted with the effect colour (its alpha times each
// vertex's alpha when useGraphicAlpha); the stream is the shadow copy first, then the original.
// An outline is four shadows, at (x, y), (x, -y), (-x, y) and (-x, -y), each copying everything
// before it, so the stream is five times the original.

#include <vector>

#include "engine/ui/Graphic.h"

namespace kestrow::engine::ui {

class Shadow : public Cloneable<Shadow, BaseMeshEffect> {
public:
    Shadow() = default;

    const Color& effectColor() const { return m_effectColor; }
    void SetEffectColor(const Color& c);
    Vector2 effectDistance() const { return m_effectDistance; }
    // Each coordinate kept within -600..600.
    void SetEffectDistance(Vector2 d);
    bool useGraphicAlpha() const { return m_useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Appends copies of stream[start, end) and turns those originals into the shadow.
    void ApplyShadow(std::vector<UIVertex>& stream, std::size_t start, std::size_t end, float x,
                     float y) const;
    std::vector<UIVertex> m_stream;

private:
    void Dirty();

    Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_effectDistance{1.0f, -1.0f};
    bool m_useGraphicAlpha = true;
};

class Outline : public Cloneable<Outline, Shadow> {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace kestrow::engine::ui
