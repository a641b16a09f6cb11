/*
 * Forwards a view's UI events to its owning mediator and redraws on demand: Invalidate sets a
 * dirty flag, which the next Update turns into one Refresh. Without an owner, events are reported
 * as unhandled.
 */
#include "framework/registry/ViewBase.h"

#include "framework/registry/GameFacade.h"

#include "engine/GameObject.h"
#include "framework/registry/MediatorBase.h"

namespace kestrow::framework {

Context ViewBase::context() const {
    if (m_owner != nullptr) {
        return m_owner->context();
    }
    return ContextOf(*this);
}

ViewBase::~ViewBase() {
    if (m_owner != nullptr) {
        m_owner->DetachView(this);
    }
}

bool ViewBase::OnEvent(std::string_view sender, UIArgs args) {
    return m_owner != nullptr && m_owner->Invoke(sender, args);
}

bool ViewBase::HandlesEvent(std::string_view sender) {
    return m_owner != nullptr && m_owner->HasUIHandler(sender);
}

void ViewBase::InvalidateNow() {
    m_isDirty = false;
    Refresh();
}

void ViewBase::Open() {
    gameObject().SetActive(true);
}
void ViewBase::Close() {
    gameObject().SetActive(false);
}

void ViewBase::SetName(std::string name) {
    m_viewName = name;
    gameObject().SetName(std::move(name));
}

void ViewBase::Update() {
    // The flag is cleared before Refresh, so an Invalidate made during Refresh or OnUpdate stays
    // set and redraws on the next Update.
    if (m_isDirty) {
        m_isDirty = false;
        Refresh();
    }
    OnUpdate();
    if (onUpdate) {
        onUpdate();
    }
}

}  // namespace kestrow::framework
