#pragma once

#include <functional>

namespace kestrow::framework {

// The scaled frame time as the timed tasks read it: the current engine's, unless a source
// is installed; 0 without either.
class FrameTime {
public:
    static float DeltaTime();
    static void SetSource(std::function<float()> source);
};

}  // namespace kestrow::framework
