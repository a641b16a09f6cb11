#pragma once
// Range texts ("a-b") and the limited and keyed interpolations.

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

class UIRanges {
public:
    // "a-b" or "a"; a leading minus belongs to its number. Unparsable parts log once and read 0.
    static std::pair<int, int> ParseRangeInt(std::string_view str);
    static std::pair<float, float> ParseRange(std::string_view str);
    static float LerpLimit(float from, float to, float t, float maxDiff);
    // Throws std::invalid_argument on lists of different length or keys out of order.
    static float LerpArray(float key, std::span<const float> keyList, std::span<const float> valueList);
};

}  // namespace kestrow::app
