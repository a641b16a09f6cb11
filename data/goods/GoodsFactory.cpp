/*
 * Turns a kind number or a server gains entry into a filled goods object: a table lookup picks the
 * class, then the object's own SetData fills it. The Create overloads defined here funnel into the
 * one taking an integer kind, so choosing and filling happen in one place.
 */
#include "data/goods/GoodsFactory.h"

#include <algorithm>

#include "GameServerInfos.pb.h"
#include "data/goods/ItemData.h"

namespace kestrow::data {

GoodsPtr GoodsFactory::MakeEmptyOfKind(std::int32_t kind, std::int32_t id) {
    const auto kinds = GoodsKinds();
    const auto row =
        std::find_if(kinds.begin(), kinds.end(), [kind](const GoodsKind& k) { return k.kind == kind; });
    return row != kinds.end() ? row->make(id) : std::make_shared<GoodsData>();
}

GoodsPtr GoodsFactory::MakeItemOfType(std::int32_t itemType) {
    const auto kinds = ItemKinds();
    const auto row = std::find_if(kinds.begin(), kinds.end(),
                                  [itemType](const ItemKind& k) { return k.itemType == itemType; });
    return row != kinds.end() ? row->make() : std::make_shared<ItemData>();
}

GoodsPtr GoodsFactory::Create(GoodsType type, std::int64_t uid, std::int32_t id, std::int64_t amount,
                              Extensions extensions) {
    // The cast selects the integer overload; passing the enum on unchanged would make this
    // function call itself.
    return Create(static_cast<std::int32_t>(type), uid, id, amount, std::move(extensions));
}

GoodsPtr GoodsFactory::Create(std::int32_t type, std::int64_t uid, std::int32_t id, std::int64_t amount,
                              Extensions extensions) {
    GoodsPtr goods = MakeEmptyOfKind(type, id);
    goods->SetData(uid, id, amount, std::move(extensions));
    return goods;
}

GoodsPtr GoodsFactory::Create(const message::GainModel& model) {
    Extensions extensions;
    if (model.extension_size() > 0) {
        // Engaged only for a non-empty list, so a gain without extensions arrives as nullopt, not
        // as an empty vector.
        extensions.emplace(model.extension().begin(), model.extension().end());
    }
    return Create(static_cast<std::int32_t>(model.gainstype()), model.uniqueid(), model.smalltype(),
                  model.amount(), std::move(extensions));
}

}  // namespace kestrow::data
