/*
 * Expands texts with numbered items such as {0,-8:F2} and writes floats and doubles as text.
 * FormatInto scans the format once, copies plain text and hands each item to AppendArgument, which
 * picks a writer by the argument's kind. Floating values, and integers under F, N or P, pass
 * through Number, where rounding works on decimal digits. The writers append straight to the
 * output and may leave part of an item behind when they return false, so the entry points cut or
 * clear it. Format and FormatInPlace also log the failure, while TryFormatTo only hands back the
 * reason.
 */
#include "framework/text/Format.h"
#include "framework/text/FormatInPlace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <unordered_set>

#include "engine/ThreadSafety.h"
#include "framework/base/FrameworkLog.h"
#include "framework/base/RegistryBase.h"

namespace kestrow::framework {

namespace {

// A decimal number as the formatter works on it: value = 0.d1d2...dn x 10^scale, no trailing
// zeros in the digits; zero has no digits.
struct Number {
    // Kept apart from the digits, so that rounding works on the magnitude alone. A negative zero
    // can exist here until RoundNumber or AppendGeneral drops its sign.
    bool negative = false;
    // Place of the decimal point, counted from the first digit: 123.4 has digits 1234 and scale 3,
    // while 0.05 has the digit 5 and scale -1.
    int scale = 0;
    int count = 0;
    // Characters '0' to '9' with no terminator, of which the first `count` are valid. The longest
    // content is the 20 digits of a 64-bit unsigned integer.
    char digits[40] = {};
};

constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;

// Zeros can go without touching the scale because the point is measured from the front: 1200
// becomes digits 12, still with scale 4. When no digit is left the scale returns to 0, so that
// zero has a single form.
void StripTrailingZeros(Number& n) {
    while (n.count > 0 && n.digits[n.count - 1] == '0') {
        --n.count;
    }
    if (n.count == 0) {
        n.scale = 0;
    }
}

// The value rounded to `precision` significant digits (7 for a float and 15 for a double,
// before any further rounding).
template <class F>
Number FromFloating(F value, int precision) {
    // NaN and infinity have no digits to read, so callers let AppendSpecial take them first. For
    // 0.1f at precision 7, to_chars gives 1.000000e-01; the digits 1000000 are stripped to 1 and
    // the exponent -1 gives scale 0.
    Number n;
    n.negative = std::signbit(value);
    if (value == 0) {
        return n;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                std::chars_format::scientific, precision - 1);
    // "d.ddddde+XX"
    const char* p = buffer;
    const char* end = result.ptr;
    while (p < end && *p != 'e') {
        if (*p != '.') {
            n.digits[n.count++] = *p;
        }
        ++p;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    // Scientific text has one digit before its point and Number has none, hence the added one.
    n.scale = exponent + 1;
    StripTrailingZeros(n);
    return n;
}

// Takes magnitude and sign separately, so that the lowest signed 64-bit value fits too. The scale
// is set from the full digit count before the zeros are stripped, which is what keeps 1200 apart
// from 12.
Number FromUnsigned(std::uint64_t value, bool negative) {
    Number n;
    n.negative = negative;
    char buffer[24] = {};
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    n.count = static_cast<int>(result.ptr - buffer);
    std::memcpy(n.digits, buffer, n.count);
    n.scale = n.count;
    if (value == 0) {
        n.count = 0;
        n.scale = 0;
    }
    StripTrailingZeros(n);
    return n;
}

// Negates in unsigned arithmetic, because negating the lowest signed value would overflow. For -5
// the inverted bits are 4 below 2^64's wrap point of zero plus 4, and adding one gives 5.
std::uint64_t Magnitude(std::int64_t value) {
    return value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
}

// Keeps `position` digits after the decimal point's place (scale-relative), rounding half away
// from zero; a result of zero loses its sign.
void RoundNumber(Number& n, int position) {
    // The position is an index into the digits, so callers pass the scale plus the decimals
    // wanted. For 1.25 to one decimal it is 1 + 1 = 2: the 5 found there rounds up and leaves 13,
    // read as 1.3.
    int i = position;
    // The place lies before the first digit, so the value is below a tenth of the last unit kept
    // and becomes zero. 0.05 to no decimals gets here with position -1.
    if (i < 0) {
        n.count = 0;
        n.scale = 0;
        n.negative = false;
        return;
    }
    if (i >= n.count) {
        if (n.count == 0) {
            n.negative = false;  // negative zero
        }
        return;
    }
    const bool up = n.digits[i] >= '5';
    n.count = i;
    if (up) {
        // The carry runs left over nines, which drop off because they would become trailing zeros.
        // 9.99 to one decimal keeps 99, loses both, and becomes the digit 1 with the scale raised
        // from 1 to 2, which is 10. Position 0 takes the same path: 0.05 to one decimal becomes
        // 0.1.
        int j = i - 1;
        while (j >= 0 && n.digits[j] == '9') {
            --j;
        }
        if (j < 0) {
            n.digits[0] = '1';
            n.count = 1;
            n.scale += 1;
        } else {
            n.digits[j] += 1;
            n.count = j + 1;
        }
    }
    StripTrailingZeros(n);
    if (n.count == 0) {
        n.negative = false;
    }
}

// Indexes outside the stored digits read as zero. This supplies the stripped zeros on the right
// and, for a negative index, the zeros between the point and the first digit.
char DigitAt(const Number& n, int index) {
    return index >= 0 && index < n.count ? n.digits[index] : '0';
}

// Integer part (with optional "," groups), then `decimals` digits after ".".
void AppendFixed(std::string& out, const Number& n, int decimals, bool groups) {
    // Expects a number already rounded to `decimals`, since later digits are simply not written.
    // The sign is left to the caller.
    const int integerDigits = n.scale > 0 ? n.scale : 0;
    if (integerDigits == 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < integerDigits; ++i) {
            // A comma goes in where the digits still to come are a multiple of three: with seven
            // digits that is before indexes 1 and 4, as in 1,234,567.
            if (groups && i > 0 && (integerDigits - i) % 3 == 0) {
                out.push_back(',');
            }
            out.push_back(DigitAt(n, i));
        }
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            // For 0.05 the scale is -1, so the first decimal reads index -1 and gives 0, and the
            // second reads index 0 and gives 5.
            out.push_back(DigitAt(n, n.scale + i));
        }
    }
}

// Writes plain digits unless the integer part needs more than `precision` digits or more than
// three zeros would follow the point; then it uses an exponent. At precision 7, 1234567 stays
// plain and 10000000 becomes 1E+07, while 0.0001 stays plain and 0.00001 becomes 1E-05.
void AppendGeneral(std::string& out, const Number& n, int precision) {
    if (n.negative && n.count > 0) {
        out.push_back('-');
    }
    if (n.count == 0) {
        out.push_back('0');
        return;
    }
    int point = n.scale;
    const bool scientific = point > precision || point < -3;
    if (scientific) {
        // The exponent form has one digit before the point. The scale itself is left alone,
        // because the exponent is taken from it below.
        point = 1;
    }
    int index = 0;
    if (point > 0) {
        for (; index < point; ++index) {
            out.push_back(DigitAt(n, index));
        }
    } else {
        out.push_back('0');
    }
    // The point is written only when something follows it. A negative `point` is the number of
    // zeros needed first: 0.05 has -1, so one zero precedes the 5.
    if (index < n.count || point < 0) {
        out.push_back('.');
        for (int z = point; z < 0; ++z) {
            out.push_back('0');
        }
        for (; index < n.count; ++index) {
            out.push_back(n.digits[index]);
        }
    }
    if (scientific) {
        const int exponent = n.scale - 1;
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, so 7 is written as 07 and 38 as it is.
        if (magnitude < 10) {
            out.push_back('0');
        }
        char buffer[8];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
        out.append(buffer, result.ptr);
    }
}

// Writes the values that have no digits and returns true if it did. AppendFloating checks the
// specifier before calling it, so a bad specifier fails even for NaN, while a valid one adds
// nothing to the word, not even a percent sign.
template <class F>
bool AppendSpecial(std::string& out, F value) {
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

struct Specifier {
    char kind = 0;       // upper-case letter, 0 for none
    bool lower = false;  // for X
    int precision = -1;  // -1 when not given
};

// A standard numeric specifier: one letter and up to two digits.
bool ParseStandard(std::string_view spec, Specifier& out) {
    // A missing specifier is valid and leaves the defaults: plain digits for an integer, the
    // general form for a floating value.
    if (spec.empty()) {
        return true;
    }
    const char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        return false;
    }
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital and leaves a capital
    // unchanged, so f2 and F2 mean the same.
    out.kind = static_cast<char>(c & ~0x20);
    out.lower = c >= 'a';
    const std::string_view digits = spec.substr(1);
    // Two digits limit the precision to 99, which also bounds the zeros written for it; F100 is
    // refused.
    if (digits.size() > 2) {
        return false;
    }
    if (!digits.empty()) {
        int value = 0;
        for (char d : digits) {
            if (d < '0' || d > '9') {
                return false;
            }
            value = value * 10 + (d - '0');
        }
        out.precision = value;
    }
    return true;
}

bool AppendNumber(std::string& out, Number n, const Specifier& spec, std::string* error) {
    switch (spec.kind) {
        case 'F':
        case 'N': {
            const int decimals = spec.precision >= 0 ? spec.precision : 2;
            RoundNumber(n, n.scale + decimals);
            // The sign is tested after rounding, so -0.001 with two decimals prints as 0.00 and
            // not as -0.00.
            if (n.negative) {
                out.push_back('-');
            }
            AppendFixed(out, n, decimals, spec.kind == 'N');
            return true;
        }
        case 'P': {
            const int decimals = spec.precision >= 0 ? spec.precision : 2;
            // Multiplying by 100 only moves the point: 0.125 goes from scale 0 to 2 and prints as
            // 12.50 %. Zero must keep scale 0, or AppendFixed would write two integer digits for
            // it.
            if (n.count > 0) {
                n.scale += 2;
            }
            RoundNumber(n, n.scale + decimals);
            if (n.negative) {
                out.push_back('-');
            }
            AppendFixed(out, n, decimals, true);
            out += " %";
            return true;
        }
        // Letters that ParseStandard accepts but that have no writer end here, such as E on an
        // integer.
        default:
            if (error) {
                *error = std::string("unsupported number format specifier '") + spec.kind + "'";
            }
            return false;
    }
}

bool AppendInteger(std::string& out, const FormatArg& arg, std::string_view specText, std::string* error) {
    Specifier spec;
    if (!specText.empty() && !ParseStandard(specText, spec)) {
        if (error) {
            *error = "unsupported integer format \"" + std::string(specText) + "\"";
        }
        return false;
    }
    const bool isSigned = arg.GetKind() == FormatArg::Kind::Signed;
    const bool negative = isSigned && arg.AsSigned() < 0;
    const std::uint64_t magnitude = isSigned ? Magnitude(arg.AsSigned()) : arg.AsUnsigned();
    if (spec.kind == 0 || spec.kind == 'D') {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
        const int length = static_cast<int>(result.ptr - buffer);
        if (negative) {
            out.push_back('-');
        }
        // The precision is a minimum number of digits and the sign does not count towards it: -5
        // under D3 gives -005. When not given it is -1 and adds nothing.
        for (int i = length; i < spec.precision; ++i) {
            out.push_back('0');
        }
        out.append(buffer, result.ptr);
        return true;
    }
    if (spec.kind == 'X') {
        std::uint64_t bits = isSigned ? static_cast<std::uint64_t>(arg.AsSigned()) : arg.AsUnsigned();
        // Hex shows the bits at the argument's own width, so -1 held in one byte gives FF and not
        // sixteen Fs. Eight-byte values skip the mask, because shifting a 64-bit value by 64 is
        // undefined.
        if (arg.IntegerBytes() < 8) {
            bits &= (std::uint64_t{1} << (arg.IntegerBytes() * 8)) - 1;
        }
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), bits, 16);
        const int length = static_cast<int>(result.ptr - buffer);
        for (int i = length; i < spec.precision; ++i) {
            out.push_back('0');
        }
        for (char* p = buffer; p < result.ptr; ++p) {
            out.push_back(spec.lower ? *p : static_cast<char>(*p >= 'a' ? *p - 32 : *p));
        }
        return true;
    }
    return AppendNumber(out, FromUnsigned(magnitude, negative), spec, error);
}

