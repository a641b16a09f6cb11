/*
 * Reads and writes integers, byte runs and length-prefixed strings by shifting single bytes, so
 * the result does not depend on the byte order of the machine. The reader walks a borrowed span
 * with a cursor, while the writer appends to a buffer it owns. Fields carry no tags, so reading
 * back needs the same types in the same order.
 */
#pragma once
// Little-endian readers and writers for the engine's own file formats (bundles, manifests).
// The reader never reads past its span: every read reports whether the bytes were there.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::engine::detail {

class LeReader {
public:
    explicit LeReader(std::span<const std::uint8_t> data) : m_data(data) {}

    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_data.size() - m_pos; }

    template <class T>
    bool Read(T& value) {
        // Comparing with what is left avoids a sum that could overflow. On failure value and
        // position stay as they were.
        if (remaining() < sizeof(T)) {
            return false;
        }
        T v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            // As a u16, the bytes 34 12 give 0x34 | (0x12 << 8) = 0x1234.
            v = static_cast<T>(v | (static_cast<T>(m_data[m_pos + i]) << (8 * i)));
        }
        value = v;
        m_pos += sizeof(T);
        return true;
    }
    // The result is a view into the reader's data, not a copy, so it must not outlive that buffer.
    bool ReadBytes(std::size_t n, std::span<const std::uint8_t>& out) {
        if (remaining() < n) {
            return false;
        }
        out = m_data.subspan(m_pos, n);
        m_pos += n;
        return true;
    }
    // A string with a u16 length in front.
    bool ReadString(std::string& out) {
        std::uint16_t n = 0;
        std::span<const std::uint8_t> bytes;
        // If the length is there but the text is cut short, the two length bytes stay consumed.
        if (!Read(n) || !ReadBytes(n, bytes)) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

class LeWriter {
public:
    template <class T>
    void Write(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            m_out.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
        }
    }
    void WriteBytes(std::span<const std::uint8_t> bytes) {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }
    void WriteString(std::string_view text) {
        Write(static_cast<std::uint16_t>(text.size()));
        m_out.insert(m_out.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t>& bytes() { return m_out; }

private:
    std::vector<std::uint8_t> m_out;
};

}  // namespace kestrow::engine::detail
