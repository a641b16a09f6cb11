#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace kestrow::config {

// Raised for any byte stream that cannot be what it claims to be (bad prefix, bad count).
class DataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when a read would run past the end of the bytes.
class EndOfStreamError : public DataFormatError {
public:
    EndOfStreamError() : DataFormatError("Unable to read beyond the end of the stream.") {}
};

// Little-endian reader over a borrowed byte span. Every read is bounds-checked, and
// lengths are checked against the bytes left before anything is allocated.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint8_t ReadByte();
    bool ReadBoolean() { return ReadByte() != 0; }
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    float ReadSingle();
    double ReadDouble();
    void ReadBytes(std::span<std::uint8_t> out);

    // Byte count as 7-bit groups, lowest first, at most five bytes.
    std::int32_t Read7BitEncodedInt();
    // Length-prefixed UTF-8; invalid sequences become U+FFFD.
    std::string ReadString();

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // Fails with EndOfStreamError unless `count` more bytes are there.
    void Require(std::size_t count) const {
        if (count > Remaining()) {
            throw EndOfStreamError();
        }
    }

    // The table column being read, for error messages; -1 outside a cell.
    int Column() const { return m_column; }
    void SetColumn(int column) { m_column = column; }

private:
    template <class T>
    T ReadLittle();

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    int m_column = -1;
};

}  // namespace kestrow::config
