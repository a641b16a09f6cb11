/*
 * Reads and writes whole files and resolves paths under the persistent folder. The persist methods
 * go through GetPersistPath, whose empty result means refusal; Write and ReadPersistTextFile test
 * for it before touching the disk. The text and byte writers all end in Write, which logs a failed
 * write and returns false.
 */
#include "app/assets/FileHelper.h"

#include <fmt/format.h>

#include "engine/AtomicFile.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"
#include "framework/storage/LocalDataSerializer.h"

namespace kestrow::app {

namespace {

constexpr std::string_view kLocalData = "LocalData";

bool Write(const std::filesystem::path& file, std::string_view data) {
    // GetPersistPath has already logged the refusal, so this returns quietly.
    if (file.empty()) {
        return false;
    }
    std::string error;
    if (!engine::WriteFileAtomically(file, data, &error)) {
        engine::LogError(fmt::format("Files: cannot write {}: {}", file.string(), error));
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path FileHelper::GetPersistPath(std::string_view relativePath) const {
    auto path = framework::IO::JoinInside(m_folder, relativePath);
    if (path.empty()) {
        engine::LogError(fmt::format("Files: \"{}\" leaves the persistent folder: refused", relativePath));
    }
    return path;
}

bool FileHelper::WritePersistTextFile(std::string_view relativePath, std::string_view text) const {
    return Write(GetPersistPath(relativePath), text);
}

bool FileHelper::WritePersistByteFile(std::string_view relativePath,
                                      std::span<const std::uint8_t> bytes) const {
    // The bytes are viewed as characters without a copy; the explicit size keeps zero bytes
    // intact.
    return Write(GetPersistPath(relativePath), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string FileHelper::ReadPersistTextFile(std::string_view relativePath) const {
    const auto path = GetPersistPath(relativePath);
    return path.empty() ? std::string() : ReadTextFile(path);
}

bool FileHelper::WriteTextFile(const std::filesystem::path& file, std::string_view text) {
    return Write(file, text);
}

bool FileHelper::WriteByteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    return Write(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// An empty file and an unreadable one give the same result; FileExists can tell a missing file
// apart.
std::string FileHelper::ReadTextFile(const std::filesystem::path& file) {
    auto bytes = engine::ReadFileBytes(file);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool FileHelper::FileExists(const std::filesystem::path& file) {
    std::error_code ec;
    // With the error code overload a failed query gives false instead of an exception; a folder
    // gives false too.
    return std::filesystem::is_regular_file(file, ec);
}

void FileHelper::InstallLocalData() const {
    framework::IO::LocalDataUtil::SetHandler(
        std::make_unique<framework::IO::LocalDataSerializer>(m_folder / kLocalData));
}

void FileHelper::RemoveAllDatas() const {
    std::error_code ec;
    // Errors go into `ec` and are dropped; a folder that does not exist is no error.
    std::filesystem::remove_all(m_folder / kLocalData, ec);
}

}  // namespace kestrow::app
