/*
 * Runs Lua pattern matching, plain search and two wrapped library calls while charging their work
 * to the budget held by LuaEnv. The search functions turn their Lua arguments into a MatchState,
 * clear it with ResetState before each attempt, and let Match walk subject and pattern together.
 * Match recurses through the expand and capture helpers, which undo their changes to the shared
 * state when the rest of the pattern fails. Steps gather in that state and are charged block by
 * block, with the remainder charged before results are pushed. A refused charge raises a Lua error
 * from wherever the matcher stands.
 */
#include "scripting/LuaPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scripting/LuaEnv.h"

// Lua raises errors with longjmp, which may leave any frame below: every function here keeps
// only trivially destructible locals, so the errors of a match are raised where they arise.

namespace kestrow::scripting {
namespace {

constexpr char kEscape = '%';
// Both markers are negative so that they can share the len field with real lengths, which are zero
// or more.
constexpr std::ptrdiff_t kCapUnfinished = -1;
constexpr std::ptrdiff_t kCapPosition = -2;
// Bounds the nesting of Match, and so the C stack it uses: the counter starts at 200, the 200th
// nested call takes it to 0, and the 201st raises "pattern too complex".
constexpr int kMaxMatchDepth = 200;
constexpr int kMaxCaptures = 32;  // as the string library allows
// Steps of the matcher counted as one VM instruction each, charged in blocks.
constexpr std::int64_t kChargeBlock = 1000;

// Shared by all the recursive calls of one attempt. The pointers are borrowed from Lua strings,
// which must stay reachable while the state is in use. Only the first `level` entries of `capture`
// hold meaningful values.
struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* patternEnd;
    lua_State* L;
    int depth;
    int level;
    std::int64_t steps;
    struct {
        const char* init;
        std::ptrdiff_t len;
    } capture[kMaxCaptures];
};

// Does not return when the budget refuses the charge, because luaL_error jumps out. Callers
// therefore need no failure path of their own.
void ChargeNow(lua_State* L, std::int64_t steps) {
    if (!LuaEnv::From(L).ChargeBudget(steps)) {
        luaL_error(L, "%s", LuaEnv::kBudgetExceeded.data());
    }
}

// Called from the matcher's loops, so the usual cost is one increment and one comparison, and the
// environment is looked up only when a block is full.
inline void Step(MatchState* ms) {
    if (++ms->steps >= kChargeBlock) {
        ms->steps = 0;
        ChargeNow(ms->L, kChargeBlock);
    }
}

const char* Match(MatchState* ms, const char* s, const char* p);

// Searches from the newest capture down, so a ')' closes the innermost one still open. In
// "(a(b)c)" the first ')' closes index 1, and the second skips that closed entry and closes index
// 0.
int CaptureToClose(MatchState* ms) {
    int level = ms->level;
    for (level--; level >= 0; level--) {
        if (ms->capture[level].len == kCapUnfinished) {
            return level;
        }
    }
    return luaL_error(ms->L, "invalid pattern capture");
}

// Turns the digit of a back reference into an index: '1' gives 0. '0' gives -1 and is refused, as
// is a capture not yet closed, so "(a%1)" is an error.
int CheckCapture(MatchState* ms, int l) {
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished) {
        return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
    }
    return l;
}

