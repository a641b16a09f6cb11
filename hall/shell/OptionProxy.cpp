#include "hall/shell/OptionProxy.h"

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

data::OptionData* Data() {
    OptionProxy* proxy = Option::proxy();
    return proxy != nullptr ? &proxy->data : nullptr;
}

// Reads a field of the stored record, or of a fresh one without a proxy.
template <class T>
T Read(T data::OptionData::*field) {
    if (const data::OptionData* stored = Data()) {
        return stored->*field;
    }
    return data::OptionData().*field;
}

template <class T>
bool Store(T data::OptionData::*field, T value) {
    data::OptionData* stored = Data();
    if (stored == nullptr || stored->*field == value) {
        return false;
    }
    stored->*field = std::move(value);
    return true;
}

}  // namespace

presentation::Quality DeviceMaxQuality() {
    const presentation::QualityManager* manager = presentation::QualityManager::instance();
    return manager != nullptr ? manager->MaxSettings() : presentation::Quality::High;
}

void OptionProxy::OnInit() {
    KESTROW_PATCHABLE(OptionProxy, OnInit);
    Proxy::OnInit();
    data.ReadLocalData();
}

OptionProxy* Option::proxy() {
    framework::GameFacade* facade = framework::GameFacade::instance();
    return facade != nullptr ? facade->GetProxy<OptionProxy>() : nullptr;
}

float Option::musicVolume() {
    return Read(&data::OptionData::musicVolume);
}

void Option::SetMusicVolume(float value) {
    if (Data() == nullptr || Data()->musicVolume == value) {
        return;
    }
    if (presentation::AudioManager* audio = presentation::AudioManager::instance()) {
        audio->SetBkgAudioVolume(value);
    }
    Store(&data::OptionData::musicVolume, value);
}

float Option::sfxVolume() {
    return Read(&data::OptionData::sfxVolume);
}

void Option::SetSfxVolume(float value) {
    if (Data() == nullptr || Data()->sfxVolume == value) {
        return;
    }
    if (presentation::AudioManager* audio = presentation::AudioManager::instance()) {
        audio->SetSfxAudioVolume(value);
    }
    Store(&data::OptionData::sfxVolume, value);
}

float Option::moveSensitivityValue() {
    return Read(&data::OptionData::moveSensitivity);
}
void Option::SetMoveSensitivityValue(float value) {
    Store(&data::OptionData::moveSensitivity, value);
}
float Option::aimSensitivityValue() {
    return Read(&data::OptionData::aimSensitivity);
}
void Option::SetAimSensitivityValue(float value) {
    Store(&data::OptionData::aimSensitivity, value);
}
float Option::sniperSensitivityValue() {
    return Read(&data::OptionData::sinperSensitivity);
}
void Option::SetSniperSensitivityValue(float value) {
    Store(&data::OptionData::sinperSensitivity, value);
}
float Option::assistSensitivityValue() {
    return Read(&data::OptionData::assistSensitivity);
}
void Option::SetAssistSensitivityValue(float value) {
    Store(&data::OptionData::assistSensitivity, value);
}

std::optional<Quality> Option::storedQuality() {
    const std::string stored = Read(&data::OptionData::quality);
    for (const auto& [name, value] : kQualityNames) {
        if (name == stored) {
            return value;
        }
    }
    return std::nullopt;
}

Quality Option::quality() {
    return storedQuality().value_or(DeviceMaxQuality());
}

void Option::SetQuality(Quality value) {
    const data::OptionData* stored = Data();
    if (stored == nullptr || stored->quality == NameOf(value)) {
        return;
    }
    if (presentation::QualityManager* manager = presentation::QualityManager::instance()) {
        manager->SetQuality(value, true, true);
    }
    SetQualityDataOnly(value);
}

void Option::SetQualityDataOnly(Quality value) {
    Store(&data::OptionData::quality, std::string(NameOf(value)));
}

std::string Option::language() {
    return Read(&data::OptionData::language);
}

void Option::SetLanguage(std::string_view value) {
    const data::OptionData* stored = Data();
    if (stored == nullptr || stored->language == value) {
        return;
    }
    if (app::Localization* localization = app::Localization::instance()) {
        localization->SetLanguage(std::string(value));
    }
    Store(&data::OptionData::language, std::string(value));
}

bool Option::assist() {
    return Read(&data::OptionData::assist);
}
void Option::SetAssist(bool value) {
    Store(&data::OptionData::assist, value);
}
bool Option::quickAim() {
    return Read(&data::OptionData::quickAim);
}
void Option::SetQuickAim(bool value) {
    Store(&data::OptionData::quickAim, value);
}
bool Option::autoFire() {
    return Read(&data::OptionData::autoFire);
}

void Option::SetAutoFire(bool value) {
    if (Store(&data::OptionData::autoFire, value)) {
        WriteLocalData();
    }
}

void Option::WriteLocalData() {
    if (const data::OptionData* stored = Data()) {
        stored->WriteLocalData();
    }
}

}  // namespace kestrow::hall
