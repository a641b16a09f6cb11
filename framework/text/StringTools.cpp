/*
 * Formats, joins and caches text, and splits or compares strings byte by byte. Formatting ends in
 * Format, after a null among individually passed arguments has been turned into an empty result.
 * The cached calls look in a process-wide map first, build the text only on a miss, and return a
 * reference to the stored string. Entries are neither changed nor erased here, and the maps keep
 * element addresses when they rehash, so such a reference outlasts later insertions.
 */
#include "framework/text/StringTools.h"

#include <utf8.h>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace kestrow::framework {

namespace {

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string. The standard gives a string and a view of the same characters equal hashes, so the
// lookup finds the stored key.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using IntTexts = std::unordered_map<std::int32_t, std::string>;
using FormatCache = std::unordered_map<std::string, IntTexts, TextHash, std::equal_to<>>;

FormatCache& SingleFormatStringPool() {
    // Never deleted, so references handed out stay valid even while other statics are destroyed at
    // exit.
    static auto* s_cache = new FormatCache();
    return *s_cache;
}

using NameParts = std::array<std::string_view, 3>;

struct ConcatNameKey {
    std::array<std::string, 3> parts;
};

// Serves the name cache as both hash and equality. Stored keys and views go through the same Hash,
// since a view must land in the bucket of the key it equals.
struct ConcatNameKeyComparer {
    using is_transparent = void;
    static std::size_t Hash(const NameParts& k) {
        std::hash<std::string_view> h;
        // XOR ignores order, so (a, b, c) and (c, b, a) share a hash; the equality overloads
        // compare part by part and tell them apart.
        return h(k[0]) ^ h(k[1]) ^ h(k[2]);
    }
    static NameParts View(const ConcatNameKey& k) { return {k.parts[0], k.parts[1], k.parts[2]}; }
    std::size_t operator()(const ConcatNameKey& k) const { return Hash(View(k)); }
    std::size_t operator()(const NameParts& k) const { return Hash(k); }
    bool operator()(const ConcatNameKey& a, const ConcatNameKey& b) const { return a.parts == b.parts; }
    bool operator()(const ConcatNameKey& a, const NameParts& b) const { return View(a) == b; }
    bool operator()(const NameParts& a, const ConcatNameKey& b) const { return a == View(b); }
};

using NameCache =
    std::unordered_map<ConcatNameKey, std::string, ConcatNameKeyComparer, ConcatNameKeyComparer>;

NameCache& SpriteNameDict() {
    static auto* s_cache = new NameCache();
    return *s_cache;
}

bool AnyNull(std::initializer_list<const FormatArg*> args) {
    for (const FormatArg* a : args) {
        if (a->IsNull()) {
            return true;
        }
    }
    return false;
}

}  // namespace

ObjectPool<std::string>& StringTools::BuilderPool() {
    static auto* s_builderPool = new ObjectPool<std::string>({}, [](std::string& b) { b.clear(); });
    return *s_builderPool;
}

std::unique_ptr<std::string> StringTools::GetStringBuilderFromPool() {
    return BuilderPool().Get();
}

void StringTools::ReleaseStringBuilder(std::unique_ptr<std::string> stringBuilder) {
    BuilderPool().Release(std::move(stringBuilder));
}

std::string StringTools::FormatStr(std::string_view str, const FormatArg& p) {
    if (AnyNull({&p})) {
        return std::string();
    }
    const FormatArg args[] = {p};
    return Format(str, std::span<const FormatArg>(args));
}

// Nulls are tested before the format is read, so one empties the whole result even if no item
// refers to it: "x{0}" with 5 and null gives an empty string, not "x5".
std::string StringTools::FormatStr(std::string_view str, const FormatArg& p1, const FormatArg& p2) {
    if (AnyNull({&p1, &p2})) {
        return std::string();
    }
    const FormatArg args[] = {p1, p2};
    return Format(str, std::span<const FormatArg>(args));
}

std::string StringTools::FormatStr(std::string_view str, const FormatArg& p1, const FormatArg& p2,
                                   const FormatArg& p3) {
    if (AnyNull({&p1, &p2, &p3})) {
        return std::string();
    }
    const FormatArg args[] = {p1, p2, p3};
    return Format(str, std::span<const FormatArg>(args));
}

std::string StringTools::FormatStr(std::string_view str, std::span<const FormatArg> p) {
    return Format(str, p);
}

// The null test comes first because building a string_view from a null pointer is undefined.
std::string StringTools::FormatStr(const char* str, const FormatArg& p) {
    return str == nullptr ? std::string() : FormatStr(std::string_view(str), p);
}
std::string StringTools::FormatStr(const char* str, const FormatArg& p1, const FormatArg& p2) {
    return str == nullptr ? std::string() : FormatStr(std::string_view(str), p1, p2);
}
std::string StringTools::FormatStr(const char* str, const FormatArg& p1, const FormatArg& p2,
                                   const FormatArg& p3) {
    return str == nullptr ? std::string() : FormatStr(std::string_view(str), p1, p2, p3);
}
std::string StringTools::FormatStr(const char* str, std::span<const FormatArg> p) {
    return str == nullptr ? std::string() : FormatStr(std::string_view(str), p);
}

