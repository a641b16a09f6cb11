/*
 * Turns sent events into hall sounds. A hook on the event bus, set from init to destroy, receives
 * each event key; the key's name selects a row, and the row's audio id goes to the audio manager
 * if the player is in the hall.
 */
#include "hall/shell/EventActionModule.h"

#include "config/rows/SharedRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/ShellFaces.h"
#include "presentation/audio/AudioManager.h"

namespace kestrow::hall {

void EventActionModule::OnInit() {
    KESTROW_PATCHABLE(EventActionModule, OnInit);
    LogicController::OnInit();
    // Kept in a member because OnDestroy hands the same observer back to RemoveSendHook.
    m_onEventSent = framework::EventManager::SentObserver::Bind<&EventActionModule::OnEventSent>(this);
    if (framework::EventManager* bus = context().events()) {
        bus->AddSendHook(m_onEventSent);
    }
}

void EventActionModule::OnDestroy() {
    KESTROW_PATCHABLE(EventActionModule, OnDestroy);
    if (framework::EventManager* bus = context().events()) {
        bus->RemoveSendHook(m_onEventSent);
    }
    LogicController::OnDestroy();
}

void EventActionModule::OnEventSent(const framework::DispatchableKeyView& key) {
    KESTROW_PATCHABLE(EventActionModule, OnEventSent, key);
    // Every event of the game passes here, battle ones included: a plain scan in table order,
    // no allocation.
    const auto* rows = config::TableEventAction::GetIntAll();
    if (rows == nullptr) {
        return;
    }
    for (const auto& [id, row] : *rows) {
        if (row->eventName == key.eventName) {
            PlayAudio(row->playAudioID);
            // Ends the scan even if this row plays nothing: with ids 0 and 12 in two rows of one
            // name, the event stays silent.
            return;
        }
    }
}

void EventActionModule::PlayAudio(std::int32_t audioID) {
    KESTROW_PATCHABLE(EventActionModule, PlayAudio, audioID);
    const IShellAccount* account = ShellAccount();
    // An id of zero or less counts as no sound, and a missing account as not in the hall.
    if (audioID <= 0 || account == nullptr || !account->isInHall()) {
        return;
    }
    if (presentation::AudioManager* audio = context().get<presentation::AudioManager>()) {
        audio->PlayUIAudio(audioID);
    }
}

}  // namespace kestrow::hall