// Returns the position just after one single-character item, where a repetition mark may stand.
// For a set this is one past its ']', which is why callers pass `ep - 1` as the set's end.
const char* ClassEnd(MatchState* ms, const char* p) {
    switch (*p++) {
        case kEscape:
            if (p == ms->patternEnd) {
                luaL_error(ms->L, "malformed pattern (ends with '%%')");
            }
            return p + 1;
        case '[':
            if (*p == '^') {
                p++;
            }
            do {  // the first ']' of a set is a member
                if (p == ms->patternEnd) {
                    luaL_error(ms->L, "malformed pattern (missing ']')");
                }
                Step(ms);
                // An escaped character is stepped over as a pair, so the ']' in "[%]x]" does not
                // end the set.
                if (*(p++) == kEscape && p < ms->patternEnd) {
                    p++;
                }
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

// Both arguments must be in the unsigned char range, which the ctype functions require. An
// upper-case class letter negates the result: "%D" accepts what "%d" rejects.
bool MatchClass(int c, int cl) {
    bool res = false;
    switch (std::tolower(cl)) {
        case 'a':
            res = std::isalpha(c) != 0;
            break;
        case 'c':
            res = std::iscntrl(c) != 0;
            break;
        case 'd':
            res = std::isdigit(c) != 0;
            break;
        case 'g':
            res = std::isgraph(c) != 0;
            break;
        case 'l':
            res = std::islower(c) != 0;
            break;
        case 'p':
            res = std::ispunct(c) != 0;
            break;
        case 's':
            res = std::isspace(c) != 0;
            break;
        case 'u':
            res = std::isupper(c) != 0;
            break;
        case 'w':
            res = std::isalnum(c) != 0;
            break;
        case 'x':
            res = std::isxdigit(c) != 0;
            break;
        case 'z':  // the zero byte, an older class the library still knows
            res = c == 0;
            break;
        default:
            // Anything that is not a class letter stands for itself and skips the negation below,
            // so "%." matches just a dot and "%Q" just a 'Q'.
            return cl == c;
    }
    return std::isupper(cl) != 0 ? !res : res;
}

// `p` is at the '[' of a set whose ']' is at `ec`.
bool MatchBracketClass(MatchState* ms, int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    // The increment comes first, stepping over the '[' or the '^' on which `p` rests.
    while (++p < ec) {
        Step(ms);
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, static_cast<unsigned char>(*p))) {
                return sig;
            }
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) {
                return sig;
            }
        } else if (static_cast<unsigned char>(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// The end of the subject fails here before anything is read, so callers may pass `s` equal to
// srcEnd. `ep` matters only for sets.
bool SingleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
    if (s >= ms->srcEnd) {
        return false;
    }
    const int c = static_cast<unsigned char>(*s);
    switch (*p) {
        case '.':
            return true;
        case kEscape:
            return MatchClass(c, static_cast<unsigned char>(*(p + 1)));
        case '[':
            return MatchBracketClass(ms, c, p, ep - 1);
        default:
            return static_cast<unsigned char>(*p) == c;
    }
}

// `p` is at the two delimiters that follow "%b". With "()" on "(a(b)c)" the count runs 1, 2, 1, 0
// and the result is the position after the last parenthesis.
const char* MatchBalance(MatchState* ms, const char* s, const char* p) {
    if (p >= ms->patternEnd - 1) {
        luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    }
    if (*s != *p) {
        return nullptr;
    }
    const char b = *p;
    const char e = *(p + 1);
    int open = 1;
    while (++s < ms->srcEnd) {
        Step(ms);
        // The closing delimiter is tested first, so when both delimiters are the same character,
        // the next occurrence closes the match instead of nesting.
        if (*s == e) {
            if (--open == 0) {
                return s + 1;
            }
        } else if (*s == b) {
            open++;
        }
    }
    return nullptr;
}

// Greedy repetition: counts as many single matches as possible, then gives them back one at a time
// until the rest of the pattern fits. For "a*a" on "aaa" it counts 3, fails there, and succeeds
// with 2.
const char* MaxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    std::ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, ep)) {
        Step(ms);
        i++;
    }
    while (i >= 0) {
        if (const char* res = Match(ms, s + i, ep + 1)) {
            return res;
        }
        i--;
    }
    return nullptr;
}

// Lazy repetition: tries the rest of the pattern first, starting with zero repetitions, and takes
// one more character only after that fails.
const char* MinExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = Match(ms, s, ep + 1)) {
            return res;
        }
        if (!SingleMatch(ms, s, p, ep)) {
            return nullptr;
        }
        s++;
    }
}

// `what` is the initial length marker: unfinished for an ordinary capture, position for "()". The
// rest of the pattern is matched inside this call, so that a failure can drop the capture before
// another alternative is tried.
const char* StartCapture(MatchState* ms, const char* s, const char* p, std::ptrdiff_t what) {
    if (ms->level >= kMaxCaptures) {
        luaL_error(ms->L, "too many captures");
    }
    ms->capture[ms->level].init = s;
    ms->capture[ms->level].len = what;
    ms->level++;
    const char* res = Match(ms, s, p);
    if (res == nullptr) {
        ms->level--;
    }
    return res;
}

const char* EndCapture(MatchState* ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    if (res == nullptr) {
        // Reopens the capture: an earlier choice may be retried, and that attempt will reach this
        // ')' again and must find something to close.
        ms->capture[l].len = kCapUnfinished;
    }
    return res;
}

