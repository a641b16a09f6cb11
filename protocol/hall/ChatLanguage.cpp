/*
 * Maps a language name to a ChatLanguage value by walking the enum's protobuf descriptor, so a
 * value added to the enum is matched without a change here.
 */
#include "protocol/hall/ChatLanguage.h"

#include <algorithm>
#include <cctype>

namespace kestrow::protocol::hall {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a holds; the casts keep negative chars out of std::tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

message::Const_ChatLanguage ChatLanguageFromName(std::string_view languageName) {
    const auto* values = message::Const_ChatLanguage_descriptor();
    for (int i = 0; i < values->value_count(); ++i) {
        const auto* value = values->value(i);
        if (EqualsIgnoringCase(value->name(), languageName)) {
            return static_cast<message::Const_ChatLanguage>(value->number());
        }
    }
    return message::Const::English;
}

message::Const_ChatLanguage ChatRequestLanguage(std::optional<std::string_view> languageRowName) {
    return languageRowName ? ChatLanguageFromName(*languageRowName) : message::Const::ChatLanguage_unknown;
}

}  // namespace kestrow::protocol::hall
