// The announcement link scanner over any text: the drawn text keeps everything outside the links,
// each link's vertex range starts on a unit, lies inside the drawn text and follows the one
// before, and a text without links is drawn as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Utf16.h"
#include "hall/social/AnnounceModule.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::hall::AnnounceLinkedImageText;
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        return true;
    }();
    (void)s_ready;
    const std::string_view text = kestrow::fuzz::AsText(data, size);
    std::vector<AnnounceLinkedImageText::HrefInfo> links;
    const std::string drawn = AnnounceLinkedImageText::ScanLinks(text, links);
    if (links.empty() && drawn != text) {
        std::abort();
    }
    const auto vertices = static_cast<std::int64_t>(kestrow::engine::Utf16Length(drawn)) * 4;
    std::int64_t previousEnd = -1;
    for (const auto& link : links) {
        if (link.startIndex % 4 != 0 || link.startIndex <= previousEnd ||
            link.endIndex < link.startIndex - 1 || link.endIndex >= vertices || link.name.empty() ||
            link.name.size() > AnnounceLinkedImageText::kMaxTarget) {
            std::abort();
        }
        previousEnd = link.endIndex;
    }
    return 0;
}
