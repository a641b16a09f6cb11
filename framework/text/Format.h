#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/util/DateTime.h"

namespace kestrow::framework {

// One argument of a composite format: a number, a text, a date, a bool or null.
class FormatArg {
public:
    enum class Kind { Null, Bool, Signed, Unsigned, Float, Double, Text, Date };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    // Only a real bool: a pointer must not turn into one.
    template <class B>
    requires std::is_same_v<B, bool> FormatArg(B value) : m_kind(Kind::Bool) { m_u.b = value; }
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>) FormatArg(I value)
        : m_bytes(sizeof(I)) {
        if constexpr (std::is_signed_v<I>) {
            m_kind = Kind::Signed;
            m_u.i = value;
        } else {
            m_kind = Kind::Unsigned;
            m_u.u = value;
        }
    }
    FormatArg(float value) : m_kind(Kind::Float) { m_u.f = value; }
    FormatArg(double value) : m_kind(Kind::Double) { m_u.d = value; }
    // A null C string is a null argument.
    FormatArg(const char* text)
        : m_kind(text != nullptr ? Kind::Text : Kind::Null), m_text(text ? text : "") {}
    FormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}
    FormatArg(const DateTime& date) : m_kind(Kind::Date) { m_u.ticks = date.Ticks(); }

    Kind GetKind() const { return m_kind; }
    bool IsNull() const { return m_kind == Kind::Null; }
    bool AsBool() const { return m_u.b; }
    std::int64_t AsSigned() const { return m_u.i; }
    std::uint64_t AsUnsigned() const { return m_u.u; }
    float AsFloat() const { return m_u.f; }
    double AsDouble() const { return m_u.d; }
    std::string_view AsText() const { return m_text; }
    DateTime AsDate() const { return DateTime(m_u.ticks); }
    // Width in bytes of an integer argument (hexadecimal text of negatives uses it).
    int IntegerBytes() const { return m_bytes; }

private:
    Kind m_kind = Kind::Null;
    int m_bytes = 0;
    union {
        bool b;
        std::int64_t i;
        std::uint64_t u;
        float f;
        double d;
        std::int64_t ticks;
    } m_u{};
    std::string_view m_text;
};

// Composite formatting, culture-invariant ('.' decimal point, ',' groups): "{index[,alignment]
// [:specifier]}" items, "{{" and "}}" for literal braces. Specifiers:
//   integers: D[n] (at least n digits), X[n]/x[n] (hexadecimal, two's complement of the
//             argument's width), F[n], N[n], P[n]
//   float, double: F[n] (fixed, n decimals, default 2), N[n] (as F with "," groups),
//             P[n] (times 100, "n %"); no specifier: the default text (FloatToText)
//   dates: custom patterns of y, M, d, H, h, m, s, f, t with literal separators, quoted
//             text and \-escapes (for example yyyy-MM-dd HH:mm:ss, hh for the 12-hour clock)
//   texts and bools: the specifier is ignored.
// Anything else is an error.
//
// Never throws: a missing argument, an unclosed or stray brace or an unsupported specifier
// gives the empty string and one error in the log per distinct format text.
std::string Format(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
requires(std::is_constructible_v<FormatArg, const Args&>&&...) std::string
    Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return Format(format, std::span<const FormatArg>(list));
}

// Appends the formatted text to `out`. On a malformed format nothing is appended, false is
// returned and `error` (when given) receives the reason; nothing is logged.
bool TryFormatTo(std::string& out, std::string_view format, std::span<const FormatArg> args,
                 std::string* error = nullptr);

// The default text of a number ("{0}"): up to 7 significant digits for a float, 15
// for a double, scientific notation ("1E+15", "1E-05") outside the usual range, "NaN",
// "Infinity", "-Infinity".
std::string FloatToText(float value);
std::string DoubleToText(double value);
// The fewest significant digits (in the same notation) that read back as exactly `value`:
// 0.1f gives "0.1", where a float shown through double would read "0.100000001490116".
std::string FloatToRoundTripText(float value);

}  // namespace kestrow::framework
