#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kestrow::data {

// The player's settings, kept on the device in one file of the local data store. Volumes and
// sensitivities are fractions from 0 to 1.
class OptionData {
public:
    // The defaults: volumes 0.5, the rest from the constants table and the device's language.
    OptionData();

    float musicVolume = 0.5f;
    float sfxVolume = 0.5f;
    float moveSensitivity = 0.0f;
    float aimSensitivity = 0.0f;
    float sinperSensitivity = 0.0f;
    float assistSensitivity = 0.0f;
    std::string quality;
    std::string language;
    bool assist = false;
    bool autoFire = false;
    bool quickAim = false;

    // "Option/Option_{0}.json" with the constant optionConfigVersion; a version of other
    // characters than [A-Za-z0-9._-], or holding "..", is not used (logged).
    static std::string recordFileName();
    // The file name of a version text, as above.
    static std::string RecordFileName(std::string_view version);

    // A missing file changes nothing; a file that is not an options file is reported once and
    // leaves the defaults, and the next write replaces it. Values out of range are clamped.
    void ReadLocalData();
    void WriteLocalData() const;

    // The options of a file's text over the defaults; none when it is not an options file.
    // Members of the wrong type keep their defaults and set `damaged`.
    static std::optional<OptionData> ParseFile(std::string_view text, bool* damaged = nullptr);
    static std::optional<OptionData> ParseDocument(const nlohmann::json& document, bool* damaged = nullptr);
    nlohmann::ordered_json ToDocument() const;

    bool operator==(const OptionData&) const = default;

private:
    // Keeps every value inside what the options mean; true when one had to change.
    bool Clamp();
};

}  // namespace kestrow::data
