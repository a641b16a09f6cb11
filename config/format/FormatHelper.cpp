/*
 * Decodes the cells of binary table rows and parses the same kinds of value from text. A binary
 * read asks the row's mask first: an absent column gives a default and takes no bytes, while a
 * present one records its number in the reader and moves it forward. Text goes two ways. Vectors,
 * colours and number lists use forgiving scanners that skip what they don't know and hand back the
 * position for the next scan, while the single integer, float and flag parsers throw on text that
 * doesn't fit. Dates fall back to a default value instead of throwing.
 */
#include "config/format/FormatHelper.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <span>
#include <unordered_set>

#include "config/format/HexDigit.h"
#include "framework/text/Trim.h"

namespace kestrow::config {
namespace {

// Compares with ASCII digits only, so the result doesn't depend on the locale.
bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Being noreturn lets a function such as Tobool end with this call and no return value.
[[noreturn]] void ThrowFormat(std::string_view kind, std::string_view text) {
    throw ParseError("'" + std::string(text) + "' is not a valid " + std::string(kind));
}

// Single-precision 0.1^k: the float 0.1 raised in double, then rounded back to float.
float TenthPower(int k) {
    return static_cast<float>(std::pow(static_cast<double>(0.1f), k));
}

// Scans one number from `startPos`; returns the position after the stopping character.
std::size_t FindNextFloat(std::string_view str, std::size_t startPos, float& value) {
    // The output is reset first, so a scan that finds no number gives 0.
    value = 0.0f;
    const std::size_t length = str.size();
    if (startPos >= length) {
        // A start past the end is allowed and gives a position further past it. That lets callers
        // chain scans without checks, and missing components become 0.
        return startPos + 1;
    }
    bool inNumber = false;
    bool negative = false;
    // Zero while in the whole part; after the point, the place of the next fractional digit.
    int k = 0;
    std::size_t i = startPos;
    for (; i < length; ++i) {
        const char ch = str[i];
        // A minus counts only before the number starts. Later it ends the number and is consumed
        // as its separator, so "3-4" scans as 3 and then 4.
        if (!inNumber && ch == '-') {
            negative = true;
            inNumber = true;
        } else if (IsDigit(ch)) {
            const int d = ch - '0';
            if (k == 0) {
                value = value * 10.0f + static_cast<float>(d);
            } else {
                // For "2.5" the value is 2 when the point sets k to 1, and the 5 then adds 0.1 *
                // 5.
                value = value + TenthPower(k) * static_cast<float>(d);
                ++k;
            }
            inNumber = true;
        } else if (ch == '.') {
            inNumber = true;
            k = 1;
        } else if (inNumber) {
            // Unknown characters end a number but are skipped before one. In "(1.5, 2)" the
            // bracket and the space are passed over, and the two scans give 1.5 and 2.
            break;
        }
    }
    if (negative) {
        value = -value;
    }
    return i + 1;
}

// Follows the same scanning rules as FindNextFloat but drops the digits after a point, so "7.9"
// gives 7 and "-7.9" gives -7. Those digits must still be consumed, or the next scan would take
// them for a number of its own.
std::size_t FindNextInt(std::string_view str, std::size_t startPos, std::int32_t& value) {
    value = 0;
    const std::size_t length = str.size();
    if (startPos >= length) {
        return startPos + 1;
    }
    bool inNumber = false;
    bool negative = false;
    bool fraction = false;
    std::uint32_t acc = 0;  // wraps at 32 bits
    std::size_t i = startPos;
    for (; i < length; ++i) {
        const char ch = str[i];
        if (!inNumber && ch == '-') {
            negative = true;
            inNumber = true;
        } else if (IsDigit(ch)) {
            if (!fraction) {
                acc = acc * 10u + static_cast<std::uint32_t>(ch - '0');
            }
            inNumber = true;
        } else if (ch == '.') {
            inNumber = true;
            fraction = true;
        } else if (inNumber) {
            break;
        }
    }
    if (negative) {
        // Negating in unsigned arithmetic avoids signed overflow. It also lets -2147483648
        // through, whose magnitude doesn't fit an int32.
        acc = 0u - acc;
    }
    value = static_cast<std::int32_t>(acc);
    return i + 1;
}

// Reads the next run of hex digits, passing over characters such as '#' before it. Text without a
// hex digit gives opaque black, as does a start past the end.
std::size_t FindNextColor(std::string_view str, std::size_t startPos, Color& ret) {
    const std::size_t length = str.size();
    if (startPos >= length) {
        ret = Color{0, 0, 0, 1};
        return startPos + 1;
    }
    std::uint32_t e = 0;
    int digits = 0;
    std::size_t i = startPos;
    for (; i < length; ++i) {
        const int d = HexDigit(str[i]);
        if (d >= 0) {
            // Older digits are shifted out at 32 bits, so a run longer than eight keeps its last
            // eight.
            e = e * 16u + static_cast<std::uint32_t>(d);
            ++digits;
        } else if (digits > 0) {
            break;
        }
    }
    // The number of digits decides the form, not the value, so "00FF0080" keeps its alpha of 0x80
    // despite the leading zeros. "FF8000" has six digits and becomes red 255, green 128, blue 0
    // with full alpha.
    if (digits >= 8) {
        ret = FormatHelper::ColorFromRgba(e);
    } else {
        ret = Color{FormatHelper::ColorByte(e >> 16 & 0xFF), FormatHelper::ColorByte(e >> 8 & 0xFF),
                    FormatHelper::ColorByte(e & 0xFF), 1.0f};
    }
    return i + 1;
}

// Separators, plus one when a decimal digit comes before the first separator.
std::size_t GetArrayLength(std::string_view val, char split) {
    // "1,2,3" counts 1 for the first digit and 2 for the commas. ",5" counts only its comma, which
    // gives 1 and matches the single number a scan finds there.
    std::size_t count = 0;
    for (const char ch : val) {
        if (ch == split) {
            ++count;
        } else if (count == 0 && IsDigit(ch)) {
            ++count;
        }
    }
    return count;
}

// Gives exactly `count` elements, even if the text runs out first. "1,,2" counts 3, but the second
// scan skips the extra comma and takes the 2, so the integer result is 1, 2, 0.
template <class T, class Scan>
std::vector<T> ScanArray(std::string_view val, std::size_t count, Scan scan) {
    std::vector<T> result(count);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < val.size(); ++i) {
        pos = scan(pos, result[i]);
    }
    return result;
}

// Unlike ScanArray it adds only the elements it scanned, so "1,,2" gives 1, 2 with no trailing
// zero. Old contents are dropped, but the vector's capacity stays for reuse.
template <class T, class Scan>
void ScanList(std::string_view val, std::size_t count, std::vector<T>& list, Scan scan) {
    list.clear();
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < val.size(); ++i) {
        T v{};
        pos = scan(pos, v);
        list.push_back(v);
    }
}

