#pragma once
// The player's settings: the record held by its proxy, the facade every reader and writer goes
// through (its setters apply volumes, quality and language at once), and the options screen.

#include <optional>
#include <string>
#include <string_view>

#include "app/base/Proxy.h"
#include "data/option/OptionData.h"
#include "presentation/quality/Quality.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// The device's highest quality; High while no quality manager is registered.
presentation::Quality DeviceMaxQuality();

class OptionProxy : public app::Proxy {
public:
    // The defaults, read from the constants: the tables are loaded before the proxy is made.
    OptionProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(OptionProxy); }

    // Reads the options file over the defaults.
    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)

    data::OptionData data;
};

// The settings as the game reads and changes them. Apart from autoFire, a change stays in memory
// until the options screen closes and writes the file. Without a registered proxy reads give the
// defaults of a fresh record and writes are dropped.
class Option {
public:
    static OptionProxy* proxy();

    static float musicVolume();
    static void SetMusicVolume(float value);
    static float sfxVolume();
    static void SetSfxVolume(float value);
    static float moveSensitivityValue();
    static void SetMoveSensitivityValue(float value);
    static float aimSensitivityValue();
    static void SetAimSensitivityValue(float value);
    static float sniperSensitivityValue();
    static void SetSniperSensitivityValue(float value);
    static float assistSensitivityValue();
    static void SetAssistSensitivityValue(float value);

    // The stored level; an empty or unknown name reads as the device's highest allowed level.
    static presentation::Quality quality();
    // The stored level; none when the name is empty or names no level.
    static std::optional<presentation::Quality> storedQuality();
    // Applies the level (beyond the device's limit too) when it differs, then stores it.
    static void SetQuality(presentation::Quality value);
    // Stores the level without applying it.
    static void SetQualityDataOnly(presentation::Quality value);

    static std::string language();
    // Switches the language service when the id differs, then stores it.
    static void SetLanguage(std::string_view value);

    static bool assist();
    static void SetAssist(bool value);
    static bool quickAim();
    static void SetQuickAim(bool value);
    static bool autoFire();
    // Writes the options file at once when the value changed.
    static void SetAutoFire(bool value);

    // Writes the options file.
    static void WriteLocalData();
};

}  // namespace kestrow::hall
