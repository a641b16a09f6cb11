#pragma once
// The game knowledge the authored graphs cannot hold, asked by the operations of both graphs:
// the hall control a step points at, whether an awaited event has in effect happened already,
// whether an awaited requirement holds after a reconnect, and whether a step may be skipped.
// A module, row or item it does not know answers null, NormalEvent, false or no change.

#include <functional>
#include <string_view>

#include "app/util/CommonHelper.h"
#include "engine/GameObject.h"
#include "framework/registry/Context.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/ops/OperationHost.h"

namespace kestrow::tutorial {

class JumpToStep2Operation;

struct TutorialQueries {
    // Also handed to `doneCallback` when one is given.
    static engine::GameObject* GetGameObjectInModule(
        const framework::Context& context, std::string_view targetModuleID, std::string_view param,
        FindObjectType findObjectType, const std::function<void(engine::GameObject*)>& doneCallback = {});
    // Sets op.canJump for the modules it knows; leaves it for the others.
    static void JumpToStep(const framework::Context& context, JumpToStep2Operation& op);
    static EventNameType GetWaitForEventValue(const framework::Context& context, std::string_view eventName,
                                              std::string_view filter, app::ConditionType conditionType,
                                              app::EParamType paramType, EWaitForEventType waitEventType);
    static bool Check_Reconnect_Require_Success(const framework::Context& context, std::string_view eventName,
                                                std::string_view filter, app::ConditionType conditionType);
};

}  // namespace kestrow::tutorial