// Keeps a uint16 array count from asking for more than the bytes can hold.
std::uint16_t ReadArrayCount(ByteReader& reader, std::size_t minElementBytes) {
    const std::uint16_t count = reader.ReadUInt16();
    reader.Require(count * minElementBytes);
    return count;
}

// Reads a uint16 count and then the elements one by one. An absent column returns before the
// reader is touched, because the row stores nothing for it, not even a zero count.
template <class T, class ReadOne>
std::vector<T> ReadArrayCell(const BitArrayMask& mask, int column, ByteReader& reader,
                             std::size_t minElementBytes, ReadOne readOne) {
    if (!mask.Get(column)) {
        return {};
    }
    // Set before the count is read, so that an error in the count is also tied to this column. The
    // number stays set after the cell is done.
    reader.SetColumn(column);
    const std::uint16_t count = ReadArrayCount(reader, minElementBytes);
    std::vector<T> result;
    result.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        result.push_back(readOne(reader));
    }
    return result;
}

// A list of 4-byte little-endian numbers, read in one go.
template <class T>
std::vector<T> ReadScalarArrayCell(const BitArrayMask& mask, int column, ByteReader& reader) {
    static_assert(sizeof(T) == 4);
    if (!mask.Get(column)) {
        return {};
    }
    reader.SetColumn(column);
    const std::uint16_t count = ReadArrayCount(reader, sizeof(T));
    std::vector<T> result(count);
    // On a little-endian machine the stored bytes already have the layout of the elements, so they
    // are copied straight into the vector. ReadBytes accepts the empty span of a zero count.
    if constexpr (std::endian::native == std::endian::little) {
        reader.ReadBytes(
            std::span(reinterpret_cast<std::uint8_t*>(result.data()), result.size() * sizeof(T)));
    } else {
        for (T& value : result) {
            value = std::is_same_v<T, float> ? reader.ReadSingle() : reader.ReadInt32();
        }
    }
    return result;
}

}  // namespace

