/*
 * Declares static formatters for UI texts beside the time factors that the duration methods divide
 * by.
 */
#pragma once
// Countdown, percentage and inline-sprite texts.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/ui/Shapes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Camera;
namespace ui {
class Graphic;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::app {

class UITimeTexts {
public:
    // Each factor says how many of the second unit make one of the first. They are 32-bit
    // unsigned, so a product with an int wraps: 50 * DAYS_TO_MILLISEC would be 4320000000, above
    // the limit of 4294967295. Widen the count to std::int64_t first.
    static constexpr std::uint32_t SEC_TO_MILLISEC = 1000;
    static constexpr std::uint32_t MINUTES_TO_SECONDS = 60;
    static constexpr std::uint32_t HOURS_TO_MINUTES = 60;
    static constexpr std::uint32_t DAYS_TO_HOURS = 24;
    static constexpr std::uint32_t WEEKS_TO_DAYS = 7;
    static constexpr std::uint32_t MINUTES_TO_MILLISEC = 60000;
    static constexpr std::uint32_t HOURS_TO_MILLISEC = 3600000;
    static constexpr std::uint32_t DAYS_TO_MILLISEC = 86400000;
    static constexpr std::uint32_t WEEKS_TO_MILLISEC = 604800000;
    static constexpr std::uint32_t HOURS_TO_SECONDS = 3600;
    static constexpr std::uint32_t DAYS_TO_SECONDS = 86400;
    static constexpr std::uint32_t WEEKS_TO_SECONDS = 604800;
    // `timeLength` limits the units, counted from the first non-zero one.
    static std::string GetShowTimeString(std::int64_t time, int timeLength);
    static std::string GetShowTimeHoursString(std::int64_t time);
    // `value` is a fraction: 1.0 gives "100%".
    static std::string ToPercentStr(float value);
    static std::string QuadStr(const std::string& spriteName);
};

}  // namespace kestrow::app
