#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrow::net {

// The ten 8-byte datagrams that measure a battle server: message i starts with the byte i and
// goes on with seven random bytes drawn once. The server echoes each datagram unchanged, so an
// echo counts only when it repeats one of these byte for byte; a forged or mangled one does not.
// Made once by its owner (the ping service) and shared read-only by every measuring item.
class PingMessages {
public:
    static constexpr int MAX_PING_MESSAGES = 10;
    static constexpr int MESSAGE_LENGTH = 8;
    static constexpr std::size_t kTableLength = MAX_PING_MESSAGES * MESSAGE_LENGTH;

    // Random bytes from the operating system's source.
    PingMessages();
    // Reproducible bytes, for tests.
    explicit PingMessages(std::uint64_t seed);

    // The 80-byte table; message i is Messages().subspan(GetMessageStart(i), MESSAGE_LENGTH).
    std::span<const std::uint8_t, kTableLength> Messages() const { return m_messages; }
    std::span<const std::uint8_t> Message(int index) const;

    // 8 × index for 0 <= index < 10, else -1.
    static int GetMessageStart(int index);

    // The index of the message found at `start` of `msg`, or -1: fewer than 8 bytes from
    // `start` (or `start` outside `msg`), a first byte above 9, or any byte that differs.
    int ValidateMessage(std::span<const std::uint8_t> msg, std::size_t start) const;

private:
    void Fill(std::uint64_t seed);

    std::array<std::uint8_t, kTableLength> m_messages{};
};

}  // namespace kestrow::net
