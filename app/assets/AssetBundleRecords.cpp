/*
 * Turns the content build's JSON into records and answers lookups on them. The FromJson functions
 * copy the members they can read, and a malformed array element leaves a placeholder, because some
 * arrays are matched by index. For the file list, the folder map and the preload list, Init is a
 * separate step that the caller runs after FromJson and before the lookups that depend on it. The
 * file list can then grow through AddFileHash and go back to text through ToJson.
 */
#include "app/assets/AssetBundleRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/AsciiText.h"
#include "framework/text/Trim.h"

namespace kestrow::app {

namespace {

using nlohmann::json;

// Ticks of 1601-01-01, the origin of Windows file times.
constexpr std::int64_t kFileTimeOriginTicks = 504'911'232'000'000'000;

// When two names differ just in case, the first in the object's key order wins: "Rules" comes
// before "rules". The result points into `object`, which must outlive it. A value that is not an
// object yields null, like a missing name.
const json* Member(const json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (engine::EqualsIgnoringAsciiCase(it.key(), name)) {
            return &it.value();
        }
    }
    return nullptr;
}

// Parses without exceptions: the false argument makes malformed text come back as a discarded
// value. Valid JSON whose root is an array or a number is refused too. `error` is written on
// failure alone and may be null.
std::optional<json> Parse(std::string_view text, std::string* error) {
    auto value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        if (error != nullptr) {
            *error = "not a JSON object";
        }
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<std::string>> StringArray(const json* value) {
    if (value == nullptr || !value->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const auto& item : *value) {
        // A non-string element becomes an empty string instead of being skipped, so ["a", 5, "c"]
        // keeps "c" at index 2. AssetBundleFolderInfo::Init pairs paths with items by that index.
        out.push_back(item.is_string() ? item.get<std::string>() : std::string());
    }
    return out;
}

// A number that fits the field; anything else leaves it as it was.
template <class T>
bool NumberInto(const json& value, T& field) {
    if constexpr (std::is_floating_point_v<T>) {
        // The negated comparison also turns away NaN. For a float field 1e39 is refused, since the
        // cast would be out of range.
        if (!value.is_number() || !(std::abs(value.get<double>()) <= std::numeric_limits<T>::max())) {
            return false;
        }
        field = static_cast<T>(value.get<double>());
        return true;
    } else {
        // The library stores parsed non-negative integers as unsigned and negative ones as signed,
        // and is_number_integer is true for both, hence two branches. For an int32 field
        // 3000000000 fails the range test, and 5.0 is refused because it is held as floating
        // point.
        if (value.is_number_unsigned() && std::in_range<T>(value.get<std::uint64_t>())) {
            field = static_cast<T>(value.get<std::uint64_t>());
            return true;
        }
        if (value.is_number_integer() && !value.is_number_unsigned() &&
            std::in_range<T>(value.get<std::int64_t>())) {
            field = static_cast<T>(value.get<std::int64_t>());
            return true;
        }
        return false;
    }
}

template <class T>
void ReadNumber(const json& row, std::string_view name, T& field) {
    const json* value = Member(row, name);
    if (value == nullptr) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (value->is_boolean()) {
            field = value->get<bool>();
        }
    } else if constexpr (std::is_enum_v<T>) {
        // An enum is read through a 32-bit integer, and a value without an enumerator, such as 9,
        // is stored as it is.
        std::int32_t n = 0;
        if (NumberInto(*value, n)) {
            field = static_cast<T>(n);
        }
    } else {
        NumberInto(*value, field);
    }
}

}  // namespace

