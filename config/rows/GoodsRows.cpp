/*
 * Fills the caller's registry with the item, currency, chest, chip and shop row classes through
 * one explicit Register call per type, so a row struct added to GoodsRows.h also needs its line
 * here.
 */
#include "config/rows/GoodsRows.h"

#include "config/rows/AccessoryRows.h"

namespace kestrow::config {

void RegisterGoodsRows(TableRowRegistry& registry) {
    registry.Register<TableItem>();
    registry.Register<TableItemConsumable>();
    registry.Register<TableCurrency>();
    registry.Register<TableChest>();
    registry.Register<TableChallengeChest>();
    registry.Register<TableUIItemFix>();
    registry.Register<TableGoodsApproach>();
    registry.Register<TableAccessoryDecompose>();
    // GoodsRows.h does not declare this class or the next; they need the AccessoryRows.h include.
    registry.Register<TableProfessionAccessory>();
    registry.Register<TableProfessionAccessoryLevel>();
    registry.Register<TableShop>();
    registry.Register<TableShopGoods>();
    registry.Register<TableShopGoodsDiscount>();
    registry.Register<TableShopGoodsState>();
    registry.Register<TablePurchase>();
}

}  // namespace kestrow::config
