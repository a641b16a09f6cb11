#include "framework/registry/ControllerBase.h"

#include "framework/registry/GameFacade.h"

namespace kestrow::framework {

ControllerBase::~ControllerBase() {
    // Tasks owned by a controller never outlive it.
    if (GameFacade* facade = GameFacade::instance()) {
        facade->RemoveAllTasks(this);
    }
}

void ControllerBase::OnDestroy() {
    if (m_eventObserver) {
        m_eventObserver->ClearAll();
    }
}

}  // namespace kestrow::framework
