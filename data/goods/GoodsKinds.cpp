// The kinds of goods with their classes: a kind with a class of its own adds its row here.
#include <array>

#include "data/goods/GoodsFactory.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"

namespace kestrow::data {
namespace {

template <class T>
GoodsPtr Make(std::int32_t) {
    return std::make_shared<T>();
}

constexpr std::array kKinds = std::to_array<GoodsKind>({
    {0, &Make<GoodsData>},
    {static_cast<std::int32_t>(GoodsType::GUN), &Make<GunData>},
    {static_cast<std::int32_t>(GoodsType::GUN_PART), &Make<GunPartData>},
});

}  // namespace

std::span<const GoodsKind> GoodsKinds() {
    return kKinds;
}

}  // namespace kestrow::data
