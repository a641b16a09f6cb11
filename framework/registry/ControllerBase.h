#pragma once

#include <memory>
#include <string>

#include "framework/events/IEventObserver.h"
#include "framework/events/IEventSender.h"
#include "framework/registry/Context.h"

namespace kestrow::framework {

class IController {
public:
    virtual ~IController() = default;
};

class IIsReady {
public:
    virtual ~IIsReady() = default;
    virtual bool IsReady() const = 0;
};

// Everything the registry holds under a module id. Tasks started with the controller as
// owner are aborted when it is unregistered or destroyed.
class ControllerBase : public IController, public std::enable_shared_from_this<ControllerBase> {
public:
    ControllerBase() = default;
    ControllerBase(const ControllerBase&) = delete;
    ControllerBase& operator=(const ControllerBase&) = delete;
    ~ControllerBase() override;

    const std::string& ID() const noexcept { return m_id; }
    void SetID(std::string id) { m_id = std::move(id); }
    int GroupID() const noexcept { return m_groupId; }
    void SetGroupID(int groupId) noexcept { m_groupId = groupId; }
    IEventObserver* eventObserver() const noexcept { return m_eventObserver.get(); }
    // The context of the registry that holds the controller; empty until it is registered.
    const Context& context() const noexcept { return m_context; }
    // Set by the registry as it registers the controller, before OnInit; events go to its bus from then
    // on unless another sender was set.
    void SetContext(Context context);

    // True: the registry leaves OnInit to GameFacade::InitAll.
    virtual bool ManualInit() const { return false; }
    virtual void OnInit() {}
    // Removes every handler registered through the controller's observer.
    virtual void OnDestroy();
    virtual void Invalidate() {}

protected:
    void SetEventObserver(std::unique_ptr<IEventObserver> observer) { m_eventObserver = std::move(observer); }
    IEventSender* eventSender() const noexcept { return m_eventSender.get(); }
    void SetEventSender(std::shared_ptr<IEventSender> sender) { m_eventSender = std::move(sender); }

private:
    std::string m_id;
    int m_groupId = -1;
    std::unique_ptr<IEventObserver> m_eventObserver;
    std::shared_ptr<IEventSender> m_eventSender;
    Context m_context;
};

}  // namespace kestrow::framework
