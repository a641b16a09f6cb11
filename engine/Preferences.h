#pragma once
// File-backed key-value preferences (ints, floats, strings). Saved atomically: the whole store is
// written to a temporary file next to the target, flushed, then renamed over it, so a crash
// mid-write leaves the previous file intact. An unreadable entry is dropped alone; an unreadable
// file loads as an empty store. Either way the error is logged and the file is renamed aside
// ("<file>.unreadable") before the first save writes over it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kestrow::engine {

class Preferences {
public:
    Preferences() = default;  // in memory only until a file is set
    explicit Preferences(std::filesystem::path file);

    // Replaces the contents with the file's; a missing file gives an empty store.
    void Load();
    // Writes if anything changed since the last load or save; false (logged) when writing failed,
    // in which case the previous file is untouched and the values stay unsaved in memory.
    bool Save();
    const std::filesystem::path& file() const { return m_file; }

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // The stored value, or `defaultValue` when the key is absent or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    bool dirty() const { return m_dirty; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void Put(std::string_view key, Value value);
    // Renames a file that did not load whole; false when it could not be moved.
    bool KeepAside();

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    bool m_keepAside = false;  // the file on disk did not load whole
};

// Facade over the current engine's preferences.
struct PlayerPrefs {
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace kestrow::engine
