#pragma once
// A server text carrying one variant per language in blocks "<language=ID>text</language>";
// shown in the player's language, else the device language's block, else "EN", else the raw text.

#include <map>
#include <string>
#include <string_view>

namespace kestrow::app {

class MultiLanguageString {
public:
    MultiLanguageString() = default;
    explicit MultiLanguageString(std::string_view rawStr) { ParseFrom(rawStr); }

    void ParseFrom(std::string_view rawStr);
    // The block of the current language, else `defaultContent`.
    std::string ToString() const;

    std::map<std::string, std::string, std::less<>> content;
    std::string defaultContent;
};

}  // namespace kestrow::app
