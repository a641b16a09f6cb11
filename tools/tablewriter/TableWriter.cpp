/*
 * Encodes JSON descriptions into two binary forms, tables of rows and nested objects. The text
 * entry points parse and then call WriteTable or WriteObject; both look up type names in one list
 * of kinds and share WriteValue for single values, with colours the one kind encoded differently.
 * Neither form stores type marks, so a reader must know the layout. A failure throws
 * TableWriteError, which gains its column, row and source name on the way out, and no bytes are
 * returned.
 */
#include "tools/tablewriter/TableWriter.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "config/format/HexDigit.h"

namespace kestrow::tools {
namespace {

using nlohmann::json;

// Never returns, so code after a failed check can rely on the condition it tested.
[[noreturn]] void Fail(const std::string& message) {
    throw TableWriteError(message);
}

// A new kind needs a row in kKinds, which makes its name known, and a case in WriteValue, which
// encodes it.
enum class Kind { Int, Float, Bool, String, Vector2, Vector3, Vector4, Color, DateTime, Int64, Double };

// The array flag comes from the "[]" ending of the name, while kind is the type of one element.
struct CellType {
    Kind kind;
    bool array;
};

// Every kind of table cell and object field, listed once: its name and where it may stand. The
// array form of a kind is its name with "[]" ("int[]").
struct KindRow {
    std::string_view name;
    Kind kind;
    bool inTables;       // a table column of this kind
    bool arrayInTables;  // a table column of arrays of it
    bool inObjects;      // an object field of this kind, and a value list of it
};

// The flags decide what a name may be used for: "bool[]" is refused as a column but allowed as an
// object field, "datetime" is only a single table cell, and "int64", "double" and "vector4" exist
// only in objects.
constexpr KindRow kKinds[] = {
    {"int", Kind::Int, true, true, true},
    {"int64", Kind::Int64, false, false, true},
    {"float", Kind::Float, true, true, true},
    {"double", Kind::Double, false, false, true},
    {"bool", Kind::Bool, true, false, true},
    {"string", Kind::String, true, true, true},
    {"vector2", Kind::Vector2, true, true, true},
    {"vector3", Kind::Vector3, true, true, true},
    {"vector4", Kind::Vector4, false, false, true},
    {"color", Kind::Color, true, true, true},
    {"datetime", Kind::DateTime, true, false, false},
};

// Says which of the permission flags in kKinds apply to a lookup.
enum class Form { TableColumn, ObjectField };

// The cell type a column or field names, if `form` allows it.
std::optional<CellType> FindCellType(std::string_view name, Form form) {
    constexpr std::string_view kArray = "[]";
    const bool array = name.ends_with(kArray);
    // One "[]" is taken off: "int[]" is looked up as "int" with the array flag set, while
    // "int[][]" leaves "int[]", which no row has.
    if (array) {
        name.remove_suffix(kArray.size());
    }
    for (const KindRow& row : kKinds) {
        if (row.name != name) {
            continue;
        }
        // For object fields one flag covers both the single value and the array.
        const bool allowed = form == Form::ObjectField ? row.inObjects
                             : array                   ? row.arrayInTables
                                                       : row.inTables;
        // A known name in the wrong place gives the same empty result as an unknown one, so
        // callers have one case to report.
        return allowed ? std::optional<CellType>(CellType{row.kind, array}) : std::nullopt;
    }
    return std::nullopt;
}

std::int64_t IntegerIn(const json& v, std::int64_t lo, std::int64_t hi, const char* what) {
    if (!v.is_number_integer()) {
        Fail(std::string("expected ") + what + ", got " + v.dump());
    }
    const std::int64_t n = v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                               ? hi + 1
                               : v.get<std::int64_t>();
    if (n < lo || n > hi) {
        Fail(std::string(what) + " out of range: " + v.dump());
    }
    return n;
}

// JSON has no literals for these three values, so they are accepted as texts. Other texts fall
// through to the number check and fail there.
double Number(const json& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "NaN") {
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (s == "Infinity") {
            return std::numeric_limits<double>::infinity();
        }
        if (s == "-Infinity") {
            return -std::numeric_limits<double>::infinity();
        }
    }
    if (!v.is_number()) {
        Fail("expected a number, got " + v.dump());
    }
    return v.get<double>();
}

// The count is checked but not written; the reader knows it from the kind.
void WriteFloats(ByteWriter& out, const json& v, std::size_t count) {
    if (!v.is_array() || v.size() != count) {
        Fail("expected " + std::to_string(count) + " numbers, got " + v.dump());
    }
    for (const json& n : v) {
        out.WriteFloat(static_cast<float>(Number(n)));
    }
}

// "RRGGBB" or "RRGGBBAA"; sets `digits` to the digit count.
std::uint32_t ParseHex(const json& v, int& digits) {
    // Callers must have made sure that the value is a string, since anything else would raise the
    // JSON library's own exception instead of a TableWriteError.
    std::string s = v.get<std::string>();
    if (!s.empty() && s.front() == '#') {
        s.erase(0, 1);
    }
    if (s.size() != 6 && s.size() != 8) {
        Fail("colour must be RRGGBB or RRGGBBAA: " + v.dump());
    }
    std::uint32_t value = 0;
    for (const char ch : s) {
        const int d = config::HexDigit(ch);
        if (d < 0) {
            Fail("colour has a non-hex digit: " + v.dump());
        }
        // Each digit shifts the earlier ones up by four bits, so "FF8000" gives 0xFF8000, or
        // 16744448. At most eight digits get here, which fit 32 bits without overflow.
        value = value * 16u + static_cast<std::uint32_t>(d);
    }
    // Counted after the optional '#' is gone. Callers need the count because the value alone
    // cannot tell "00FF00" from "0000FF00".
    digits = static_cast<int>(s.size());
    return value;
}

// Signed and unsigned spellings of the same 32 bits are both accepted: -1 and 4294967295 each give
// 0xFFFFFFFF.
std::uint32_t RawColor(const json& v) {
    return static_cast<std::uint32_t>(IntegerIn(v, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::uint32_t>::max(), "colour integer"));
}

// Six digits are refused here, unlike in table cells, because the object form has no separate
// RRGGBB reading.
std::uint32_t EncodeObjectColor(const json& v) {
    if (v.is_string()) {
        int digits = 0;
        const std::uint32_t value = ParseHex(v, digits);
        if (digits != 8) {
            Fail("object colours are RRGGBBAA: " + v.dump());
        }
        return value;
    }
    return RawColor(v);
}

// Writes one value with no count and no type mark. The flag tableColor matters for colours only
// and selects the rule for table cells or that for object fields.
void WriteValue(ByteWriter& out, Kind kind, const json& v, bool tableColor) {
    switch (kind) {
        case Kind::Int:
            out.WriteInt32(
                static_cast<std::int32_t>(IntegerIn(v, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max(), "int")));
            return;
        case Kind::Int64:
            out.WriteInt64(IntegerIn(v, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max(), "int64"));
            return;
        case Kind::Float:
            out.WriteFloat(static_cast<float>(Number(v)));
            return;
        case Kind::Double:
            out.WriteDouble(Number(v));
            return;
        case Kind::Bool:
            if (!v.is_boolean()) {
                Fail("expected true or false, got " + v.dump());
            }
            out.WriteBool(v.get<bool>());
            return;
        case Kind::String:
            if (!v.is_string()) {
                Fail("expected a string, got " + v.dump());
            }
            out.WriteString(v.get_ref<const std::string&>());
            return;
        case Kind::Vector2:
            WriteFloats(out, v, 2);
            return;
        case Kind::Vector3:
            WriteFloats(out, v, 3);
            return;
        case Kind::Vector4:
            WriteFloats(out, v, 4);
            return;
        case Kind::Color:
            out.WriteUInt32(tableColor ? EncodeCellColor(v) : EncodeObjectColor(v));
            return;
        // Reached from table cells only, since kKinds does not allow dates in objects.
        case Kind::DateTime:
            out.WriteInt64(EncodeFileTime(v));
            return;
    }
}

// A single value is written bare; an array gets a 16-bit count in front, unlike the 32-bit counts
// of object fields.
void WriteTableCell(ByteWriter& out, const CellType& type, const json& v) {
    if (!type.array) {
        WriteValue(out, type.kind, v, true);
        return;
    }
    if (!v.is_array()) {
        Fail("expected an array, got " + v.dump());
    }
    // Checked before the cast, which would turn 65536 into 0.
    if (v.size() > 0xFFFF) {
        Fail("an array cell holds at most 65535 elements");
    }
    out.WriteUInt16(static_cast<std::uint16_t>(v.size()));
    for (const json& e : v) {
        WriteValue(out, type.kind, e, true);
    }
}

struct Column {
    std::string name;
    CellType type;
};

// Column order here fixes the order of cells and mask bits in every row.
std::vector<Column> ParseColumns(const json& table) {
    if (!table.is_object() || !table.contains("columns") || !table["columns"].is_array()) {
        Fail("a table needs a \"columns\" array");
    }
    std::vector<Column> columns;
    for (const json& c : table["columns"]) {
        if (!c.is_string()) {
            Fail("a column is \"name:type\", got " + c.dump());
        }
        const std::string& text = c.get_ref<const std::string&>();
        // Splits at the last colon, so the name may contain colons itself: "a:b:int" is a column
        // "a:b" of type int.
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) {
            Fail("a column is \"name:type\", got " + c.dump());
        }
        const auto type = FindCellType(std::string_view(text).substr(colon + 1), Form::TableColumn);
        if (!type) {
            Fail("unknown cell type in column " + c.dump());
        }
        columns.push_back({text.substr(0, colon), *type});
    }
    // Exactly 256 columns still pass.
    if (columns.size() > 256) {
        Fail("a table has at most 256 columns");
    }
    return columns;
}

