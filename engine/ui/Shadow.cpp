#include "engine/ui/Shadow.h"

namespace kestrow::engine::ui {

void Shadow::Dirty() {
    if (Graphic* g = graphic()) {
        g->SetVerticesDirty();
    }
}

void Shadow::SetEffectColor(const Color& c) {
    m_effectColor = c;
    Dirty();
}

void Shadow::SetEffectDistance(Vector2 d) {
    m_effectDistance = {Mathf::Clamp(d.x, -600.0f, 600.0f), Mathf::Clamp(d.y, -600.0f, 600.0f)};
    Dirty();
}

void Shadow::SetUseGraphicAlpha(bool v) {
    m_useGraphicAlpha = v;
    Dirty();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, std::size_t start, std::size_t end, float x,
                         float y) const {
    const Color32 tint(m_effectColor);
    for (std::size_t i = start; i < end; ++i) {
        UIVertex v = stream[i];
        stream.push_back(v);
        v.position.x += x;
        v.position.y += y;
        Color32 c = tint;
        if (m_useGraphicAlpha) {
            c.a =
                static_cast<std::uint8_t>(static_cast<int>(c.a) * static_cast<int>(stream[i].color.a) / 255);
        }
        v.color = c;
        stream[i] = v;
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) {
        return;
    }
    vh.GetUIVertexStream(m_stream);
    ApplyShadow(m_stream, 0, m_stream.size(), m_effectDistance.x, m_effectDistance.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(m_stream);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) {
        return;
    }
    vh.GetUIVertexStream(m_stream);
    m_stream.reserve(m_stream.size() * 5);
    const Vector2 d = effectDistance();
    const float offsets[4][2] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    std::size_t start = 0;
    std::size_t end = m_stream.size();
    for (const auto& o : offsets) {
        ApplyShadow(m_stream, start, m_stream.size(), o[0], o[1]);
        start = end;
        end = m_stream.size();
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(m_stream);
}

}  // namespace kestrow::engine::ui
