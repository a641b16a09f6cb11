#pragma once

#include <filesystem>

#include "engine/Preferences.h"
#include "framework/storage/ILocalDataSerializer.h"

namespace kestrow::framework::IO {

// `relativePath` under `folder`, or empty when it is absolute or climbs out of the folder.
std::filesystem::path JoinInside(const std::filesystem::path& folder, std::string_view relativePath);

// The back end on the engine's preference store (scalars) and JSON files (documents, one file per
// category under a documents folder; a category may hold sub-folders and carries its own
// extension). Scalar encodings in the store: int and float natively, bool as the integer 1 or 0
// (true only when 1), a 64-bit integer and a two-float vector as text ("(1.0, 2.5)" for a vector).
//
// A document is replaced atomically (temporary file, then rename), so a failed write keeps the
// previous one. A category that would leave the documents folder is refused. Unreadable
// documents read as absent, with an error in the log.
class LocalDataSerializer : public ILocalDataSerializer {
public:
    // `preferences` null: the current engine's store, looked up on each call.
    explicit LocalDataSerializer(std::filesystem::path documentFolder,
                                 engine::Preferences* preferences = nullptr);

    void Set(std::string_view category, std::int32_t value) override;
    void Set(std::string_view category, std::string_view value) override;
    void Set(std::string_view category, std::int64_t value) override;
    void Set(std::string_view category, float value) override;
    void Set(std::string_view category, bool value) override;
    // Writes the vector's text form.
    void Set(std::string_view name, engine::Vector2 value);
    std::int32_t Get(std::string_view category, std::int32_t defaultValue) override;
    std::int64_t Get(std::string_view category, std::int64_t defaultValue) override;
    bool Get(std::string_view category, bool defaultValue) override;
    float Get(std::string_view category, float defaultValue) override;
    std::string Get(std::string_view category, std::string_view defaultValue) override;
    engine::Vector2 Get(std::string_view name, engine::Vector2 defaultPos) override;
    bool Exists(std::string_view category) override;
    void Delete(std::string_view category) override;
    bool ExistsFile(std::string_view category) override;
    void DeleteFile(std::string_view category) override;

    void SetDocument(std::string_view category, const nlohmann::json& document) override;
    std::optional<nlohmann::json> GetDocument(std::string_view category) override;
    void SetOrderedDocument(std::string_view category, const nlohmann::ordered_json& document) override;
    std::string ToJson(const nlohmann::json& document, bool pretty) override;
    std::optional<nlohmann::json> FromJson(std::string_view json) override;

    // The file of a category, or empty when the category would leave the documents folder.
    std::filesystem::path DocumentPath(std::string_view category) const;
    const std::filesystem::path& documentFolder() const { return m_documentFolder; }

private:
    engine::Preferences& Prefs();
    void WriteDocumentText(std::string_view category, const std::string& text);

    std::filesystem::path m_documentFolder;
    engine::Preferences* m_preferences;
};

}  // namespace kestrow::framework::IO
