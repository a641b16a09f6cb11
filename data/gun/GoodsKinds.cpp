// The kinds of goods with their classes: a kind with a class of its own adds its row here, an
// item type with a class of its own its row in the item table.
#include <array>

#include "data/goods/AccessoryData.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"

namespace kestrow::data {
namespace {

template <class T>
GoodsPtr Make(std::int32_t) {
    return std::make_shared<T>();
}

template <class T>
GoodsPtr MakeItem() {
    return std::make_shared<T>();
}

constexpr std::array kKinds = std::to_array<GoodsKind>({
    {static_cast<std::int32_t>(GoodsType::ITEM), &ItemData::MakeForId},
    {static_cast<std::int32_t>(GoodsType::CURRENCY), &Make<CurrencyData>},
    {static_cast<std::int32_t>(GoodsType::CHEST), &Make<ChestData>},
    {static_cast<std::int32_t>(GoodsType::EXP), &Make<ExpData>},
    {static_cast<std::int32_t>(GoodsType::CUPS), &Make<CupsData>},
    {static_cast<std::int32_t>(GoodsType::ACCESSORY), &Make<AccessoryData>},
    {static_cast<std::int32_t>(GoodsType::GUN), &Make<GunData>},
    {static_cast<std::int32_t>(GoodsType::GUN_PART), &Make<GunPartData>},
});

constexpr std::array kItemKinds = std::to_array<ItemKind>({
    {static_cast<std::int32_t>(ItemType::Consumable), &MakeItem<ConsumableData>},
    {static_cast<std::int32_t>(ItemType::GunPartFragment), &MakeItem<GunPartFragmentData>},
});

}  // namespace

std::span<const GoodsKind> GoodsKinds() {
    return kKinds;
}

std::span<const ItemKind> ItemKinds() {
    return kItemKinds;
}

}  // namespace kestrow::data
