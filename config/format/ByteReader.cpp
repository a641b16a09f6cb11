/*
 * Decodes numbers, raw blocks and text by moving one shared position forward through the span.
 * Fixed-width reads all go through one template that checks, copies and then advances, so one that
 * fails leaves the position where it was. A string first reads its length prefix and then its
 * bytes, so a failure there can leave the position after the prefix.
 */
#include "config/format/ByteReader.h"

#include <bit>
#include <cstring>
#include <iterator>

#include <utf8.h>

#include "framework/text/Utf8.h"

namespace kestrow::config {

template <class T>
T ByteReader::ReadLittle() {
    Require(sizeof(T));
    using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    Bits v;
    // The position may not be aligned for T, so the bytes are copied out, not read through a cast
    // pointer.
    std::memcpy(&v, m_bytes.data() + m_pos, sizeof v);
    if constexpr (std::endian::native == std::endian::big) {
        Bits swapped = 0;
        for (std::size_t i = 0; i < sizeof v; ++i) {
            // Bytes 01 00 load as 0x0100 on a big-endian machine, and the loop turns that into 1.
            swapped = static_cast<Bits>(swapped << 8 | (v >> (8 * i) & 0xFF));
        }
        v = swapped;
    }
    m_pos += sizeof(T);
    return std::bit_cast<T>(v);
}

std::uint8_t ByteReader::ReadByte() {
    Require(1);
    return m_bytes[m_pos++];
}

std::int16_t ByteReader::ReadInt16() {
    return ReadLittle<std::int16_t>();
}
std::uint16_t ByteReader::ReadUInt16() {
    return ReadLittle<std::uint16_t>();
}
std::int32_t ByteReader::ReadInt32() {
    return ReadLittle<std::int32_t>();
}
std::uint32_t ByteReader::ReadUInt32() {
    return ReadLittle<std::uint32_t>();
}
std::int64_t ByteReader::ReadInt64() {
    return ReadLittle<std::int64_t>();
}
float ByteReader::ReadSingle() {
    return ReadLittle<float>();
}
double ByteReader::ReadDouble() {
    return ReadLittle<double>();
}

void ByteReader::ReadBytes(std::span<std::uint8_t> out) {
    Require(out.size());
    // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
    if (!out.empty()) {
        std::memcpy(out.data(), m_bytes.data() + m_pos, out.size());
    }
    m_pos += out.size();
}

std::int32_t ByteReader::Read7BitEncodedInt() {
    if (m_pos < m_bytes.size() && m_bytes[m_pos] < 0x80) {
        return m_bytes[m_pos++];  // most lengths fit one byte
    }
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t b = ReadByte();
        // Bytes AC 02 give 0x2C + (2 << 7) = 300.
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            return static_cast<std::int32_t>(value);
        }
    }
    throw DataFormatError("Too many bytes in what should have been a 7-bit encoded integer.");
}

std::string ByteReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    // A fifth byte can set bit 31, so the decoded length may be negative.
    if (length < 0) {
        throw DataFormatError("Invalid string length " + std::to_string(length) + ".");
    }
    Require(static_cast<std::size_t>(length));
    const char* begin = reinterpret_cast<const char*>(m_bytes.data() + m_pos);
    const char* end = begin + length;
    m_pos += static_cast<std::size_t>(length);
    if (framework::IsValidUtf8(std::string_view(begin, static_cast<std::size_t>(length)))) {
        return std::string(begin, end);
    }
    std::string out;
    // U+FFFD takes three bytes, so the repaired text can outgrow its source.
    out.reserve(static_cast<std::size_t>(length) + 8);
    utf8::replace_invalid(begin, end, std::back_inserter(out), 0xFFFDu);
    return out;
}

}  // namespace kestrow::config
