/*
 * Reads whole files into memory and renames a file to a free name beside it. Both public readers
 * call one template, which checks the type by path, opens the file, checks the opened descriptor
 * again and then reads until a buffer of the reported size is full. Failures come back as an empty
 * optional, and the reason is written only if the caller passed a string.
 */
#include "engine/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace kestrow::engine {
namespace {

// Closes the descriptor however the read ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](std::string_view what, std::string_view why) -> std::optional<Buffer> {
        if (error != nullptr) {
            *error = fmt::format("cannot {} {}: {}", what, file.string(), why);
        }
        return std::nullopt;
    };
    // The type first: opening a FIFO for reading waits for a writer.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return fail("open", std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return fail("read", "not a regular file");
    }
    // O_NONBLOCK makes the open return at once if a FIFO took the path after the check above, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        return fail("open", std::strerror(errno));
    }
    // Swapped between the look and the open: the opened file is what counts.
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return fail("read", "not a regular file");
    }
    // The size comes from fstat on the opened file, not from the earlier look at the path. Bytes
    // appended later are not read, and an empty file skips the loop and gives an empty buffer.
    Buffer data(static_cast<std::size_t>(status.st_size), {});
    std::size_t done = 0;
    while (done < data.size()) {
        // One read may return less than asked: for 10 bytes, reads of 4 and 6 move done from 0 to
        // 4 to 10.
        const ssize_t n = ::read(fd.get(), reinterpret_cast<char*>(data.data()) + done, data.size() - done);
        // A signal came before any byte was read, so the same range is asked for again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail("read", std::strerror(errno));
        }
        if (n == 0) {
            // A file that shrank while it was read is not read whole.
            return fail("read", "the file shrank while it was read");
        }
        done += static_cast<std::size_t>(n);
    }
    return data;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                       std::string* error) {
    return ReadWhole<std::vector<std::uint8_t>>(file, error);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string* error) {
    return ReadWhole<std::string>(file, error);
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    std::filesystem::path aside = file;
    aside += ".unreadable";
    // symlink_status does not follow links, so even a dangling link counts as a taken name. With
    // ".unreadable" taken, n = 1 tries ".unreadable.1" next.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += fmt::format(".unreadable.{}", n);
    }
    // This call sets ec afresh, so nothing left from the probing loop is taken for a failed move.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        if (error != nullptr) {
            *error =
                fmt::format("cannot keep {} aside as {}: {}", file.string(), aside.string(), ec.message());
        }
        return std::nullopt;
    }
    return aside;
}

}  // namespace kestrow::engine
