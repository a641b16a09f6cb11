#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/BitArrayMask.h"
#include "config/format/ByteReader.h"
#include "config/format/ValueTypes.h"
#include "framework/util/DateTime.h"

namespace kestrow::config {

// Raised by Toint, Tofloat and Tobool for text that is not a number or a flag.
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cell readers of the table format and text parsers of constant values. All parsing is
// culture-invariant: '.' is the only decimal point.
using framework::DateTime;

class FormatHelper {
public:
    // Cell readers: read the cell of `column` when its mask bit is set, else the absent value.
    static std::int32_t Getint(const BitArrayMask& mask, int column, ByteReader& reader);
    static float Getfloat(const BitArrayMask& mask, int column, ByteReader& reader);
    static bool Getbool(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::string Getstring(const BitArrayMask& mask, int column, ByteReader& reader);
    static Vector2 Getvector2(const BitArrayMask& mask, int column, ByteReader& reader);
    static Vector3 Getvector3(const BitArrayMask& mask, int column, ByteReader& reader);
    static Color Getcolor(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::vector<std::int32_t> GetArrayint(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::vector<float> GetArrayfloat(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::vector<std::string> GetArraystring(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::vector<Vector2> GetArrayVector2(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::vector<Vector3> GetArrayVector3(const BitArrayMask& mask, int column, ByteReader& reader);
    static std::vector<Color> GetArrayColor(const BitArrayMask& mask, int column, ByteReader& reader);
    // Reads a row's cells into `fields`, column 0 first, each by its field's cell type.
    template <class... Fields>
    static void ReadRow(const BitArrayMask& mask, ByteReader& reader, Fields&... fields) {
        int column = 0;
        (ReadCell(mask, column++, reader, fields), ...);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::int32_t& out) {
        out = Getint(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, float& out) { out = Getfloat(m, c, r); }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, bool& out) { out = Getbool(m, c, r); }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::string& out) {
        out = Getstring(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, Vector2& out) {
        out = Getvector2(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, Vector3& out) {
        out = Getvector3(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, Color& out) { out = Getcolor(m, c, r); }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, DateTime& out) {
        out = Getdatetime(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::vector<std::int32_t>& out) {
        out = GetArrayint(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::vector<float>& out) {
        out = GetArrayfloat(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::vector<std::string>& out) {
        out = GetArraystring(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::vector<Vector2>& out) {
        out = GetArrayVector2(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::vector<Vector3>& out) {
        out = GetArrayVector3(m, c, r);
    }
    static void ReadCell(const BitArrayMask& m, int c, ByteReader& r, std::vector<Color>& out) {
        out = GetArrayColor(m, c, r);
    }

    // A file time (100-ns ticks since 1601-01-01 UTC) in the device's local time.
    static DateTime Getdatetime(const BitArrayMask& mask, int column, ByteReader& reader);
    static DateTime FromFileTime(std::int64_t fileTime);

    // Unconditional forms, used for array elements.
    static Vector2 Getvector2(ByteReader& reader);
    static Vector3 Getvector3(ByteReader& reader);
    static Color Getcolor(ByteReader& reader);

    // A table colour int32: RRGGBBAA when the unsigned value is at least 0x01000000,
    // otherwise RRGGBB with alpha 1.
    static Color ColorFromCell(std::uint32_t value);
    // Always RRGGBBAA.
    static Color ColorFromRgba(std::uint32_t value);
    // One colour byte in 0..1, by the single-precision 1/255 rule.
    static float ColorByte(std::uint32_t byte);

    // Text parsers of constant values.
    static std::int32_t Toint(std::string_view value);
    static float Tofloat(std::string_view value);
    static bool Tobool(std::string_view value);
    // One shared instance per distinct text, alive for the process.
    static const std::string& Tostring(std::string_view value);
    static Vector2 Tovector2(std::string_view value) { return ParseVector2(value); }
    static Vector3 Tovector3(std::string_view value) { return ParseVector3(value); }
    static Color Tocolor(std::string_view value) { return ParseColor(value); }
    static DateTime Todatetime(std::string_view value) { return ParseDate(value); }
    static Vector2 ParseVector2(std::string_view sv2);
    static Vector3 ParseVector3(std::string_view sv3);
    static Color ParseColor(std::string_view color);
    // A date-time text, taken as UTC: without a zone it is a UTC time; with one ("Z", "+08:00",
    // "-0530", "+08") the offset is taken off. The zero time for a text it cannot read.
    static DateTime ParseDate(std::string_view date);

    static std::vector<std::int32_t> ToArrayint(std::string_view val);
    static std::vector<float> ToArrayfloat(std::string_view val);
    // List forms: clear `list`, then add only the elements actually scanned.
    static void ToArrayint(std::string_view val, std::vector<std::int32_t>& list);
    static void ToArrayfloat(std::string_view val, std::vector<float>& list);
    static std::vector<Vector2> ToArrayVector2(std::string_view val);
    static std::vector<Vector3> ToArrayVector3(std::string_view val);
    static std::vector<Color> ToArrayColor(std::string_view val);
    static std::vector<std::string> ToArraystring(std::string_view val);
};

}  // namespace kestrow::config
