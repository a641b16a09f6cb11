/*
 * Registers the four account row types with the caller's registry; a further type needs its own
 * line.
 */
#include "config/rows/AccountRows.h"

namespace kestrow::config {

void RegisterAccountRows(TableRowRegistry& registry) {
    registry.Register<TablePlayerLevel>();
    registry.Register<TableLoginBonus>();
    registry.Register<TableSevenDaysBonus>();
    registry.Register<TableAvatar>();
}

}  // namespace kestrow::config
