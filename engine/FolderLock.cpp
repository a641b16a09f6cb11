/*
 * Keeps a folder locked by holding an exclusive flock on a file inside it. The descriptor is
 * stored only once opening, type check and locking have all succeeded, so a failed attempt leaves
 * nothing held. Closing the descriptor drops the lock.
 */
#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kestrow::engine {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::Outcome FolderLock::Hold(const std::filesystem::path& folder, std::string* error) {
    // A flock belongs to one opening of the file, so a lock still held here would refuse the new
    // one.
    Release();
    std::error_code ec;
    // The error is not looked at: without the folder, the open below fails and reports it.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    // Without blocking: a FIFO in its place must not hold the start-up.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (error != nullptr) {
            *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        }
        return Outcome::Failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (error != nullptr) {
            *error = "cannot open " + file.string() + ": not a regular file";
        }
        return Outcome::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int saved = errno;
        ::close(fd);
        if (saved == EWOULDBLOCK) {
            return Outcome::HeldByOther;
        }
        if (error != nullptr) {
            *error = "cannot lock " + file.string() + ": " + std::strerror(saved);
        }
        return Outcome::Failed;
    }
    m_fd = fd;
    return Outcome::Held;
}

void FolderLock::Release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a repeated Release, such as the destructor's, do nothing.
        m_fd = -1;
    }
}

}  // namespace kestrow::engine
