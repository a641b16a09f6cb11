#pragma once
// Holds a folder for one process at a time: an advisory lock on a file inside it, kept while the
// holder lives and dropped by the system when the process ends, however it ends. Two clients on
// one data folder would overwrite each other's identity and documents.

#include <filesystem>
#include <string>

namespace kestrow::engine {

class FolderLock {
public:
    enum class Outcome { Held, HeldByOther, Failed };

    // The file inside the folder that carries the lock.
    static constexpr const char* kFileName = ".lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the folder when missing and takes its lock without waiting. `error` (when given)
    // says why on Failed.
    Outcome Hold(const std::filesystem::path& folder, std::string* error = nullptr);
    bool held() const { return m_fd >= 0; }
    void Release();

private:
    int m_fd = -1;
};

}  // namespace kestrow::engine
