/*
 * Holds two sound ids and a sound type for a control, and plays the matching id on a pointer
 * click, on enabling when playOnEnable is set, or on a direct Play call. The setters only store
 * values, so a change is heard from the next Play on.
 */
#pragma once
// The click sound of an interface control, by sound id, through the sound manager.

#include "app/base/UISound.h"
#include "engine/Component.h"
#include "engine/ui/EventData.h"

namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::presentation {

void RegisterPresentationTemplateTypes(engine::templates::TemplateTypes& types);

class UIPlaySound final : public engine::Cloneable<UIPlaySound>,
                          public app::IUISound,
                          public engine::ui::IPointerClickHandler {
public:
    static constexpr int CUSTOM = -1;
    // Play treats this id as no sound and never passes it to the manager.
    static constexpr int NONE_AUDIO_ID = 0;
    static constexpr int CLICK_AUDIO_ID = 1;

    bool playOnEnable = false;

    int audioID() const { return m_audioID; }
    void SetAudioID(int id) { m_audioID = id; }
    int disableAudioID() const { return m_disableAudioID; }
    void SetDisableAudioID(int id) { m_disableAudioID = id; }

    void Play() override;
    app::UISoundType soundType() const override { return m_soundType; }
    void SetSoundType(app::UISoundType type) override { m_soundType = type; }
    // A pointer click on the control itself.
    void OnPointerClick(engine::ui::PointerEventData&) override { Play(); }

protected:
    void OnEnable() override;

private:
    friend void RegisterPresentationTemplateTypes(engine::templates::TemplateTypes& types);

    int m_audioID = CLICK_AUDIO_ID;
    // Starts at no sound, so a control switched to Disable stays silent until SetDisableAudioID
    // gives it an id.
    int m_disableAudioID = NONE_AUDIO_ID;
    app::UISoundType m_soundType = app::UISoundType::Normal;
};

}  // namespace kestrow::presentation
