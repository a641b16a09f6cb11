#pragma once
// The (base clip, override clip) pairs of an override controller, found by the base clip's name:
// read with GetOverrides, changed by name, written back with ApplyOverrides.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"

namespace kestrow::engine::animation {

class AnimationClipOverrides {
public:
    using Pair = AnimatorOverrideController::Override;

    explicit AnimationClipOverrides(int capacity) {
        m_pairs.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    }

    // Fills the list from the controller's overrides.
    void Read(const AnimatorOverrideController& controller) { m_pairs = controller.GetOverrides(); }
    void Apply(AnimatorOverrideController& controller) const { controller.ApplyOverrides(m_pairs); }

    // The first pair whose base clip has that name, or -1.
    int FindIndex(std::string_view name) const {
        for (std::size_t i = 0; i < m_pairs.size(); ++i) {
            if (m_pairs[i].first && m_pairs[i].first->name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The override clip of that pair, or none.
    std::shared_ptr<const AnimationClip> Find(std::string_view name) const {
        const int i = FindIndex(name);
        return i >= 0 ? m_pairs[static_cast<std::size_t>(i)].second : nullptr;
    }
    // Replaces the override clip of that pair; an unknown name changes nothing.
    void Set(std::string_view name, std::shared_ptr<const AnimationClip> clip) {
        const int i = FindIndex(name);
        if (i >= 0) {
            m_pairs[static_cast<std::size_t>(i)].second = std::move(clip);
        }
    }

    const std::vector<Pair>& pairs() const { return m_pairs; }

private:
    std::vector<Pair> m_pairs;
};

}  // namespace kestrow::engine::animation