// Brings both row forms into one shape: a pointer per column, in column order, null where the row
// has no value. The pointers lead into the row, which must outlive the result.
std::vector<const json*> RowCells(const json& row, const std::vector<Column>& columns) {
    std::vector<const json*> cells(columns.size(), nullptr);
    if (row.is_array()) {
        // A short row is fine and leaves its last columns empty; a long one is an error, because
        // the extra cells belong to no column.
        if (row.size() > columns.size()) {
            Fail("row has " + std::to_string(row.size()) + " cells for " + std::to_string(columns.size()) +
                 " columns");
        }
        for (std::size_t c = 0; c < row.size(); ++c) {
            cells[c] = &row[c];
        }
    } else if (row.is_object()) {
        for (const auto& [name, value] : row.items()) {
            std::size_t c = 0;
            // A linear search that stops at the first column with this name.
            while (c < columns.size() && columns[c].name != name) {
                ++c;
            }
            if (c == columns.size()) {
                Fail("row names unknown column \"" + name + "\"");
            }
            // The reference leads to the element inside the row, not to a loop copy, so its
            // address stays valid after the loop.
            cells[c] = &value;
        }
    } else {
        Fail("a row is an array or an object, got " + row.dump());
    }
    // An explicit null means the same as a missing cell: [1, null, 3] fills columns 0 and 2 only.
    for (auto& cell : cells) {
        if (cell != nullptr && cell->is_null()) {
            cell = nullptr;
        }
    }
    return cells;
}

