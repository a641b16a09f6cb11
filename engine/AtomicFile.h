#pragma once
// Replacing a small file so that a crash leaves either the old or the new content, never a
// short file: the preferences, the device id and the local documents all go through it.

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrow::engine {

// Writes `data` to a temporary file of its own beside `file` ("<file>.tmp.XXXXXX"), flushes it to the disk
// and renames it over `file` (parent folders are created). On failure the old file is untouched, the
// temporary is removed, and `error` (when given) says what went wrong.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string* error = nullptr);

}  // namespace kestrow::engine
