#pragma once

#include <functional>

namespace kestrow::framework {

// The engine's scaled frame time, as the timed tasks read it. The frame loop (or a test)
// installs the source; without one the frame time is 0.
class FrameTime {
public:
    static float DeltaTime() { return Source() ? Source()() : 0.0f; }
    static void SetSource(std::function<float()> source) { Source() = std::move(source); }

private:
    static std::function<float()>& Source() {
        static std::function<float()> s_source;
        return s_source;
    }
};

}  // namespace kestrow::framework
