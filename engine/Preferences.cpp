/*
 * Keeps typed values in a sorted map and moves them between memory and a JSON file. Loading
 * replaces the map and checks each entry by itself, while setters and deletions touch only the map
 * and mark it dirty. Saving does nothing unless the map is dirty; it first moves aside a file that
 * did not load whole, then writes the complete map and clears the mark. The static functions at
 * the end forward to the store of whichever engine is current at the call.
 */
#include "engine/Preferences.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include <fmt/ranges.h>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace kestrow::engine {

namespace {

using nlohmann::json;

// File layout: {"format": 1, "values": {"key": {"int": 3} | {"float": 1.5} | {"string": "x"}}}.
// Non-finite floats are written as the strings "nan", "inf", "-inf" (JSON has no such numbers).
constexpr int kFormat = 1;

// A finite float widens to the double JSON numbers are held in without loss, so it reads back as
// the same float.
json FloatToJson(float f) {
    if (std::isnan(f)) {
        return "nan";
    }
    if (std::isinf(f)) {
        return f > 0 ? "inf" : "-inf";
    }
    return f;
}

float FloatFromJson(const json& j) {
    if (j.is_number()) {
        const double d = j.get<double>();
        // The range is checked before narrowing, because casting a double outside float's range is
        // undefined: 1e39 is a finite double but is refused here. Whole numbers pass too, so
        // {"float": 3} reads as 3.0.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(d);
        }
        throw std::runtime_error("bad float value");
    }
    // Throws when the value is not a string, such as true or null; Load catches that like the
    // other errors and drops the entry.
    const auto s = j.get<std::string>();
    if (s == "nan") {
        return std::nanf("");
    }
    if (s == "inf") {
        return INFINITY;
    }
    if (s == "-inf") {
        return -INFINITY;
    }
    throw std::runtime_error("bad float value");
}

std::int32_t IntFromJson(const json& j) {
    // The parser holds non-negative integers as unsigned and negative ones as signed, so each kind
    // gets its own range check. 2147483647 is accepted and 2147483648 falls through to the throw;
    // -2147483648 passes in the second branch. A number written as 3.0 is a float to the parser
    // and is refused.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(v);
        }
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(v);
        }
    }
    throw std::runtime_error("bad int value");
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    Load();
}

void Preferences::Load() {
    m_values.clear();
    m_dirty = false;
    m_keepAside = false;
    if (m_file.empty()) {
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec)) {
        return;
    }
    std::string error;
    const auto text = ReadFileText(m_file, &error);
    if (!text) {
        LogError(fmt::format("Preferences: {}; starting with no preferences", error));
        // The store is empty now while the file may still hold data, so the first save has to move
        // that file away before writing.
        m_keepAside = true;
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw. The
    // order of the tests below matters: a const json object may only be indexed by a key it
    // contains, so each contains() comes before its lookup.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") || !doc["format"].is_number() ||
        doc["format"] != kFormat || !doc.contains("values") || !doc["values"].is_object()) {
        LogError(fmt::format("Preferences: {} is not a preferences file; starting with no preferences",
                             m_file.string()));
        m_keepAside = true;
        return;
    }
    std::vector<std::string> dropped;
    for (const auto& [key, entry] : doc["values"].items()) {
        try {
            // Exactly one type name is allowed per entry, so {"int": 3, "float": 1.5} is dropped
            // rather than read as either.
            if (!entry.is_object() || entry.size() != 1) {
                throw std::runtime_error("bad entry");
            }
            if (entry.contains("int")) {
                m_values.emplace(key, IntFromJson(entry["int"]));
            } else if (entry.contains("float")) {
                m_values.emplace(key, FloatFromJson(entry["float"]));
            } else if (entry.contains("string")) {
                m_values.emplace(key, entry["string"].get<std::string>());
            } else {
                throw std::runtime_error("bad entry");
            }
        } catch (const std::exception&) {
            // Catching inside the loop confines the damage to one key; the entries after it are
            // still read.
            dropped.push_back(key);
        }
    }
    if (!dropped.empty()) {
        LogError(fmt::format("Preferences: {} unreadable entr{} in {} dropped: {}", dropped.size(),
                             dropped.size() == 1 ? "y" : "ies", m_file.string(), fmt::join(dropped, ", ")));
        // A save writes only the entries that survived, so the file with the dropped ones must be
        // kept. The store is not dirty at this point, and the file stays where it is until
        // something changes and is saved.
        m_keepAside = true;
    }
}

