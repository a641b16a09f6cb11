#pragma once

namespace kestrow::app {

class KWMath {
public:
    // `f` rounded to `digits` decimal places (0 to 15), in double precision with halves to even.
    // Throws std::out_of_range for other digit counts.
    static float Round(float f, int digits);
};

}  // namespace kestrow::app
