/*
 * Plays the sound id that matches the control's current sound type through the AudioManager; a
 * type other than Normal or Disable, or an absent manager, gives silence.
 */
#include "presentation/audio/UIPlaySound.h"

#include "framework/registry/GameFacade.h"

#include "presentation/audio/AudioManager.h"

namespace kestrow::presentation {

void UIPlaySound::Play() {
    int id = NONE_AUDIO_ID;
    if (m_soundType == app::UISoundType::Normal) {
        id = m_audioID;
    } else if (m_soundType == app::UISoundType::Disable) {
        id = m_disableAudioID;
    }
    AudioManager* audio = framework::ContextOf(*this).get<AudioManager>();
    if (id != NONE_AUDIO_ID && audio != nullptr) {
        audio->PlayUIAudio(id);
    }
}

void UIPlaySound::OnEnable() {
    // Enabling uses the same choice as a click, so a control in the Disable state plays its
    // disable sound here.
    if (playOnEnable) {
        Play();
    }
}

}  // namespace kestrow::presentation
