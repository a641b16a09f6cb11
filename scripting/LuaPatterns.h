#pragma once
// string.find, string.match, string.gmatch and string.gsub with Lua's own pattern rules, their
// work counted against the instruction budget of the run under way: a backtracking pattern spends
// its time inside one C function, where the budget's hook never fires. Also string.rep and
// table.move, whose loops run in C as long as a script asks.

#include <lua.hpp>

namespace kestrow::scripting {

// Replaces those functions in the state's string and table libraries (opened already).
void OpenBudgetedLibraryFunctions(lua_State* L);

}  // namespace kestrow::scripting
