#pragma once
// A developer aid (developer builds only): text lines appended to files of one log folder under
// the client's data folder. File names are plain names ([A-Za-z0-9._-]); any other is refused, so
// no name leads out of the folder. Every line is flushed as it is written.

#if KESTROW_DEVELOPER_TOOLS

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kestrow::app {

class LogHelper {
public:
    // The log folder below `dataFolder`.
    static constexpr std::string_view s_logDirectory = "LogFiles/Kestrow";

    explicit LogHelper(std::filesystem::path dataFolder);
    ~LogHelper();
    LogHelper(const LogHelper&) = delete;
    LogHelper& operator=(const LogHelper&) = delete;

    // False when the name is refused or the file cannot be written.
    bool WriteToFile(std::string_view fileName, std::string_view content);
    bool WriteToFile(std::string_view fileName, float content);
    bool WriteToFile(std::string_view fileName, std::string_view title, std::string_view content);
    bool WriteToFile(std::string_view fileName, std::string_view title, float content);
    // Makes the log folder once; false when it cannot.
    bool CheckDir();
    // Closes every file.
    void Dispose();

    static bool IsPlainName(std::string_view fileName);
    const std::filesystem::path& directory() const { return m_directory; }

private:
    std::filesystem::path m_directory;
    bool s_checkDirectoryExist = false;
    std::map<std::string, std::unique_ptr<std::ofstream>, std::less<>> s_streamWriters;
};

}  // namespace kestrow::app

#endif
