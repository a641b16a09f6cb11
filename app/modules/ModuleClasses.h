#pragma once
// The classes a module entry may name: view classes and mediator or logic classes, each under
// its short class name. Subsystems that define modules add their classes here from the
// composition root; nothing is found by name any other way, so a catalogue entry naming a class
// that is not in the table is reported and skipped.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "framework/registry/ControllerBase.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackMediator.h"

namespace kestrow::app {

struct ViewClass {
    std::string name;
    // The view component of this class on a copy of the view template, or null.
    std::function<framework::ViewBase*(engine::GameObject&)> find;
};

struct ControllerClass {
    std::string name;
    // True for a mediator, which is built over a view; false for a logic module.
    bool needsView = true;
    // A screen of the navigation stack (its mediator derives from the stack mediator); every
    // other mediator's module is a pop-up.
    bool isStackScreen = false;
    // A mediator over `view` (null when the view is not of the class it drives), or a logic
    // module (`view` ignored).
    std::function<std::shared_ptr<framework::ControllerBase>(framework::ViewBase* view)> make;
};

class ModuleClassTable {
public:
    template <class V>
    requires std::is_base_of_v<framework::ViewBase, V>
    void AddView(std::string_view name) {
        Insert(m_views, ViewClass{std::string(name), [](engine::GameObject& obj) -> framework::ViewBase* {
                                      return obj.GetComponent<V>();
                                  }});
    }

    // A mediator class M driving views of class V (M's constructor takes a V*).
    template <class M, class V>
    requires std::is_base_of_v<framework::MediatorBase, M> && std::is_base_of_v<framework::ViewBase, V>
    void AddMediator(std::string_view name) {
        Insert(m_controllers,
               ControllerClass{std::string(name), true, std::is_base_of_v<framework::StackMediator<V>, M>,
                               [](framework::ViewBase* view) -> std::shared_ptr<framework::ControllerBase> {
                                   auto* typed = dynamic_cast<V*>(view);
                                   if (typed == nullptr) {
                                       return nullptr;
                                   }
                                   return framework::MediatorBase::Create<M>(typed);
                               }});
    }

    template <class L>
    requires std::is_base_of_v<framework::ControllerBase, L>
    void AddLogic(std::string_view name) {
        Insert(m_controllers,
               ControllerClass{std::string(name), false, false, [](framework::ViewBase*) {
                                   return std::shared_ptr<framework::ControllerBase>(std::make_shared<L>());
                               }});
    }

    const ViewClass* FindView(std::string_view name) const { return Find(m_views, name); }
    const ControllerClass* FindController(std::string_view name) const { return Find(m_controllers, name); }

private:
    template <class C>
    static void Insert(std::map<std::string, C, std::less<>>& map, C entry) {
        std::string key = entry.name;
        if (map.contains(key)) {
            throw std::logic_error("module class registered twice: " + key);
        }
        map.emplace(std::move(key), std::move(entry));
    }
    template <class C>
    static const C* Find(const std::map<std::string, C, std::less<>>& map, std::string_view name) {
        auto it = map.find(name);
        return it != map.end() ? &it->second : nullptr;
    }

    std::map<std::string, ViewClass, std::less<>> m_views;
    std::map<std::string, ControllerClass, std::less<>> m_controllers;
};

}  // namespace kestrow::app
