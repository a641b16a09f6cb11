/*
 * Registers the row types of guns, gun parts, skills and professions with the registry that the
 * caller passes in and keeps. Each line names one type at compile time, so a further row struct is
 * not picked up here by itself.
 */
#include "config/rows/ArsenalRows.h"

namespace kestrow::config {

void RegisterArsenalRows(TableRowRegistry& registry) {
    registry.Register<TableGun>();
    registry.Register<TableGunData>();
    registry.Register<TableGunModel>();
    registry.Register<TableGunType>();
    registry.Register<TableGunLevel>();
    registry.Register<TableGunOutput>();
    registry.Register<TableGunPromote>();
    registry.Register<TableGunDecompose>();
    registry.Register<TableGunPart>();
    registry.Register<TableGunPartLevel>();
    registry.Register<TableGunPartType>();
    registry.Register<TableSkill>();
    registry.Register<TableProfessionData>();
    registry.Register<TableProfessionLevel>();
    registry.Register<TableProfessionModel>();
    registry.Register<TableProfessionPromote>();
    registry.Register<TableProfessionSkill>();
}

}  // namespace kestrow::config