// Scales 0 to 255 onto 0 to 1, so 128 gives about 0.502. Callers mask to one byte first; a larger
// value would go over 1.
float FormatHelper::ColorByte(std::uint32_t byte) {
    return static_cast<float>(byte) * (1.0f / 255.0f);
}

// 0xFF800040 gives red 1, green about 0.502, blue 0 and alpha about 0.251.
Color FormatHelper::ColorFromRgba(std::uint32_t v) {
    return Color{ColorByte(v >> 24 & 0xFF), ColorByte(v >> 16 & 0xFF), ColorByte(v >> 8 & 0xFF),
                 ColorByte(v & 0xFF)};
}

// The size of the value alone picks the form. From kCellRgbaMin up it has red in the top byte and
// alpha in the lowest; under it the low three bytes are red, green and blue, and alpha is 1.
Color FormatHelper::ColorFromCell(std::uint32_t v) {
    if (v >= kCellRgbaMin) {
        return ColorFromRgba(v);
    }
    return Color{ColorByte(v >> 16 & 0xFF), ColorByte(v >> 8 & 0xFF), ColorByte(v & 0xFF), 1.0f};
}

// The pattern of the masked getters: test the mask, record the column, read. The reader only moves
// forward, so present columns must be read in the order they are stored, each with the type it was
// written as. A skipped or extra read would shift every later cell.
std::int32_t FormatHelper::Getint(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return 0;
    }
    reader.SetColumn(column);
    return reader.ReadInt32();
}

float FormatHelper::Getfloat(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return 0.0f;
    }
    reader.SetColumn(column);
    return reader.ReadSingle();
}

bool FormatHelper::Getbool(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return false;
    }
    reader.SetColumn(column);
    return reader.ReadBoolean();
}

// An absent column and a stored empty string give the same result; only the mask tells them apart.
std::string FormatHelper::Getstring(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return {};
    }
    reader.SetColumn(column);
    return reader.ReadString();
}

// Reads without a mask, for array elements and for DeserializeHelper. The components are read in
// separate statements because their order in the stream matters.
Vector2 FormatHelper::Getvector2(ByteReader& reader) {
    Vector2 v;
    v.x = reader.ReadSingle();
    v.y = reader.ReadSingle();
    return v;
}

Vector3 FormatHelper::Getvector3(ByteReader& reader) {
    Vector3 v;
    v.x = reader.ReadSingle();
    v.y = reader.ReadSingle();
    v.z = reader.ReadSingle();
    return v;
}

Color FormatHelper::Getcolor(ByteReader& reader) {
    return ColorFromCell(reader.ReadUInt32());
}

Vector2 FormatHelper::Getvector2(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return {};
    }
    reader.SetColumn(column);
    return Getvector2(reader);
}

Vector3 FormatHelper::Getvector3(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return {};
    }
    reader.SetColumn(column);
    return Getvector3(reader);
}

Color FormatHelper::Getcolor(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return {};
    }
    reader.SetColumn(column);
    return Getcolor(reader);
}

std::vector<std::int32_t> FormatHelper::GetArrayint(const BitArrayMask& mask, int column,
                                                    ByteReader& reader) {
    return ReadScalarArrayCell<std::int32_t>(mask, column, reader);
}

std::vector<float> FormatHelper::GetArrayfloat(const BitArrayMask& mask, int column, ByteReader& reader) {
    return ReadScalarArrayCell<float>(mask, column, reader);
}

std::vector<std::string> FormatHelper::GetArraystring(const BitArrayMask& mask, int column,
                                                      ByteReader& reader) {
    // The minimum of 1 is the length prefix, which even an empty string has.
    return ReadArrayCell<std::string>(mask, column, reader, 1, [](ByteReader& r) { return r.ReadString(); });
}

std::vector<Vector2> FormatHelper::GetArrayVector2(const BitArrayMask& mask, int column, ByteReader& reader) {
    return ReadArrayCell<Vector2>(mask, column, reader, 8, [](ByteReader& r) { return Getvector2(r); });
}

std::vector<Vector3> FormatHelper::GetArrayVector3(const BitArrayMask& mask, int column, ByteReader& reader) {
    return ReadArrayCell<Vector3>(mask, column, reader, 12, [](ByteReader& r) { return Getvector3(r); });
}

std::vector<Color> FormatHelper::GetArrayColor(const BitArrayMask& mask, int column, ByteReader& reader) {
    return ReadArrayCell<Color>(mask, column, reader, 4, [](ByteReader& r) { return Getcolor(r); });
}

