/*
 * Ties a robot-debug viewer to the module's lifetime. OnInit subscribes to the gameplay-entry
 * event and registers the module as the receiver of debug packets; the event then builds the
 * viewer object, and UpdateDebugInfo forwards packets to it. OnDestroy undoes all of this before
 * the base class shuts down.
 */
#include "diagnostics/RobotDebugModule.h"

#if KESTROW_DEVELOPER_TOOLS

#include "app/events/EventNames.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::diagnostics {

void RobotDebugModule::OnInit() {
    KESTROW_PATCHABLE(RobotDebugModule, OnInit);
    LogicController::OnInit();
    if (auto* events = context().events()) {
        events->RegisterT<bool>(app::event::names::Battle::Login::ENTER_GAMEPLAY, m_onEnter);
    }
    // The registered pointer shares m_alive's count but points at this module, so releasing it
    // never deletes the module.
    m_alive = std::make_shared<int>(0);
    data::SetRobotDebugViewer(
        context().registryOrNull(),
        std::shared_ptr<data::IRobotDebugViewer>(m_alive, static_cast<data::IRobotDebugViewer*>(this)));
}

void RobotDebugModule::OnDestroy() {
    KESTROW_PATCHABLE(RobotDebugModule, OnDestroy);
    if (auto* events = context().events()) {
        events->UnRegisterT<bool>(app::event::names::Battle::Login::ENTER_GAMEPLAY, m_onEnter);
    }
    // Another module may have registered since; only this one's own entry is cleared.
    if (data::FindRobotDebugViewer(context().registryOrNull()) == this) {
        data::SetRobotDebugViewer(context().registryOrNull(), {});
    }
    m_alive.reset();
    if (RobotInfoDebugger* old = m_viewer.Get()) {
        engine::Object::Destroy(&old->gameObject());
    }
    LogicController::OnDestroy();
}

void RobotDebugModule::OnEnterGameplay(const bool& begun) {
    KESTROW_PATCHABLE(RobotDebugModule, OnEnterGameplay, begun);
    // One viewer per room: the previous room's goes, whatever the payload says.
    if (RobotInfoDebugger* old = m_viewer.Get()) {
        engine::Object::Destroy(&old->gameObject());
    }
    m_viewer = engine::GameObject::Create(kViewerName).AddComponent<RobotInfoDebugger>();
}

void RobotDebugModule::UpdateDebugInfo(const message::SCP_SendRobotDebugInfo& msg) {
    KESTROW_PATCHABLE(RobotDebugModule, UpdateDebugInfo, msg);
    RobotInfoDebugger* current = m_viewer.Get();
    // The handle can still yield a viewer whose destruction has been requested, so that is tested
    // apart from null.
    if (current != nullptr && current->started() && !current->IsDestroyRequested()) {
        current->UpdateDebugInfo(msg);
    }
}

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
