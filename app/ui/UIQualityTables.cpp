/*
 * Turns quality levels, ids and slot numbers into colours, sprite names and display texts. Fixed
 * arrays serve the quality colours and backgrounds, table rows serve avatars and currencies, and
 * the remaining names are built by formatting a number or joining strings. Nothing is stored
 * between calls. A missing row gives an empty string, which GetPriceText uses to choose between
 * icon and name.
 */
#include "app/ui/UIQualityTables.h"

#include "app/ui/UIColors.h"
#include "app/ui/UITimeTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UITables.h"
#include "config/format/FormatHelper.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// The index is the quality, 0 to 6, and the text goes to UIColors::FormatColor as it stands. The
// bounds checks follow the array's size, so an eighth colour needs no change there.
constexpr std::array<std::string_view, 7> kQualityColor = {"414d5f", "36404c", "368031", "2e638d",
                                                           "55428b", "8a490c", "8b7108"};
constexpr std::array<std::string_view, 7> kQualityColor4GoodsItem = {"a6b8c6", "c3c8d0", "50e46a", "52c7fe",
                                                                     "c5a2db", "fca432", "fed82a"};
constexpr std::array<std::string_view, 7> kQualityBgImage = {
    "quality_bg_default", "quality_bg_white",  "quality_bg_green", "quality_bg_blue",
    "quality_bg_purple",  "quality_bg_orange", "quality_bg_yellow"};
constexpr std::array<std::string_view, 7> kQualityBg = {
    "quality_bg_default",   "common_gun_bg_white",  "common_gun_bg_green", "common_gun_bg_blue",
    "common_gun_bg_purple", "common_gun_bg_orange", "common_gun_bg_yellow"};

// Any index outside the table gets the first entry, so -1 and 7 both yield quality_bg_default. The
// sign is tested before the cast, because -1 as std::size_t would be a huge number.
template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                             : table[0];
}

}  // namespace

Color UIQualityTables::GetQualityColor(int quality) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetQualityColor, quality);
    // Out of range gives opaque white, not entry 0 as the background lookups do: quality 0 reads
    // 414d5f, while -1 or 7 gives {1, 1, 1, 1}.
    return quality >= 0 && quality < static_cast<int>(kQualityColor.size())
               ? UIColors::FormatColor(kQualityColor[static_cast<std::size_t>(quality)])
               : Color{1, 1, 1, 1};
}

Color UIQualityTables::GetQualityColor4GoodsItem(int quality) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetQualityColor4GoodsItem, quality);
    return quality >= 0 && quality < static_cast<int>(kQualityColor4GoodsItem.size())
               ? UIColors::FormatColor(kQualityColor4GoodsItem[static_cast<std::size_t>(quality)])
               : Color{1, 1, 1, 1};
}

std::string UIQualityTables::GetQualityBg(int quality) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetQualityBg, quality);
    return std::string(Entry(kQualityBgImage, quality));
}

std::string UIQualityTables::GetNewQualityBg(int quality) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetNewQualityBg, quality);
    return std::string(Entry(kQualityBg, quality));
}

std::string UIQualityTables::GetAvatarIcon(std::int32_t headIconID) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetAvatarIcon, headIconID);
    const auto row = TableAvatar::Get(headIconID);
    return row ? row->image : std::string();
}

std::string UIQualityTables::GetPlayerHeadIconUIDDefault(std::int64_t playerUID) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetPlayerHeadIconUIDDefault, playerUID);
    // Spreads players over six names by remainder: 12 gives "1", 17 gives "6" and 18 is back at
    // "1". The range 1 to 6 holds for ids from 0 up; in C++ a negative id has a remainder of zero
    // or below.
    return std::to_string(playerUID % 6 + 1);
}

std::string UIQualityTables::GetAccessorySlotBg(int promote) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetAccessorySlotBg, promote);
    // The number goes into the name unchecked, so the caller must pass a level that has a sprite.
    return fmt::format("accessory_bg_{}", promote);
}

std::string UIQualityTables::GetAccessoryTypeIcon(int slotIndex) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetAccessoryTypeIcon, slotIndex);
    // Slots count from 0 but sprite names from 1: slot 0 uses accessory_type_1.
    return fmt::format("accessory_type_{}", slotIndex + 1);
}

std::string UIQualityTables::GetCurrencyIcon(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetCurrencyIcon, type);
    const auto row = TableCurrency::Get(type);
    return row ? row->icon : std::string();
}

std::string UIQualityTables::GetCurrencyTextIcon(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetCurrencyTextIcon, type);
    const auto row = TableCurrency::Get(type);
    return row ? row->textIcon : std::string();
}

std::string UIQualityTables::GetPriceText(std::int32_t type, std::int64_t price) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetPriceText, type, price);
    const std::string icon = GetCurrencyTextIcon(type);
    // The icon is followed directly by the amount, while a name is set off by a space: a currency
    // named Coins without an icon shows 50 as "Coins 50".
    return icon.empty() ? fmt::format("{} {}", GetCurrencyName(type), price)
                        : fmt::format("{}{}", UITimeTexts::QuadStr(icon), price);
}

std::string UIQualityTables::GetSpriteName(std::string_view spriteName, std::string_view suffix,
                                           std::string_view prefix) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetSpriteName, spriteName, suffix, prefix);
    // The joining order differs from the parameter order: name "gun", suffix "_s" and prefix "ui_"
    // give "ui_gun_s".
    return std::string(prefix).append(spriteName).append(suffix);
}

std::string UIQualityTables::GetQualityName(int quality) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetQualityName, quality);
    // Quality 0 has a colour and a background but no name. There is no upper check, so 7 asks for
    // the text GENRAL_QUALITY_7.
    if (quality < 1) {
        return {};
    }
    return LT::GetText(fmt::format("GENRAL_QUALITY_{}", quality));
}

std::string UIQualityTables::GetCurrencyName(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(UIQualityTables, GetCurrencyName, type);
    const auto row = TableCurrency::Get(type);
    return row ? LT::GetText(row->nameID) : std::string();
}

}  // namespace kestrow::app