template <class F>
bool AppendFloating(std::string& out, F value, int precision, std::string_view specText, std::string* error) {
    Specifier spec;
    if (!ParseStandard(specText, spec) || spec.kind == 'D' || spec.kind == 'X') {
        if (error) {
            *error = "unsupported floating-point format \"" + std::string(specText) + "\"";
        }
        return false;
    }
    if (spec.kind != 0 && spec.kind != 'F' && spec.kind != 'N' && spec.kind != 'P') {
        if (error) {
            *error = "unsupported floating-point format \"" + std::string(specText) + "\"";
        }
        return false;
    }
    if (AppendSpecial(out, value)) {
        return true;
    }
    // The value is reduced to 7 or 15 significant digits before the specifier rounds it. 16777216f
    // under F0 therefore prints as 16777220: the eighth digit is gone and DigitAt fills in a zero.
    const Number n = FromFloating(value, precision);
    if (spec.kind == 0) {
        AppendGeneral(out, n, precision);
        return true;
    }
    return AppendNumber(out, n, spec, error);
}

// The width is a minimum: 7 at width 2 gives 07, and 12 at width 1 is still written in full.
void AppendPadded(std::string& out, int value, int width) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    for (int i = static_cast<int>(result.ptr - buffer); i < width; ++i) {
        out.push_back('0');
    }
    out.append(buffer, result.ptr);
}

