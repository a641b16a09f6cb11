#include "diagnostics/DeveloperToolClasses.h"

#include "app/modules/ModuleClasses.h"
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

void RegisterDeveloperToolTemplateTypes(engine::templates::TemplateTypes& types) {
    (void)types;
}

}  // namespace kestrow::diagnostics
