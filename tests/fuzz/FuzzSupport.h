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
#include <vector>

#include <google/protobuf/message.h>

#include "engine/Log.h"
#include "framework/text/StringTools.h"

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

// The room targets reach tens of thousands of edges an input. libFuzzer's entropic schedule keeps
// every feature seen fewer times than its threshold (255) on a list it searches for each feature of
// each run, which took most of their time; at 2 the list stays short and the schedule still runs.
// A room target asks for it from its LLVMFuzzerInitialize, so that a run by hand goes as the suite's
// does; a threshold on the command line wins.
inline void UseRoomSchedule(int* argc, char*** argv) {
    // A log line's millisecond text is cached as it first comes (a thousand at most): made up front,
    // so that an input's allocations balance and libFuzzer does not run a leak check after each.
    for (int ms = 0; ms < 1000; ++ms) {
        framework::StringTools::IntToString(ms);
    }
    static constexpr std::string_view kFlag = "-entropic_feature_frequency_threshold=";
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with(kFlag)) {
            return;
        }
    }
    static std::string s_flag = std::string(kFlag) + "2";
    static std::vector<char*> s_args;
    s_args.assign(*argv, *argv + *argc);
    s_args.push_back(s_flag.data());
    s_args.push_back(nullptr);
    *argc = static_cast<int>(s_args.size()) - 1;
    *argv = s_args.data();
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