// Custom date patterns: runs of y, M, d, H, h, m, s, f and t; other letters are refused.
bool AppendDate(std::string& out, const DateTime& date, std::string_view pattern, std::string* error) {
    if (pattern.empty()) {
        pattern = "MM/dd/yyyy HH:mm:ss";  // month first, 24-hour clock
    } else if (pattern.size() == 1 && std::isalpha(static_cast<unsigned char>(pattern[0]))) {
        // A lone letter is refused even where a longer run of it works, so d fails while dd is a
        // field. A lone separator is no letter and goes through.
        if (error) {
            *error = "unsupported standard date format \"" + std::string(pattern) + "\"";
        }
        return false;
    }
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // A run of one character forms one field and its length sets the width. Quotes and escapes
        // ignore the run and advance `i` themselves, which is why they skip the step at the end of
        // the loop.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        const int width = static_cast<int>(run);
        switch (c) {
            case 'y':
                if (width <= 2) {
                    // One or two letters keep the last two digits of the year: 2005 gives 5 for y
                    // and 05 for yy.
                    AppendPadded(out, date.Year() % 100, width);
                } else {
                    AppendPadded(out, date.Year(), width);
                }
                break;
            case 'M':
                if (width > 2) {
                    if (error) {
                        *error = "month names are not supported in date formats";
                    }
                    return false;
                }
                AppendPadded(out, date.Month(), width);
                break;
            case 'd':
                if (width > 2) {
                    if (error) {
                        *error = "day names are not supported in date formats";
                    }
                    return false;
                }
                AppendPadded(out, date.Day(), width);
                break;
            case 'H':
                AppendPadded(out, date.Hour(), width > 2 ? 2 : width);
                break;
            case 'h': {
                // Hours 0 and 12 both leave the remainder 0 and print as 12, while 13 prints as 1.
                const int hour = date.Hour() % 12;
                AppendPadded(out, hour == 0 ? 12 : hour, width > 2 ? 2 : width);
                break;
            }
            case 'm':
                AppendPadded(out, date.Minute(), width > 2 ? 2 : width);
                break;
            case 's':
                AppendPadded(out, date.Second(), width > 2 ? 2 : width);
                break;
            case 'f': {
                if (width > 7) {
                    if (error) {
                        *error = "too many fraction digits in date format";
                    }
                    return false;
                }
                // The ticks are taken as seven decimal digits and cut, not rounded: 1234567 under
                // fff is divided by ten four times and gives 123. Padding puts leading zeros back,
                // so 500000 under ff gives 05.
                int fraction = date.SubsecondTicks();
                for (int k = width; k < 7; ++k) {
                    fraction /= 10;
                }
                AppendPadded(out, fraction, width);
                break;
            }
            case 't': {
                const char* designator = date.Hour() < 12 ? "AM" : "PM";
                out.append(designator, width == 1 ? 1 : 2);
                break;
            }
            case '\'':
            case '"': {
                // Quoted text runs to the next quote of the same kind, so the other kind may stand
                // inside it.
                const std::size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) {
                    if (error) {
                        *error = "unclosed quote in date format";
                    }
                    return false;
                }
                out.append(pattern.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= pattern.size()) {
                    if (error) {
                        *error = "dangling escape in date format";
                    }
                    return false;
                }
                out.push_back(pattern[i + 1]);
                i += 2;
                continue;
            default:
                if (std::isalpha(static_cast<unsigned char>(c))) {
                    if (error) {
                        *error = std::string("unsupported date pattern letter '") + c + "'";
                    }
                    return false;
                }
                out.append(run, c);
                break;
        }
        i += run;
    }
    return true;
}