std::optional<std::int64_t> ParseTimestamp(std::string_view text) {
    // Spaces, tabs and line ends around the number are dropped; other white space is not.
    text = framework::TrimWhere(text,
                                [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; });
    // from_chars accepts a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" is refused, as are an empty text and a value
    // beyond 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

framework::DateTime FileTimeToDateTime(std::int64_t fileTime) {
    constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // the end of 9999-12-31
    // The clamp comes before the addition so that the sum cannot overflow and stays between 0 and
    // kMaxTicks. A file time of 0 gives 1601-01-01; the largest 64-bit value gives the end of
    // 9999.
    const std::int64_t ticks =
        std::clamp<std::int64_t>(fileTime, -kFileTimeOriginTicks, kMaxTicks - kFileTimeOriginTicks);
    return framework::DateTime(ticks + kFileTimeOriginTicks, framework::DateTimeKind::Utc);
}

std::optional<AssetBundleFileList> AssetBundleFileList::FromJson(std::string_view text, std::string* error) {
    auto root = Parse(text, error);
    if (!root) {
        return std::nullopt;
    }
    AssetBundleFileList list;
    ReadNumber(*root, "buildTimeLong", list.buildTimeLong);
    if (const json* files = Member(*root, "fileList"); files != nullptr && files->is_array()) {
        for (const auto& pair : *files) {
            std::string name;
            std::string hash;
            // The size is tested first because indexing past the end of a const JSON array is
            // undefined.
            if (pair.is_array() && pair.size() >= 1 && pair[0].is_string()) {
                name = pair[0].get<std::string>();
            }
            if (pair.is_array() && pair.size() >= 2 && pair[1].is_string()) {
                hash = pair[1].get<std::string>();
            }
            list.fileList.emplace_back(std::move(name), std::move(hash));
        }
    }
    return list;
}

std::string AssetBundleFileList::ToJson() const {
    json files = json::array();
    for (const auto& [name, hash] : fileList) {
        files.push_back(json::array({name, hash}));
    }
    return json{{"buildTimeLong", buildTimeLong}, {"fileList", std::move(files)}}.dump();
}

// Rebuilds all derived members, so it can run again after fileList or buildTimeLong changes.
// hashList gets one hash per file at the same index, zero hashes included.
void AssetBundleFileList::Init() {
    buildTime = FileTimeToDateTime(buildTimeLong);
    hashList.clear();
    m_fileIndexDict.clear();
    for (const auto& [name, text] : fileList) {
        // An unreadable hash counts as none.
        hashList.push_back(Hash128::FromHex(text).value_or(Hash128{}));
    }
    for (std::size_t i = 0; i < fileList.size(); ++i) {
        // Files without a usable hash stay out of the index, so lookups treat them as unknown.
        // When a name is listed twice, the later usable entry wins: with hashes at 0 and 3, the
        // index holds 3.
        if (!hashList[i].IsZero()) {
            m_fileIndexDict[fileList[i].first] = i;
        }
    }
}

bool AssetBundleFileList::IsInvalid(std::string_view path, const Hash128& hash) const {
    if (hash.IsZero()) {
        return true;
    }
    auto it = m_fileIndexDict.find(std::string(path));
    return it == m_fileIndexDict.end() || hashList[it->second] != hash;
}

Hash128 AssetBundleFileList::GetFileHash(std::string_view path) const {
    auto it = m_fileIndexDict.find(std::string(path));
    return it == m_fileIndexDict.end() ? Hash128{} : hashList[it->second];
}

// A parsed list needs Init first: positions come from fileList.size() and are used in hashList, so
// both must have the same length.
void AssetBundleFileList::AddFileHash(std::string_view path, const Hash128& hash) {
    if (hash.IsZero()) {
        return;
    }
    auto it = m_fileIndexDict.find(std::string(path));
    if (it != m_fileIndexDict.end()) {
        // Both forms are updated, since lookups read hashList and ToJson writes fileList.
        hashList[it->second] = hash;
        fileList[it->second].second = hash.ToHex();
        return;
    }
    // The size before the append is the new entry's index, so this must precede the emplace_back.
    // A path listed with an unreadable hash is not indexed and gets a second entry here, which a
    // later Init also picks.
    m_fileIndexDict.emplace(std::string(path), fileList.size());
    fileList.emplace_back(std::string(path), hash.ToHex());
    hashList.push_back(hash);
}

std::optional<AssetBundleFolderInfo> AssetBundleFolderInfo::FromJson(std::string_view text,
                                                                     std::string* error) {
    auto root = Parse(text, error);
    if (!root) {
        return std::nullopt;
    }
    AssetBundleFolderInfo info;
    info.filePath = StringArray(Member(*root, "filePath"));
    if (const json* items = Member(*root, "folderItem"); items != nullptr && items->is_array()) {
        info.folderItem.emplace();
        for (const auto& item : *items) {
            AssetBundleFolderInfoItem entry;
            if (const json* v = Member(item, "assetBundlePath"); v != nullptr && v->is_string()) {
                entry.assetBundlePath = v->get<std::string>();
            }
            if (const json* v = Member(item, "relativePath"); v != nullptr && v->is_string()) {
                entry.relativePath = v->get<std::string>();
            }
            info.folderItem->push_back(std::move(entry));
        }
    }
    return info;
}

// Pairs filePath[i] with folderItem[i]; with 3 paths and 2 items the third path is dropped. A
// repeated path takes its last item. The arrays are released afterwards, so a second call changes
// nothing.
void AssetBundleFolderInfo::Init() {
    if (filePath && folderItem) {
        const std::size_t n = std::min(filePath->size(), folderItem->size());
        for (std::size_t i = 0; i < n; ++i) {
            m_folders[(*filePath)[i]] = (*folderItem)[i];
        }
        filePath.reset();
        folderItem.reset();
    }
}

const AssetBundleFolderInfoItem* AssetBundleFolderInfo::GetItem(std::string_view path) const {
    auto it = m_folders.find(std::string(path));
    return it == m_folders.end() ? nullptr : &it->second;
}

std::optional<AssetBundlePreloadFileList> AssetBundlePreloadFileList::FromJson(std::string_view text,
                                                                               std::string* error) {
    auto root = Parse(text, error);
    if (!root) {
        return std::nullopt;
    }
    AssetBundlePreloadFileList list;
    if (const json* rules = Member(*root, "rules"); rules != nullptr && rules->is_array()) {
        list.rules.emplace();
        for (const auto& rule : *rules) {
            std::int32_t n = -1;  // not a rule the client knows
            // An unreadable rule keeps -1 but still takes its place, because rules[i] belongs to
            // items[i].
            NumberInto(rule, n);
            list.rules->push_back(static_cast<EAssetBundlePreloadRule>(n));
        }
    }
    if (const json* items = Member(*root, "items"); items != nullptr && items->is_array()) {
        list.items.emplace();
        for (const auto& item : *items) {
            list.items->push_back(
                {StringArray(Member(item, "preloadNames")).value_or(std::vector<std::string>{})});
        }
    }
    return list;
}

void AssetBundlePreloadFileList::Init() {
    unloadManuallyFiles.clear();
    if (const auto* names = Get(EAssetBundlePreloadRule::UnloadManually)) {
        for (const auto& name : *names) {
            // "hall" and "hall.bytes" become one entry, and a lookup in the set needs the ending.
            unloadManuallyFiles.insert(name.ends_with(".bytes") ? name : name + ".bytes");
        }
    }
}

const std::vector<std::string>* AssetBundlePreloadFileList::Get(EAssetBundlePreloadRule rule) const {
    if (!rules || !items) {
        return nullptr;
    }
    for (std::size_t i = 0; i < rules->size(); ++i) {
        if ((*rules)[i] == rule) {
            // The search ends at the first match even when that rule has no item: with rules [1,
            // 4] and one item, UnloadManually gives null. The pointer is into `items`.
            return i < items->size() ? &(*items)[i].preloadNames : nullptr;
        }
    }
    return nullptr;
}

// A member of the wrong type keeps its default, and numbers are checked against the field type's
// range alone.
std::optional<PlatformQualityConfig> PlatformQualityConfig::FromJson(const json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    PlatformQualityConfig config;
    ReadNumber(row, "resolution", config.resolution);
    ReadNumber(row, "UISibling", config.UISibling);
    ReadNumber(row, "resolutionRatio", config.resolutionRatio);
    ReadNumber(row, "weaponDistance", config.weaponDistance);
    ReadNumber(row, "pPoolSize", config.pPoolSize);
    ReadNumber(row, "maxP", config.maxP);
    ReadNumber(row, "UIM", config.UIM);
    ReadNumber(row, "UIH", config.UIH);
    ReadNumber(row, "UIE", config.UIE);
    ReadNumber(row, "UIA", config.UIA);
    ReadNumber(row, "audioDistFactor", config.audioDistFactor);
    ReadNumber(row, "footStep", config.footStep);
    ReadNumber(row, "weaponAnim", config.weaponAnim);
    ReadNumber(row, "reload", config.reload);
    ReadNumber(row, "shaderH", config.shaderH);
    ReadNumber(row, "shaderB", config.shaderB);
    return config;
}

}  // namespace kestrow::app
