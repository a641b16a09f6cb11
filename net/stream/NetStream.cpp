/*
 * Keeps one byte vector with separate write and read positions. Add, Write, WriteInt and Overwrite
 * all end in Reserve, which lengthens the vector as needed and moves the write position, so a
 * caller can either copy bytes in or fill the returned memory itself. ReadInt and ReadStream check
 * what remains before they move anything, so a failed read can be tried again once more bytes have
 * been added.
 */
#include "net/stream/NetStream.h"

#include <algorithm>
#include <cstring>

#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

void NetStream::Add(const std::uint8_t* buffer, std::size_t length) {
    m_writePos = m_data.size();
    Write(buffer, length);
}

void NetStream::Write(const std::uint8_t* buffer, std::size_t length) {
    // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (length == 0) {
        return;
    }
    std::memcpy(Reserve(length), buffer, length);
}

namespace {
// A stream's first buffer holds any ordinary packet.
constexpr std::size_t kMinGrowBytes = 512;
}  // namespace

std::uint8_t* NetStream::Reserve(std::size_t length) {
    const std::size_t end = m_writePos + length;
    if (end > m_data.size()) {
        // Growing to the exact size would grow a pooled stream again at every frame a little
        // longer than any before it: give it room for a few frames at once.
        if (end > m_data.capacity()) {
            // Needing 600 bytes with a capacity of 512 reserves 1024; needing 5000 reserves
            // exactly 5000.
            m_data.reserve(std::max({end, 2 * m_data.capacity(), kMinGrowBytes}));
        }
        m_data.resize(end);
    }
    // Taken after the resize, which may move the storage; a later growth makes this pointer
    // invalid.
    std::uint8_t* at = m_data.data() + m_writePos;
    m_writePos = end;
    return at;
}

std::uint8_t* NetStream::Overwrite(std::size_t length) {
    m_writePos = 0;
    m_readPos = 0;
    // Only shrinks here; Reserve lengthens if needed, so just the bytes beyond the old length are
    // zeroed.
    if (length < m_data.size()) {
        m_data.resize(length);
    }
    return Reserve(length);
}

void NetStream::WriteInt(std::uint32_t data, int length) {
    std::uint8_t bytes[4];
    Write(bytes, static_cast<std::size_t>(PutInt(bytes, data, length) - bytes));
}

std::uint8_t* NetStream::PutInt(std::uint8_t* at, std::uint32_t data, int length) const {
    length = std::clamp(length, 1, 4);
    for (int i = 0; i < length; ++i) {
        // 0x0102 in two bytes goes out as 01 02 big-endian and as 02 01 little-endian.
        const int shift = m_isBigEndian ? 8 * (length - 1 - i) : 8 * i;
        at[i] = static_cast<std::uint8_t>(data >> shift);
    }
    return at + length;
}

std::int64_t NetStream::ReadInt(int length) {
    if (length < 1 || length > 4 || m_readPos < 0 || RemainReadLength() < length) {
        return -1;
    }
    const std::uint8_t* at = m_data.data() + m_readPos;
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i) {
        const int shift = m_isBigEndian ? 8 * (length - 1 - i) : 8 * i;
        value |= static_cast<std::uint32_t>(at[i]) << shift;
    }
    m_readPos += length;
    // The value is unsigned until here, so four FF bytes give 4294967295 and cannot be mistaken
    // for -1.
    return value;
}

std::unique_ptr<NetStream> NetStream::ReadStream(std::size_t length, NetMsgStreamPoolProvider& streams) {
    if (m_readPos < 0 || RemainReadLength() < static_cast<std::int64_t>(length)) {
        return nullptr;
    }
    auto stream = streams.GetStream(true);
    stream->SetBigEndian(m_isBigEndian);
    stream->Copy(m_data.data() + m_readPos, length);
    // Copy left the write position at the end; a write to the new stream now starts at its first
    // byte.
    stream->m_writePos = 0;
    stream->m_readPos = 0;
    m_readPos += static_cast<std::int64_t>(length);
    return stream;
}

void NetStream::Trim(std::size_t offset) {
    offset = std::min(offset, m_data.size());
    m_data.erase(m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(offset));
    m_writePos = m_writePos > offset ? m_writePos - offset : 0;
}

void NetStream::Copy(const std::uint8_t* buffer, std::size_t length) {
    m_data.assign(buffer, buffer + length);
    m_writePos = length;
}

void NetStream::Clear() {
    m_data.clear();
    m_writePos = 0;
    m_readPos = 0;
}

void NetStream::SetLength(std::size_t length) {
    m_data.resize(length);
    m_writePos = std::min(m_writePos, length);
}

std::span<const std::uint8_t> NetStream::Unread() const {
    if (m_readPos < 0 || m_readPos >= static_cast<std::int64_t>(m_data.size())) {
        return {};
    }
    return std::span<const std::uint8_t>(m_data).subspan(static_cast<std::size_t>(m_readPos));
}

}  // namespace kestrow::net
