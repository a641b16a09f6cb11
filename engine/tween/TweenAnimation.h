#pragma once
// A tween animation set on a template, as far as its owners drive it: restarted from its
// beginning. The stand-in records each restart; the tween it would run is content.

#include "engine/Component.h"

namespace kestrow::engine::tween {

class TweenAnimation final : public Cloneable<TweenAnimation> {
public:
    // Back to the beginning and playing.
    void DORestart();
    int restarts() const { return m_restarts; }

private:
    int m_restarts = 0;
};

}  // namespace kestrow::engine::tween
