#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/pool/ObjectPool.h"
#include "framework/text/Format.h"

namespace kestrow::framework {

// Cheap text building: a pool of reusable builders, format wrappers that give the empty string
// instead of failing, and caches that return one shared string per integer, per (format,
// integer) pair and per triple of name parts. The shared strings live for the whole process.
// The builder pool may be used from any thread; the caches from the main thread only.
class StringTools {
public:
    // An empty builder; the taker gives it back with ReleaseStringBuilder.
    static std::unique_ptr<std::string> GetStringBuilderFromPool();
    static void ReleaseStringBuilder(std::unique_ptr<std::string> stringBuilder);

    // The formatted text; the empty string when the format or an argument is null (or the
    // format is malformed, which is logged once).
    static std::string FormatStr(const char* str, const FormatArg& p);
    static std::string FormatStr(const char* str, const FormatArg& p1, const FormatArg& p2);
    static std::string FormatStr(const char* str, const FormatArg& p1, const FormatArg& p2,
                                 const FormatArg& p3);
    static std::string FormatStr(const char* str, std::span<const FormatArg> p);
    static std::string FormatStr(std::string_view str, const FormatArg& p);
    static std::string FormatStr(std::string_view str, const FormatArg& p1, const FormatArg& p2);
    static std::string FormatStr(std::string_view str, const FormatArg& p1, const FormatArg& p2,
                                 const FormatArg& p3);
    static std::string FormatStr(std::string_view str, std::span<const FormatArg> p);

    // The shared text of the format applied to the integer, made once per (format, value).
    static const std::string& FormatStrInt(std::string_view format, std::int32_t p);
    // The shared decimal text of the integer, made once per value.
    static const std::string& IntToString(std::int32_t p);
    // The shared concatenation of the three parts, made once per triple.
    static const std::string& ConcatStr(std::string_view k1, std::string_view k2, std::string_view k3);

    static ObjectPool<std::string>& BuilderPool();
};

// Splitting and ordinal prefix and suffix tests that do not allocate (beyond the parts).
// Comparing UTF-8 bytes gives the same answers as comparing 16-bit characters.
class StringUnsafeTools {
public:
    // Clears `toFill` and adds the parts between separators: "a,,b" gives a, "", b; "a," gives
    // a, ""; the empty string gives one empty part.
    static void Split(std::string_view str, char16_t split, std::vector<std::string>& toFill);
    static bool EndsWith_(std::string_view str, std::string_view start);
    static bool StartsWith_(std::string_view str, std::string_view start);
    // True when `str` starts with any non-empty prefix of the list.
    static bool StartsWith_(std::string_view str, const std::vector<std::string>& startList);
};

}  // namespace kestrow::framework
