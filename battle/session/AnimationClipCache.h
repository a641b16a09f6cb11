#pragma once
// Every animation clip loaded for any player of one battle, by asset path. A path whose asset did
// not load as a clip is kept without one, so it is not asked for again. The battle session owns the
// cache and empties it at the clean-up; players hold it weakly.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/Animator.h"

namespace kestrow::battle {

class AnimationClipCache {
public:
    using Clip = std::shared_ptr<const engine::animation::AnimationClip>;

    // The path was loaded, with or without a clip.
    bool Contains(std::string_view path) const { return m_clips.find(path) != m_clips.end(); }
    // The clip of the path; none when it is not cached or failed to load.
    Clip Get(std::string_view path) const {
        auto it = m_clips.find(path);
        return it == m_clips.end() ? nullptr : it->second;
    }
    // Keeps the first entry of a path.
    void Add(std::string_view path, Clip clip) {
        if (!Contains(path)) {
            m_clips.emplace(std::string(path), std::move(clip));
        }
    }
    void Clear() { m_clips.clear(); }
    std::size_t size() const { return m_clips.size(); }

private:
    std::map<std::string, Clip, std::less<>> m_clips;
};

}  // namespace kestrow::battle