const char* MatchCapture(MatchState* ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    const std::ptrdiff_t len = ms->capture[l].len;
    // A position capture has a negative length and so never matches as a back reference. The
    // second test keeps the comparison inside the subject.
    if (len >= 0 && ms->srcEnd - s >= len) {
        ms->steps += len / 16;
        Step(ms);
        if (std::memcmp(ms->capture[l].init, s, static_cast<std::size_t>(len)) == 0) {
            return s + len;
        }
    }
    return nullptr;
}

// Returns the end of the match, or null. Simple items advance `s` and `p` in the loop, and only
// choices and captures recurse, so a long literal pattern uses no depth. Each return must give
// back the level of depth taken on entry; error exits need not, since ResetState restores it.
const char* Match(MatchState* ms, const char* s, const char* p) {
    Step(ms);
    if (ms->depth-- == 0) {
        luaL_error(ms->L, "pattern too complex");
    }
    while (true) {
        if (p == ms->patternEnd) {
            break;
        }
        // Set when the item is an ordinary single character, class or set, which the code after
        // the switch handles together with its repetition mark. There is no case for '^', so here
        // it is a literal; FindAux and GSub strip a leading one beforehand.
        bool plain = false;
        switch (*p) {
            case '(':
                s = *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kCapPosition)
                                    : StartCapture(ms, s, p + 1, kCapUnfinished);
                ms->depth++;
                return s;
            case ')':
                s = EndCapture(ms, s, p + 1);
                ms->depth++;
                return s;
            // An anchor only as the last character of the pattern; elsewhere, as in "a$b", it is
            // an ordinary character.
            case '$':
                if (p + 1 != ms->patternEnd) {
                    plain = true;
                    break;
                }
                s = s == ms->srcEnd ? s : nullptr;
                ms->depth++;
                return s;
            case kEscape:
                switch (*(p + 1)) {
                    case 'b':
                        s = MatchBalance(ms, s, p + 2);
                        if (s != nullptr) {
                            // Skips '%', 'b' and the two delimiters.
                            p += 4;
                            continue;
                        }
                        ms->depth++;
                        return nullptr;
                    case 'f': {
                        p += 2;
                        if (*p != '[') {
                            luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                        }
                        const char* ep = ClassEnd(ms, p);
                        // The frontier treats the edges of the subject as a zero byte: before the
                        // start by this choice, and at the end by reading the terminator that Lua
                        // keeps after a string. "%f[%w]" thus matches before a word at the very
                        // start.
                        const int previous = s == ms->srcInit ? '\0' : static_cast<unsigned char>(*(s - 1));
                        if (!MatchBracketClass(ms, previous, p, ep - 1) &&
                            MatchBracketClass(ms, static_cast<unsigned char>(*s), p, ep - 1)) {
                            p = ep;
                            continue;
                        }
                        ms->depth++;
                        return nullptr;
                    }
                    case '0':
                    case '1':
                    case '2':
                    case '3':
                    case '4':
                    case '5':
                    case '6':
                    case '7':
                    case '8':
                    case '9':
                        s = MatchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
                        if (s != nullptr) {
                            p += 2;
                            continue;
                        }
                        ms->depth++;
                        return nullptr;
                    default:
                        plain = true;
                        break;
                }
                break;
            default:
                plain = true;
                break;
        }
        if (!plain) {
            continue;
        }
        const char* ep = ClassEnd(ms, p);
        if (!SingleMatch(ms, s, p, ep)) {
            // These three marks accept zero repetitions, so the item is skipped and `s` stays put.
            // With '+' or no mark the match fails. At the end of the pattern `ep` reads the
            // string's terminating zero, which is none of the marks.
            if (*ep == '*' || *ep == '?' || *ep == '-') {
                p = ep + 1;
                continue;
            }
            s = nullptr;
            break;
        }
        switch (*ep) {
            case '?': {
                // Prefers to use the character; if the rest then fails, the loop goes on from the
                // same `s` without it.
                if (const char* res = Match(ms, s + 1, ep + 1)) {
                    s = res;
                    ms->depth++;
                    return s;
                }
                p = ep + 1;
                continue;
            }
            case '+':
                // The first repetition is already matched, so expansion starts one character later
                // and may add none.
                s = MaxExpand(ms, s + 1, p, ep);
                ms->depth++;
                return s;
            case '*':
                s = MaxExpand(ms, s, p, ep);
                ms->depth++;
                return s;
            case '-':
                s = MinExpand(ms, s, p, ep);
                ms->depth++;
                return s;
            default:
                s++;
                p = ep;
                continue;
        }
    }
    ms->depth++;
    return s;
}

