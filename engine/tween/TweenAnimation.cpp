/*
 * Counts each restart and reports it through RecordCall, playing no tween.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/CallLog.h"

namespace kestrow::engine::tween {

void TweenAnimation::DORestart() {
    ++m_restarts;
    RecordCall(this, "TweenAnimation.DORestart()");
}

}  // namespace kestrow::engine::tween
