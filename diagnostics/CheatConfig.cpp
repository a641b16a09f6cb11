/*
 * Expands the KESTROW_CHEAT_CONFIG list twice, once to define a constant for each entry and once
 * to collect the words that are not empty, so an entry added there reaches both.
 */
#include "diagnostics/CheatConfig.h"

#if KESTROW_DEVELOPER_TOOLS

namespace kestrow::app {

#define KESTROW_DEFINE_CHEATCONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(CheatConfig, Type, name, id)
KESTROW_CHEAT_CONFIG(KESTROW_DEFINE_CHEATCONFIG)
#undef KESTROW_DEFINE_CHEATCONFIG

std::vector<std::string> CheatConfig::Words() {
    std::vector<std::string> words;
#define KESTROW_CHEAT_WORD(Type, name, id)         \
    if (std::string word(name()); !word.empty()) { \
        words.push_back(std::move(word));          \
    }
    KESTROW_CHEAT_CONFIG(KESTROW_CHEAT_WORD)
#undef KESTROW_CHEAT_WORD
    return words;
}

}  // namespace kestrow::app

#endif
