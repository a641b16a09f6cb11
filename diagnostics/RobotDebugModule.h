#pragma once
// Makes one robot viewer per battle room entry and hands it the battle's robot-debug packets:
// each entry replaces the previous viewer (so an old one's end can never clear the new one), and
// packets that arrive before the viewer has started are dropped. Developer builds only.

#if KESTROW_DEVELOPER_TOOLS

#include <memory>

#include "data/battle/RobotDebugViewer.h"
#include "diagnostics/RobotInfoDebugger.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::diagnostics {

class RobotDebugModule : public framework::LogicController, public data::IRobotDebugViewer {
public:
    static constexpr const char* kViewerName = "RobotInfoDebugger";

    RobotDebugModule() { KESTROW_PATCHABLE_CONSTRUCTOR(RobotDebugModule); }

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)
    KESTROW_BASE_CALL(framework::LogicController, OnDestroy)

    void OnEnterGameplay(const bool& begun);
    void UpdateDebugInfo(const message::SCP_SendRobotDebugInfo& msg) override;
    // The viewer of the current room, or null.
    RobotInfoDebugger* viewer() const {
        KESTROW_PATCHABLE(RobotDebugModule, viewer);
        return m_viewer.Get();
    }

private:
    engine::Handle<RobotInfoDebugger> m_viewer;
    std::shared_ptr<int> m_alive;  // the registry's handle to this face reads empty once it is reset
    framework::Callback<const bool&> m_onEnter{[this](const bool& begun) { OnEnterGameplay(begun); }};
};

}  // namespace kestrow::diagnostics

#endif  // KESTROW_DEVELOPER_TOOLS
