#pragma once

#include <string_view>

#include "common/Const.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// The player's language as the servers know it, from the name column of the
// current language's table row: a value name of Const.ChatLanguage matched
// ignoring case; anything else (also an empty name) is English.
message::Const_ChatLanguage ChatLanguageFromName(std::string_view languageName);

}  // namespace kestrow::protocol::hall
