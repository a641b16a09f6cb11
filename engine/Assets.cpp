/*
 * Turns a logical asset path into a real file under the content root and reads it as text or
 * bytes. Resolve does the checking: first the spelling of the path, then the lookup on disk, then
 * whether the file found lies under the root. Both readers start from it and return nothing when
 * it finds nothing. The static facade looks up the current engine on each call and forwards to its
 * content folder.
 */
#include "engine/Assets.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace kestrow::engine {

namespace {

// Logical paths are relative, '/'-separated, without "." or ".." parts.
bool IsSafeLogicalPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound includes the size itself so that a trailing slash yields one last, empty part: for
    // "a/" the second round starts at 2, the size, and is refused. For "a/b" the parts are "a" and
    // "b", and start ends at 4, past the size of 3.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// weakly_canonical follows symbolic links, which a check of the spelling cannot see. Comparing
// whole path components keeps /data/content2 from counting as inside /data/content.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    std::error_code ec;
    const auto r = std::filesystem::weakly_canonical(root, ec);
    const auto c = std::filesystem::weakly_canonical(candidate, ec);
    if (ec) {
        return false;
    }
    auto [rootEnd, unused] = std::mismatch(r.begin(), r.end(), c.begin(), c.end());
    return rootEnd == r.end();
}

}  // namespace

std::optional<std::filesystem::path> ContentFolder::Resolve(std::string_view logicalPath) const {
    if (!IsSafeLogicalPath(logicalPath)) {
        LogError(fmt::format("Content: refused asset path \"{}\"", logicalPath));
        return std::nullopt;
    }
    if (m_root.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path exact = m_root / std::filesystem::path(std::string(logicalPath));
    std::optional<std::filesystem::path> found;
    if (std::filesystem::is_regular_file(exact, ec)) {
        found = exact;
    } else {
        // By name without extension; several candidates resolve to the first in name order.
        const auto dir = exact.parent_path();
        // Asking for ModuleInfo finds ModuleInfo.txt this way. stem() drops only the last
        // extension, so a.tar.gz answers to a.tar and not to a.
        const auto stem = exact.filename().string();
        std::vector<std::filesystem::path> matches;
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().stem().string() == stem) {
                matches.push_back(it->path());
            }
        }
        if (!matches.empty()) {
            // Directory iteration has no specified order, so without the sort the pick could
            // differ between machines.
            std::sort(matches.begin(), matches.end());
            found = matches.front();
        }
    }
    if (found && !IsInside(m_root, *found)) {
        LogError(fmt::format("Content: \"{}\" leads outside the content folder", logicalPath));
        return std::nullopt;
    }
    return found;
}

std::optional<std::string> ContentFolder::ReadText(std::string_view logicalPath) const {
    const auto path = Resolve(logicalPath);
    if (!path) {
        return std::nullopt;
    }
    std::string error;
    auto text = ReadFileText(*path, &error);
    if (!text) {
        LogError("Content: " + error);
        return std::nullopt;
    }
    // A UTF-8 byte-order mark is not part of the text.
    if (text->size() >= 3 && text->compare(0, 3, "\xEF\xBB\xBF") == 0) {
        // ReadBytes leaves these three bytes in place.
        text->erase(0, 3);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> ContentFolder::ReadBytes(std::string_view logicalPath) const {
    const auto path = Resolve(logicalPath);
    if (!path) {
        return std::nullopt;
    }
    std::string error;
    auto data = ReadFileBytes(*path, &error);
    if (!data) {
        LogError("Content: " + error);
    }
    return data;
}

bool ContentAssets::Exists(std::string_view logicalPath) {
    return Engine::Current().content().Exists(logicalPath);
}
std::optional<std::string> ContentAssets::ReadText(std::string_view logicalPath) {
    return Engine::Current().content().ReadText(logicalPath);
}
std::optional<std::vector<std::uint8_t>> ContentAssets::ReadBytes(std::string_view logicalPath) {
    return Engine::Current().content().ReadBytes(logicalPath);
}

}  // namespace kestrow::engine
