#include "config/rows/SharedRows.h"

#include "config/rows/AccountRows.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SeasonRows.h"

namespace kestrow::config {

std::string TextData::ExpandLineBreaks(std::string text) {
    if (text.find("\\n") == std::string::npos) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::pair<std::string, std::string> TableResourceApproach::ModuleAndParameter() const {
    const std::size_t dot = approach.find('.');
    if (dot == std::string::npos || dot == 0) {
        return {approach, std::string()};
    }
    return {approach.substr(0, dot), approach.substr(dot + 1)};
}

void RegisterSharedRows(TableRowRegistry& registry) {
    registry.Register<TableConst>();
    registry.Register<TableLanguage>();
    registry.Register<TextData>();
    registry.Register<FontStyleData>();
    registry.Register<TableTextColor>();
    registry.Register<TableMessageStatus>();
    registry.Register<TableFunctionUnlock>();
    registry.Register<TableEventAction>();
    registry.Register<TableResourceApproach>();
    registry.Register<TableGameplayTips>();
    registry.Register<TableProperty>();
    registry.Register<TableDeathEliminationWar>();
    registry.Register<TableTeachStepData>();
    registry.Register<TableMode>();
    registry.Register<TablePage>();
    registry.Register<TableRoleData>();
    registry.Register<TablePocketMachine>();
    registry.Register<TableRoleLevelData>();
    RegisterArsenalRows(registry);
    RegisterSeasonRows(registry);
    RegisterBattleRows(registry);
    RegisterAccountRows(registry);
}

}  // namespace kestrow::config
