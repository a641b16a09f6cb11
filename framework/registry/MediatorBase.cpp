/*
 * Ties a controller to one view through two links: a handle to the view here and a raw owner
 * pointer in the view. Whichever side goes first clears the other's link, so later calls find
 * null. Opening and closing act only on a real change of the active state, while UI events arrive
 * by name and run the handler registered under it.
 */
#include "framework/registry/MediatorBase.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace kestrow::framework {

MediatorBase::MediatorBase(ViewBase* view) : m_view(view) {
    // Taken at once, so a mediator that Creates another in its own constructor starts clean.
    const std::string* building = std::exchange(s_buildingType, nullptr);
    // Also null for a mediator constructed directly inside another's constructor, since the outer
    // one has already taken the name.
    if (building == nullptr) {
        throw InvalidOperationError("A mediator is built with MediatorBase::Create, not directly");
    }
    if (view == nullptr) {
        throw NullReferenceError("View is Null :" + *building);
    }
    view->m_owner = this;
    // A template's close control routes "Close" to every screen; Close is virtual, so the stack
    // screens pop themselves.
    RegisterUIHandler("Close", [this](UIArgs) { Close(); });
}

MediatorBase::~MediatorBase() {
    // The owner is compared because a mediator built later on the same view overwrites m_owner,
    // and that link must survive this destructor.
    if (ViewBase* view = m_view.Get(); view != nullptr && view->m_owner == this) {
        view->m_owner = nullptr;
    }
}

void MediatorBase::DetachView(ViewBase* view) {
    if (m_view.Get() == view) {
        m_view.Reset();
    }
}

bool MediatorBase::IsActive() const {
    const ViewBase* view = m_view.Get();
    return view != nullptr && view->enabled() && view->gameObject().activeInHierarchy();
}

void MediatorBase::Open(const Body& data) {
    // An already active view skips OnOpen as well, so the new data is dropped.
    if (IsActive()) {
        return;
    }
    ViewBase* view = m_view.Get();
    if (view == nullptr) {
        engine::LogError("Open of module '" + ID() + "' whose view is gone");
        return;
    }
    view->Open();
    OnOpen(data);
    // OnOpen may have closed or destroyed the view again.
    view = m_view.Get();
    if (view == nullptr) {
        return;
    }
    // OnOpen mode only marks the view dirty, leaving the redraw to its next Update;
    // OnOpenImmediate redraws before this call returns.
    switch (view->invalidateOnOpenMode) {
        case InvalidateOnOpenMode::OnOpen:
            view->Invalidate();
            break;
        case InvalidateOnOpenMode::OnOpenImmediate:
            view->InvalidateNow();
            break;
        case InvalidateOnOpenMode::None:
            break;
    }
}

void MediatorBase::Close() {
    if (!IsActive()) {
        return;
    }
    m_view.Get()->Close();
    OnClosed();
}

bool MediatorBase::Invoke(std::string_view methodName, UIArgs args) {
    auto it = m_uiHandlers.find(methodName);
    if (it == m_uiHandlers.end()) {
        const ViewBase* view = viewComponent();
        const std::string templateName = view == nullptr        ? std::string("?")
                                         : view->Name().empty() ? view->gameObject().name()
                                                                : view->Name();
        engine::LogError("Module '" + ID() + "' has no UI handler named '" + std::string(methodName) +
                         "' (called from the template " + templateName + ")");
        return false;
    }
    const UIHandler handler = it->second;  // the handler may register others
    handler(args);
    return true;
}

bool MediatorBase::HasUIHandler(std::string_view methodName) const {
    return m_uiHandlers.find(methodName) != m_uiHandlers.end();
}

// A repeated name replaces the earlier handler, so a derived constructor can register its own
// "Close" over the default one.
void MediatorBase::RegisterUIHandler(std::string name, UIHandler handler) {
    m_uiHandlers.insert_or_assign(std::move(name), std::move(handler));
}

bool MediatorBase::IsReady() const {
    const ViewBase* view = m_view.Get();
    return view != nullptr && view->IsReady();
}

void MediatorBase::OnDestroy() {
    ControllerBase::OnDestroy();
    if (ViewBase* view = m_view.Get()) {
        // Cleared before the object is destroyed, so that ~ViewBase doesn't call back into
        // DetachView.
        view->m_owner = nullptr;
        engine::GameObject& object = view->gameObject();
        object.SetActive(false);
        engine::Object::DestroyImmediate(&object);
    }
    m_view.Reset();
}

}  // namespace kestrow::framework
