#include "config/rows/BattleRows.h"

namespace kestrow::config {

void RegisterBattleRows(TableRowRegistry& registry) {
    registry.Register<TableBattleDrop>();
}

}  // namespace kestrow::config
