#include "framework/core/ProxyBase.h"

#include "framework/core/GameFacade.h"

namespace kestrow::framework {

ProxyBase::~ProxyBase() {
    // Tasks owned by a proxy never outlive it.
    if (GameFacade* facade = GameFacade::instance()) {
        facade->RemoveAllTasks(this);
    }
}

}  // namespace kestrow::framework
