#include "engine/FileBytes.h"

#include <fmt/format.h>

#include <fstream>

namespace kestrow::engine {
namespace {

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const auto fail = [&](std::string_view what) -> std::optional<Buffer> {
        if (error != nullptr) {
            *error = fmt::format("cannot {} {}", what, file.string());
        }
        return std::nullopt;
    };
    if (!in) {
        return fail("open");
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return fail("size");
    }
    Buffer data(static_cast<std::size_t>(size), {});
    in.seekg(0);
    // A file that shrank while it was read is not read whole.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        return fail("read");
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

}  // namespace kestrow::engine
