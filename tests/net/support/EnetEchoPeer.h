#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/net/support/LoopbackPeer.h"

namespace kestrow::testing {

// A battle server's reliable-UDP port on the loopback interface: an ENet host bound to a free
// port of 127.0.0.1 and serviced every millisecond on the peer's own thread. It accepts a client
// whose connect data is `connectData` (and refuses, by disconnecting, any other), echoes every
// packet back when told to, sends packets of its own, and can drop its clients.
class EnetEchoPeer {
public:
    explicit EnetEchoPeer(std::uint32_t connectData);
    ~EnetEchoPeer();
    EnetEchoPeer(const EnetEchoPeer&) = delete;
    EnetEchoPeer& operator=(const EnetEchoPeer&) = delete;

    std::string Address() const { return "127.0.0.1"; }
    int Port() const { return m_port; }

    void SetEcho(bool echo);
    // A packet to the connected client at the peer's next step.
    void Send(std::vector<std::uint8_t> packet);
    // Disconnects every client at the next step (the server drops the connection).
    void DropClients();

    bool WaitForMessages(std::size_t count, std::chrono::milliseconds timeout = kWaitGuard) const;
    std::vector<std::vector<std::uint8_t>> Messages() const;
    // Clients that connected with the right data, and those refused.
    int Accepted() const;
    int Refused() const;
    // Clients that have disconnected (by themselves or dropped).
    int Disconnected() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace kestrow::testing
