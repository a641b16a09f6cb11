#pragma once
// Plays the configured UI sound of every event sent while the player is in the hall: each sent
// event's name is looked up in the event action rows, the first row in table order wins.

#include <cstdint>

#include "framework/events/EventManager.h"
#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

class EventActionModule : public framework::LogicController {
public:
    EventActionModule() { KESTROW_PATCHABLE_CONSTRUCTOR(EventActionModule); }

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)
    KESTROW_BASE_CALL(framework::LogicController, OnDestroy)

    void OnEventSent(const framework::DispatchableKeyView& key);
    void PlayAudio(std::int32_t audioID);

private:
    framework::EventManager::SentObserver m_onEventSent;
};

}  // namespace kestrow::hall