// Writes the class number, the field count, then each field's number and value, and calls itself
// for nested objects. The field's kind is not written, so the reader must know it from the
// numbers.
void WriteObjectInto(ByteWriter& out, const json& object, int depth) {
    // Bounds the recursion so that deeply nested input ends in an error instead of exhausting the
    // stack. The outermost object has depth 0, so depth 1000 is still accepted.
    if (depth > 1000) {
        Fail("objects nest too deeply");
    }
    if (!object.is_object() || !object.contains("class")) {
        Fail("an object needs a \"class\" id, got " + object.dump());
    }
    out.WriteInt32(
        static_cast<std::int32_t>(IntegerIn(object["class"], std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), "class id")));
    // A missing "fields" is treated as an empty array and gives a field count of 0.
    const json fields = object.value("fields", json::array());
    if (!fields.is_array()) {
        Fail("\"fields\" must be an array");
    }
    out.WriteInt32(static_cast<std::int32_t>(fields.size()));
    for (const json& field : fields) {
        // Exactly two members are required, the id and one kind, as in {"id": 5, "int": 7}. That
        // is what makes the loop below write one value per field, in step with the count already
        // written.
        if (!field.is_object() || !field.contains("id") || field.size() != 2) {
            Fail("a field is {\"id\": n, \"<kind>\": value}, got " + field.dump());
        }
        out.WriteInt32(
            static_cast<std::int32_t>(IntegerIn(field["id"], std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max(), "field id")));
        // The kind is itself the member's name, so it is found by going through the members and
        // passing over "id".
        for (const auto& [kindName, value] : field.items()) {
            if (kindName == "id") {
                continue;
            }
            // "list" and "object" are handled before the lookup in kKinds, which has no rows for
            // them, because they recurse.
            if (kindName == "list") {
                if (!value.is_array()) {
                    Fail("a list field holds an array of objects");
                }
                out.WriteInt32(static_cast<std::int32_t>(value.size()));
                for (const json& element : value) {
                    WriteObjectInto(out, element, depth + 1);
                }
                continue;
            }
            if (kindName == "object") {
                // A single object has no count in front, unlike a list with one element.
                WriteObjectInto(out, value, depth + 1);
                continue;
            }
            const auto kind = FindCellType(kindName, Form::ObjectField);
            if (!kind) {
                Fail("unknown field kind \"" + kindName + "\"");
            }
            if (kind->array) {
                if (!value.is_array()) {
                    Fail("expected an array for " + kindName);
                }
                // Arrays of plain values carry a 32-bit count, then the elements without marks
                // between them.
                out.WriteInt32(static_cast<std::int32_t>(value.size()));
                for (const json& e : value) {
                    WriteValue(out, kind->kind, e, false);
                }
            } else {
                WriteValue(out, kind->kind, value, false);
            }
        }
    }
}

