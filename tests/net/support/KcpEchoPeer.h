#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrow::testing {

// A battle server stand-in on the loopback interface: one KCP conversation (the client's
// settings) over a UDP socket bound to a free port of 127.0.0.1, stepped every millisecond on
// the peer's own thread. It talks to the last address that sent it a datagram (a new one begins a
// new conversation, as a client's reconnect does), echoes every complete message back unless told
// not to, and can send messages of its own, drop its client or close its port.
class KcpEchoPeer {
public:
    explicit KcpEchoPeer(std::uint32_t conversation = 10);
    ~KcpEchoPeer();
    KcpEchoPeer(const KcpEchoPeer&) = delete;
    KcpEchoPeer& operator=(const KcpEchoPeer&) = delete;

    std::string Address() const { return "127.0.0.1"; }
    int Port() const { return m_port; }

    void SetEcho(bool echo);
    // A message of the server's own, sent at the peer's next step.
    void Send(std::vector<std::uint8_t> message);
    // Drops the client as a server drops a session: that address is not heard again (a new one
    // begins a new conversation, as always).
    void DropClient();
    // Closes the port (returns once closed): the client's next datagram draws an ICMP error.
    void CloseSocket();

    // While on, what is sent leaves at the peer's next step rather than at KCP's next flush
    // interval (the peer's KCP clock runs ahead to it), as a server answers at once.
    void SendAtOnce(bool atOnce);

    // Sends the client, at the peer's next step, one byte no KCP instance takes: it wakes a client
    // whose KCP sleeps until a datagram comes or its next flush is due.
    void Nudge();

    std::vector<std::vector<std::uint8_t>> Messages() const;
    // The messages from the `first` on (none when fewer came).
    std::vector<std::vector<std::uint8_t>> MessagesFrom(std::size_t first) const;
    std::size_t MessageCount() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace kestrow::testing
