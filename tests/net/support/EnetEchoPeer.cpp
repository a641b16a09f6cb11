#include "tests/net/support/EnetEchoPeer.h"

#include <enet/enet.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace kestrow::testing {

struct EnetEchoPeer::Impl {
    explicit Impl(std::uint32_t data) : connectData(data) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        host = enet_host_create(&address, 8, 1, 0, 0);
        if (host == nullptr) {
            throw std::runtime_error("no ENet host for the test peer");
        }
        ENetAddress bound{};
        enet_socket_get_address(host->socket, &bound);
        port = bound.port;
    }
    ~Impl() { enet_host_destroy(host); }

    void Run() {
        while (!stop.load()) {
            {
                std::lock_guard guard(lock);
                if (drop) {
                    for (ENetPeer* p = host->peers; p < host->peers + host->peerCount; ++p) {
                        if (p->state == ENET_PEER_STATE_CONNECTED) {
                            enet_peer_disconnect_now(p, 0);
                            ++disconnected;
                        }
                    }
                    client = nullptr;
                    drop = false;
                }
                for (auto& packet : outbox) {
                    if (client != nullptr) {
                        enet_peer_send(
                            client, 0,
                            enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE));
                    }
                }
                outbox.clear();
                ENetEvent event;
                while (enet_host_service(host, &event, 0) > 0) {
                    switch (event.type) {
                        case ENET_EVENT_TYPE_CONNECT:
                            if (event.data != connectData) {
                                enet_peer_disconnect_now(event.peer, 0);
                                ++refused;
                            } else {
                                client = event.peer;
                                ++accepted;
                            }
                            break;
                        case ENET_EVENT_TYPE_RECEIVE:
                            received.emplace_back(event.packet->data,
                                                  event.packet->data + event.packet->dataLength);
                            if (echo && client == event.peer) {
                                enet_peer_send(
                                    event.peer, 0,
                                    enet_packet_create(event.packet->data, event.packet->dataLength,
                                                       ENET_PACKET_FLAG_RELIABLE));
                            }
                            enet_packet_destroy(event.packet);
                            arrived.notify_all();
                            break;
                        case ENET_EVENT_TYPE_DISCONNECT:
                            if (client == event.peer) {
                                client = nullptr;
                                ++disconnected;
                            }
                            break;
                        case ENET_EVENT_TYPE_NONE:
                            break;
                    }
                }
                enet_host_flush(host);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const std::uint32_t connectData;
    ENetHost* host = nullptr;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    ENetPeer* client = nullptr;
    std::vector<std::vector<std::uint8_t>> outbox;
    std::vector<std::vector<std::uint8_t>> received;
    bool echo = true;
    bool drop = false;
    int accepted = 0;
    int refused = 0;
    int disconnected = 0;
};

EnetEchoPeer::EnetEchoPeer(std::uint32_t connectData) : m_impl(std::make_shared<Impl>(connectData)) {
    m_port = m_impl->port;
    m_impl->thread = std::thread([impl = m_impl] { impl->Run(); });
}

EnetEchoPeer::~EnetEchoPeer() {
    m_impl->stop.store(true);
    m_impl->thread.join();
}

void EnetEchoPeer::SetEcho(bool echo) {
    std::lock_guard guard(m_impl->lock);
    m_impl->echo = echo;
}

void EnetEchoPeer::Send(std::vector<std::uint8_t> packet) {
    std::lock_guard guard(m_impl->lock);
    m_impl->outbox.push_back(std::move(packet));
}

void EnetEchoPeer::DropClients() {
    std::lock_guard guard(m_impl->lock);
    m_impl->drop = true;
}

bool EnetEchoPeer::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(m_impl->lock);
    return m_impl->arrived.wait_for(guard, timeout, [&] { return m_impl->received.size() >= count; });
}

std::vector<std::vector<std::uint8_t>> EnetEchoPeer::Messages() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->received;
}

int EnetEchoPeer::Accepted() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->accepted;
}

int EnetEchoPeer::Refused() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->refused;
}

int EnetEchoPeer::Disconnected() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->disconnected;
}

}  // namespace kestrow::testing
