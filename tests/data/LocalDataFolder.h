#pragma once

// The local data store of a test: a folder under the engine's persistent folder, set as the store's
// back end for the test's registry, with its files read and written beside the store.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"

namespace kestrow::data::testing {

class LocalDataFolder {
public:
    explicit LocalDataFolder(const std::filesystem::path& persistentDir)
        : m_folder(persistentDir / "LocalData") {
        framework::IO::LocalDataUtil::SetHandler(
            std::make_unique<framework::IO::LocalDataSerializer>(m_folder));
    }

    // The file's bytes, empty when it is not there.
    std::string ReadFile(std::string_view name) const {
        std::ifstream in(m_folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(std::string_view name, std::string_view text) const {
        std::filesystem::create_directories((m_folder / name).parent_path());
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    bool Exists(std::string_view name) const { return std::filesystem::exists(m_folder / name); }

private:
    std::filesystem::path m_folder;
};

}  // namespace kestrow::data::testing
