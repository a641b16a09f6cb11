/*
 * Enters this area's classes into two tables that the caller passes in: module logic in one,
 * template components with their fields in the other.
 */
#include "diagnostics/DeveloperToolClasses.h"

#include "app/modules/ModuleClasses.h"
#include "diagnostics/OptionTitle.h"
#include "diagnostics/VersionInfo.h"
#include "engine/templates/TemplateTypes.h"

#if KESTROW_DEVELOPER_TOOLS
#include "diagnostics/RobotDebugModule.h"
#endif

namespace kestrow::diagnostics {

void AddDeveloperToolModuleClasses(app::ModuleClassTable& classes) {
#if KESTROW_DEVELOPER_TOOLS
    classes.AddLogic<RobotDebugModule>("RobotDebugModule");
#else
    (void)classes;
#endif
}

// Unlike the module above, these two types are added in every build, with or without
// KESTROW_DEVELOPER_TOOLS. Each field is entered as a name and a member pointer.
void RegisterDeveloperToolTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<VersionInfo>("VersionInfo")
        .Field("vesion", &VersionInfo::vesion)
        .Field("ip", &VersionInfo::ip)
        .Field("playerID", &VersionInfo::playerID)
        .Field("mainPlayerPos", &VersionInfo::mainPlayerPos)
        .Field("serverTime", &VersionInfo::serverTime)
        .Field("reconnectCount", &VersionInfo::reconnectCount);
    types.Add<OptionTitle>("OptionTitle")
        .Field("btnGroup", &OptionTitle::btnGroup)
        .Field("inputField", &OptionTitle::inputField);
}

}  // namespace kestrow::diagnostics