// Turns the parser's exceptions into TableWriteError with the source name already in front.
json ParseJson(std::string_view text, std::string_view sourceName) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number out of range ("1e999")
        Fail(std::string(sourceName) + ": " + e.what());
    }
}

}  // namespace

void ByteWriter::WriteFloat(float v) {
    // Copies the bit pattern instead of converting the number, so infinities, NaN and negative
    // zero keep their form.
    WriteUInt32(std::bit_cast<std::uint32_t>(v));
}
void ByteWriter::WriteDouble(double v) {
    WriteLittle(std::bit_cast<std::uint64_t>(v), 8);
}

// Writes seven bits per byte, lowest first, with the top bit set while more follow. For 300 the
// first byte is 0xAC (the low seven bits, 0x2C, plus 0x80) and the second is 300 >> 7 = 2. Values
// below 128, zero included, take one byte.
void ByteWriter::Write7BitEncodedInt(std::uint32_t v) {
    while (v >= 0x80) {
        WriteByte(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(v));
}

void ByteWriter::WriteString(std::string_view utf8) {
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Fail("string too long");
    }
    // The length counts UTF-8 bytes, not characters, and no terminator follows. An empty string is
    // a single zero byte.
    Write7BitEncodedInt(static_cast<std::uint32_t>(utf8.size()));
    m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
}

// Table cells accept two text forms, and the reader tells them apart by the size of the number
// alone. "FF000080" is large enough to be read as RRGGBBAA; "00FF00FF" is not and is refused. Raw
// integers skip this check and are written as given.
std::uint32_t EncodeCellColor(const json& v) {
    if (!v.is_string()) {
        return RawColor(v);
    }
    int digits = 0;
    const std::uint32_t value = ParseHex(v, digits);
    if (digits == 6) {
        return value;  // below kCellRgbaMin: the RRGGBB form
    }
    // The reader takes values below 0x01000000 as RRGGBB, so a red byte of 0 cannot be
    // written in the RRGGBBAA form.
    if (value < config::kCellRgbaMin) {
        Fail("colour " + v.dump() + " has red 00 and would read as RRGGBB; write it as RRGGBB or raw");
    }
    return value;
}

