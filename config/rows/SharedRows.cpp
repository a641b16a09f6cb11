#include "config/rows/SharedRows.h"

namespace kestrow::config {

std::string TextData::ExpandLineBreaks(std::string text) {
    std::size_t at = text.find("\\n");
    while (at != std::string::npos) {
        text.replace(at, 2, "\n");
        at = text.find("\\n", at + 1);
    }
    return text;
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
    registry.Register<TableMessageStatus>();
    registry.Register<TableFunctionUnlock>();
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
}

}  // namespace kestrow::config