const std::string& StringTools::FormatStrInt(std::string_view format, std::int32_t p) {
    FormatCache& cache = SingleFormatStringPool();
    auto outer = cache.find(format);
    if (outer == cache.end()) {
        outer = cache.emplace(std::string(format), IntTexts()).first;
    }
    auto inner = outer->second.find(p);
    if (inner == outer->second.end()) {
        // An empty format stands for plain decimal text, which is how IntToString shares this
        // cache: 42 gives "42". The empty result of a malformed format is stored too, so the same
        // pair is not formatted again.
        std::string text = format.empty() ? Format("{0}", p) : FormatStr(format, FormatArg(p));
        inner = outer->second.emplace(p, std::move(text)).first;
    }
    return inner->second;
}

const std::string& StringTools::IntToString(std::int32_t p) {
    return FormatStrInt(std::string_view(), p);
}

const std::string& StringTools::ConcatStr(std::string_view k1, std::string_view k2, std::string_view k3) {
    NameCache& cache = SpriteNameDict();
    // Keyed by the separate parts, not the joined text: ("ab", "c", "d") and ("a", "bc", "d") both
    // give "abcd" but take two entries.
    const NameParts key{k1, k2, k3};
    auto found = cache.find(key);
    if (found == cache.end()) {
        std::string text;
        text.reserve(k1.size() + k2.size() + k3.size());
        text.append(k1).append(k2).append(k3);
        found =
            cache.emplace(ConcatNameKey{{std::string(k1), std::string(k2), std::string(k3)}}, std::move(text))
                .first;
    }
    return found->second;
}

void StringUnsafeTools::Split(std::string_view str, char16_t split, std::vector<std::string>& toFill) {
    // `str` must not view an element of `toFill`, whose strings are destroyed here before `str` is
    // read.
    toFill.clear();
    if (split >= 0xD800 && split <= 0xDFFF) {
        // Half a surrogate pair never occurs on its own in UTF-8 text, so it matches nothing.
        toFill.emplace_back(str);
        return;
    }
    char separator[4];
    char* end = utf8::append(static_cast<char32_t>(split), separator);
    const std::string_view sep(separator, static_cast<std::size_t>(end - separator));
    std::size_t start = 0;
    while (true) {
        const std::size_t at = str.find(sep, start);
        if (at == std::string_view::npos) {
            toFill.emplace_back(str.substr(start));
            return;
        }
        toFill.emplace_back(str.substr(start, at - start));
        // Skips the whole separator, which may be several bytes. For "a,,b" the searches start at
        // 0, 2 and 3; the last finds nothing, so the rest, "b", becomes the final part.
        start = at + sep.size();
    }
}

bool StringUnsafeTools::EndsWith_(std::string_view str, std::string_view start) {
    if (str.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 1; i <= start.size(); ++i) {
        if (str[str.size() - i] != start[start.size() - i]) {
            return false;
        }
    }
    return true;
}

bool StringUnsafeTools::StartsWith_(std::string_view str, std::string_view start) {
    if (str.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (str[i] != start[i]) {
            return false;
        }
    }
    return true;
}

bool StringUnsafeTools::StartsWith_(std::string_view str, const std::vector<std::string>& startList) {
    const std::size_t count = startList.size();
    // Up to 31 prefixes, the shift below stays under the mask's 32 bits. An empty list gives mask
    // 0, which skips the loop and returns false.
    if (count > 31) {
        // More prefixes than the mask has bits: test them one by one.
        for (const std::string& prefix : startList) {
            if (!prefix.empty() && StartsWith_(str, prefix)) {
                return true;
            }
        }
        return false;
    }
    // One pass over `str`, one mask bit per prefix still matching.
    std::uint32_t mask = (std::uint32_t{1} << count) - 1;
    // For "abc" against {"ab", "b"} the mask starts as 3; 'a' clears the bit of "b", leaving 1,
    // and 'b' then completes "ab", giving true.
    for (std::size_t i = 0; mask != 0 && i < str.size(); ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t bit = std::uint32_t{1} << j;
            if ((mask & bit) == 0) {
                continue;
            }
            const std::string& prefix = startList[j];
            // An empty prefix loses its bit at i = 0 and so matches nothing, unlike in the
            // single-prefix overload, where it matches any text.
            if (i >= prefix.size() || prefix[i] != str[i]) {
                mask &= ~bit;
            } else if (i + 1 == prefix.size()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace kestrow::framework
