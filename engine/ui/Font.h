#pragma once
// Fonts are records: nothing is rasterised, so a font is the metrics the text model lays out with.
// Every UTF-16 unit advances `advance` font sizes; a line is `lineHeight` font sizes high (times
// the text's line spacing). Records load from JSON content assets:
//   {"name": "Main", "fontSize": 24, "advance": 0.5, "lineHeight": 1.2}

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrow::engine::ui {

struct Font {
    std::string name = "Default";
    // The size the font was authored at; a text draws at its own size.
    int fontSize = 14;
    float advance = 0.5f;
    float lineHeight = 1.0f;

    // The record, or nothing with the reason in `error` (bad JSON, a missing name, sizes out of range).
    static std::optional<Font> Parse(std::string_view json, std::string* error = nullptr);
    // Reads and parses a content asset; a missing or bad asset is logged and gives null.
    static std::shared_ptr<const Font> Load(std::string_view logicalPath);
};
using FontPtr = std::shared_ptr<const Font>;

}  // namespace kestrow::engine::ui
