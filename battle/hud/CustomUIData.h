#pragma once
// One control's saved layout, its file in the local data store, and the per-client map the
// layout editor publishes into and the battle's readers read.
//
// A layout file holds one JSON object: "anchorPos", "scale", "alpha", "anchorMin", "anchorMax",
// the vectors as {"x", "y"}. A file that is not such an object, misses a member, holds a number
// that is not finite, a scale of 0 or less, or an alpha or anchor outside [0, 1] reads as absent
// (the control keeps its template layout); the reason is logged once per file.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace kestrow::framework {
class RegistryBase;
}
namespace kestrow::framework::IO {
class ILocalDataSerializer;
}

namespace kestrow::battle {

struct CustomUIData {
    engine::Vector2 anchorPos;
    float scale = 1.0f;
    float alpha = 1.0f;
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};

    bool operator==(const CustomUIData& other) const = default;
};

// The file's object, members in their fixed order.
nlohmann::ordered_json CustomUIDocument(const CustomUIData& data);
// The layout an object holds; nothing (with the reason in `problem`) when it holds none.
std::optional<CustomUIData> ReadCustomUIDocument(const nlohmann::json& document, std::string* problem);
// The same from the file's text.
std::optional<CustomUIData> ParseCustomUIData(std::string_view text, std::string* problem);

// A version or control id may only name one plain folder or file: [A-Za-z0-9._-]+ without "..".
bool IsSafeLayoutName(std::string_view name);
// "CustomUI/<version>/<id>.json", or nothing when either part is not a safe name.
std::optional<std::string> CustomUIFilePath(std::string_view version, std::string_view id);

// The client's published layouts by control id, and its reads and writes of the layout files
// (each file read once per run; a save replaces what was read). A service of the client's registry.
class CustomUISettings {
public:
    static constexpr std::string_view FOLDER = "CustomUI/";

    // `registry`'s map, or nullptr.
    static CustomUISettings* In(const framework::RegistryBase* registry);
    // `registry`'s map, made on first use.
    static CustomUISettings& MakeIn(framework::RegistryBase& registry);

    const CustomUIData* Find(std::string_view id) const;
    void Put(std::string_view id, const CustomUIData& data);
    std::size_t size() const { return m_settings.size(); }

    // The layout file at `path` (a CustomUIFilePath), nothing when it is absent or unreadable.
    std::optional<CustomUIData> Load(framework::IO::ILocalDataSerializer* store, const std::string& path);
    // Replaces the file atomically; false when there is no store.
    bool Store(framework::IO::ILocalDataSerializer* store, const std::string& path, const CustomUIData& data);
    // True the first time `what` is reported in this client's run.
    bool ReportOnce(const std::string& what);

private:
    std::unordered_map<std::string, CustomUIData> m_settings;
    std::unordered_map<std::string, std::optional<CustomUIData>> m_files;
    std::set<std::string> m_reported;
};

// The local data store of `registry`, or nullptr.
framework::IO::ILocalDataSerializer* CustomUIStore(const framework::RegistryBase* registry);

}  // namespace kestrow::battle
