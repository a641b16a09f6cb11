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
        SetEventObserver(std::make_unique<CommonEventObserver>());
        SetEventSender(EventManager::sharedInstance());
    }

protected:
    template <class P>
    P* GetProxy() const {
        GameFacade* facade = GameFacade::instance();
        return facade != nullptr ? facade->GetProxy<P>() : nullptr;
    }
};

}  // namespace kestrow::framework
