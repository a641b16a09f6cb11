// The scripts' pattern functions over outside patterns, subjects and replacements, against Lua's
// own: the first byte picks the function, the next two the pattern's and the replacement's
// lengths, the rest is split into pattern, replacement and subject. The budgeted functions must
// answer (a result or an error) within their budget; whenever they finish, a plain state of the
// same Lua, whose matcher takes the same steps, must give the same answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "scripting/LuaEnv.h"
#include "scripting/LuaSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kScript = R"(
    local function join(...)
        local t = {}
        for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end
        return table.concat(t, ',')
    end
    local function run()
        if choice == 0 then return join(string.find(subject, pattern, start))
        elseif choice == 1 then return join(string.match(subject, pattern, start))
        elseif choice == 2 then return join(string.gsub(subject, pattern, replacement))
        elseif choice == 3 then return join(string.find(subject, pattern, start, true))
        else
            local t = {}
            for a, b in string.gmatch(subject, pattern, start) do t[#t + 1] = tostring(a) .. ':' .. tostring(b) end
            return table.concat(t, '|')
        end
    end
    local ok, r = pcall(run)
    result = (ok and 'ok ' or 'error ') .. tostring(r)
)";

void SetGlobals(lua_State* L, int choice, lua_Integer start, const std::string& pattern,
                const std::string& replacement, const std::string& subject) {
    lua_pushinteger(L, choice);
    lua_setglobal(L, "choice");
    lua_pushinteger(L, start);
    lua_setglobal(L, "start");
    lua_pushlstring(L, pattern.data(), pattern.size());
    lua_setglobal(L, "pattern");
    lua_pushlstring(L, replacement.data(), replacement.size());
    lua_setglobal(L, "replacement");
    lua_pushlstring(L, subject.data(), subject.size());
    lua_setglobal(L, "subject");
}

// What an input left in a state goes before the next: its globals and, by a full collection, every
// object it made. Lua's collector is incremental, so without it each input freed garbage of earlier
// ones and libFuzzer's leak check, which sees more allocations than frees, ran after nearly every one.
void Clear(lua_State* L) {
    for (const char* name : {"choice", "start", "pattern", "replacement", "subject", "result"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT);
}

std::string Result(lua_State* L) {
    lua_getglobal(L, "result");
    std::string value(kestrow::scripting::lua::ToView(L, -1));
    lua_pop(L, 1);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_ready = (kestrow::fuzz::SilenceLogs(), true);
    (void)s_ready;
    if (size < 3) {
        return 0;
    }
    static const auto s_env = [] {
        auto env = std::make_shared<kestrow::scripting::LuaEnv>();
        env->SetLogger([](bool, std::string_view) {});
        return env;
    }();
    static lua_State* const s_stock = [] {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        return L;
    }();
    const int choice = data[0] % 5;
    const lua_Integer start = static_cast<lua_Integer>(data[0] / 5) - 25;
    std::size_t rest = size - 3;
    const std::size_t patternLength = std::min<std::size_t>(data[1], rest);
    const std::size_t replacementLength = std::min<std::size_t>(data[2], rest - patternLength);
    const char* text = reinterpret_cast<const char*>(data + 3);
    const std::string pattern(text, patternLength);
    const std::string replacement(text + patternLength, replacementLength);
    const std::string subject(text + patternLength + replacementLength,
                              rest - patternLength - replacementLength);

    lua_State* L = s_env->state();
    SetGlobals(L, choice, start, pattern, replacement, subject);
    try {
        s_env->RunChunk(kScript, "fuzz", 200'000);
    } catch (const kestrow::scripting::ScriptError&) {
        Clear(L);
        return 0;  // stopped by the budget: Lua's own might take as long, so it is not asked
    }
    const std::string ours = Result(L);
    Clear(L);
    if (ours.find(kestrow::scripting::LuaEnv::kBudgetExceeded) != std::string::npos) {
        return 0;
    }
    SetGlobals(s_stock, choice, start, pattern, replacement, subject);
    if (luaL_loadbuffer(s_stock, kScript, std::char_traits<char>::length(kScript), "fuzz") != LUA_OK ||
        lua_pcall(s_stock, 0, 0, 0) != LUA_OK) {
        lua_pop(s_stock, 1);
    }
    const std::string stock = Result(s_stock);
    Clear(s_stock);
    if (ours != stock) {
        std::fprintf(stderr, "pattern functions differ: ours '%s', Lua's '%s'\n", ours.c_str(),
                     stock.c_str());
        std::abort();
    }
    return 0;
}
