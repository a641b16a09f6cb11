#include "config/rows/GoodsRows.h"

namespace kestrow::config {

void RegisterGoodsRows(TableRowRegistry& registry) {
    registry.Register<TableItem>();
    registry.Register<TableItemConsumable>();
    registry.Register<TableCurrency>();
    registry.Register<TableChest>();
    registry.Register<TableAccessoryDecompose>();
    registry.Register<TableShop>();
    registry.Register<TableShopGoods>();
    registry.Register<TableShopGoodsDiscount>();
    registry.Register<TableShopGoodsState>();
}

}  // namespace kestrow::config
