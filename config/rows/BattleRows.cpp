#include "config/rows/BattleRows.h"

namespace kestrow::config {

void RegisterBattleRows(TableRowRegistry& registry) {
    registry.Register<TableRoomRule>();
    registry.Register<TableBattleModeTips>();
    registry.Register<TableMap>();
    registry.Register<TableRespawnInfo>();
    registry.Register<TableDestructibleItem>();
    registry.Register<TableBattleDrop>();
    registry.Register<TableAnimationCfg>();
    registry.Register<TablePlayerAnimation>();
    registry.Register<TableFemaleAnimationCfg>();
    registry.Register<TableAnimationEvents>();
    registry.Register<TableSkillBuff>();
    registry.Register<TableSkillEffect>();
    registry.Register<TableSkillEffectClampValue>();
    registry.Register<TableBattleTutorialRequestCommand>();
    registry.Register<TableSummoned>();
    registry.Register<TableMotion>();
    registry.Register<TableBattleScore>();
    registry.Register<TableBattleResult>();
}

}  // namespace kestrow::config
