#pragma once

#include <memory>

#include "framework/events/IEventSender.h"
#include "framework/registry/Context.h"

namespace kestrow::framework {

class IProxy {
public:
    virtual ~IProxy() = default;
};

// A data proxy held by the registry under one type, updated once per frame. Tasks started
// with the proxy as owner are aborted when it is unregistered or destroyed.
class ProxyBase : public IProxy, public std::enable_shared_from_this<ProxyBase> {
public:
    ProxyBase() = default;
    ProxyBase(const ProxyBase&) = delete;
    ProxyBase& operator=(const ProxyBase&) = delete;
    ~ProxyBase() override;

    virtual void Update() {}
    virtual void OnInit() {}
    virtual void OnDestroy() {}

    // The context of the registry that holds the proxy; empty until it is registered.
    const Context& context() const noexcept { return m_context; }
    // Set by the registry as it registers the proxy, before OnInit; events go to its bus from then
    // on unless another sender was set.
    void SetContext(Context context);

protected:
    IEventSender* eventSender() const noexcept { return m_eventSender.get(); }
    void SetEventSender(std::shared_ptr<IEventSender> sender) { m_eventSender = std::move(sender); }

private:
    std::shared_ptr<IEventSender> m_eventSender;
    Context m_context;
};

}  // namespace kestrow::framework
