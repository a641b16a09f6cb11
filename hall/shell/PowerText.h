#pragma once
// A gun's power as the tip and the chest card show it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kestrow::hall {

// Whole points; a power the formula cannot give (its constants missing) shows no number, and one
// beyond any integer is held at the integer's end rather than cast.
inline std::string GunPowerText(float power) {
    if (!std::isfinite(power)) {
        return {};
    }
    return std::to_string(static_cast<std::int64_t>(std::clamp(power, -9.0e18f, 9.0e18f)));
}

}  // namespace kestrow::hall