// The capture's text (or nothing for a position capture, whose position is pushed instead).
std::ptrdiff_t GetOneCapture(MatchState* ms, int i, const char* s, const char* e, const char** cap) {
    // With no captures, index 0 stands for the whole match, from `s` to `e`; this is why "%1"
    // works in a replacement for a pattern without parentheses. Other indexes out of range are
    // errors.
    if (i >= ms->level) {
        if (i != 0) {
            luaL_error(ms->L, "invalid capture index %%%d", i + 1);
        }
        *cap = s;
        return e - s;
    }
    const std::ptrdiff_t len = ms->capture[i].len;
    *cap = ms->capture[i].init;
    if (len == kCapUnfinished) {
        luaL_error(ms->L, "unfinished capture");
    } else if (len == kCapPosition) {
        // Leaves the 1-based position on the Lua stack and returns kCapPosition, so callers must
        // test for that value before using the length or pushing anything.
        lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
    }
    return len;
}

void PushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
    const char* cap = nullptr;
    const std::ptrdiff_t len = GetOneCapture(ms, i, s, e, &cap);
    if (len != kCapPosition) {
        lua_pushlstring(ms->L, cap, static_cast<std::size_t>(len));
    }
}

// Returns the number of values pushed. With no captures the whole match is pushed, unless `s` is
// null: find passes null because it has already pushed the bounds of the match.
int PushCaptures(MatchState* ms, const char* s, const char* e) {
    const int count = ms->level == 0 && s != nullptr ? 1 : ms->level;
    luaL_checkstack(ms->L, count, "too many captures");
    for (int i = 0; i < count; i++) {
        PushOneCapture(ms, i, s, e);
    }
    return count;
}

// Leaves `level` and `depth` unset, so ResetState must run before Match is called.
void PrepareState(MatchState* ms, lua_State* L, const char* s, std::size_t ls, const char* p,
                  std::size_t lp) {
    ms->L = L;
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->patternEnd = p + lp;
    ms->steps = 0;
}

void ResetState(MatchState* ms) {
    ms->level = 0;
    ms->depth = kMaxMatchDepth;
}

// What the matcher did since the last block, charged when the call ends.
void ChargeRest(MatchState* ms) {
    ChargeNow(ms->L, ms->steps);
    ms->steps = 0;
}

// Converts a Lua position to a 1-based start, with negatives counted from the end. For length 5,
// -2 gives 4 through unsigned wraparound, while -9 and 0 both give 1. The result may lie past the
// end, which callers check.
std::size_t StartIndex(lua_Integer pos, std::size_t len) {
    if (pos > 0) {
        return static_cast<std::size_t>(pos);
    }
    if (pos == 0) {
        return 1;
    }
    if (pos < -static_cast<lua_Integer>(len)) {
        return 1;
    }
    return len + static_cast<std::size_t>(pos) + 1;
}

// strpbrk stops at a zero byte, so the pattern is checked piece by piece: for "a", zero, "." the
// first piece has no specials and the second reveals the dot.
bool NoSpecials(const char* p, std::size_t l) {
    std::size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, "^$*+?.([%-") != nullptr) {
            return false;
        }
        upto += std::strlen(p + upto) + 1;  // past the next embedded zero
    } while (upto <= l);
    return true;
}

const char* FindPlain(MatchState* ms, const char* s1, std::size_t l1, const char* s2, std::size_t l2) {
    if (l2 == 0) {
        return s1;
    }
    if (l2 > l1) {
        return nullptr;
    }
    l2--;
    // Now counts the possible starting places, since a match must leave room for the rest of the
    // needle. For a text of 5 and a needle of 2, it is 4, the offsets 0 to 3.
    l1 -= l2;
    while (l1 > 0) {
        const char* init = static_cast<const char*>(std::memchr(s1, *s2, l1));
        if (init == nullptr) {
            return nullptr;
        }
        ms->steps += static_cast<std::int64_t>(l2 / 16);
        Step(ms);
        init++;
        if (std::memcmp(init, s2 + 1, l2) == 0) {
            return init - 1;
        }
        l1 -= static_cast<std::size_t>(init - s1);
        s1 = init;
    }
    return nullptr;
}

