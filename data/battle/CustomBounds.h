#pragma once
// An oriented box: the zones of the battle modes, read from the room rule in groups of five
// vectors (centre, size, forward, up, right).

#include <span>
#include <vector>

#include "engine/Math.h"

namespace kestrow::data {

class CustomBounds {
public:
    CustomBounds(const engine::Vector3& center, const engine::Vector3& size, const engine::Vector3& forward,
                 const engine::Vector3& up, const engine::Vector3& right)
        : m_forward(forward),
          m_up(up),
          m_right(right),
          m_center(center),
          m_size(size),
          m_extends(size * 0.5f) {}

    const engine::Vector3& forward() const { return m_forward; }
    const engine::Vector3& up() const { return m_up; }
    const engine::Vector3& right() const { return m_right; }
    const engine::Vector3& center() const { return m_center; }
    const engine::Vector3& size() const { return m_size; }
    const engine::Vector3& extends() const { return m_extends; }
    engine::Vector3 bottomCenter() const { return m_center - m_up * m_extends.y; }

    // Strictly inside the box widened by `radius` on every side (axes as given, not normalised).
    bool Contains(const engine::Vector3& point, float radius) const;

    // One box per whole group of five vectors; a trailing part group is ignored.
    static std::vector<CustomBounds> ZonesOf(std::span<const engine::Vector3> areaZoneInfo);

private:
    engine::Vector3 m_forward;
    engine::Vector3 m_up;
    engine::Vector3 m_right;
    engine::Vector3 m_center;
    engine::Vector3 m_size;
    engine::Vector3 m_extends;
};

}  // namespace kestrow::data