bool AppendArgument(std::string& out, const FormatArg& arg, std::string_view spec, std::string* error) {
    switch (arg.GetKind()) {
        // Null writes nothing yet succeeds, so an alignment still pads it to the full width. Null,
        // Bool and Text take no notice of the specifier.
        case FormatArg::Kind::Null:
            return true;
        case FormatArg::Kind::Bool:
            out += arg.AsBool() ? "True" : "False";
            return true;
        case FormatArg::Kind::Text:
            out.append(arg.AsText());
            return true;
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
            return AppendInteger(out, arg, spec, error);
        case FormatArg::Kind::Float:
            return AppendFloating(out, arg.AsFloat(), kFloatPrecision, spec, error);
        case FormatArg::Kind::Double:
            return AppendFloating(out, arg.AsDouble(), kDoublePrecision, spec, error);
        case FormatArg::Kind::Date:
            return AppendDate(out, arg.AsDate(), spec, error);
    }
    return false;
}

bool Fail(std::string* error, const char* reason) {
    if (error) {
        *error = reason;
    }
    return false;
}

bool FormatInto(std::string& out, std::string_view format, std::span<const FormatArg> args,
                std::string* error) {
    const std::size_t size = format.size();
    std::size_t i = 0;
    std::string escapedSpec;  // a specifier with escaped braces, unescaped; most have none
    while (i < size) {
        const char c = format[i];
        // Outside an item a closing brace is valid only when doubled. The one that ends an item is
        // consumed further down and does not get here.
        if (c == '}') {
            if (i + 1 < size && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return Fail(error, "unmatched '}'");
        }
        if (c != '{') {
            const std::size_t next = format.find_first_of("{}", i);
            const std::size_t end = next == std::string_view::npos ? size : next;
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 < size && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:spec]}
        ++i;
        if (i >= size || format[i] < '0' || format[i] > '9') {
            return Fail(error, i >= size ? "unclosed '{'" : "format item without an index");
        }
        std::size_t index = 0;
        while (i < size && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after each digit, so the index cannot overflow however many digits follow.
            // The alignment below is bounded in the same way.
            if (index >= 1'000'000) {
                return Fail(error, "format item index too large");
            }
            ++i;
        }
        while (i < size && format[i] == ' ') {
            ++i;
        }
        int alignment = 0;
        if (i < size && format[i] == ',') {
            ++i;
            while (i < size && format[i] == ' ') {
                ++i;
            }
            const bool left = i < size && format[i] == '-';
            if (left) {
                ++i;
            }
            if (i >= size || format[i] < '0' || format[i] > '9') {
                return Fail(error, i >= size ? "unclosed '{'" : "bad alignment in format item");
            }
            while (i < size && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment >= 1'000'000) {
                    return Fail(error, "format item alignment too large");
                }
                ++i;
            }
            if (left) {
                alignment = -alignment;
            }
            while (i < size && format[i] == ' ') {
                ++i;
            }
        }
        std::string_view spec;
        if (i < size && format[i] == ':') {
            ++i;
            // The specifier is normally a view into the format. The first doubled brace copies
            // what was read so far into escapedSpec, and from then on further characters are
            // pushed there as well.
            const std::size_t specStart = i;
            bool escaped = false;
            while (true) {
                if (i >= size) {
                    return Fail(error, "unclosed '{'");
                }
                const char s = format[i];
                if (s == '}' || s == '{') {
                    // Braces pair up from the left, so {0:F2}}} gives the specifier F2} and its
                    // third brace closes the item.
                    if (i + 1 < size && format[i + 1] == s) {
                        if (!escaped) {
                            escaped = true;
                            escapedSpec.assign(format.substr(specStart, i - specStart));
                        }
                        escapedSpec.push_back(s);
                        i += 2;
                        continue;
                    }
                    if (s == '{') {
                        return Fail(error, "'{' inside a format specifier");
                    }
                    break;
                }
                if (escaped) {
                    escapedSpec.push_back(s);
                }
                ++i;
            }
            spec = escaped ? std::string_view(escapedSpec) : format.substr(specStart, i - specStart);
        }
        if (i >= size || format[i] != '}') {
            return Fail(error, i >= size ? "unclosed '{'" : "bad format item");
        }
        ++i;
        if (index >= args.size()) {
            return Fail(error, "format item refers to a missing argument");
        }
        // Alignment can be applied only once the length is known, so the start of the item is
        // remembered. 42 under {0,5} gets three spaces inserted before it and under {0,-5} three
        // after it; a longer text is not cut.
        const std::size_t start = out.size();
        if (!AppendArgument(out, args[index], spec, error)) {
            return false;
        }
        const std::size_t written = out.size() - start;
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (written < width) {
            if (alignment > 0) {
                out.insert(start, width - written, ' ');
            } else {
                out.append(width - written, ' ');
            }
        }
    }
    return true;
}

