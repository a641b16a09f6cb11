#include "framework/registry/ControllerBase.h"

#include "framework/events/CommonEventObserver.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::framework {

ControllerBase::~ControllerBase() {
    // Tasks owned by a controller never outlive it.
    // One never registered can have had tasks started only in the current registry.
    GameFacade* facade = m_context.valid() ? m_context.registryOrNull() : GameFacade::instance();
    if (facade != nullptr) {
        facade->RemoveAllTasks(this);
    }
}

void ControllerBase::SetContext(Context context) {
    m_context = std::move(context);
    if (!m_eventSender) {
        m_eventSender = m_context.sharedManager<EventManager>();
    }
    if (auto* observer = dynamic_cast<CommonEventObserver*>(m_eventObserver.get())) {
        observer->Bind(m_context.sharedManager<EventManager>());
    }
}

void ControllerBase::OnDestroy() {
    if (m_eventObserver) {
        m_eventObserver->ClearAll();
    }
}

}  // namespace kestrow::framework
