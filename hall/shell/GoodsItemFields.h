// The template fields of a goods cell, shared by every cell type built on it: a copy of a cell
// remaps only the handles its registered type names.
#pragma once

#include <type_traits>

#include "engine/templates/TemplateTypes.h"
#include "hall/shell/GoodsItem.h"

namespace kestrow::hall {

template <class C>
requires std::is_base_of_v<GoodsItem, C> engine::templates::TypeBuilder<C>
&AddGoodsItemFields(engine::templates::TypeBuilder<C>& type) {
    return type.Field("fixTag", &GoodsItem::fixTag)
        .Field("icon", &GoodsItem::icon)
        .Field("iconBg", &GoodsItem::iconBg)
        .Field("accessoryTypeIcon", &GoodsItem::accessoryTypeIcon)
        .Field("qualityBg", &GoodsItem::qualityBg)
        .Field("amountText", &GoodsItem::amountText)
        .Field("nameText", &GoodsItem::nameText)
        .Field("stars", &GoodsItem::stars)
        .Field("imageStyle", &GoodsItem::imageStyle)
        .Field("amountStyle", &GoodsItem::amountStyle)
        .Field("amountGradient", &GoodsItem::amountGradient);
}

}  // namespace kestrow::hall
