#include "presentation/scene/LineRendererStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/rendering/DebugDraw.h"
#include "presentation/scene/ShaderTool.h"

namespace kestrow::presentation {
namespace {

constexpr std::string_view kLineRangeFactor = "_RangeFactor";
constexpr std::string_view kLineMiddle = "_Middle";

// The screen point (pixels) of a world point, or false behind the camera.
bool LinePointOnScreen(const engine::Camera& camera, const engine::Vector3& world, engine::Vector2& out) {
    const engine::Vector3 s = camera.WorldToScreenPoint(world);
    if (!(s.z > 0.0f) || !std::isfinite(s.x) || !std::isfinite(s.y)) {
        return false;
    }
    out = engine::Vector2(s.x, s.y);
    return true;
}

}  // namespace

engine::rendering::LineRenderer* LineRendererStandIn::Line() {
    if (line.Get() == nullptr) {
        line = engine::Handle(gameObject().GetComponentInChildren<engine::rendering::LineRenderer>(true));
    }
    return line.Get();
}

void LineRendererStandIn::ReadBlock(const engine::rendering::LineRenderer& renderer) {
    renderer.GetPropertyBlock(m_block);
    // An unset value reads as zeros: a zero scale stands for the default 1.
    m_scaleOffset = m_block.GetVector(ShaderTool::MainTexST);
    m_rangeFactor = m_block.GetVector(kLineRangeFactor);
    m_middle = m_block.GetVector(kLineMiddle);
}

void LineRendererStandIn::Paint(const engine::Camera& camera, engine::rendering::DebugDraw& shapes) {
    m_painted = 0;
    engine::rendering::LineRenderer* renderer = Line();
    if (renderer == nullptr || !renderer->isVisible() || renderer->positionCount() < 2) {
        return;
    }
    ReadBlock(*renderer);
    // One texture width per 1 / scale metres; the lit share of each dash is the range factor's y
    // when set, else a half.
    const float scale = m_scaleOffset.x > 0.0f ? m_scaleOffset.x : 1.0f;
    const float dash = 1.0f / scale;
    const float lit = m_rangeFactor.y > 0.0f && m_rangeFactor.y < 1.0f ? m_rangeFactor.y : 0.5f;
    const float phase = m_scaleOffset.z - std::floor(m_scaleOffset.z);
    const auto& points = renderer->positions();
    const engine::Transform& frame = renderer->transform();
    float along = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const engine::Vector3 a =
            renderer->useWorldSpace ? points[i - 1] : frame.TransformPoint(points[i - 1]);
        const engine::Vector3 b = renderer->useWorldSpace ? points[i] : frame.TransformPoint(points[i]);
        const float length = engine::Vector3::Distance(a, b);
        if (!(length > 0.0f)) {
            continue;
        }
        // Each dash starts where (along + phase) crosses a whole texture width.
        float t = 0.0f;
        while (t < length) {
            const float u = (along + t) / dash + phase;
            const float inDash = u - std::floor(u);
            const float toNext = (1.0f - inDash) * dash;
            const float litLeft = (lit - inDash) * dash;
            // A rounding sliver at a dash's end is no dash.
            const bool inLit = litLeft > dash * 1e-4f;
            const float end = std::min(length, t + (inLit ? litLeft : toNext));
            if (inLit) {
                engine::Vector2 from;
                engine::Vector2 to;
                if (LinePointOnScreen(camera, engine::Vector3::Lerp(a, b, t / length), from) &&
                    LinePointOnScreen(camera, engine::Vector3::Lerp(a, b, end / length), to)) {
                    shapes.DrawLine(from, to, color);
                    ++m_painted;
                }
            }
            t = end > t ? end : length;
        }
        along += length;
    }
}

void LineRendererStandIn::LateUpdate() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        m_painted = 0;
        return;
    }
    Paint(*camera, engine::rendering::DebugDraw::Of(gameObject().engine()));
}

}  // namespace kestrow::presentation
