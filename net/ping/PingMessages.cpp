/*
 * Fills the message table once from a seed and later checks echoes against it: an echo's first
 * byte picks the candidate message, and comparing all eight bytes decides.
 */
#include "net/ping/PingMessages.h"

#include <algorithm>
#include <random>

namespace kestrow::net {

PingMessages::PingMessages() {
    std::random_device device;
    Fill((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

PingMessages::PingMessages(std::uint64_t seed) {
    Fill(seed);
}

void PingMessages::Fill(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : m_messages) {
        b = static_cast<std::uint8_t>(byte(random));
    }
    for (int i = 0; i < MAX_PING_MESSAGES; ++i) {
        // Written after the random fill, which would otherwise overwrite it. ValidateMessage
        // relies on this byte to compare with one message instead of searching all ten.
        m_messages[static_cast<std::size_t>(GetMessageStart(i))] = static_cast<std::uint8_t>(i);
    }
}

std::span<const std::uint8_t> PingMessages::Message(int index) const {
    const int start = GetMessageStart(index);
    if (start < 0) {
        return {};
    }
    return std::span<const std::uint8_t>(m_messages).subspan(static_cast<std::size_t>(start), MESSAGE_LENGTH);
}

int PingMessages::GetMessageStart(int index) {
    return index >= 0 && index < MAX_PING_MESSAGES ? MESSAGE_LENGTH * index : -1;
}

int PingMessages::ValidateMessage(std::span<const std::uint8_t> msg, std::size_t start) const {
    // The first test keeps the unsigned subtraction from wrapping: size 8 with start 9 would
    // otherwise give a huge remainder and pass.
    if (start >= msg.size() || msg.size() - start < MESSAGE_LENGTH) {
        return -1;
    }
    const int index = msg[start];
    if (index >= MAX_PING_MESSAGES) {
        return -1;
    }
    const auto expected = Message(index);
    return std::equal(expected.begin(), expected.end(), msg.begin() + static_cast<std::ptrdiff_t>(start))
               ? index
               : -1;
}

}  // namespace kestrow::net
