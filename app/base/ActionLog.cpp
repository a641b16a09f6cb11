#include "app/base/ActionLog.h"

#include "app/base/FaceSlot.h"

namespace kestrow::app {

IActionLog* ActionLog() {
    return FindFace<IActionLog>();
}

void SetActionLog(std::weak_ptr<IActionLog> log) {
    SetFace<IActionLog>(std::move(log));
}

}  // namespace kestrow::app
