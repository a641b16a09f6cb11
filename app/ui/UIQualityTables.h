#pragma once
// The quality, avatar, accessory and currency tables: colours, backgrounds, icons and names.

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

class UIQualityTables {
public:
    static engine::Color GetQualityColor(int quality);
    static engine::Color GetQualityColor4GoodsItem(int quality);
    static std::string GetQualityBg(int quality);
    static std::string GetNewQualityBg(int quality);
    // Nothing (empty) without a row.
    static std::string GetAvatarIcon(std::int32_t headIconID);
    static std::string GetPlayerHeadIconUIDDefault(std::int64_t playerUID);
    static std::string GetAccessorySlotBg(int promote);
    static std::string GetAccessoryTypeIcon(int slotIndex);
    static std::string GetCurrencyIcon(std::int32_t type);
    static std::string GetCurrencyTextIcon(std::int32_t type);
    static std::string GetSpriteName(std::string_view spriteName, std::string_view suffix,
                                     std::string_view prefix);
    static std::string GetQualityName(int quality);
    static std::string GetCurrencyName(std::int32_t type);
    // A price as a buy button writes it: the currency's inline icon and the amount (its name and
    // the amount for a currency without an icon).
    static std::string GetPriceText(std::int32_t type, std::int64_t price);
};

}  // namespace kestrow::app
