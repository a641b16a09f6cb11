/*
 * Converts a control's layout to ordered JSON and back, builds the path of its file, and
 * implements the service that holds layouts for one registry. Text goes through ParseCustomUIData
 * into ReadCustomUIDocument, which checks the whole object before a layout leaves it. Load and
 * Store share a cache keyed by path, so a Load after a Store returns the stored layout without
 * reading the file. Published layouts sit in a separate map keyed by control id, which neither
 * Load nor Store touches: a caller has to Put.
 */
#include "battle/hud/CustomUIData.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include "engine/Log.h"
#include "framework/base/RegistryBase.h"
#include "framework/storage/ILocalDataSerializer.h"

namespace kestrow::battle {

namespace {

// The ordered type keeps insertion order, so "x" comes before "y" in the written file.
nlohmann::ordered_json LayoutVector(engine::Vector2 v) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["x"] = v.x;
    out["y"] = v.y;
    return out;
}

// A finite number member; the problem named otherwise.
bool LayoutNumber(const nlohmann::json& object, const char* name, float& out, std::string& problem) {
    const auto it = object.find(name);
    if (it == object.end()) {
        problem = std::string("no \"") + name + "\"";
        return false;
    }
    // Integers count as numbers, so 1 reads as 1.0; a quoted "1" is refused.
    if (!it->is_number()) {
        problem = std::string("\"") + name + "\" is not a number";
        return false;
    }
    // Finiteness is checked in both widths: 1e40 is a finite double but becomes infinite as a
    // float. `out` is written only once both checks pass.
    const double value = it->get<double>();
    if (!std::isfinite(value) || !std::isfinite(static_cast<float>(value))) {
        problem = std::string("\"") + name + "\" is not finite";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// The inner problem gets the member's name in front, so an anchorPos without y gives: "anchorPos":
// no "y". When y fails, out.x has already been written, so the caller must drop the point on
// false.
bool LayoutPoint(const nlohmann::json& object, const char* name, engine::Vector2& out, std::string& problem) {
    const auto it = object.find(name);
    if (it == object.end()) {
        problem = std::string("no \"") + name + "\"";
        return false;
    }
    if (!it->is_object()) {
        problem = std::string("\"") + name + "\" is not an object";
        return false;
    }
    std::string inner;
    if (!LayoutNumber(*it, "x", out.x, inner) || !LayoutNumber(*it, "y", out.y, inner)) {
        problem = std::string("\"") + name + "\": " + inner;
        return false;
    }
    return true;
}

bool LayoutUnit(float value) {
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace

// These member names must match the ones ReadCustomUIDocument asks for. It requires all five, so a
// rename on one side alone would make saved files read as absent.
nlohmann::ordered_json CustomUIDocument(const CustomUIData& data) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["anchorPos"] = LayoutVector(data.anchorPos);
    out["scale"] = data.scale;
    out["alpha"] = data.alpha;
    out["anchorMin"] = LayoutVector(data.anchorMin);
    out["anchorMax"] = LayoutVector(data.anchorMax);
    return out;
}

// The lambda gives all failures one exit, where `problem` may be null and the half-filled `data`
// is dropped.
std::optional<CustomUIData> ReadCustomUIDocument(const nlohmann::json& document, std::string* problem) {
    std::string why;
    CustomUIData data;
    const bool read = [&] {
        if (!document.is_object()) {
            why = "not a JSON object";
            return false;
        }
        // The chain stops at the first failure, so `why` names the first bad member in this order.
        // The range checks below can then rely on finite numbers.
        if (!LayoutPoint(document, "anchorPos", data.anchorPos, why) ||
            !LayoutNumber(document, "scale", data.scale, why) ||
            !LayoutNumber(document, "alpha", data.alpha, why) ||
            !LayoutPoint(document, "anchorMin", data.anchorMin, why) ||
            !LayoutPoint(document, "anchorMax", data.anchorMax, why)) {
            return false;
        }
        if (!(data.scale > 0.0f)) {
            why = "scale is not above 0";
            return false;
        }
        if (!LayoutUnit(data.alpha)) {
            why = "alpha is outside [0, 1]";
            return false;
        }
        for (const engine::Vector2 anchor : {data.anchorMin, data.anchorMax}) {
            if (!LayoutUnit(anchor.x) || !LayoutUnit(anchor.y)) {
                why = "an anchor is outside [0, 1]";
                return false;
            }
        }
        return true;
    }();
    if (!read) {
        if (problem != nullptr) {
            *problem = why;
        }
        return std::nullopt;
    }
    return data;
}

std::optional<CustomUIData> ParseCustomUIData(std::string_view text, std::string* problem) {
    // With false as the last argument the parser does not throw: bad or empty text gives a
    // discarded value.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        if (problem != nullptr) {
            *problem = "not valid JSON";
        }
        return std::nullopt;
    }
    return ReadCustomUIDocument(document, problem);
}

// "2.1" and "fire_1" pass; "a/b", "a..b" and the empty name do not. The ranges are spelled out, so
// the locale has no say and non-ASCII bytes are refused.
bool IsSafeLayoutName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) {
        return false;
    }
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> CustomUIFilePath(std::string_view version, std::string_view id) {
    if (!IsSafeLayoutName(version) || !IsSafeLayoutName(id)) {
        return std::nullopt;
    }
    // FOLDER brings its own slash: version "3" and id "fire" give "CustomUI/3/fire.json".
    std::string path(CustomUISettings::FOLDER);
    path.append(version).append("/").append(id).append(".json");
    return path;
}

