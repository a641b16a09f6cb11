#pragma once

#include <string>
#include <vector>

#include "framework/registry/LogicController.h"
#include "framework/registry/ProxyBase.h"
#include "framework/ui/StackEvent.h"

namespace kestrow::framework {

// The navigation stack of full-screen screens. It never touches views: it announces by
// events which module to show and which to hide, by module id only.
class StackProxy : public ProxyBase {
public:
    struct StackItem {
        std::string moduleId;
        bool isBottom = false;
        bool isBackToBottom = false;
        Body data;
        StackContextPtr context;
    };

    StackProxy();

    void PushModule(const std::string& moduleId, const Body& data, bool isBottomModule, bool isBackToBottom);
    void PopModule(const std::string& moduleId, bool isBackToBottom);
    void PopModule();
    std::string GetTopModule() const { return m_uiStack.empty() ? std::string() : m_uiStack.back().moduleId; }
    void SetModuleContext(const StackContextPtr& context);
    // Empties the stack without any event.
    void Clear() { m_uiStack.clear(); }

    const std::vector<StackItem>& Items() const noexcept { return m_uiStack; }

private:
    void Send(const char* name, const StackEvent& body);

    std::vector<StackItem> m_uiStack;  // the back is the top
};

// The logic module that turns push and pop requests into stack operations.
class StackController : public LogicController {
public:
    void OnInit() override;

private:
    void OnPush(const Body& body);
    void OnPop(const Body& body);
    void OnPopTop();
};

}  // namespace kestrow::framework
