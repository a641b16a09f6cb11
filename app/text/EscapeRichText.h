#pragma once
// Player and server text (names, chat, mail, ranking rows, team toasts) goes through this before
// it reaches a rich text or a template, so markup in it shows as typed: every "<" is followed by a
// zero-width space, which no tag of the text model or the rich-text control starts with, so no
// "<quad", "<color=" or "<size=" in such text ever restyles the screen or fetches an image.

#include <string>
#include <string_view>

namespace kestrow::app {

// U+200B in UTF-8.
inline constexpr std::string_view kRichTextBreak = "\xE2\x80\x8B";

std::string EscapeRichText(std::string_view text);
// Appends the escaped text to `out`.
void AppendEscapedRichText(std::string& out, std::string_view text);

}  // namespace kestrow::app
