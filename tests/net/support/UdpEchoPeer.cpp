/*
 * Runs a blocking receive loop on its own thread, which records each datagram and its sender under
 * a lock, wakes waiters and optionally echoes. The test's calls read or change that same state
 * under the lock. Destruction has to unblock the loop before it can join the thread.
 */
#include "tests/net/support/UdpEchoPeer.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace kestrow::testing {

using asio::ip::udp;

struct UdpEchoPeer::Impl {
    // Port 0 makes the system pick a free port, which the outer constructor reads back.
    Impl() : socket(io, udp::endpoint(asio::ip::address_v4::loopback(), 0)) {}

    void Run() {
        // Larger than any UDP payload, so no datagram is cut short.
        std::vector<std::uint8_t> datagram(65536);
        for (;;) {
            udp::endpoint from;
            std::error_code error;
            const std::size_t n = socket.receive_from(asio::buffer(datagram), from, 0, error);
            // Tested before recording, so the destructor's wake-up byte never shows up in
            // received.
            if (error || stop.load()) {
                return;
            }
            std::vector<std::uint8_t> bytes(datagram.begin(),
                                            datagram.begin() + static_cast<std::ptrdiff_t>(n));
            bool echoNow = false;
            {
                std::lock_guard guard(lock);
                client = from;
                received.push_back(bytes);
                // Copied out so that the send below runs without the lock.
                echoNow = echo;
            }
            arrived.notify_all();
            if (echoNow) {
                socket.send_to(asio::buffer(bytes), from, 0, error);
            }
        }
    }

    // Never run: the socket calls here are all synchronous.
    asio::io_context io;
    udp::socket socket;
    std::thread thread;
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::optional<udp::endpoint> client;
    std::vector<std::vector<std::uint8_t>> received;
    bool echo = false;
    std::atomic<bool> stop{false};
};

UdpEchoPeer::UdpEchoPeer() : m_impl(std::make_shared<Impl>()) {
    m_port = m_impl->socket.local_endpoint().port();
    m_impl->thread = std::thread([impl = m_impl] { impl->Run(); });
}

UdpEchoPeer::~UdpEchoPeer() {
    std::error_code ignored;
    // Must precede the wake-up datagram; otherwise the loop could record that byte and block
    // again, and join would hang.
    m_impl->stop.store(true);
    {  // wakes the blocking receive
        udp::socket waker(m_impl->io, udp::endpoint(asio::ip::address_v4::loopback(), 0));
        const std::uint8_t byte = 0;
        waker.send_to(asio::buffer(&byte, 1), udp::endpoint(asio::ip::address_v4::loopback(), m_port), 0,
                      ignored);
    }
    // Join first, as the loop uses the socket until it returns.
    m_impl->thread.join();
    m_impl->socket.close(ignored);
}

void UdpEchoPeer::SetAutoEcho(bool echo) {
    std::lock_guard guard(m_impl->lock);
    m_impl->echo = echo;
}

void UdpEchoPeer::Reply(const std::vector<std::uint8_t>& bytes) {
    std::optional<udp::endpoint> to;
    {
        std::lock_guard guard(m_impl->lock);
        to = m_impl->client;
    }
    if (to) {
        std::error_code ignored;
        // From the peer's own port, as the server's echo comes: a connected client socket
        // accepts datagrams from its peer only.
        m_impl->socket.send_to(asio::buffer(bytes), *to, 0, ignored);
    }
}

bool UdpEchoPeer::WaitForDatagrams(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(m_impl->lock);
    // The count covers everything since construction, so datagrams already in satisfy it at once;
    // a timeout gives false.
    return m_impl->arrived.wait_for(guard, timeout, [&] { return m_impl->received.size() >= count; });
}

std::vector<std::vector<std::uint8_t>> UdpEchoPeer::Datagrams() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->received;
}

}  // namespace kestrow::testing
