/*
 * Both public readers share one template, which opens the file at its end to learn the size and
 * then fills a buffer of that size.
 */
#include "engine/WholeFile.h"

#include <fstream>

namespace kestrow::engine {
namespace {

template <class Buffer>
std::optional<Buffer> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    Buffer data(static_cast<std::size_t>(size), {});
    // An empty file skips the read and gives an empty buffer, which the caller can tell from the
    // nullopt of a failure.
    if (size > 0) {
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
        if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
            return std::nullopt;
        }
    }
    return data;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    return Read<std::string>(file);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::filesystem::path& file) {
    return Read<std::vector<std::uint8_t>>(file);
}

}  // namespace kestrow::engine
