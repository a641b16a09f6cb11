#pragma once

#include <optional>
#include <string_view>

#include "common/Const.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// The player's language as the servers know it, from the name column of the
// current language's table row: a value name of Const.ChatLanguage matched
// ignoring case; anything else (also an empty name) is English.
// The chat language choice (ChooseChatLangReq) sends this, with an empty name
// when the current language has no row.
message::Const_ChatLanguage ChatLanguageFromName(std::string_view languageName);

// The language a chat message (ChatRequest) is sent in: as above, but nothing
// (ChatLanguage_unknown, not written) when the current language has no row.
message::Const_ChatLanguage ChatRequestLanguage(std::optional<std::string_view> languageRowName);

}  // namespace kestrow::protocol::hall
