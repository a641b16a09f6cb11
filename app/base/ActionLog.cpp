/*
 * Keeps the action log as a weak handle in a registry's FaceSlot, so a lookup gives null once the
 * implementer is gone or was never set.
 */
#include "app/base/ActionLog.h"

#include "app/base/FaceSlot.h"

namespace kestrow::app {

IActionLog* ActionLog() {
    return FindFace<IActionLog>();
}
IActionLog* ActionLog(const framework::RegistryBase* registry) {
    return FindFace<IActionLog>(registry);
}

void SetActionLog(std::weak_ptr<IActionLog> log) {
    SetFace<IActionLog>(std::move(log));
}
void SetActionLog(framework::RegistryBase* registry, std::weak_ptr<IActionLog> log) {
    SetFace<IActionLog>(registry, std::move(log));
}

}  // namespace kestrow::app
