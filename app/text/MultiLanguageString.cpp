#include "app/text/MultiLanguageString.h"

#include "app/text/Localization.h"

namespace kestrow::app {

namespace {

constexpr std::string_view kOpen = "<language=";
constexpr std::string_view kClose = "</language>";

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace

// Blocks are read left to right: an id of at least one character up to the next '>', then the
// text up to the next "</language>" (lines included). A block without its closing tag ends the
// reading, as nothing after it can close a block.
void MultiLanguageString::ParseFrom(std::string_view rawStr) {
    defaultContent.clear();
    const std::string deviceLanguage = Localization::GetDefaultLangID();
    bool deviceBlock = false;
    std::size_t at = rawStr.find(kOpen);
    while (at != std::string_view::npos) {
        const std::size_t idStart = at + kOpen.size();
        const std::size_t idEnd = idStart < rawStr.size() ? rawStr.find('>', idStart + 1) : std::string_view::npos;
        if (idEnd == std::string_view::npos) {
            break;
        }
        const std::size_t textEnd = rawStr.find(kClose, idEnd + 1);
        if (textEnd == std::string_view::npos) {
            break;
        }
        std::string id = Upper(rawStr.substr(idStart, idEnd - idStart));
        const std::string_view text = rawStr.substr(idEnd + 1, textEnd - idEnd - 1);
        if (id == deviceLanguage) {
            defaultContent = text;
            deviceBlock = true;
        }
        content.insert_or_assign(std::move(id), std::string(text));
        at = rawStr.find(kOpen, textEnd + kClose.size());
    }
    if (!deviceBlock) {
        const auto en = content.find("EN");
        defaultContent = en != content.end() ? en->second : std::string(rawStr);
    }
}

std::string MultiLanguageString::ToString() const {
    const auto it = content.find(Localization::GetLanguageID());
    return it != content.end() ? it->second : defaultContent;
}

}  // namespace kestrow::app
