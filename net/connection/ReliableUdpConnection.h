#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/ThreadSafety.h"
#include "net/connection/ConnectionBase.h"

namespace kestrow::net {

// The battle connection over reliable UDP (ENet). Each ENet packet carries exactly one frame.
//
// How the connection's settings map to ENet:
// - application identifier "Battle": the 32-bit connect data of the handshake is its FNV-1a
//   hash (ConnectData()); the battle server refuses a peer whose data differs.
// - latency updates: ENet's own pings, every "PingInterval" seconds (enet_peer_ping_interval);
//   an acknowledgement or ping that arrives without data counts as traffic (a received notice).
// - "ConnectionTimeout": seconds without acknowledgement before ENet drops the peer
//   (enet_peer_timeout minimum and maximum).
// - "ResendHandshakeInterval" × "MaximumHandshakeAttempts": how long the handshake may take;
//   measured on the injected clock, and ENet's own handshake time-out is set to the same.
// - delivery kind 67 (reliable and ordered): ENET_PACKET_FLAG_RELIABLE on the message's channel.
// Every failure to connect, and every drop, closes the connection as lost with
// ConnectionTimeout.
//
// Threads: connects, sends and closes run on the main thread; one "ENet" thread per connect
// services the host every millisecond and handles what it received under the receive lock, so
// received packets are decoded one at a time. ENet calls go under the host lock; no notice is
// raised while it is held. The thread ends at its next step after a close.
//
// Bounds: the host's packet and waiting-data limits are the frame cap; while the router holds
// its most received messages, the thread takes no packet out of ENet; a packet larger than the
// receive buffer grows it for that packet only.
class ReliableUdpConnection : public ConnectionBase {
public:
    static constexpr std::string_view kApplicationIdentifier = "Battle";
    static constexpr std::size_t BUF_LEN = 65536;
    static constexpr std::size_t kChannels = 1;
    static constexpr int kReliableOrdered = 67;

    static std::uint32_t ConnectData();

    ReliableUdpConnection();
    ~ReliableUdpConnection() override;

    bool Connected() const override;
    std::optional<EConnectionError> DoConnect(const std::string& ip, int port) override;
    ConnectionBase& SetAttribute(std::string_view name, int value) override;
    ConnectionBase& SetAttribute(std::string_view name, float value) override;
    void DoClose() override;
    void SendMessage(NetOutMessage message) override;
    // Passes every queued message on at once, one after another, on the calling thread.
    void SendPendingMessage(bool onLastSent) override;
    bool UsesLongReceiveTimeout() const override { return true; }

    // The receive buffer's size: grown in steps of BUF_LEN for a larger packet, BUF_LEN again
    // once it has been handled.
    std::size_t BufferCapacity() const;

    struct Settings {
        float pingInterval = 2.0f;
        float connectionTimeout = 5.0f;
        float resendHandshakeInterval = 3.0f;
        int maximumHandshakeAttempts = 2;
    };
    Settings CurrentSettings() const;

private:
    struct Peer;

    std::shared_ptr<Peer> CurrentPeer() const;
    void Run(std::shared_ptr<Peer> peer, std::uint64_t epoch);
    void ApplySettings(Peer& peer, bool connected) const;
    void Reconfigure(Peer& peer) const;
    void ReconfigureLocked(Peer& peer) const;
    void OnData(std::uint64_t epoch, const std::uint8_t* data, std::size_t size)
        KESTROW_REQUIRES(m_receiveLock);
    std::exception_ptr Deliver(NetOutMessage message);

    mutable engine::Mutex m_peerLock;
    std::shared_ptr<Peer> m_peer KESTROW_GUARDED_BY(m_peerLock);
    Settings m_settings KESTROW_GUARDED_BY(m_peerLock);

    engine::Mutex m_pumpLock;  // orders messages into the peer

    engine::Mutex m_receiveLock;  // one receipt at a time
    std::vector<std::uint8_t> m_recvBuffer KESTROW_GUARDED_BY(m_receiveLock);
    std::atomic<std::size_t> m_bufferCapacity{BUF_LEN};
};

}  // namespace kestrow::net