// The bad format texts reported so far: a service of the registry, so a new registry reports
// them again.
struct ReportedFormats {
    std::unordered_set<std::string> texts;
};

// One error line per distinct bad format text and registry: a bad table text shown every frame
// must not flood the log. The registry is the main thread's, so another thread (and a run with
// no registry) reports each time.
void LogBadFormatOnce(std::string_view format, const std::string& reason) {
    constexpr std::size_t kMaxRemembered = 1024;
    // The thread is checked first, so the registry is looked up on the main thread only.
    if (RegistryBase* registry = engine::OnMainThread() ? RegistryBase::Current() : nullptr) {
        auto* reported = static_cast<ReportedFormats*>(registry->FindService(typeid(ReportedFormats)));
        if (reported == nullptr) {
            reported = static_cast<ReportedFormats*>(
                registry->SetService(typeid(ReportedFormats), std::make_shared<ReportedFormats>()));
        }
        // Once 1024 texts are held, the size test silences further reports for this registry, new
        // texts included, which bounds the memory. The insert both tests and records: its `second`
        // is false for a text already held.
        if (reported->texts.size() >= kMaxRemembered || !reported->texts.insert(std::string(format)).second) {
            return;
        }
    }
    LogFrameworkError("bad format string \"" + std::string(format) + "\": " + reason);
}

}  // namespace