// An absent column gives the default DateTime, whereas a stored 0 is a real file time and becomes
// 1601-01-01 UTC in local time.
DateTime FormatHelper::Getdatetime(const BitArrayMask& mask, int column, ByteReader& reader) {
    if (!mask.Get(column)) {
        return DateTime();
    }
    reader.SetColumn(column);
    return FromFileTime(reader.ReadInt64());
}

DateTime FormatHelper::FromFileTime(std::int64_t fileTime) {
    // Ticks from 0001-01-01 to 1601-01-01, and of 9999-12-31 23:59:59.9999999.
    constexpr std::int64_t kFileTimeOrigin = 504'911'232'000'000'000;
    constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // Out-of-range times are clamped rather than failing the whole table.
    if (fileTime < 0) {
        fileTime = 0;
    } else if (fileTime > kMaxTicks - kFileTimeOrigin) {
        // The limit is applied before the origin is added, so the sum can't overflow.
        fileTime = kMaxTicks - kFileTimeOrigin;
    }
    // File times count in UTC, so the value is marked as such before it is converted to local
    // time.
    return DateTime(fileTime + kFileTimeOrigin, framework::DateTimeKind::Utc).ToLocalTime();
}

// Takes the whole text or throws, unlike FindNextInt. White space around it and one leading sign
// are allowed, so " -42 " gives -42, but "4.0", "+-5" and a lone sign fail.
std::int32_t FormatHelper::Toint(std::string_view value) {
    std::string_view s = framework::TrimWhiteSpace(value);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        ThrowFormat("integer", value);
    }
    std::int64_t acc = 0;
    for (const char ch : s) {
        if (!IsDigit(ch)) {
            ThrowFormat("integer", value);
        }
        acc = acc * 10 + (ch - '0');
        // Checking after each digit keeps acc far from 64-bit overflow however long the text is.
        // 2147483648 must pass here because it is valid after a minus; the check after negation
        // rejects it when positive.
        if (acc > 2'147'483'648LL) {
            ThrowFormat("32-bit integer", value);
        }
    }
    if (negative) {
        acc = -acc;
    }
    if (acc > 2'147'483'647LL) {
        ThrowFormat("32-bit integer", value);
    }
    return static_cast<std::int32_t>(acc);
}

// Checks the text against its own grammar before from_chars converts it. The sign is removed first
// because from_chars doesn't accept a leading plus, and it is put back at the end.
float FormatHelper::Tofloat(std::string_view value) {
    std::string_view s = framework::TrimWhiteSpace(value);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The words are case-sensitive. A sign applies to infinity but is ignored for NaN.
    if (s == "Infinity" || s == "\xE2\x88\x9E") {
        return negative ? -INFINITY : INFINITY;
    }
    if (s == "NaN") {
        return NAN;
    }
    // Grammar: digits [. digits] [e [sign] digits], with a digit before or after the point.
    std::size_t i = 0;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." fails.
    if (mantissaDigits == 0) {
        ThrowFormat("number", value);
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        const std::size_t expStart = i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
        }
        // An exponent mark needs at least one digit, so "1e" and "1e+" are rejected.
        if (i == expStart) {
            ThrowFormat("number", value);
        }
    }
    // Rejects trailing text such as the "f" of "1.5f", which from_chars would just stop at.
    if (i != s.size()) {
        ThrowFormat("number", value);
    }
    // strtof would honour the C locale; from_chars is locale-free.
    float result = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), result, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        double wide = 0.0;
        std::from_chars(s.data(), s.data() + s.size(), wide, std::chars_format::general);
        result = std::fabs(wide) > 1.0 ? INFINITY : 0.0f;
    } else if (ec != std::errc{} || end != s.data() + s.size()) {
        ThrowFormat("number", value);
    }
    return negative ? -result : result;
}

// Accepts only the two words, in any letter case. "1", "yes" and empty text throw.
bool FormatHelper::Tobool(std::string_view value) {
    // A flag may also carry NULs around it.
    const std::string_view s =
        framework::TrimWhere(value, [](char ch) { return framework::IsWhiteSpace(ch) || ch == '\0'; });
    // Only `a` is folded to lower case, so `b` must be given in lower case.
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (c != b[i]) {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoreCase(s, "true")) {
        return true;
    }
    if (equalsIgnoreCase(s, "false")) {
        return false;
    }
    ThrowFormat("flag (true or false)", value);
}