// Serves find and match, which differ in what they return and in that only find may take the plain
// search.
int FindAux(lua_State* L, bool find) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const std::size_t init = StartIndex(luaL_optinteger(L, 3, 1), ls) - 1;
    // A start equal to the length is allowed, so an empty pattern can still match at the very end.
    if (init > ls) {
        luaL_pushfail(L);
        return 1;
    }
    MatchState ms;
    PrepareState(&ms, L, s, ls, p, lp);
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
        const char* found = FindPlain(&ms, s + init, ls - init, p, lp);
        ChargeRest(&ms);
        if (found != nullptr) {
            lua_pushinteger(L, (found - s) + 1);
            lua_pushinteger(L, static_cast<lua_Integer>((found - s) + lp));
            return 2;
        }
    } else {
        const char* s1 = s + init;
        const bool anchor = *p == '^';
        if (anchor) {
            p++;
            lp--;
            ms.patternEnd = p + lp;
        }
        do {
            ResetState(&ms);
            if (const char* res = Match(&ms, s1, p)) {
                ChargeRest(&ms);
                if (find) {
                    lua_pushinteger(L, (s1 - s) + 1);
                    // The end is inclusive in Lua, so the exclusive C offset serves unchanged:
                    // "l+" in "hello" gives 3 and 4. An empty match gives an end one less than its
                    // start.
                    lua_pushinteger(L, res - s);
                    return PushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return PushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
        ChargeRest(&ms);
    }
    luaL_pushfail(L);
    return 1;
}

int Find(lua_State* L) {
    return FindAux(L, true);
}

int MatchFunction(lua_State* L) {
    return FindAux(L, false);
}

// Kept in a Lua userdata between iterator calls, and holds raw pointers into the two strings kept
// as upvalues beside it.
struct GMatchState {
    const char* src;
    const char* p;
    const char* lastMatch;
    MatchState ms;
};

int GMatchStep(lua_State* L) {
    auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    // The iterator may be called from another coroutine than the one that created it, and errors
    // and pushes must go to the caller's stack.
    gm->ms.L = L;
    for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
        ResetState(&gm->ms);
        const char* e = Match(&gm->ms, src, gm->p);
        // An empty match right where the previous match ended is refused. With "%a*" on "abc" the
        // first call returns the whole text, and the next finds only an empty match at the same
        // end and finishes.
        if (e != nullptr && e != gm->lastMatch) {
            gm->src = gm->lastMatch = e;
            ChargeRest(&gm->ms);
            return PushCaptures(&gm->ms, src, e);
        }
    }
    ChargeRest(&gm->ms);
    return 0;
}

int GMatch(lua_State* L) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    std::size_t init = StartIndex(luaL_optinteger(L, 3, 1), ls) - 1;
    if (init > ls) {
        // Puts the start beyond srcEnd, so the iterator's loop never runs.
        init = ls + 1;  // no match at all
    }
    lua_settop(L, 2);  // the subject and the pattern stay alive as upvalues
    auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
    PrepareState(&gm->ms, L, s, ls, p, lp);
    gm->src = s + init;
    gm->p = p;
    gm->lastMatch = nullptr;
    lua_pushcclosure(L, &GMatchStep, 3);
    return 1;
}

// Copies the replacement text, expanding "%0" to the whole match, "%1" to "%9" to captures and
// "%%" to a percent sign. lua_tolstring turns a number at index 3 into a string in place.
void AddString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    std::size_t l = 0;
    lua_State* L = ms->L;
    const char* news = lua_tolstring(L, 3, &l);
    const char* p = nullptr;
    while ((p = static_cast<const char*>(std::memchr(news, kEscape, l))) != nullptr) {
        luaL_addlstring(b, news, static_cast<std::size_t>(p - news));
        p++;
        if (*p == kEscape) {
            luaL_addchar(b, *p);
        } else if (*p == '0') {
            luaL_addlstring(b, s, static_cast<std::size_t>(e - s));
        } else if (std::isdigit(static_cast<unsigned char>(*p)) != 0) {
            const char* cap = nullptr;
            const std::ptrdiff_t resl = GetOneCapture(ms, *p - '1', s, e, &cap);
            if (resl == kCapPosition) {
                // GetOneCapture has pushed the position as a number; this appends it and pops it.
                luaL_addvalue(b);
            } else {
                luaL_addlstring(b, cap, static_cast<std::size_t>(resl));
            }
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
        }
        // Drops the copied text, the '%' and the character after it from the remaining length.
        l -= static_cast<std::size_t>(p + 1 - news);
        news = p + 1;
    }
    luaL_addlstring(b, news, l);
}

