#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kestrow::net {

class NetMsgStreamPoolProvider;

// A growable byte buffer with a write position, a length and its own read position; the
// integer operations use the stream's byte order. Not synchronised: one owner at a time.
class NetStream {
public:
    NetStream() = default;
    explicit NetStream(bool isBigEndian) : m_isBigEndian(isBigEndian) {}
    virtual ~NetStream() = default;

    NetStream(const NetStream&) = delete;
    NetStream& operator=(const NetStream&) = delete;

    // Appends at the end (the write position moves to the new end).
    void Add(const std::uint8_t* buffer, std::size_t length);
    void Add(std::span<const std::uint8_t> bytes) { Add(bytes.data(), bytes.size()); }
    // Writes at the write position, growing the stream when needed.
    void Write(const std::uint8_t* buffer, std::size_t length);
    void Write(std::span<const std::uint8_t> bytes) { Write(bytes.data(), bytes.size()); }
    // Writes the low `length` bytes (1 to 4) of `data` in the stream's byte order.
    void WriteInt(std::uint32_t data, int length);
    // The same into memory already reserved; answers the byte after them.
    std::uint8_t* PutInt(std::uint8_t* at, std::uint32_t data, int length) const;
    // Reads `length` bytes (1 to 4) at the read position without sign extension; -1 (and no
    // move) when fewer remain.
    std::int64_t ReadInt(int length);
    // Moves the read position past `length` bytes and answers them in an input stream of
    // `streams` with the same byte order; none (and no move) when fewer remain.
    std::unique_ptr<NetStream> ReadStream(std::size_t length, NetMsgStreamPoolProvider& streams);

    // Removes the first `offset` bytes; the read position is left as it was.
    void Trim(std::size_t offset);
    void Trim() { Trim(m_readPos > 0 ? static_cast<std::size_t>(m_readPos) : 0); }
    // Replaces the whole content.
    void Copy(const std::uint8_t* buffer, std::size_t length);
    void Copy(std::span<const std::uint8_t> bytes) { Copy(bytes.data(), bytes.size()); }
    // Length 0, read and write positions 0; the storage is kept for reuse.
    void Clear();
    // Frees the storage when it holds more than `bytes` (a pool keeps no giant buffers).
    void ShrinkCapacity(std::size_t bytes) {
        if (m_data.capacity() > bytes) {
            std::vector<std::uint8_t>(m_data.begin(), m_data.end()).swap(m_data);
        }
    }
    std::size_t Capacity() const { return m_data.capacity(); }

    void ReadSeek(std::int64_t pos) { m_readPos = pos; }
    std::int64_t GetReadPos() const { return m_readPos; }
    void SeekEnd() { m_writePos = m_data.size(); }
    std::size_t GetWritePos() const { return m_writePos; }
    std::size_t GetLength() const { return m_data.size(); }
    void SetLength(std::size_t length);
    std::int64_t RemainReadLength() const { return static_cast<std::int64_t>(m_data.size()) - m_readPos; }
    // True when the read position is negative or beyond the length (equal is not the end).
    bool IsEOF() const { return m_readPos < 0 || m_readPos > static_cast<std::int64_t>(m_data.size()); }
    std::vector<std::uint8_t> ToArray() const { return m_data; }

    // The valid bytes, and the unread ones.
    std::span<const std::uint8_t> Bytes() const { return m_data; }
    std::span<const std::uint8_t> Unread() const;
    // Room for `length` bytes at the write position, which then moves past them.
    std::uint8_t* Reserve(std::size_t length);
    // Clear() then Reserve(length), without zeroing the bytes a stream already held: a pooled
    // stream that frames one packet after another writes each over the last.
    std::uint8_t* Overwrite(std::size_t length);

    bool IsBigEndian() const { return m_isBigEndian; }
    void SetBigEndian(bool isBigEndian) { m_isBigEndian = isBigEndian; }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_writePos = 0;
    std::int64_t m_readPos = 0;
    bool m_isBigEndian = true;
};

}  // namespace kestrow::net
