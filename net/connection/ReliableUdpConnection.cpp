/*
 * Runs a connection over ENet: each connect makes its own host and peer, and a detached thread
 * services them about once a millisecond until that peer is marked stopped. Connecting, closing,
 * sending and that thread meet in the shared Peer, whose host lock guards the ENet calls made once
 * the host is set up. Received packets go from the host through one connection-wide buffer to the
 * base class for decoding, while outgoing messages are copied into ENet packets and flushed at
 * once. Locks nest as receive lock, then host lock, then peer lock, and notices are raised after
 * the host lock is let go.
 */
#include "net/connection/ReliableUdpConnection.h"

#include <enet/enet.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "net/router/NetMsgRouter.h"

namespace kestrow::net {
namespace {

constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// Rounds to the nearest millisecond, so 2.0 gives 2000. Zero, negative and tiny values (0.0004)
// give 0, which ENet's ping and time-out setters take as "use the default", not as "off".
std::uint32_t Milliseconds(float seconds) {
    return seconds <= 0.0f ? 0u : static_cast<std::uint32_t>(std::lround(seconds * 1000.0f));
}

void InitializeENet() {
    // A function-local static runs the set-up once even when several threads connect together. Its
    // result is kept, so after a failure each later connect throws as well without trying again.
    static const int s_initialized = enet_initialize();  // the library's own process-wide set-up
    if (s_initialized != 0) {
        throw std::runtime_error("ENet cannot be initialised");
    }
}

}  // namespace

// One connect's ENet host and peer, shared by the connection and its "ENet" thread.
struct ReliableUdpConnection::Peer {
    // Runs when the last holder, the connection or its thread, lets go. The ENetPeer lives inside
    // the host and is freed with it, so it is never freed by itself. The host is null here if its
    // creation failed.
    ~Peer() {
        if (host != nullptr) {
            enet_host_destroy(host);
        }
    }

