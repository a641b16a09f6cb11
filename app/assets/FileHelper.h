#pragma once
// Whole files under the persistent bundle folder (downloaded bundles, the downloaded list, the
// local documents' folder) and the game's installation of the local store's back end on it.
//
// Every write goes through the engine's atomic writer: a failed write keeps the old file.
// Relative paths that are absolute or climb out of the folder are refused (logged).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/storage/LocalDataUtil.h"

namespace kestrow::app {

class FileHelper {
public:
    explicit FileHelper(std::filesystem::path persistentBundleFolder)
        : m_folder(std::move(persistentBundleFolder)) {}

    const std::filesystem::path& folder() const { return m_folder; }
    // The folder joined with the path; empty for a refused path.
    std::filesystem::path GetPersistPath(std::string_view relativePath) const;

    bool WritePersistTextFile(std::string_view relativePath, std::string_view text) const;
    bool WritePersistByteFile(std::string_view relativePath, std::span<const std::uint8_t> bytes) const;
    std::string ReadPersistTextFile(std::string_view relativePath) const;

    static bool WriteTextFile(const std::filesystem::path& file, std::string_view text);
    static bool WriteByteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    // The whole file as text; the empty string when it does not exist or cannot be read.
    static std::string ReadTextFile(const std::filesystem::path& file);
    static bool FileExists(const std::filesystem::path& file);

    // The local store's back end on "LocalData" of the folder (installed once, by the
    // composition root, before anything reads local data).
    void InstallLocalData() const;
    // Deletes the "LocalData" folder with everything in it.
    void RemoveAllDatas() const;

private:
    std::filesystem::path m_folder;
};

// Documents of value types: the zero value when none is stored.
template <class T>
T GetStruct(std::string_view category) {
    return framework::IO::LocalDataUtil::Get<T>(category).value_or(T{});
}
template <class T>
void SetStruct(std::string_view category, const T& value) {
    framework::IO::LocalDataUtil::Set(category, value);
}

}  // namespace kestrow::app
