#include "engine/FileBytes.h"

#include <fmt/format.h>

#include <fstream>

namespace kestrow::engine {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file,
                                                       std::string* error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const auto fail = [&](std::string_view what) -> std::optional<std::vector<std::uint8_t>> {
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
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        return fail("read");
    }
    return data;
}

}  // namespace kestrow::engine
