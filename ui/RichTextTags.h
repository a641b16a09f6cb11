#pragma once
// The inline tags of a rich text, found in its UTF-16 units in place (no substrings):
//   - with emoji on, each surrogate pair whose high half lies in D83C..D83E is an emoji tag shown
//     as a sprite ("icon_add" while no emoji has one of its own), its index its position minus
//     the number of emoji before it;
//   - then each "<quad " ... ">" (nested "<" and ">" counted) whose first attribute is "name=" or
//     "_raw=" is a quad tag at the index of its "<": the name (at most kMaxNameLength units, up to a
//     blank or the tag's end), then "size=" (rounded to a whole number, 0 and below: the font
//     size) and "width=" (in units of the size; 0 and below: 1). A tag whose first attribute is
//     another one is skipped; a tag never closed ends the search.
// Attribute numbers are decimal digits with at most one point; the unit that ends one is consumed,
// and an attribute with no number reads 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace kestrow::ui {

struct TSpriteTag {
    int index = 0;     // the tag's first UTF-16 unit in the text
    std::string name;  // sprite name, or the address of a raw image
    int size = 0;
    float width = 1.0f;
    engine::Vector3 position;  // centre of the reserved glyph in the text's local space
    bool active = false;       // the position is known and the image is to be shown
    bool raw = false;          // a raw image from a web address
};

namespace richtext {

inline constexpr int kMaxNameLength = 50;
inline constexpr std::string_view kEmojiSprite = "icon_add";

// The code an emoji is looked up by: the low surrogate in the upper 16 bits, the high in the lower.
constexpr std::uint32_t EmojiCode(char16_t high, char16_t low) {
    return (static_cast<std::uint32_t>(low) << 16) | static_cast<std::uint32_t>(high);
}
// No emoji has a sprite of its own yet: every code shows the fallback.
std::string_view EmojiSpriteName(std::uint32_t code);

// Rewrites `tags` with the tags of `text` (emoji first, then quad tags). Entries are reused, so an
// unchanged text allocates nothing.
void ExtractSpriteTags(std::u16string_view text, bool enableEmoji, std::vector<TSpriteTag>& tags);

}  // namespace richtext
}  // namespace kestrow::ui
