#pragma once

#include <memory>

#include "framework/events/IEventSender.h"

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

protected:
    IEventSender* eventSender() const noexcept { return m_eventSender.get(); }
    void SetEventSender(std::shared_ptr<IEventSender> sender) { m_eventSender = std::move(sender); }

private:
    std::shared_ptr<IEventSender> m_eventSender;
};

}  // namespace kestrow::framework
