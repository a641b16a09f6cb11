#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kestrow::protocol::hall {

// A server text with one variant per language (mail titles and bodies): blocks
// "<language=ID>text</language>", the ID kept in upper case (a later block of
// the same ID replaces an earlier one). The default text is the block of the
// device's language, else the "EN" block, else the raw text, so a text without
// blocks reads unchanged in every language. Language ids are the upper-case
// codes of the language service.
class MultiLanguageString {
public:
    MultiLanguageString() = default;
    MultiLanguageString(std::string_view raw, std::string_view deviceLanguageId);

    // Replaces everything parsed before.
    void ParseFrom(std::string_view raw, std::string_view deviceLanguageId);

    // The block of `languageId`, else the default text.
    const std::string& ToString(std::string_view languageId) const;

    const std::string& DefaultContent() const { return m_defaultContent; }
    const std::map<std::string, std::string, std::less<>>& Content() const { return m_content; }

private:
    std::map<std::string, std::string, std::less<>> m_content;
    std::string m_defaultContent;
};

}  // namespace kestrow::protocol::hall
