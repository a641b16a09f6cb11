#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/net/support/LoopbackPeer.h"

namespace kestrow::testing {

// A battle server's ping port on the loopback interface (127.0.0.1, a free port), answered by
// the test: it keeps every datagram it receives, echoes them at once only when told to, and
// sends whatever the test hands it to the last sender, so a test can drop, delay, duplicate,
// corrupt or forge answers at exact points of a manual clock.
class UdpEchoPeer {
public:
    UdpEchoPeer();
    ~UdpEchoPeer();
    UdpEchoPeer(const UdpEchoPeer&) = delete;
    UdpEchoPeer& operator=(const UdpEchoPeer&) = delete;

    std::string Address() const { return "127.0.0.1"; }
    int Port() const { return m_port; }

    // Echo each datagram as it arrives (the server's normal behaviour).
    void SetAutoEcho(bool echo);
    // Sends `bytes` to the last address that sent a datagram (nothing before one has).
    void Reply(const std::vector<std::uint8_t>& bytes);
    // Waits (bounded) until `count` datagrams have arrived in all.
    bool WaitForDatagrams(std::size_t count, std::chrono::milliseconds timeout = kWaitGuard) const;
    std::vector<std::vector<std::uint8_t>> Datagrams() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace kestrow::testing
