#pragma once
// Sending an event to the handlers of one object, or to the first object up the hierarchy that has
// one. Every enabled handler component on the object is called, in component order; an exception
// from a handler is logged and the others still run.

#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/EventData.h"

namespace kestrow::engine::ui {

struct ExecuteEvents {
    template <class Handler>
    static bool CanHandle(const GameObject& go) {
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            Component& c = go.GetComponentAt(i);
            if (c.isActiveAndEnabled() && dynamic_cast<Handler*>(&c) != nullptr) {
                return true;
            }
        }
        return false;
    }

    // Calls `fn` on every handler on `target`; true when there was one.
    template <class Handler, class Data, class Arg>
    static bool Execute(GameObject* target, Data& data, void (Handler::*fn)(Arg&)) {
        if (target == nullptr || !target->activeInHierarchy()) {
            return false;
        }
        bool handled = false;
        // A handler may destroy its own object (a click that leaves the screen): by handle.
        const Handle<GameObject> alive(target);
        // Index loop: a handler may add components to its object.
        for (std::size_t i = 0; alive && i < target->componentCount(); ++i) {
            Component& c = target->GetComponentAt(i);
            auto* handler = dynamic_cast<Handler*>(&c);
            if (handler == nullptr || !c.isActiveAndEnabled()) {
                continue;
            }
            handled = true;
            try {
                (handler->*fn)(data);
            } catch (const std::exception& e) {
                LogError(std::string("UI event handler: ") + e.what());
            }
        }
        return handled;
    }
    template <class Handler, class Data, class Arg>
    static bool Execute(const Handle<GameObject>& target, Data& data, void (Handler::*fn)(Arg&)) {
        return Execute(target.Get(), data, fn);
    }

    // The first object from `go` up whose components include an enabled Handler, or nullptr.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go != nullptr ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
            if (CanHandle<Handler>(t->gameObject())) {
                return &t->gameObject();
            }
        }
        return nullptr;
    }

    // Sends to the first object from `root` up that handles the event; returns it, or nullptr.
    template <class Handler, class Data, class Arg>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*fn)(Arg&)) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target != nullptr) {
            Execute(target, data, fn);
        }
        return target;
    }
};

}  // namespace kestrow::engine::ui
