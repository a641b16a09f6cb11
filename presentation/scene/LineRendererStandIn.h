#pragma once
// What a line renderer would draw, in the headless picture: placed beside an engine line renderer
// (a guide arrow's), it paints the renderer's points each late update, through the main camera,
// into the engine's debug lines that the UI picture draws over the canvases. The renderer's block
// steers it as it would the shader: the main texture's scale and offset ("_MainTex_ST") lay
// dashes one texture width long along the line, shifted by the offset, so a scrolling texture
// shows as moving dashes; "_RangeFactor" (x: dashes per metre when set, y: the lit share of a
// dash) and "_Middle" are read back for the picture's caption. Nothing is painted while the
// renderer is hidden or there is no main camera. No allocation once the debug lines have grown.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine {
class Camera;
}
namespace kestrow::engine::rendering {
class DebugDraw;
}

namespace kestrow::presentation {

class LineRendererStandIn final : public engine::Cloneable<LineRendererStandIn> {
public:
    // The renderer it paints; the first line renderer of its object when none is set.
    engine::Handle<engine::rendering::LineRenderer> line;
    engine::Color color{1.0f, 0.85f, 0.2f, 1.0f};

    // The values the last paint read from the renderer's block.
    engine::Vector4 textureScaleOffset() const { return m_scaleOffset; }
    engine::Vector4 rangeFactor() const { return m_rangeFactor; }
    engine::Vector4 middle() const { return m_middle; }
    // Screen segments painted by the last paint.
    int paintedSegments() const { return m_painted; }

    // Paints the line through `camera` into `shapes`; what LateUpdate does with the main camera.
    void Paint(const engine::Camera& camera, engine::rendering::DebugDraw& shapes);

protected:
    void LateUpdate() override;
    void RemapReferences(const engine::InstantiateMap& map) override { line = map.Remap(line); }

private:
    engine::rendering::LineRenderer* Line();
    void ReadBlock(const engine::rendering::LineRenderer& renderer);

    engine::rendering::MaterialPropertyBlock m_block;
    engine::Vector4 m_scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    engine::Vector4 m_rangeFactor;
    engine::Vector4 m_middle;
    int m_painted = 0;
};

}  // namespace kestrow::presentation
