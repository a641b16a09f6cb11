#pragma once
// What the sight machine publishes for the presentation each frame: the fades' progress and the
// aim field of view of this frame.

namespace kestrow::battle {

struct SightData {
    // 0 to 1 while fading into the sight.
    float sightInLerp = 0;
    // From 1 down to 0 while fading out of it.
    float normalInLerp = 0;
    // Degrees.
    float aimModeFov = 0;
};

}  // namespace kestrow::battle