// The cast relies on the service kept under this type being a CustomUISettings, which is what
// MakeIn registers.
CustomUISettings* CustomUISettings::In(const framework::RegistryBase* registry) {
    return registry != nullptr
               ? static_cast<CustomUISettings*>(registry->FindService(typeid(CustomUISettings)))
               : nullptr;
}

// Looks before it makes one, since a second instance would start without the layouts already
// published and the files already read.
CustomUISettings& CustomUISettings::MakeIn(framework::RegistryBase& registry) {
    if (CustomUISettings* settings = In(&registry)) {
        return *settings;
    }
    return *static_cast<CustomUISettings*>(
        registry.SetService(typeid(CustomUISettings), std::make_shared<CustomUISettings>()));
}

// The pointer goes into the map itself. Later insertions leave it valid, and a Put for the same id
// changes the layout it points at.
const CustomUIData* CustomUISettings::Find(std::string_view id) const {
    const auto it = m_settings.find(std::string(id));
    return it != m_settings.end() ? &it->second : nullptr;
}

// Replaces an earlier layout of the same id and notifies nobody; CustomUIEdit::SetSettings sends
// the event afterwards.
void CustomUISettings::Put(std::string_view id, const CustomUIData& data) {
    m_settings[std::string(id)] = data;
}

// The cached value is itself optional, so "looked and found nothing" differs from "not looked
// yet". A missing file is remembered as empty too, until Store replaces the entry.
std::optional<CustomUIData> CustomUISettings::Load(framework::IO::ILocalDataSerializer* store,
                                                   const std::string& path) {
    if (const auto it = m_files.find(path); it != m_files.end()) {
        return it->second;
    }
    std::optional<CustomUIData> read;
    if (store != nullptr && store->ExistsFile(path)) {
        // A document that is not JSON is reported by the store itself.
        if (const std::optional<nlohmann::json> document = store->GetDocument(path)) {
            std::string problem;
            read = ReadCustomUIDocument(*document, &problem);
            // ReportOnce marks the path as it answers, so it must be asked only after the reading
            // has failed.
            if (!read && ReportOnce(path)) {
                engine::LogWarning("HUD layout \"" + path + "\" ignored (" + problem +
                                   "): the template's layout");
            }
        }
    }
    // An unreadable file is not read again this run.
    m_files[path] = read;
    return read;
}

bool CustomUISettings::Store(framework::IO::ILocalDataSerializer* store, const std::string& path,
                             const CustomUIData& data) {
    if (store == nullptr) {
        return false;
    }
    store->SetOrderedDocument(path, CustomUIDocument(data));
    // Overwrites whatever Load remembered, including an empty entry.
    m_files[path] = data;
    return true;
}

// Callers share one set: Load passes the bare path, while CustomUIEdit puts "id:" in front of a
// control id, which keeps the two apart.
bool CustomUISettings::ReportOnce(const std::string& what) {
    return m_reported.insert(what).second;
}

// The lookup goes by the interface's type, so the store must be registered under that and not
// under its implementing class.
framework::IO::ILocalDataSerializer* CustomUIStore(const framework::RegistryBase* registry) {
    return registry != nullptr ? static_cast<framework::IO::ILocalDataSerializer*>(
                                     registry->FindService(typeid(framework::IO::ILocalDataSerializer)))
                               : nullptr;
}

}  // namespace kestrow::battle
