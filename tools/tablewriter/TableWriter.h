#pragma once

// Writes configuration tables and tagged object files from their readable JSON form, byte
// for byte as the client's readers expect them. Used at build time for test fixtures and
// the sample content; no binary table is ever committed.
//
// Table form:
//   { "columns": ["id:int", "name:string", ...],
//     "rows": [ [1, "a"], [2, null], {"id": 3, "name": "c"} ] }
// A row is an array in column order or an object by column name; null or a missing cell
// is an absent cell. A cell type is a kind of the table kKinds (TableWriter.cpp) that tables
// allow, or "<kind>[]" for an array of one ("int[]").
// Colours are "RRGGBB" / "RRGGBBAA" (optional '#') or the raw cell integer; dates are
// "YYYY-MM-DDTHH:MM:SS[.fffffff]Z" (UTC) or a raw file time.
//
// Object form (one root object; lists nest objects of the same form):
//   { "class": 3, "fields": [ {"id": 1, "int": 5}, {"id": 2, "list": [ {...} ]} ] }
// Field kinds: list (of objects), object (one nested object or struct), a kind of kKinds
// that objects allow, and "<kind>[]" for a value list of one. Object colours are always
// RRGGBBAA.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kestrow::tools {

class TableWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian byte sink with the length-prefixed string of the formats.
class ByteWriter {
public:
    void WriteByte(std::uint8_t v) { m_bytes.push_back(v); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteUInt16(std::uint16_t v) { WriteLittle(v, 2); }
    void WriteInt32(std::int32_t v) { WriteLittle(static_cast<std::uint32_t>(v), 4); }
    void WriteUInt32(std::uint32_t v) { WriteLittle(v, 4); }
    void WriteInt64(std::int64_t v) { WriteLittle(static_cast<std::uint64_t>(v), 8); }
    void WriteFloat(float v);
    void WriteDouble(double v);
    void Write7BitEncodedInt(std::uint32_t v);
    void WriteString(std::string_view utf8);
    void WriteBytes(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void WriteLittle(std::uint64_t v, int count) {
        for (int i = 0; i < count; ++i) {
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }

    std::vector<std::uint8_t> m_bytes;
};

// The table asset of a table's JSON form.
std::vector<std::uint8_t> WriteTable(const nlohmann::json& table);
// The tagged object file of an object's JSON form.
std::vector<std::uint8_t> WriteObject(const nlohmann::json& object);

// Parses JSON text first; errors name `sourceName`.
std::vector<std::uint8_t> WriteTableText(std::string_view jsonText, std::string_view sourceName = "table");
std::vector<std::uint8_t> WriteObjectText(std::string_view jsonText, std::string_view sourceName = "object");

// The cell int32 of a colour text or raw integer.
std::uint32_t EncodeCellColor(const nlohmann::json& value);
// A UTC date text as a file time (100-ns ticks since 1601-01-01).
std::int64_t EncodeFileTime(const nlohmann::json& value);

}  // namespace kestrow::tools
