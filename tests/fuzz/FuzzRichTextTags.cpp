// Rich text from servers and players: the inline tag scanner must find only tags inside the text
// with sane sizes, and escaped text must yield no tag, neither to the scanner nor to the text
// model's markup (it lays out exactly as with markup off).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/text/EscapeRichText.h"
#include "engine/Utf16.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"
#include "ui/RichTextTags.h"

using namespace kestrow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::u16string text = engine::ToUtf16(raw);
    std::vector<ui::TSpriteTag> tags;
    for (const bool emoji : {false, true}) {
        ui::richtext::ExtractSpriteTags(text, emoji, tags);
        for (const ui::TSpriteTag& tag : tags) {
            if (tag.index < 0 || static_cast<std::size_t>(tag.index) >= text.size() || tag.size < 0 ||
                !(tag.width > 0.0f) || engine::Utf16Length(tag.name) > ui::richtext::kMaxNameLength) {
                std::abort();
            }
        }
    }

    const std::string escaped = app::EscapeRichText(raw);
    const std::u16string escaped16 = engine::ToUtf16(escaped);
    ui::richtext::ExtractSpriteTags(escaped16, false, tags);
    if (!tags.empty()) {
        std::abort();
    }
    const engine::ui::Font metrics;
    engine::ui::TextGenerationSettings settings;
    settings.font = &metrics;
    settings.fontSize = 20;
    engine::ui::TextGenerator generator;
    settings.richText = true;
    const float marked = generator.GetPreferredWidth(escaped16, settings);
    settings.richText = false;
    if (marked != generator.GetPreferredWidth(escaped16, settings)) {
        std::abort();
    }
    return 0;
}
