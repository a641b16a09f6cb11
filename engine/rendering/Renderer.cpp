/*
 * Keeps a renderer's materials and property block, and the points of line and trail renderers.
 * Materials start out shared; material() swaps them in place for copies, and setting shared
 * materials clears the copied flag. Trail points are aged and added in LateUpdate.
 */
#include "engine/rendering/Renderer.h"

#include <algorithm>

#include "engine/CallLog.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace kestrow::engine::rendering {

Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return m_shared.empty() ? nullptr : m_shared.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Logged first, because the pointer is moved away below.
    RecordCall(this, "Renderer.sharedMaterial={}", material ? material->name : "null");
    if (m_shared.empty()) {
        m_shared.push_back(std::move(material));
    } else {
        m_shared.front() = std::move(material);
    }
    m_copied = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    RecordCall(this, "Renderer.sharedMaterials=[{}]", materials.size());
    m_shared = std::move(materials);
    m_copied = false;
}

std::shared_ptr<Material> Renderer::material() {
    if (m_shared.empty() || !m_shared.front()) {
        return nullptr;
    }
    // Every non-null slot is copied at once, so one flag covers the list. The copies replace the
    // entries of m_shared, and sharedMaterial() returns them from then on.
    if (!m_copied) {
        for (auto& m : m_shared) {
            if (m) {
                m = std::make_shared<Material>(*m);
            }
        }
        m_copied = true;
        RecordCall(this, "Renderer.material (copied)");
    }
    return m_shared.front();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    // Called only for its copying; if the first slot is null or absent, the list comes back as it
    // is.
    material();
    return m_shared;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
    RecordCall(this, "Renderer.SetPropertyBlock");
}

void LineRenderer::SetPositionCount(int count) {
    m_positions.resize(static_cast<std::size_t>(std::max(0, count)));
}
void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) {
        m_positions[static_cast<std::size_t>(index)] = position;
    }
}
Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_positions[static_cast<std::size_t>(index)] : Vector3();
}
void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    m_positions = positions;
    RecordCall(this, "LineRenderer.SetPositions([{}])", positions.size());
}

void TrailRenderer::Clear() {
    m_points.clear();
    RecordCall(this, "TrailRenderer.Clear");
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    // Runs before the emitting test, so a trail that stopped emitting still fades: with time 5, a
    // point born at 2.0 goes at 7.0.
    std::erase_if(m_points, [&](const Point& p) { return now - p.born >= static_cast<double>(time); });
    if (!emitting) {
        return;
    }
    const Vector3 here = transform().position();
    if (m_points.empty() || Vector3::Distance(m_points.back().position, here) >= minVertexDistance) {
        m_points.push_back({here, now});
    }
}

}  // namespace kestrow::engine::rendering
