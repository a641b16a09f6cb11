#pragma once

#include <cstdint>

#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// Lets a tutorial step ask for a proxy's request by its message id ("Event.Tutorial.Send_Message");
// only the seven-day bonus list is asked for this way.
class EventForProxyModule : public framework::LogicController {
public:
    EventForProxyModule() { KESTROW_PATCHABLE_CONSTRUCTOR(EventForProxyModule); }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)

    void OnSendNetworkMessage(std::int32_t msgID);
};

}  // namespace kestrow::hall