// Keeps one stored copy of each distinct text and returns a reference to it. Equal texts share the
// same string, and since nothing here erases entries, memory grows with the number of distinct
// texts.
const std::string& FormatHelper::Tostring(std::string_view value) {
    // Node-based, so references stay valid as the set grows.
    static std::unordered_set<std::string> s_texts;
    return *s_texts.emplace(value).first;
}

// The position from the first scan starts the second. "3" alone gives x 3 and y 0, and text after
// the second number is ignored.
Vector2 FormatHelper::ParseVector2(std::string_view sv2) {
    Vector2 v;
    const std::size_t pos = FindNextFloat(sv2, 0, v.x);
    FindNextFloat(sv2, pos, v.y);
    return v;
}

Vector3 FormatHelper::ParseVector3(std::string_view sv3) {
    Vector3 v;
    std::size_t pos = FindNextFloat(sv3, 0, v.x);
    pos = FindNextFloat(sv3, pos, v.y);
    FindNextFloat(sv3, pos, v.z);
    return v;
}

Color FormatHelper::ParseColor(std::string_view color) {
    Color c;
    FindNextColor(color, 0, c);
    return c;
}

// Walks the text once with index `i`, which the two lambdas share and advance. Ranges are checked
// only after the whole text has been consumed.
DateTime FormatHelper::ParseDate(std::string_view date) {
    // Invariant forms: yyyy-MM-dd or yyyy/MM/dd, optionally followed by ' ' or 'T' and
    // HH:mm[:ss[.fraction]] and a zone: 'Z', or '+' or '-' with HH, HHmm or HH:mm (at most 14
    // hours). Anything else is the minimum date.
    std::string_view s = framework::TrimWhiteSpace(date);
    std::size_t i = 0;
    // Stops at maxDigits even if more digits follow, leaving them for the next step to accept or
    // reject. A failed call may already have moved `i`, so the caller must give up, not try
    // another form.
    auto number = [&](std::size_t minDigits, std::size_t maxDigits, int& out) {
        const std::size_t start = i;
        out = 0;
        while (i < s.size() && IsDigit(s[i]) && i - start < maxDigits) {
            out = out * 10 + (s[i] - '0');
            ++i;
        }
        return i - start >= minDigits;
    };
    auto expect = [&](char ch) {
        if (i < s.size() && s[i] == ch) {
            ++i;
            return true;
        }
        return false;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    std::int64_t offsetTicks = 0;
    if (!number(4, 4, year)) {
        return DateTime();
    }
    const char dateSep = i < s.size() ? s[i] : '\0';
    // The second separator must equal the first, so "2024-01/15" is refused.
    if ((dateSep != '-' && dateSep != '/') || !expect(dateSep) || !number(1, 2, month) || !expect(dateSep) ||
        !number(1, 2, day)) {
        return DateTime();
    }
    if (i < s.size() && (s[i] == ' ' || s[i] == 'T')) {
        ++i;
        if (!number(1, 2, hour) || !expect(':') || !number(2, 2, minute)) {
            return DateTime();
        }
        if (expect(':')) {
            if (!number(2, 2, second)) {
                return DateTime();
            }
            if (expect('.')) {
                int digits = 0;
                while (i < s.size() && IsDigit(s[i])) {
                    // Seven digits is the resolution of a tick. Further digits are consumed but
                    // dropped, without rounding.
                    if (digits < 7) {
                        fraction = fraction * 10 + (s[i] - '0');
                        ++digits;
                    }
                    ++i;
                }
                if (digits == 0) {
                    return DateTime();
                }
                // Pads to seven places: ".5" starts with fraction 5 and one digit, is multiplied
                // by ten six times and ends as 5,000,000 ticks, half a second.
                while (digits++ < 7) {
                    fraction *= 10;
                }
            }
        }
        // A zone is looked for only after a time, so a date directly followed by 'Z' fails the
        // end-of-text check below.
        if (!expect('Z') && i < s.size() && (s[i] == '+' || s[i] == '-')) {
            const int sign = s[i] == '-' ? -1 : 1;
            ++i;
            int zoneHours = 0;
            int zoneMinutes = 0;
            if (!number(2, 2, zoneHours)) {
                return DateTime();
            }
            // "+05" ends here with zero minutes. If anything follows, it must be two digits with
            // an optional colon before them.
            if (i < s.size()) {
                expect(':');
                if (!number(2, 2, zoneMinutes)) {
                    return DateTime();
                }
            }
            if (zoneHours > 14 || zoneMinutes > 59 || (zoneHours == 14 && zoneMinutes > 0)) {
                return DateTime();
            }
            // "+05:30" gives 198,000,000,000 ticks, which are subtracted later, so 12:00 in that
            // zone becomes 06:30.
            offsetTicks =
                sign * (zoneHours * DateTime::kTicksPerHour + zoneMinutes * DateTime::kTicksPerMinute);
        }
    }
    // The month must be in range before it is used as an index into the day table.
    if (i != s.size() || year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 ||
        second > 59) {
        return DateTime();
    }
    static constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table allows February 29 days and the leap test takes the last one away in common years,
    // so 29 February passes for 2000 but not for 1900.
    if (day > kDaysInMonth[month - 1] || (month == 2 && day == 29 && !leap)) {
        return DateTime();
    }
    const DateTime local = DateTime(year, month, day, hour, minute, second).AddTicks(fraction);
    // A local time of a zone ahead of UTC is that much later than the same UTC time.
    const std::int64_t utcTicks = local.Ticks() - offsetTicks;
    // Subtracting the offset can take a time on the first day of year 1 below zero.
    if (utcTicks <= 0) {
        return DateTime();
    }
    return DateTime(utcTicks, offsetTicks != 0 ? framework::DateTimeKind::Utc : local.Kind());
}

// Counts the elements first and then scans them, so the result's size follows the commas, not the
// numbers found.
std::vector<std::int32_t> FormatHelper::ToArrayint(std::string_view val) {
    return ScanArray<std::int32_t>(val, GetArrayLength(val, ','), [&](std::size_t pos, std::int32_t& v) {
        return FindNextInt(val, pos, v);
    });
}

std::vector<float> FormatHelper::ToArrayfloat(std::string_view val) {
    return ScanArray<float>(val, GetArrayLength(val, ','),
                            [&](std::size_t pos, float& v) { return FindNextFloat(val, pos, v); });
}

// Refills the caller's vector, which can therefore be reused between calls.
void FormatHelper::ToArrayint(std::string_view val, std::vector<std::int32_t>& list) {
    ScanList<std::int32_t>(val, GetArrayLength(val, ','), list,
                           [&](std::size_t pos, std::int32_t& v) { return FindNextInt(val, pos, v); });
}

void FormatHelper::ToArrayfloat(std::string_view val, std::vector<float>& list) {
    ScanList<float>(val, GetArrayLength(val, ','), list,
                    [&](std::size_t pos, float& v) { return FindNextFloat(val, pos, v); });
}

// The bars are used only for the count; the scan treats any character that can't continue a number
// as a break. "1,2|3,4" gives (1,2) and (3,4), but "1|2,3" gives (1,2) and (3,0), so each element
// needs both components.
std::vector<Vector2> FormatHelper::ToArrayVector2(std::string_view val) {
    return ScanArray<Vector2>(val, GetArrayLength(val, '|'), [&](std::size_t pos, Vector2& v) {
        pos = FindNextFloat(val, pos, v.x);
        return FindNextFloat(val, pos, v.y);
    });
}

// Each element needs all three components, since a missing one is taken from the element after it.
std::vector<Vector3> FormatHelper::ToArrayVector3(std::string_view val) {
    return ScanArray<Vector3>(val, GetArrayLength(val, '|'), [&](std::size_t pos, Vector3& v) {
        pos = FindNextFloat(val, pos, v.x);
        pos = FindNextFloat(val, pos, v.y);
        return FindNextFloat(val, pos, v.z);
    });
}

std::vector<Color> FormatHelper::ToArrayColor(std::string_view val) {
    // Hex colours may start with a letter, so the digit test of the other lists would
    // drop the first colour: count separators plus one for any text at all.
    std::size_t count = 0;
    if (!val.empty()) {
        count = 1;
        for (const char ch : val) {
            count += ch == ',' ? 1 : 0;
        }
    }
    return ScanArray<Color>(val, count,
                            [&](std::size_t pos, Color& c) { return FindNextColor(val, pos, c); });
}

// Keeps empty parts and surrounding spaces: "a,,b" gives "a", "" and "b", and "a," gives "a" and
// "". Only empty text gives no parts.
std::vector<std::string> FormatHelper::ToArraystring(std::string_view val) {
    std::vector<std::string> parts;
    if (val.empty()) {
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = val.find(',', start);
        if (comma == std::string_view::npos) {
            parts.emplace_back(val.substr(start));
            return parts;
        }
        parts.emplace_back(val.substr(start, comma - start));
        // After a trailing comma `start` equals the size, which find and substr both accept, and
        // the last part is empty.
        start = comma + 1;
    }
}

}  // namespace kestrow::config
