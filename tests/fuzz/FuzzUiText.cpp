// Font records and rich text from content and servers: a font record must parse or be refused
// without a crash, and the text model must give every UTF-16 unit four vertices when nothing is
// truncated, and no more than that when lines are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Utf16.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

using namespace kestrow::engine;
using namespace kestrow::engine::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto font = Font::Parse(raw, &error);
    if (!font && error.empty()) {
        std::abort();
    }

    const Font metrics;
    const std::u16string text = ToUtf16(raw);
    TextGenerationSettings settings;
    settings.font = &metrics;
    settings.fontSize = 20;
    settings.generationExtents = {200.0f, 60.0f};
    settings.resizeTextForBestFit = size % 2 == 0;
    TextGenerator generator;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    generator.Populate(text, settings);
    if (generator.vertexCount() != static_cast<int>(text.size()) * 4) {
        std::abort();
    }
    settings.verticalOverflow = VerticalWrapMode::Truncate;
    generator.Populate(text, settings);
    if (generator.vertexCount() > static_cast<int>(text.size()) * 4) {
        std::abort();
    }
    return 0;
}