// The result counts units of 100 nanoseconds from the start of 1601 in UTC, the Windows file time.
// An integer is taken as such a count already and only checked for being non-negative.
std::int64_t EncodeFileTime(const json& v) {
    if (v.is_number_integer()) {
        return IntegerIn(v, 0, std::numeric_limits<std::int64_t>::max(), "file time");
    }
    if (!v.is_string()) {
        Fail("a date is \"YYYY-MM-DDTHH:MM:SSZ\" or a file time, got " + v.dump());
    }
    const std::string s = v.get<std::string>();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char tail[16] = {};
    // The tail takes whatever follows the seconds, normally "Z" or a fraction with "Z". Without a
    // tail the result is 6, and the empty rest fails the "Z" test below.
    const int n = std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%15s", &y, &mo, &d, &h, &mi, &sec, tail);
    if (n < 6) {
        Fail("a date is \"YYYY-MM-DDTHH:MM:SSZ\", got " + v.dump());
    }
    std::int64_t fraction = 0;
    std::string rest = n == 7 ? tail : "";
    if (!rest.empty() && rest.front() == '.') {
        std::size_t i = 1;
        int digits = 0;
        // Up to seven digits are read, one per decimal place of a 100-nanosecond unit, and shorter
        // fractions are padded with zeros: ".5Z" gives 5000000. An eighth digit stays in the rest
        // and makes the "Z" test fail.
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && digits < 7) {
            fraction = fraction * 10 + (rest[i] - '0');
            ++i;
            ++digits;
        }
        while (digits++ < 7) {
            fraction *= 10;
        }
        rest.erase(0, i);
    }
    if (rest != "Z" || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59 || y < 1601) {
        Fail("a date is a UTC time \"YYYY-MM-DDTHH:MM:SSZ\" from 1601 on, got " + v.dump());
    }
    // Days from civil (proleptic Gregorian), counted from 1601-01-01.
    const int yy = mo <= 2 ? y - 1 : y;
    const int era = yy / 400;
    const int yoe = yy - era * 400;
    // Day of that March-based year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2) /
    // 5 = 306.
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days. For 1601-01-01 the shifted year is 1600, so era is 4, yoe
    // is 0 and doe is 306; 4 * 146097 + 306 = 584694, which the next line takes back to 0.
    const std::int64_t daysFrom0000 = static_cast<std::int64_t>(era) * 146097 + doe;  // from 0000-03-01
    const std::int64_t daysFrom1601 = daysFrom0000 - 584694;  // 1601-01-01 is day 584694 of that count
    const std::int64_t seconds = daysFrom1601 * 86400 + h * 3600 + mi * 60 + sec;
    // Ten million units make a second. 1601-01-02T00:00:01.5Z is 86401 seconds and gives
    // 864010000000 + 5000000 = 864015000000.
    return seconds * 10'000'000 + fraction;
}

// The output is the row count, the column count, then for each row a mask of the filled cells
// followed by those cells alone. Columns are checked even when the table has no rows.
std::vector<std::uint8_t> WriteTable(const json& table) {
    const std::vector<Column> columns = ParseColumns(table);
    const json rows = table.value("rows", json::array());
    if (!rows.is_array()) {
        Fail("\"rows\" must be an array");
    }
    ByteWriter out;
    out.WriteInt32(static_cast<std::int32_t>(rows.size()));
    // An empty table is its zero row count and nothing else; a reader must not expect a column
    // count after it.
    if (rows.empty()) {
        return out.Take();
    }
    out.WriteInt32(static_cast<std::int32_t>(columns.size()));
    // Rounded up to whole bytes: 8 columns need 1 byte and 9 need 2.
    const std::size_t maskBytes = (columns.size() + 7) / 8;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        try {
            const std::vector<const json*> cells = RowCells(rows[r], columns);
            std::vector<std::uint8_t> mask(maskBytes, 0);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c] != nullptr) {
                    // Lowest bit first within each byte: column 10 is bit 2 of byte 1.
                    mask[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
                }
            }
            // The mask has to precede the cells, because it tells the reader which ones follow.
            // That is why the cells are gone through twice.
            out.WriteBytes(mask);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c] == nullptr) {
                    continue;
                }
                try {
                    WriteTableCell(out, columns[c].type, *cells[c]);
                } catch (const TableWriteError& e) {
                    // Adds the column's name; the outer handler then puts the row in front, giving
                    // messages such as: row 3, column "hp": int out of range.
                    Fail("column \"" + columns[c].name + "\": " + e.what());
                }
            }
        } catch (const TableWriteError& e) {
            // Rows are numbered from 0. Errors from RowCells arrive here without a column, as they
            // concern the row as a whole.
            Fail("row " + std::to_string(r) + ", " + e.what());
        }
    }
    return out.Take();
}

std::vector<std::uint8_t> WriteObject(const json& object) {
    ByteWriter out;
    WriteObjectInto(out, object, 0);
    return out.Take();
}

std::vector<std::uint8_t> WriteTableText(std::string_view jsonText, std::string_view sourceName) {
    // Parsed outside the try block, because ParseJson has already put the source name in its
    // message and the handler would add it again.
    const json table = ParseJson(jsonText, sourceName);
    try {
        return WriteTable(table);
    } catch (const TableWriteError& e) {
        Fail(std::string(sourceName) + ": " + e.what());
    }
}

std::vector<std::uint8_t> WriteObjectText(std::string_view jsonText, std::string_view sourceName) {
    // Kept out of the try block for the same reason as in WriteTableText.
    const json object = ParseJson(jsonText, sourceName);
    try {
        return WriteObject(object);
    } catch (const TableWriteError& e) {
        Fail(std::string(sourceName) + ": " + e.what());
    }
}

}  // namespace kestrow::tools
