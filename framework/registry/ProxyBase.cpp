#include "framework/registry/ProxyBase.h"

#include "framework/registry/GameFacade.h"

namespace kestrow::framework {

ProxyBase::~ProxyBase() {
    // Tasks owned by a proxy never outlive it.
    // One never registered can have had tasks started only in the current registry.
    GameFacade* facade = m_context.valid() ? m_context.registryOrNull() : GameFacade::instance();
    if (facade != nullptr) {
        facade->RemoveAllTasks(this);
    }
}

void ProxyBase::SetContext(Context context) {
    m_context = std::move(context);
    if (!m_eventSender) {
        m_eventSender = m_context.sharedManager<EventManager>();
    }
}

}  // namespace kestrow::framework
