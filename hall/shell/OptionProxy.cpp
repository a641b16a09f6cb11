/*
 * Reads and changes the player's settings in the record that the registered OptionProxy holds,
 * looking that proxy up through the context on every access. Setters for volumes, quality and
 * language compare with the stored value first, pass a new one to the matching service and store
 * it last. The remaining setters only touch the record in memory. The file is read once the proxy
 * is initialised, and WriteLocalData sends the record back to it.
 */
#include "hall/shell/OptionProxy.h"

#include "data/base/TutorialFacts.h"

#include <array>
#include <utility>

#include "app/text/Localization.h"
#include "framework/registry/GameFacade.h"
#include "presentation/PresentationServices.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::hall {
namespace {

using presentation::Quality;

// Both directions between level and text use this table. A level without an entry would be stored
// as an empty name and then read back as the device's maximum, so a new level needs a row here.
constexpr std::array<std::pair<std::string_view, Quality>, 3> kQualityNames = {
    {{"Low", Quality::Low}, {"Middle", Quality::Middle}, {"High", Quality::High}}};

std::string_view NameOf(Quality level) {
    for (const auto& [name, value] : kQualityNames) {
        if (value == level) {
            return name;
        }
    }
    return {};
}

}  // namespace

presentation::Quality DeviceMaxQuality(const framework::Context& context) {
    const presentation::QualityManager* manager = context.get<presentation::QualityManager>();
    return manager != nullptr ? manager->MaxSettings() : presentation::Quality::High;
}

void OptionProxy::OnInit() {
    KESTROW_PATCHABLE(OptionProxy, OnInit);
    HallFeatureProxy::OnInit();
    data.ReadLocalData();
}

OptionProxy* Option::proxy() const {
    return m_context.proxy<OptionProxy>();
}

data::OptionData* Option::Data() const {
    OptionProxy* proxy = this->proxy();
    return proxy != nullptr ? &proxy->data : nullptr;
}

// The result is a copy, which matters in the fallback: the fresh record is a temporary that dies
// when the function returns.
template <class T>
T Option::Read(T data::OptionData::*field) const {
    if (const data::OptionData* stored = Data()) {
        return stored->*field;
    }
    return data::OptionData().*field;
}

// True means that the record really changed. A missing record and an equal value both give false,
// and SetAutoFire relies on this to write the file only after a change.
template <class T>
bool Option::Store(T data::OptionData::*field, T value) const {
    data::OptionData* stored = Data();
    if (stored == nullptr || stored->*field == value) {
        return false;
    }
    stored->*field = std::move(value);
    return true;
}

float Option::musicVolume() const {
    return Read(&data::OptionData::musicVolume);
}

// The comparison is exact and comes before the audio call, so an unchanged volume never reaches
// the manager. Without an audio manager the value is still stored.
void Option::SetMusicVolume(float value) const {
    if (Data() == nullptr || Data()->musicVolume == value) {
        return;
    }
    if (presentation::AudioManager* audio = m_context.get<presentation::AudioManager>()) {
        audio->SetBkgAudioVolume(value);
    }
    Store(&data::OptionData::musicVolume, value);
}

float Option::sfxVolume() const {
    return Read(&data::OptionData::sfxVolume);
}

void Option::SetSfxVolume(float value) const {
    if (Data() == nullptr || Data()->sfxVolume == value) {
        return;
    }
    if (presentation::AudioManager* audio = m_context.get<presentation::AudioManager>()) {
        audio->SetSfxAudioVolume(value);
    }
    Store(&data::OptionData::sfxVolume, value);
}

float Option::moveSensitivityValue() const {
    return Read(&data::OptionData::moveSensitivity);
}
void Option::SetMoveSensitivityValue(float value) const {
    Store(&data::OptionData::moveSensitivity, value);
}
float Option::aimSensitivityValue() const {
    return Read(&data::OptionData::aimSensitivity);
}
void Option::SetAimSensitivityValue(float value) const {
    Store(&data::OptionData::aimSensitivity, value);
}
float Option::sniperSensitivityValue() const {
    return Read(&data::OptionData::sinperSensitivity);
}
void Option::SetSniperSensitivityValue(float value) const {
    Store(&data::OptionData::sinperSensitivity, value);
}
float Option::assistSensitivityValue() const {
    return Read(&data::OptionData::assistSensitivity);
}
void Option::SetAssistSensitivityValue(float value) const {
    Store(&data::OptionData::assistSensitivity, value);
}

// The match is exact and respects case: "High" gives High, while "high" or an empty name gives
// nullopt.
std::optional<Quality> Option::storedQuality() const {
    const std::string stored = Read(&data::OptionData::quality);
    for (const auto& [name, value] : kQualityNames) {
        if (name == stored) {
            return value;
        }
    }
    return std::nullopt;
}

// Only the fallback follows the device limit. A stored High is returned as High even where the
// device's maximum is Middle.
Quality Option::quality() const {
    return storedQuality().value_or(DeviceMaxQuality(m_context));
}

// Compares with the stored name, not with quality(). With an empty name on a device whose maximum
// is High, quality() already says High, yet setting High still applies it and records the name.
void Option::SetQuality(Quality value) const {
    const data::OptionData* stored = Data();
    if (stored == nullptr || stored->quality == NameOf(value)) {
        return;
    }
    if (presentation::QualityManager* manager = m_context.get<presentation::QualityManager>()) {
        manager->SetQuality(value, true, true);
    }
    SetQualityDataOnly(value);
}

// The name is turned into a std::string because Store deduces T from both arguments, and a
// string_view would conflict with the type of the field.
void Option::SetQualityDataOnly(Quality value) const {
    Store(&data::OptionData::quality, std::string(NameOf(value)));
}

std::string Option::language() const {
    return Read(&data::OptionData::language);
}

void Option::SetLanguage(std::string_view value) const {
    const data::OptionData* stored = Data();
    if (stored == nullptr || stored->language == value) {
        return;
    }
    if (app::Localization* localization = m_context.get<app::Localization>()) {
        localization->SetLanguage(std::string(value));
    }
    Store(&data::OptionData::language, std::string(value));
}

bool Option::assist() const {
    return Read(&data::OptionData::assist);
}
void Option::SetAssist(bool value) const {
    Store(&data::OptionData::assist, value);
}
bool Option::quickAim() const {
    // The tutorial may forbid quick aim while it teaches the sight; the stored choice stays.
    const auto* tutorial = app::FindFace<const data::ITutorialFacts>(m_context.registryOrNull());
    if (tutorial != nullptr && !tutorial->canQuickAim()) {
        return false;
    }
    return Read(&data::OptionData::quickAim);
}
// Changes the stored choice even while the tutorial holds quick aim off, so quickAim() may go on
// returning false after true was set.
void Option::SetQuickAim(bool value) const {
    Store(&data::OptionData::quickAim, value);
}
bool Option::autoFire() const {
    return Read(&data::OptionData::autoFire);
}

void Option::SetAutoFire(bool value) const {
    if (Store(&data::OptionData::autoFire, value)) {
        WriteLocalData();
    }
}

void Option::WriteLocalData() const {
    if (const data::OptionData* stored = Data()) {
        stored->WriteLocalData();
    }
}

}  // namespace kestrow::hall
