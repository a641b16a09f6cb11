#pragma once

#include <memory>

#include "framework/events/CommonEventObserver.h"
#include "framework/events/EventManager.h"
#include "framework/registry/ControllerBase.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::framework {

// A module without a view: it listens to events and drives proxies.
class LogicController : public ControllerBase {
public:
    LogicController() {
        // Bound to the bus of the registry that registers it (until then, one made and initialised
        // by hand follows the current registry's).
        SetEventObserver(std::make_unique<CommonEventObserver>());
    }

protected:
    template <class P>
    P* GetProxy() const {
        return context().template proxy<P>();
    }
};

}  // namespace kestrow::framework
