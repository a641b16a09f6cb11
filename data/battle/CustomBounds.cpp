/*
 * Tests points against an oriented box by projecting their offset from the centre onto each axis,
 * and cuts a flat vector list into such boxes.
 */
#include "data/battle/CustomBounds.h"

namespace kestrow::data {

namespace {
// A length has no sign, so one comparison with the half size covers both sides of the centre.
float ProjectionLength(const engine::Vector3& v, const engine::Vector3& axis) {
    return engine::Vector3::Project(v, axis).magnitude();
}
}  // namespace

bool CustomBounds::Contains(const engine::Vector3& point, float radius) const {
    const engine::Vector3 v = point - m_center;
    return ProjectionLength(v, m_right) < m_extends.x + radius &&
           ProjectionLength(v, m_forward) < m_extends.z + radius &&
           ProjectionLength(v, m_up) < m_extends.y + radius;
}

std::vector<CustomBounds> CustomBounds::ZonesOf(std::span<const engine::Vector3> areaZoneInfo) {
    std::vector<CustomBounds> zones;
    zones.reserve(areaZoneInfo.size() / 5);
    // With 12 vectors k takes 0 and 5; at 10 the test 15 <= 12 fails.
    for (std::size_t k = 0; k + 5 <= areaZoneInfo.size(); k += 5) {
        zones.emplace_back(areaZoneInfo[k], areaZoneInfo[k + 1], areaZoneInfo[k + 2], areaZoneInfo[k + 3],
                           areaZoneInfo[k + 4]);
    }
    return zones;
}

}  // namespace kestrow::data