bool TryFormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args,
                 std::string* error) {
    // The text already in `out` survives a failure: cutting back to the old length removes
    // whatever this call had appended.
    const std::size_t start = out.size();
    if (!FormatInto(out, format, args, error)) {
        out.resize(start);
        return false;
    }
    return true;
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;  // the one object returned, so that it is made in place
    std::string error;
    // "{0}" alone, the commonest text of all (a number into a label), goes straight to its item.
    const bool ok = format == "{0}" && !args.empty() ? AppendArgument(out, args[0], {}, &error)
                                                     : FormatInto(out, format, args, &error);
    // A failed format gives an empty string rather than the part built so far. With no arguments
    // the shortcut is not taken, so FormatInto supplies the reason for the log.
    if (!ok) {
        LogBadFormatOnce(format, error);
        out.clear();
    }
    return out;
}

void FormatInPlace(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    // Emptying the string normally keeps its buffer for reuse, but it also means that `format`
    // must not be a view into `out`.
    out.clear();
    std::string error;
    if (!FormatInto(out, format, args, &error)) {
        LogBadFormatOnce(format, error);
        out.clear();
    }
}

// Seven digits hide binary noise, so 0.1f gives 0.1. The text may read back as a slightly
// different value: 16777216f gives 1.677722E+07.
std::string FloatToText(float value) {
    std::string out;
    if (!AppendSpecial(out, value)) {
        AppendGeneral(out, FromFloating(value, kFloatPrecision), kFloatPrecision);
    }
    return out;
}

std::string FloatToRoundTripText(float value) {
    std::string out;
    if (AppendSpecial(out, value)) {
        return out;
    }
    // Nine significant digits always read back; stop at the first precision that does.
    constexpr int kRoundTripDigits = 9;
    for (int precision = 1; precision <= kRoundTripDigits; ++precision) {
        out.clear();
        // The floor of 7 keeps short numbers out of the exponent form: 100 is matched at precision
        // 1 and would otherwise be written as 1E+02. 16777216f fails at 7 digits, reading back as
        // 16777220, and stops at 8.
        AppendGeneral(out, FromFloating(value, precision), std::max(precision, kFloatPrecision));
        float back = 0;
        const auto result = std::from_chars(out.data(), out.data() + out.size(), back);
        if (result.ec == std::errc() && back == value) {
            break;
        }
    }
    return out;
}

// Fifteen digits absorb the usual error of binary sums, so 0.1 + 0.2 gives 0.3, but the text need
// not read back as the same double.
std::string DoubleToText(double value) {
    std::string out;
    if (!AppendSpecial(out, value)) {
        AppendGeneral(out, FromFloating(value, kDoublePrecision), kDoublePrecision);
    }
    return out;
}

}  // namespace kestrow::framework
