#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kestrow::engine {

namespace {

// Makes a temporary file of its own beside `file` ("<file>.tmp.XXXXXX"): two writers of one
// file, in one process or two, never write through the same name. -1 with errno set on failure.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temp) {
    std::string name = file.string() + ".tmp.XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    temp = name;
    return fd;
}

// Writes the whole buffer to `fd` and flushes it to the disk, closing it; false with errno set
// on failure.
bool WriteAndSync(int fd, std::string_view data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int saved = errno;
            ::close(fd);
            errno = saved;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return false;
    }
    return ::close(fd) == 0;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string* error) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::filesystem::path temp;
    const int fd = CreateTemporary(file, temp);
    if (fd < 0) {
        if (error != nullptr) {
            *error = "cannot write " + temp.string() + ": " + std::strerror(errno);
        }
        return false;
    }
    if (!WriteAndSync(fd, data)) {
        if (error != nullptr) {
            *error = "cannot write " + temp.string() + ": " + std::strerror(errno);
        }
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        if (error != nullptr) {
            *error = "cannot replace " + file.string() + ": " + ec.message();
        }
        std::filesystem::remove(temp, ec);
        return false;
    }
    SyncDirectory(file.parent_path());
    return true;
}

}  // namespace kestrow::engine
