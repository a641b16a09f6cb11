#pragma once
// Headless outline highlighting on an object: whether the outline is on, its colour and width,
// and how often its materials were gathered again after the object's renderers changed.

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine::rendering {

class OutlineHighlighter final : public Cloneable<OutlineHighlighter> {
public:
    // Shows the outline at once in `colour` (no fade).
    void ConstantOnImmediate(const Color& colour) {
        m_on = true;
        m_color = colour;
    }
    void Off() { m_on = false; }
    // The object's renderers changed: the outline takes their materials again.
    void ReinitMaterials() { ++m_reinitCount; }

    bool on() const { return m_on; }
    const Color& color() const { return m_color; }
    float width = 1.0f;
    int reinitCount() const { return m_reinitCount; }

private:
    bool m_on = false;
    Color m_color;
    int m_reinitCount = 0;
};

// Headless outline occluder on an object: it hides outlines behind it while enabled, and counts
// how often its materials were gathered again.
class OutlineOccluder final : public Cloneable<OutlineOccluder> {
public:
    void ReinitMaterials() { ++m_reinitCount; }
    int reinitCount() const { return m_reinitCount; }

private:
    int m_reinitCount = 0;
};

}  // namespace kestrow::engine::rendering
