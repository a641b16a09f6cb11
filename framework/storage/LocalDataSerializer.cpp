/*
 * Stores single values in the engine's preference store and whole JSON documents as files below
 * one folder. Scalar calls fetch the store through Prefs() every time; 64-bit integers and vectors
 * go in as text, which the matching Get parses back. File calls first turn the category into a
 * path with DocumentPath, where an empty path means a refused name. Both document setters
 * serialize to compact text and meet in WriteDocumentText, while GetDocument checks for the file,
 * reads it and parses it.
 */
#include "framework/storage/LocalDataSerializer.h"

#include <charconv>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "framework/base/FrameworkLog.h"
#include "framework/text/Format.h"

namespace kestrow::framework::IO {

namespace {

// The first numbers of the text, in order; a missing second one reads as 0. A text without
// any number is not a vector at all and reads as the caller's default.
engine::Vector2 ParseVector(std::string_view text, engine::Vector2 defaultPos) {
    float values[2] = {0.0f, 0.0f};
    int found = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (p < end && found < 2) {
        // Brackets, commas and spaces fail this test and are stepped over. "(1.0, 2.5)" skips "(",
        // reads 1.0, skips ", " and reads 2.5; "7" alone gives (7, 0).
        const bool startsNumber = (*p >= '0' && *p <= '9') || ((*p == '-' || *p == '.') && p + 1 < end);
        if (startsNumber) {
            float value = 0.0f;
            auto result = std::from_chars(p, end, value);
            if (result.ec == std::errc()) {
                values[found++] = value;
                // from_chars leaves ptr just past the number, so its remaining digits are not read
                // again as the second value.
                p = result.ptr;
                continue;
            }
        }
        ++p;
    }
    if (found == 0) {
        return defaultPos;
    }
    return engine::Vector2{values[0], values[1]};
}

// True only when the whole text is one number in range: "12" passes, while "12a", an empty text
// and an overflowing value fail. After a failure `out` may already have been written, so callers
// must go by the result.
bool ParseInt64(std::string_view text, std::int64_t& out) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

LocalDataSerializer::LocalDataSerializer(std::filesystem::path documentFolder,
                                         engine::Preferences* preferences)
    : m_documentFolder(std::move(documentFolder)), m_preferences(preferences) {}

engine::Preferences& LocalDataSerializer::Prefs() {
    return m_preferences != nullptr ? *m_preferences : engine::Engine::Current().preferences();
}

void LocalDataSerializer::Set(std::string_view category, std::int32_t value) {
    Prefs().SetInt(category, value);
}
void LocalDataSerializer::Set(std::string_view category, std::string_view value) {
    Prefs().SetString(category, value);
}
void LocalDataSerializer::Set(std::string_view category, std::int64_t value) {
    // Decimal text keeps every digit of values beyond 32 bits, such as 5000000000.
    Prefs().SetString(category, std::to_string(value));
}
void LocalDataSerializer::Set(std::string_view category, float value) {
    Prefs().SetFloat(category, value);
}
void LocalDataSerializer::Set(std::string_view category, bool value) {
    Prefs().SetInt(category, value ? 1 : 0);
}
void LocalDataSerializer::Set(std::string_view name, engine::Vector2 value) {
    // One decimal is kept, so a vector reads back rounded: 2.54 is stored as 2.5.
    Prefs().SetString(name, Format("({0:F1}, {1:F1})", value.x, value.y));
}

std::int32_t LocalDataSerializer::Get(std::string_view category, std::int32_t defaultValue) {
    return Prefs().GetInt(category, defaultValue);
}
std::int64_t LocalDataSerializer::Get(std::string_view category, std::int64_t defaultValue) {
    if (!Prefs().HasKey(category)) {
        return defaultValue;
    }
    std::int64_t value = 0;
    return ParseInt64(Prefs().GetString(category), value) ? value : defaultValue;
}
bool LocalDataSerializer::Get(std::string_view category, bool defaultValue) {
    if (!Prefs().HasKey(category)) {
        return defaultValue;
    }
    // A present key wins over the default: a stored 0 or 2 reads as false even when the default is
    // true.
    return Prefs().GetInt(category, defaultValue ? 1 : 0) == 1;
}
float LocalDataSerializer::Get(std::string_view category, float defaultValue) {
    return Prefs().GetFloat(category, defaultValue);
}
std::string LocalDataSerializer::Get(std::string_view category, std::string_view defaultValue) {
    return Prefs().GetString(category, defaultValue);
}
engine::Vector2 LocalDataSerializer::Get(std::string_view name, engine::Vector2 defaultPos) {
    if (!Prefs().HasKey(name)) {
        return defaultPos;
    }
    return ParseVector(Prefs().GetString(name), defaultPos);
}

bool LocalDataSerializer::Exists(std::string_view category) {
    return Prefs().HasKey(category);
}
void LocalDataSerializer::Delete(std::string_view category) {
    Prefs().DeleteKey(category);
}

// Works on the path's text alone and never looks at the disk, so the file need not exist.
std::filesystem::path JoinInside(const std::filesystem::path& folder, std::string_view relativePath) {
    const std::filesystem::path relative(relativePath);
    // An absolute right-hand side would make operator/ drop the folder, and on Windows so can a
    // drive-relative name like "C:a.json", which is not absolute. An empty name would yield the
    // folder itself.
    if (relativePath.empty() || relative.is_absolute() || relative.has_root_name()) {
        return {};
    }
    for (const auto& part : relative) {
        // Compared by whole component: "a..b" is accepted, while "x/../y" is refused even though
        // it would resolve inside the folder.
        if (part == "..") {
            return {};
        }
    }
    return folder / relative;
}

std::filesystem::path LocalDataSerializer::DocumentPath(std::string_view category) const {
    return JoinInside(m_documentFolder, category);
}

bool LocalDataSerializer::ExistsFile(std::string_view category) {
    const auto path = DocumentPath(category);
    std::error_code ec;
    // The error_code overload makes a missing file or a failed query read as false instead of
    // throwing. A directory does not count as a file.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void LocalDataSerializer::DeleteFile(std::string_view category) {
    const auto path = DocumentPath(category);
    std::error_code ec;
    if (!path.empty()) {
        std::filesystem::remove(path, ec);
    }
}

void LocalDataSerializer::SetDocument(std::string_view category, const nlohmann::json& document) {
    WriteDocumentText(category, ToJson(document, false));
}

void LocalDataSerializer::SetOrderedDocument(std::string_view category,
                                             const nlohmann::ordered_json& document) {
    // Members keep their insertion order here, so the same members in another order make a
    // different text and are written again. With `replace`, invalid UTF-8 becomes the replacement
    // character instead of making dump throw.
    WriteDocumentText(category, document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalDataSerializer::WriteDocumentText(std::string_view category, const std::string& text) {
    const auto path = DocumentPath(category);
    if (path.empty()) {
        LogFrameworkError("local document name \"" + std::string(category) +
                          "\" leaves the data folder: refused");
        return;
    }
    // The same text again is not written: a synced write costs far more than reading it back.
    std::error_code ec;
    // The size is compared first, so the stored text is read only when the lengths match. A file
    // that does not exist yet sets ec and goes on to the write.
    if (std::filesystem::file_size(path, ec) == text.size() && !ec) {
        if (const auto stored = engine::ReadFileText(path); stored && *stored == text) {
            return;
        }
    }
    // A failed write keeps the previous document.
    std::string error;
    // The setters return nothing, so the log entry is the caller's only sign of a failed write.
    if (!engine::WriteFileAtomically(path, text, &error)) {
        LogFrameworkError("could not write local document \"" + std::string(category) + "\": " + error);
    }
}

std::optional<nlohmann::json> LocalDataSerializer::GetDocument(std::string_view category) {
    // Absence is normal and not logged, unlike the failures below. A refused name ends here too,
    // because ExistsFile is false for it.
    if (!ExistsFile(category)) {
        return std::nullopt;
    }
    const auto text = engine::ReadFileText(DocumentPath(category));
    if (!text) {
        LogFrameworkError("local document \"" + std::string(category) + "\" cannot be read: ignored");
        return std::nullopt;
    }
    // With exceptions turned off, bad input, including an empty file, comes back as a discarded
    // value. The text "null" is valid and yields a JSON null, which differs from nullopt.
    auto document = nlohmann::json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        LogFrameworkError("local document \"" + std::string(category) + "\" is not valid JSON: ignored");
        return std::nullopt;
    }
    return document;
}

std::string LocalDataSerializer::ToJson(const nlohmann::json& document, bool pretty) {
    return document.dump(pretty ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> LocalDataSerializer::FromJson(std::string_view json) {
    auto document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        LogFrameworkError("text is not valid JSON: ignored");
        return std::nullopt;
    }
    return document;
}

}  // namespace kestrow::framework::IO