bool Preferences::KeepAside() {
    if (!m_keepAside) {
        return true;
    }
    std::string error;
    // The qualifier is needed because the member function of the same name hides the free one.
    const auto aside = engine::KeepAside(m_file, &error);
    std::error_code ec;
    // A failed move blocks the save only while something is still at the path. symlink_status
    // looks at the link itself, so a link whose target is missing counts as present. If nothing is
    // there, nothing can be overwritten and the save goes on.
    if (!aside && std::filesystem::exists(std::filesystem::symlink_status(m_file, ec))) {
        LogError(fmt::format("Preferences: {}; not saving over it", error));
        return false;
    }
    if (aside) {
        LogWarning(
            fmt::format("Preferences: the unreadable {} is kept as {}", m_file.string(), aside->string()));
    }
    // Cleared so that later saves do not move aside the good file written by this one.
    m_keepAside = false;
    return true;
}

bool Preferences::Save() {
    if (m_file.empty() || !m_dirty) {
        return true;
    }
    // Must come before the write, which replaces whatever is at the path. On failure the dirty
    // mark stays set, so a later Save tries again.
    if (!KeepAside()) {
        return false;
    }
    json values = json::object();
    for (const auto& [key, value] : m_values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            // The nested braces make an object with one member: the int 3 becomes {"int": 3}. The
            // type name is what lets Load restore the same variant alternative.
            values[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            values[key] = {{"float", FloatToJson(*f)}};
        } else {
            values[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    const json doc = {{"format", kFormat}, {"values", values}};
    std::string text;
    try {
        text = doc.dump(1);
    } catch (const json::type_error&) {
        // A string that is not valid UTF-8 cannot be written as JSON. Refusing the whole store would
        // lose every other change from now on, so only the bad bytes are given up.
        LogError(
            "Preferences: a key or string value is not valid UTF-8; its invalid bytes are saved as U+FFFD");
        // Only the written text is altered; the map keeps the original bytes until the next Load.
        text = doc.dump(1, ' ', false, json::error_handler_t::replace);
    }
    std::string error;
    if (!WriteFileAtomically(m_file, text, &error)) {
        LogError("Preferences: " + error);
        return false;
    }
    // Reached only after a successful write, so a failed one leaves the changes pending.
    m_dirty = false;
    return true;
}

// The map's transparent comparison finds a string_view without building a string; a key string is
// made only for a new entry. Overwriting may change the type: after SetInt("a", 3) and
// SetFloat("a", 1.5f), GetInt("a") gives its default. Storing an equal value still marks the store
// dirty.
void Preferences::Put(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    m_dirty = true;
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    // Types are not converted, so an int read through GetFloat gives the default, and so does a
    // float read here.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return std::string(defaultValue);
    }
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        m_values.erase(it);
        // Deleting an absent key changes nothing and causes no write.
        m_dirty = true;
    }
}

void Preferences::DeleteAll() {
    if (!m_values.empty()) {
        m_values.clear();
    }
    // Set even when the map was already empty: after a file failed to load, DeleteAll followed by
    // Save still replaces it with an empty store.
    m_dirty = true;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Engine::Current().preferences().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Engine::Current().preferences().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Engine::Current().preferences().SetString(key, value);
}
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Engine::Current().preferences().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Engine::Current().preferences().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::Current().preferences().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Engine::Current().preferences().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Engine::Current().preferences().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Engine::Current().preferences().DeleteAll();
}
// The setters and deletions above change memory only; this call is what puts them on disk.
bool PlayerPrefs::Save() {
    return Engine::Current().preferences().Save();
}

}  // namespace kestrow::engine
