// One sprite index record: a record is read or skipped, never half-read. A read record's names
// hold no full stop and its first three fields are the record's; a size is there only when both
// fields were decimal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ui/SpriteHolder.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (kestrow::fuzz::SilenceLogs(), true);
    (void)silenced;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = kestrow::app::ParseSpriteIndexRecord(text);
    std::size_t dots = 0;
    for (const char c : text) {
        dots += c == '.' ? 1 : 0;
    }
    if (record.has_value() != (dots >= 3)) {
        std::abort();
    }
    if (!record) {
        return 0;
    }
    const std::string prefix = record->identifier + "." + record->spriteName + "." + record->atlasName + ".";
    if (text.substr(0, prefix.size()) != prefix || record->spriteName.find('.') != std::string::npos ||
        record->atlasName.find('.') != std::string::npos) {
        std::abort();
    }
    if (record->size && dots < 4) {
        std::abort();
    }
    return 0;
}
