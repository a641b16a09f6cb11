#pragma once

namespace kestrow::framework {

// The scaled frame time as the timed tasks read it: the current engine's; 0 without one.
class FrameTime {
public:
    static float DeltaTime();
};

}  // namespace kestrow::framework
