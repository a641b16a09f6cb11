/*
 * Loads, checks and saves the player's settings as one JSON file whose name carries a configured
 * version. Reading starts from an OptionData built with its defaults, lays the document's members
 * over it, clamps the result and only then replaces the current object. Writing turns the fields
 * back into a document under the same member names. Both directions go through
 * LocalDataUtil::handler() and do nothing but note the missing service while it is null.
 */
#include "data/option/OptionData.h"

#include <algorithm>
#include <array>

#include "app/text/Localization.h"
#include "config/constants/CommonConfig.h"
#include "data/base/JsonMembers.h"
#include "data/base/MissingService.h"
#include "framework/log/LogComponent.h"
#include "framework/storage/LocalDataUtil.h"

namespace kestrow::data {
namespace {

using framework::IO::LocalDataUtil;

// Clamp() compares quality with these texts exactly, case included.
constexpr std::array<std::string_view, 4> kQualities = {"", "Low", "Middle", "High"};

// A version text that names a file inside the options folder and nothing else.
bool IsSafeVersion(std::string_view version) {
    // Slashes and colons are refused, so a version cannot lead into another folder. Single dots
    // pass, as in "1.2.0", while the separate search refuses "..".
    const bool charactersOk = std::ranges::all_of(version, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
    return charactersOk && version.find("..") == std::string_view::npos;
}

// Returns whether the value moved: 1.3 becomes 1 and gives true, 0.4 stays and gives false.
bool ClampFraction(float& value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    const bool changed = clamped != value;
    value = clamped;
    return changed;
}

}  // namespace

OptionData::OptionData()
    : moveSensitivity(config::CommonConfig::optionMoveSensitivity()),
      aimSensitivity(config::CommonConfig::optionAimSensitivity()),
      sinperSensitivity(config::CommonConfig::optionSniperSensitivity()),
      assistSensitivity(config::CommonConfig::optionAssistSensitivity()),
      language(app::Localization::GetDefaultLangID()),
      assist(config::CommonConfig::optionAssist()),
      autoFire(config::CommonConfig::optionAutoFire()),
      quickAim(config::CommonConfig::optionQuickAim()) {}

std::string OptionData::recordFileName() {
    return RecordFileName(config::CommonConfig::optionConfigVersion());
}

std::string OptionData::RecordFileName(std::string_view version) {
    if (!IsSafeVersion(version)) {
        ReportOnce("option file version",
                   "optionConfigVersion \"" + std::string(version) +
                       "\" is not a plain file name part: the options file is Option/Option_.json");
        return "Option/Option_.json";
    }
    return "Option/Option_" + std::string(version) + ".json";
}

bool OptionData::Clamp() {
    bool changed = false;
    // A new fraction option has to be added to this list, or it is loaded unclamped.
    for (float* value : {&musicVolume, &sfxVolume, &moveSensitivity, &aimSensitivity, &sinperSensitivity,
                         &assistSensitivity}) {
        changed |= ClampFraction(*value);
    }
    if (std::ranges::find(kQualities, quality) == kQualities.end()) {
        quality.clear();
        changed = true;
    }
    return changed;
}

// Starts from a default-built object, so a member that cannot be read leaves its default. For a
// document that is not an object `damaged` is not written, so the caller has to initialise it.
std::optional<OptionData> OptionData::ParseDocument(const nlohmann::json& document, bool* damaged) {
    if (!document.is_object()) {
        return std::nullopt;
    }
    bool bad = false;
    OptionData options;
    ReadMember(document, "musicVolume", options.musicVolume, bad);
    ReadMember(document, "sfxVolume", options.sfxVolume, bad);
    ReadMember(document, "moveSensitivity", options.moveSensitivity, bad);
    ReadMember(document, "aimSensitivity", options.aimSensitivity, bad);
    ReadMember(document, "sinperSensitivity", options.sinperSensitivity, bad);
    ReadMember(document, "assistSensitivity", options.assistSensitivity, bad);
    ReadMember(document, "quality", options.quality, bad);
    ReadMember(document, "language", options.language, bad);
    ReadMember(document, "assist", options.assist, bad);
    ReadMember(document, "autoFire", options.autoFire, bad);
    ReadMember(document, "quickAim", options.quickAim, bad);
    // Clamping counts as damage too: a musicVolume of 2 loads as 1 and is flagged.
    bad |= options.Clamp();
    if (damaged != nullptr) {
        *damaged = bad;
    }
    return options;
}

std::optional<OptionData> OptionData::ParseFile(std::string_view text, bool* damaged) {
    // The false turns exceptions off; malformed text comes back as a discarded value instead.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return std::nullopt;
    }
    return ParseDocument(document, damaged);
}

void OptionData::ReadLocalData() {
    if (LocalDataUtil::handler() == nullptr) {
        NoteMissingService("local data store");
        return;
    }
    const std::string file = recordFileName();
    if (!LocalDataUtil::ExistsFile(file)) {
        return;
    }
    const auto document = LocalDataUtil::handler()->GetDocument(file);
    bool damaged = false;
    // Parsed into a separate object, so a rejected document leaves the current values as they
    // were.
    auto parsed = document ? ParseDocument(*document, &damaged) : std::nullopt;
    if (!parsed) {
        framework::LogComponent::LogException(nullptr, "{0} is not an options file: the defaults stay", file);
        return;
    }
    if (damaged) {
        framework::LogComponent::LogException(
            nullptr, "{0} has options of the wrong type or out of range: read as defaults or clamped", file);
    }
    *this = std::move(*parsed);
}

// The member names must match those in ParseDocument(), "sinperSensitivity" included: a name
// changed on one side leaves saved values unread. ordered_json keeps the members in the order set
// here.
nlohmann::ordered_json OptionData::ToDocument() const {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["musicVolume"] = musicVolume;
    document["sfxVolume"] = sfxVolume;
    document["moveSensitivity"] = moveSensitivity;
    document["aimSensitivity"] = aimSensitivity;
    document["sinperSensitivity"] = sinperSensitivity;
    document["assistSensitivity"] = assistSensitivity;
    document["quality"] = quality;
    document["language"] = language;
    document["assist"] = assist;
    document["autoFire"] = autoFire;
    document["quickAim"] = quickAim;
    return document;
}

void OptionData::WriteLocalData() const {
    if (LocalDataUtil::handler() == nullptr) {
        NoteMissingService("local data store");
        return;
    }
    // The store writes through a temporary file and a rename: a failed write keeps the old file.
    LocalDataUtil::handler()->SetOrderedDocument(recordFileName(), ToDocument());
}

}  // namespace kestrow::data
