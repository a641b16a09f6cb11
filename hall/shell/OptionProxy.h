#pragma once
// The player's settings: the record held by its proxy, the facade every reader and writer goes
// through (its setters apply volumes, quality and language at once), and the options screen.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/option/OptionData.h"
#include "framework/registry/Context.h"
#include "hall/shell/HallFeatureProxy.h"
#include "presentation/quality/Quality.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// The device's highest quality; High while the client has no quality manager.
presentation::Quality DeviceMaxQuality(const framework::Context& context);

class OptionProxy : public HallFeatureProxy {
public:
    // The defaults, read from the constants: the tables are loaded before the proxy is made.
    OptionProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(OptionProxy); }

    // Reads the options file over the defaults.
    void OnInit() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)

    data::OptionData data;
};

// The settings of one client as the game reads and changes them, over the proxy and services of
// the context it is made with (a cheap value: make one where it is used). Apart from autoFire, a
// change stays in memory until the options screen closes and writes the file. Without a
// registered proxy reads give the defaults of a fresh record and writes are dropped.
class Option {
public:
    explicit Option(framework::Context context) : m_context(std::move(context)) {}

    OptionProxy* proxy() const;

    float musicVolume() const;
    void SetMusicVolume(float value) const;
    float sfxVolume() const;
    void SetSfxVolume(float value) const;
    float moveSensitivityValue() const;
    void SetMoveSensitivityValue(float value) const;
    float aimSensitivityValue() const;
    void SetAimSensitivityValue(float value) const;
    float sniperSensitivityValue() const;
    void SetSniperSensitivityValue(float value) const;
    float assistSensitivityValue() const;
    void SetAssistSensitivityValue(float value) const;

    // The stored level; an empty or unknown name reads as the device's highest allowed level.
    presentation::Quality quality() const;
    // The stored level; none when the name is empty or names no level.
    std::optional<presentation::Quality> storedQuality() const;
    // Applies the level (beyond the device's limit too) when it differs, then stores it.
    void SetQuality(presentation::Quality value) const;
    // Stores the level without applying it.
    void SetQualityDataOnly(presentation::Quality value) const;

    std::string language() const;
    // Switches the language service when the id differs, then stores it.
    void SetLanguage(std::string_view value) const;

    bool assist() const;
    void SetAssist(bool value) const;
    bool quickAim() const;
    void SetQuickAim(bool value) const;
    bool autoFire() const;
    // Writes the options file at once when the value changed.
    void SetAutoFire(bool value) const;

    // Writes the options file.
    void WriteLocalData() const;

private:
    data::OptionData* Data() const;
    // Reads a field of the stored record, or of a fresh one without a proxy.
    template <class T>
    T Read(T data::OptionData::*field) const;
    template <class T>
    bool Store(T data::OptionData::*field, T value) const;

    framework::Context m_context;
};

}  // namespace kestrow::hall
