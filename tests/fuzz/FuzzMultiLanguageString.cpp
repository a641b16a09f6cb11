// MultiLanguageString::ParseFrom over arbitrary server text (mail titles and bodies).
// The first byte picks the device language; every text must parse without a crash,
// and every block and the default text must be a piece of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/hall/MultiLanguageString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr std::string_view kLanguages[] = {"EN", "DE", "RU", ""};
    const std::string_view device = kLanguages[data[0] % 4];
    const std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);

    const kestrow::protocol::hall::MultiLanguageString text(raw, device);
    if (raw.find(text.DefaultContent()) == std::string_view::npos) {
        std::abort();
    }
    for (const auto& [id, block] : text.Content()) {
        if (id.empty() || raw.find(block) == std::string_view::npos || &text.ToString(id) != &block) {
            std::abort();
        }
    }
    return 0;
}
