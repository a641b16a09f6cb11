/*
 * Appends text lines to files, keeping one open stream for each path. The float and titled
 * overloads turn their arguments into a single line and end in the two-text WriteToFile, which
 * checks the name, then the folder, then finds or opens the stream. Streams stay open between
 * calls until Dispose or the destructor closes them. Despite their s_ prefix, the folder flag and
 * the stream map belong to each object.
 */
#include "diagnostics/LogHelper.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/text/Format.h"

namespace kestrow::app {

LogHelper::LogHelper(std::filesystem::path dataFolder)
    : m_directory(std::move(dataFolder) / s_logDirectory) {}

LogHelper::~LogHelper() {
    Dispose();
}

// "." and ".." consist of allowed characters, so they are refused by name. "run-1" passes, "a/b"
// fails on the slash.
bool LogHelper::IsPlainName(std::string_view fileName) {
    return !fileName.empty() && fileName != "." && fileName != ".." &&
           std::all_of(fileName.begin(), fileName.end(), [](char c) {
               // isalnum is undefined for negative values, which a plain char can hold, hence the
               // cast.
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
           });
}

bool LogHelper::CheckDir() {
    if (!s_checkDirectoryExist) {
        std::error_code error;
        std::filesystem::create_directories(m_directory, error);
        // create_directories also returns false when the folder already exists, so the error code
        // and is_directory decide. Only success is remembered; after a failure the next write
        // tries again.
        s_checkDirectoryExist = !error && std::filesystem::is_directory(m_directory, error);
    }
    return s_checkDirectoryExist;
}

bool LogHelper::WriteToFile(std::string_view fileName, std::string_view content) {
    if (!IsPlainName(fileName)) {
        engine::LogWarning(fmt::format("Log helper: '{}' is not a plain file name; nothing written",
                                       std::string(fileName.substr(0, 80))));
        return false;
    }
    if (!CheckDir()) {
        return false;
    }
    const std::string path = (m_directory / (std::string(fileName) + ".txt")).string();
    auto it = s_streamWriters.find(path);
    if (it == s_streamWriters.end()) {
        // Append mode keeps the lines of earlier sessions.
        it = s_streamWriters.emplace(path, std::make_unique<std::ofstream>(path, std::ios::app)).first;
    }
    std::ofstream& writer = *it->second;
    writer << content << '\n';
    writer.flush();
    // Stream errors don't throw here, so the stream's state is the result. A stream that failed to
    // open or write stays in the map with its error set and keeps returning false until Dispose
    // drops it.
    return static_cast<bool>(writer);
}

bool LogHelper::WriteToFile(std::string_view fileName, float content) {
    return WriteToFile(fileName, framework::FloatToText(content));
}

// Title "hp" and content "5" become the line "hp:5".
bool LogHelper::WriteToFile(std::string_view fileName, std::string_view title, std::string_view content) {
    return WriteToFile(fileName, std::string(title) + ":" + std::string(content));
}

bool LogHelper::WriteToFile(std::string_view fileName, std::string_view title, float content) {
    return WriteToFile(fileName, title, std::string_view(framework::FloatToText(content)));
}

void LogHelper::Dispose() {
    s_streamWriters.clear();
}

}  // namespace kestrow::app

#endif
