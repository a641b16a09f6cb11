#pragma once
// Colour parsing, alpha and the colour inversions.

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

class UIColors {
public:
    static engine::Color FormatColor(std::string_view color);
    static void SetAlpha(engine::ui::Graphic& graphic, float alpha);
    static engine::Color ColorInverse(const engine::Color& color);
    static engine::Color SimpleColorInverse(const engine::Color& color);
    static engine::Color GetOppositeColor(const engine::Color& color);
    static std::string FormatColorToHexStr(const engine::Color& c, std::string_view prefix);
    // The id of the named text colour nearest to `color` within `threshold` per channel; 1 (no
    // named colour) when none is that close.
    static int GetNearestColorType(const engine::Color& color, float threshold);
    // Nothing for a missing image.
    static void SetImageAlpha(engine::ui::Graphic* image, float alpha);
};

}  // namespace kestrow::app
