// Atlas records from bundles or the content folder: a record is read whole or refused with a
// reason, and every sprite read lies inside its texture with a positive size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ui/AtlasAsset.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (kestrow::fuzz::SilenceLogs(), true);
    (void)silenced;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto sprites = kestrow::app::ParseAtlasRecord(text, &error);
    if (!sprites) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    for (const auto& sprite : *sprites) {
        const auto& r = sprite->rect;
        if (!sprite || sprite->name.empty() || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
            r.x + r.width > sprite->textureSize.x || r.y + r.height > sprite->textureSize.y ||
            sprite->pixelsPerUnit <= 0) {
            std::abort();
        }
    }
    return 0;
}
