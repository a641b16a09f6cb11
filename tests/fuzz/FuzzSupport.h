#pragma once
// Shared set-up of the fuzz targets.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "engine/Log.h"

namespace kestrow::fuzz {

// Bad input is logged by design; a fuzz run keeps its output for what fails.
inline void SilenceLogs() {
    engine::SetLogSink([](engine::LogSeverity, std::string_view) {});
}

// A folder of this process's own for targets that read files; in memory where the machine has a
// memory file system, since the files' writers flush to the disk at every save. It goes when the
// process ends normally.
inline const std::filesystem::path& ScratchFolder() {
    struct Folder {
        Folder() {
            std::error_code ec;
            const std::filesystem::path memory = "/dev/shm";
            const auto root =
                std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
            path = root / ("kestrow_fuzz_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        std::filesystem::path path;
    };
    static const Folder s_folder;
    return s_folder.path;
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A packet kind a target feeds: its message id and a fresh message of its type to decode into.
struct Packet {
    int id;
    std::function<std::shared_ptr<google::protobuf::Message>()> make;
};

template <class T>
Packet Of(int id) {
    return {id, [] { return std::make_shared<T>(); }};
}

}  // namespace kestrow::fuzz
