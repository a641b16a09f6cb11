#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/Body.h"

namespace kestrow::framework {

// Base of the state a screen saves while another screen covers it.
class StackContext {
public:
    virtual ~StackContext() = default;
};

using StackContextPtr = std::shared_ptr<StackContext>;

// Names of the navigation stack's events (all sent under the name alone).
struct UIStackEvents {
    static constexpr const char* Push = "Vantrell.Event.UIStack.Push";
    static constexpr const char* Pop = "Vantrell.Event.UIStack.Pop";
    static constexpr const char* Open = "Vantrell.Event.UIStack.Open";
    static constexpr const char* Close = "Vantrell.Event.UIStack.Close";
    static constexpr const char* ShowWithoutStack = "Vantrell.Event.UIStack.ShowWithoutStack";
};

// The body of every stack event; it travels as a shared pointer inside the object body.
class StackEvent {
public:
    using ContextSetter = std::function<void(const StackContextPtr&)>;

    StackEvent(std::string moduleId, Body data, ContextSetter setContext)
        : moduleId(std::move(moduleId)), data(std::move(data)), SetContextFunc(std::move(setContext)) {}
    StackEvent(std::string moduleId, Body data, bool isBottomModule, bool isBackToBottom)
        : moduleId(std::move(moduleId)),
          isBottomModule(isBottomModule),
          data(std::move(data)),
          isBackToBottom(isBackToBottom) {}
    StackEvent(std::string moduleId, std::optional<std::string> lastModuleId, Body data,
               StackContextPtr context, bool isBottomModule, bool isBackToBottom)
        : moduleId(std::move(moduleId)),
          lastModuleId(std::move(lastModuleId)),
          isBottomModule(isBottomModule),
          context(std::move(context)),
          data(std::move(data)),
          isBackToBottom(isBackToBottom) {}

    // The stack event inside an event body, or null when the body is something else.
    static const StackEvent* From(const Body& body) {
        if (const auto* shared = std::any_cast<std::shared_ptr<StackEvent>>(&body)) {
            return shared->get();
        }
        if (const auto* raw = std::any_cast<StackEvent*>(&body)) {
            return *raw;
        }
        return nullptr;
    }
    Body AsBody() const& { return Body(std::make_shared<StackEvent>(*this)); }

    std::string moduleId;
    std::optional<std::string> lastModuleId;
    bool isBottomModule = false;
    StackContextPtr context;
    Body data;
    ContextSetter SetContextFunc;
    bool isBackToBottom = false;
};

}  // namespace kestrow::framework