    engine::Mutex hostLock;
    ENetHost* host = nullptr;  // none once closed
    ENetPeer* peer = nullptr;
    bool connected = false;
    // Atomic because the thread's loop and the destructor use it without the host lock.
    std::atomic<bool> stopped{false};
    std::shared_ptr<const engine::IClock> clock;
    double handshakeDeadline = 0;
    // ENet's receive time as last seen here; a difference from the peer's own value shows that
    // something has arrived since.
    std::uint32_t lastReceiveTime = 0;
};

std::uint32_t ReliableUdpConnection::ConnectData() {
    std::uint32_t hash = kFnvOffset;
    for (const char c : kApplicationIdentifier) {
        // XOR comes before the multiplication, as FNV-1a requires, and the product wraps at 32
        // bits. For 'B' (0x42) the first step is (0x811C9DC5 ^ 0x42) = 0x811C9D87, times the
        // prime. Changing the order or the string changes the value sent in the handshake.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * kFnvPrime;
    }
    return hash;
}

ReliableUdpConnection::ReliableUdpConnection() : m_recvBuffer(BUF_LEN) {}

// Only raises the flag. The thread holds the connection weakly, so this may run on that very
// thread when it drops the last reference; the host goes once the thread has released its share of
// the peer.
ReliableUdpConnection::~ReliableUdpConnection() {
    if (auto peer = CurrentPeer()) {
        peer->stopped = true;
    }
}

// Returns a shared copy, so the caller's peer stays alive even if a close or a new connect
// replaces m_peer meanwhile. The caller must still take the host lock and check the flags.
std::shared_ptr<ReliableUdpConnection::Peer> ReliableUdpConnection::CurrentPeer() const {
    engine::MutexLock lock(m_peerLock);
    return m_peer;
}

bool ReliableUdpConnection::Connected() const {
    auto peer = CurrentPeer();
    if (!peer) {
        return false;
    }
    engine::MutexLock lock(peer->hostLock);
    return peer->connected && !peer->stopped && peer->host != nullptr;
}

std::size_t ReliableUdpConnection::BufferCapacity() const {
    return m_bufferCapacity.load(std::memory_order_acquire);
}

ReliableUdpConnection::Settings ReliableUdpConnection::CurrentSettings() const {
    engine::MutexLock lock(m_peerLock);
    return m_settings;
}

// Call with the host lock held. CurrentSettings takes m_peerLock inside it, so code holding
// m_peerLock must never wait for a host lock, or two threads could deadlock.
void ReliableUdpConnection::ApplySettings(Peer& peer, bool connected) const {
    const Settings settings = CurrentSettings();
    if (peer.peer == nullptr) {
        return;
    }
    enet_peer_ping_interval(peer.peer, Milliseconds(settings.pingInterval));
    // With the default settings this is 5000 ms once connected and 3.0 * 2 = 6000 ms during the
    // handshake. Minimum and maximum are set equal, so ENet's retry count does not shift the
    // moment of the drop.
    const std::uint32_t timeout = connected
                                      ? Milliseconds(settings.connectionTimeout)
                                      : Milliseconds(settings.resendHandshakeInterval *
                                                     static_cast<float>(settings.maximumHandshakeAttempts));
    enet_peer_timeout(peer.peer, 0, timeout, timeout);
}

std::optional<EConnectionError> ReliableUdpConnection::DoConnect(const std::string& ip, int port) {
    // Only the old peer goes: the receive stream the base has just taken stays.
    std::shared_ptr<Peer> previous;
    {
        engine::MutexLock lock(m_peerLock);
        // Detached under m_peerLock but stopped after its release, which keeps to the lock order.
        previous = std::exchange(m_peer, nullptr);
    }
    if (previous) {
        engine::MutexLock lock(previous->hostLock);
        // Taking the host lock first waits out any ENet call of the old thread; its next step then
        // sees the flag and returns before servicing the host.
        previous->stopped = true;
        if (previous->peer != nullptr) {
            enet_peer_disconnect_now(previous->peer, 0);
        }
    }
    try {
        InitializeENet();
        ENetAddress address{};
        // Tries a numeric address first and a host name second; the name lookup can block the
        // calling thread.
        if (enet_address_set_host_ip(&address, ip.c_str()) != 0 &&
            enet_address_set_host(&address, ip.c_str()) != 0) {
            throw std::invalid_argument("not an address: " + ip);
        }
        address.port = static_cast<enet_uint16>(port);
        auto peer = std::make_shared<Peer>();
        peer->clock = engine::CurrentClock();
        // A null address makes a client-only host. It has room for one peer, and the two zeros
        // leave bandwidth unlimited.
        peer->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
        if (peer->host == nullptr) {
            throw std::runtime_error("ENet cannot create a host");
        }
        // ENet would otherwise reassemble and hold up to 32 MiB per packet and per peer.
        peer->host->maximumPacketSize = FrameCap();
        peer->host->maximumWaitingData = FrameCap();
        {
            engine::MutexLock lock(peer->hostLock);
            peer->peer = enet_host_connect(peer->host, &address, kChannels, ConnectData());
            if (peer->peer == nullptr) {
                throw std::runtime_error("ENet cannot start the handshake");
            }
            // Needs the peer that enet_host_connect returned. As it is not connected yet, this
            // also starts the handshake deadline.
            ReconfigureLocked(*peer);
            // enet_host_connect only queues the request; the flush sends it now instead of at the
            // thread's first step.
            enet_host_flush(peer->host);
        }
        {
            engine::MutexLock lock(m_peerLock);
            // Published only once the handshake is under way. If anything above throws, m_peer
            // stays null and the local peer destroys its host.
            m_peer = peer;
        }
        // A weak reference lets the connection be destroyed while the thread runs; the peer is
        // held strongly so that its host outlasts the step in progress.
        std::weak_ptr<ConnectionBase> weak = shared_from_this();
        // It logs where the thread that connects it logs: for the same client.
        std::thread([weak, peer, epoch = Epoch(), log = engine::LogListeners::OfThisThread()] {
            const engine::LogListeners::ThreadScope logScope(log);
            while (!peer->stopped.load()) {
                auto self = std::static_pointer_cast<ReliableUdpConnection>(weak.lock());
                if (!self) {
                    return;
                }
                self->Run(peer, epoch);
                // Let go before the sleep, so the thread keeps the connection alive only during a
                // step.
                self.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }).detach();
        return std::nullopt;
    } catch (const std::exception&) {
        ReportException(std::current_exception());
        return EConnectionError::ConnectionTimeout;
    }
}

// One step of the "ENet" thread: service the host, then act on what it gave, with no ENet lock
// held while notices run.
void ReliableUdpConnection::Run(std::shared_ptr<Peer> peer, std::uint64_t epoch) {
    enum class Step { Nothing, Connected, Lost };
    Step status = Step::Nothing;
    bool traffic = false;
    // Held for the whole step, because the receive buffer belongs to the connection and not to the
    // peer: after a reconnect, the old thread and the new one may overlap briefly.
    engine::MutexLock receive(m_receiveLock);
    {
        engine::MutexLock lock(peer->hostLock);
        if (peer->stopped || peer->host == nullptr) {
            return;
        }
        if (ReceiveBacklogged()) {
            // The router is full: keep the protocol going (acknowledgements, pings) but leave
            // received packets waiting in ENet, whose waiting-data limit then holds the sender.
            enet_host_service(peer->host, nullptr, 0);
            return;
        }
        ENetEvent event;
        // Drains what is ready without waiting. The backlog is checked before each event, so a
        // router that fills up midway leaves the remaining packets in ENet.
        while (status != Step::Lost && !ReceiveBacklogged() && enet_host_service(peer->host, &event, 0) > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    peer->connected = true;
                    // Taken as the starting point, so that the handshake's own reply is not
                    // counted as traffic later.
                    peer->lastReceiveTime = peer->peer->lastReceiveTime;
                    ApplySettings(*peer, true);
                    status = Step::Connected;
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    status = Step::Lost;
                    break;
                case ENET_EVENT_TYPE_RECEIVE: {
                    ENetPacket* packet = event.packet;
                    // A received packet belongs to the caller, so it stays valid without the lock.
                    // Decoding may lead to sends or a close, which need this lock themselves.
                    lock.unlock();
                    // Data can arrive in the same step as the connect. The connected notice must
                    // come first, and resetting the status keeps it from being raised again below.
                    if (status == Step::Connected) {
                        NotifyConnected();
                        status = Step::Nothing;
                    }
                    OnData(epoch, packet->data, packet->dataLength);
                    enet_packet_destroy(packet);
                    traffic = true;
                    lock.lock();
                    // A close or a new connect may have run while the lock was free, so the host
                    // must be checked before it is serviced again.
                    if (peer->stopped || peer->host == nullptr) {
                        return;
                    }
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
        // A connect at clock 10.0 with the default settings has its deadline at 16.0, and is lost
        // at the first step after that.
        if (status == Step::Nothing && !peer->connected && peer->clock->Now() > peer->handshakeDeadline) {
            status = Step::Lost;  // the handshake attempts ran out
        }
        if (peer->connected && peer->peer->lastReceiveTime != peer->lastReceiveTime) {
            peer->lastReceiveTime = peer->peer->lastReceiveTime;
            // A step that has just connected, or lost the peer, does not count this as traffic.
            traffic = traffic || status == Step::Nothing;
        }
    }
    if (status == Step::Connected) {
        NotifyConnected();
    }
    if (status == Step::Lost) {
        // Set first, so the thread ends even if the close no longer applies to the current
        // connect.
        peer->stopped = true;
        CloseIfCurrent(epoch, true, EConnectionError::ConnectionTimeout);
        return;
    }
    if (traffic && !peer->stopped) {
        NotifyReceived();  // data, or a latency update: both count for the receive time-out
    }
}

void ReliableUdpConnection::OnData(std::uint64_t epoch, const std::uint8_t* data, std::size_t size) {
    if (size >= m_recvBuffer.size()) {
        std::size_t capacity = m_recvBuffer.size();
        // Capacity stays strictly above the packet size: 65535 bytes fit the initial buffer, 65536
        // grow it to 131072, and 200000 to 262144.
        while (capacity <= size) {
            capacity += BUF_LEN;
        }
        m_recvBuffer.assign(capacity, 0);
        m_bufferCapacity.store(capacity, std::memory_order_release);
    }
    std::copy(data, data + size, m_recvBuffer.begin());
    try {
        ReceiveMessages(epoch, m_recvBuffer.data(), size);
    } catch (const std::exception&) {
        ReportException(std::current_exception());
        CloseIfCurrent(epoch, true, EConnectionError::ReceiveException);
    }
    // Swaps in a fresh vector because assign or resize would keep the large allocation.
    if (m_recvBuffer.size() > BUF_LEN) {
        // One large packet must not pin its size for the rest of the battle.
        std::vector<std::uint8_t>(BUF_LEN).swap(m_recvBuffer);
        m_bufferCapacity.store(BUF_LEN, std::memory_order_release);
    }
}

// The settings as they stand now, with the handshake's deadline counted from now while the
// handshake runs. Under the peer's host lock.
void ReliableUdpConnection::ReconfigureLocked(Peer& peer) const {
    // Any accepted attribute change during the handshake restarts its deadline, even a new ping
    // interval. Once connected, only the ENet values change.
    if (!peer.connected) {
        const Settings settings = CurrentSettings();
        peer.handshakeDeadline =
            peer.clock->Now() + settings.resendHandshakeInterval * settings.maximumHandshakeAttempts;
    }
    ApplySettings(peer, peer.connected);
}

void ReliableUdpConnection::Reconfigure(Peer& peer) const {
    engine::MutexLock lock(peer.hostLock);
    ReconfigureLocked(peer);
}

// Works only after a connect has set a peer. The values stay in m_settings, so later connects use
// them too; an unknown name changes nothing.
ConnectionBase& ReliableUdpConnection::SetAttribute(std::string_view name, float value) {
    auto peer = CurrentPeer();
    if (!peer) {
        HandleException(std::runtime_error("Connection is Null"));
        return *this;
    }
    {
        engine::MutexLock lock(m_peerLock);
        if (name == "ConnectionTimeout") {
            m_settings.connectionTimeout = value;
        } else if (name == "PingInterval") {
            m_settings.pingInterval = value;
        } else if (name == "ResendHandshakeInterval") {
            m_settings.resendHandshakeInterval = value;
        } else {
            HandleException(std::invalid_argument("Wrong Attribute!"));
            return *this;
        }
    }
    Reconfigure(*peer);
    return *this;
}

// The argument's type picks the overload: "PingInterval" passed with the integer 2 lands here and
// is reported as a wrong attribute, so it must be passed as 2.0f.
ConnectionBase& ReliableUdpConnection::SetAttribute(std::string_view name, int value) {
    auto peer = CurrentPeer();
    if (!peer) {
        HandleException(std::runtime_error("Connection is Null"));
        return *this;
    }
    if (name != "MaximumHandshakeAttempts") {
        HandleException(std::invalid_argument("Wrong Attribute!"));
        return *this;
    }
    {
        engine::MutexLock lock(m_peerLock);
        m_settings.maximumHandshakeAttempts = value;
    }
    Reconfigure(*peer);
    return *this;
}

// An exception from the base close is reported and not passed on, so the peer is closed
// regardless. A second call finds m_peer empty and skips the ENet part.
void ReliableUdpConnection::DoClose() {
    try {
        ConnectionBase::DoClose();
    } catch (const std::exception&) {
        ReportException(std::current_exception());
    }
    std::shared_ptr<Peer> peer;
    {
        engine::MutexLock lock(m_peerLock);
        peer = std::move(m_peer);
    }
    if (peer) {
        engine::MutexLock lock(peer->hostLock);
        peer->stopped = true;
        if (peer->peer != nullptr && peer->host != nullptr) {
            // Resets the peer locally without raising a disconnect event. The host is not
            // destroyed here, since the thread may still hold the peer.
            enet_peer_disconnect_now(peer->peer, 0);  // an empty farewell
            enet_host_flush(peer->host);
        }
        peer->connected = false;
    }
}

// Hands one message to the peer and gives its stream back; under m_pumpLock. A message that
// cannot go (no handshake yet, a closed peer) is not sent: the error says why.
std::exception_ptr ReliableUdpConnection::Deliver(NetOutMessage message) {
    // Errors are returned, not thrown, so that the stream is given back on every path.
    std::exception_ptr error;
    try {
        auto peer = CurrentPeer();
        bool sent = false;
        if (peer && message.stream) {
            engine::MutexLock lock(peer->hostLock);
            if (peer->connected && !peer->stopped && peer->host != nullptr) {
                const auto bytes = message.stream->Bytes();
                const enet_uint32 flags =
                    message.channelType == kReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
                // ENet copies the bytes here, so the stream can be released as soon as this method
                // ends.
                ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
                if (packet == nullptr ||
                    enet_peer_send(peer->peer, static_cast<enet_uint8>(message.channel), packet) != 0) {
                    if (packet != nullptr) {
                        // ENet takes the packet over only when the send succeeds; a refused one,
                        // such as one for a channel other than 0, is still ours to free.
                        enet_packet_destroy(packet);
                    }
                    throw std::runtime_error("ENet refused the packet");
                }
                enet_host_flush(peer->host);
                sent = true;
            }
        }
        if (!sent) {
            throw std::runtime_error("Reliable UDP connection is not connected");
        }
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    ReleaseNetStream(std::move(message.stream), false);
    return error;
}

void ReliableUdpConnection::SendMessage(NetOutMessage message) {
    std::exception_ptr error;
    {
        engine::MutexLock lock(m_pumpLock);
        error = Deliver(std::move(message));
    }
    // Notices are raised after m_pumpLock is released, so a handler that sends again does not wait
    // on a lock its own thread holds.
    if (error) {
        ReportException(error);  // not sent: no sent notice
        return;
    }
    NotifySent();
}

void ReliableUdpConnection::SendPendingMessage(bool /*onLastSent*/) {
    // Uses the same lock as SendMessage, so queued and direct messages enter the peer one at a
    // time.
    PumpQueue(
        m_pumpLock, [this](NetOutMessage message) { return Deliver(std::move(message)); }, false);
}

}  // namespace kestrow::net
