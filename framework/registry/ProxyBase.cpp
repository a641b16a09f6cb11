#include "framework/registry/ProxyBase.h"

#include "framework/registry/GameFacade.h"

namespace kestrow::framework {

ProxyBase::~ProxyBase() {
    // Tasks owned by a proxy never outlive it.
    if (GameFacade* facade = GameFacade::instance()) {
        facade->RemoveAllTasks(this);
    }
}

}  // namespace kestrow::framework
