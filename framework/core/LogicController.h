#pragma once

#include <memory>

#include "framework/core/ControllerBase.h"
#include "framework/core/GameFacade.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/events/EventManager.h"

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
