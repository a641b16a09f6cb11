#include "protocol/hall/MultiLanguageString.h"

#include <algorithm>
#include <cctype>

namespace kestrow::protocol::hall {
namespace {

constexpr std::string_view kOpen = "<language=";
constexpr std::string_view kClose = "</language>";
constexpr std::string_view kFallbackLanguage = "EN";

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

MultiLanguageString::MultiLanguageString(std::string_view raw, std::string_view deviceLanguageId) {
    ParseFrom(raw, deviceLanguageId);
}

// Blocks are found as the pattern <language=(.+?)>(.*?)</language> finds them,
// with '.' matching line breaks: the id runs to the first '>' after at least one
// character, the text to the first closing tag after it; the search goes on
// after the closing tag.
void MultiLanguageString::ParseFrom(std::string_view raw, std::string_view deviceLanguageId) {
    m_content.clear();
    m_defaultContent.clear();
    bool deviceBlockFound = false;
    std::size_t from = 0;
    while ((from = raw.find(kOpen, from)) != std::string_view::npos) {
        const std::size_t idStart = from + kOpen.size();
        const std::size_t idEnd = raw.find('>', idStart + 1);
        const std::size_t textEnd = idEnd == std::string_view::npos ? idEnd : raw.find(kClose, idEnd + 1);
        if (textEnd == std::string_view::npos) {
            from += 1;
            continue;
        }
        std::string id = UpperAscii(raw.substr(idStart, idEnd - idStart));
        std::string text(raw.substr(idEnd + 1, textEnd - idEnd - 1));
        if (id == deviceLanguageId) {
            m_defaultContent = text;
            deviceBlockFound = true;
        }
        m_content.insert_or_assign(std::move(id), std::move(text));
        from = textEnd + kClose.size();
    }
    if (!deviceBlockFound) {
        const auto english = m_content.find(kFallbackLanguage);
        m_defaultContent = english != m_content.end() ? english->second : std::string(raw);
    }
}

const std::string& MultiLanguageString::ToString(std::string_view languageId) const {
    const auto found = m_content.find(languageId);
    return found != m_content.end() ? found->second : m_defaultContent;
}

}  // namespace kestrow::protocol::hall