// Returns whether the match was replaced, which lets GSub hand back the original string when
// nothing was. A function gets the captures as arguments; a table is indexed with the first
// capture, or the whole match if there are none.
bool AddValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int replacementType) {
    lua_State* L = ms->L;
    switch (replacementType) {
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = PushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        case LUA_TTABLE:
            PushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
        default:
            AddString(ms, b, s, e);
            return true;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        luaL_addlstring(b, s, static_cast<std::size_t>(e - s));  // the original text stays
        return false;
    }
    if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
    return true;
}

int GSub(lua_State* L) {
    std::size_t srcl = 0;
    std::size_t lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const char* lastMatch = nullptr;
    const int tr = lua_type(L, 3);
    // The default is the most matches possible: an empty pattern on "abc" matches 4 times, before
    // each character and at the end.
    const lua_Integer maxCount = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
    const bool anchor = *p == '^';
    lua_Integer n = 0;
    bool changed = false;
    luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                     "string/function/table");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    if (anchor) {
        p++;
        lp--;
    }
    MatchState ms;
    PrepareState(&ms, L, src, srcl, p, lp);
    while (n < maxCount) {
        ResetState(&ms);
        const char* e = Match(&ms, src, p);
        // As in GMatchStep, an empty match at the end of the last one does not count. The
        // character there is copied instead and the scan moves on, which also keeps the loop from
        // standing still.
        if (e != nullptr && e != lastMatch) {
            n++;
            changed = AddValue(&ms, &b, src, e, tr) || changed;
            src = lastMatch = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor) {
            break;
        }
    }
    ChargeRest(&ms);
    if (!changed) {
        lua_pushvalue(L, 1);
    } else {
        // Adds the tail left when the count ran out or an anchored pattern stopped after its
        // single attempt.
        luaL_addlstring(&b, src, static_cast<std::size_t>(ms.srcEnd - src));
        luaL_pushresult(&b);
    }
    lua_pushinteger(L, n);
    return 2;
}

// string.rep of an empty text and separator copies nothing as many times as asked: the answer
// is the empty text at once. Otherwise the memory cap bounds its work.
int Rep(lua_State* L) {
    std::size_t l = 0;
    std::size_t lsep = 0;
    luaL_checklstring(L, 1, &l);
    const lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &lsep);
    // Arguments are checked before this shortcut, so wrong types still raise errors. With n at
    // zero or below the answer is empty whatever the text.
    if (l + lsep == 0 || n <= 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    // The original function is upvalue 1. It is placed under the arguments, so the top of the
    // stack minus one is their number.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// table.move walks its range in C whatever the tables hold: the range is charged first.
int Move(lua_State* L) {
    const lua_Integer f = luaL_checkinteger(L, 2);
    const lua_Integer e = luaL_checkinteger(L, 3);
    if (e >= f) {
        // The subtraction is unsigned because it could overflow a signed integer when the bounds
        // lie far apart. From 1 to 3 the span is 2 and the charge 3; huge spans are capped so that
        // the charge fits in 64 signed bits.
        const auto span = static_cast<lua_Unsigned>(e) - static_cast<lua_Unsigned>(f);
        constexpr lua_Unsigned kMost = static_cast<lua_Unsigned>(INT64_MAX) - 1;
        ChargeNow(L, static_cast<std::int64_t>(span < kMost ? span + 1 : kMost));
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// With `keepOriginal` the current field becomes upvalue 1 of the new closure, as Rep and Move
// expect. The library must already be a global table. The stack is left as it was found.
void Replace(lua_State* L, const char* library, const char* name, lua_CFunction function, bool keepOriginal) {
    lua_getglobal(L, library);
    if (keepOriginal) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, function, 1);
    } else {
        lua_pushcfunction(L, function);
    }
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

}  // namespace

// Should run once per state: a second call would wrap rep and move around their own wrappers, and
// a move would then charge its range twice.
void OpenBudgetedLibraryFunctions(lua_State* L) {
    Replace(L, LUA_STRLIBNAME, "find", &Find, false);
    Replace(L, LUA_STRLIBNAME, "match", &MatchFunction, false);
    Replace(L, LUA_STRLIBNAME, "gmatch", &GMatch, false);
    Replace(L, LUA_STRLIBNAME, "gsub", &GSub, false);
    Replace(L, LUA_STRLIBNAME, "rep", &Rep, true);
    Replace(L, LUA_TABLIBNAME, "move", &Move, true);
}

}  // namespace kestrow::scripting
