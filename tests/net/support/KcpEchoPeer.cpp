/*
 * Steps one KCP conversation on a thread that, once started, alone uses the socket, the client
 * address and the Kcp object. Public calls reach it through atomic flags (drop, nudge, close,
 * stop) or through data under `lock` (queued messages, settings, the received log). Each step
 * handles the flags, drains the socket into KCP, hands over the outbox, updates KCP's clock and
 * then collects complete messages, echoing them if asked.
 */
#include "tests/net/support/KcpEchoPeer.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "net/kcp/Kcp.h"

namespace kestrow::testing {

using asio::ip::udp;
using net::kcp::Kcp;

struct KcpEchoPeer::Impl {
    explicit Impl(std::uint32_t conversation)
        : socket(io, udp::endpoint(asio::ip::address_v4::loopback(), 0)), conversation(conversation) {
        socket.non_blocking(true);
        Begin();
    }

    // A new conversation: a client that connects again comes from a new socket and starts its
    // KCP sequence anew.
    void Begin() {
        // The callback looks up `client` when it sends, so Run may call Begin before it stores the
        // new address. With no client yet the datagram is dropped, and KCP sends unacknowledged
        // data again later.
        kcp = std::make_unique<Kcp>(conversation, [this](std::span<const std::uint8_t> datagram) {
            if (client) {
                std::error_code ignored;
                socket.send_to(asio::buffer(datagram.data(), datagram.size()), *client, 0, ignored);
            }
        });
        kcp->SetNoDelay(1, 20, 2, true);
        kcp->SetMtu(1400);
    }

    void Run() {
        std::vector<std::uint8_t> datagram(65536);
        std::vector<std::uint8_t> message;
        while (!stop.load()) {
            // Closed here rather than in CloseSocket because the socket is used on this thread
            // without a lock. Returning ends the thread, which CloseSocket waits for.
            if (closeRequested.load()) {
                std::error_code ignored;
                socket.close(ignored);
                return;
            }
            // `client` stays set after a drop, so the next new address counts as a replacement and
            // gets a fresh Kcp. A request made while there is no client is used up without effect.
            if (dropRequested.exchange(false) && client) {
                dropped.push_back(*client);
            }
            if (nudgeRequested.exchange(false) && client) {
                const std::uint8_t nudge = 0;
                std::error_code ignored;
                socket.send_to(asio::buffer(&nudge, 1), *client, 0, ignored);
            }
            for (;;) {
                udp::endpoint from;
                std::error_code error;
                const std::size_t n = socket.receive_from(asio::buffer(datagram), from, 0, error);
                if (error) {
                    break;
                }
                if (std::find(dropped.begin(), dropped.end(), from) != dropped.end()) {
                    continue;  // a client the peer dropped is not heard again
                }
                if (client != from) {
                    // The first address ever heard keeps the Kcp made in the constructor, along
                    // with any messages already queued in it.
                    if (client) {
                        // The socket it replaces is gone for good: a late datagram of it must not
                        // start the conversation anew under the new one's feet.
                        dropped.push_back(*client);
                        Begin();
                    }
                    client = from;
                }
                kcp->Input({datagram.data(), n});
            }
            bool sending = false;
            {
                std::lock_guard guard(lock);
                for (auto& outgoing : outbox) {
                    kcp->Send(outgoing);
                }
                sending = atOnce && !outbox.empty();
                outbox.clear();
            }
            if (sending) {
                // DueIn tells how long it is until the next flush; adding it lets the Update below
                // reach that moment now. If 15 ms are left, `ahead` grows by 15. The offset is
                // kept, as dropping it would turn KCP's clock back.
                ahead += kcp->DueIn(Now() + ahead);
            }
            kcp->Update(Now() + ahead);
            while (auto size = kcp->PeekSize()) {
                message.resize(*size);
                kcp->Receive(message);
                std::lock_guard guard(lock);
                received.push_back(message);
                if (echo) {
                    // Queued after this step's Update, so the echo leaves at a later one.
                    kcp->Send(message);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Milliseconds cut to 32 bits; the value wraps after about 49.7 days of steady_clock time.
    static std::uint32_t Now() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }

    asio::io_context io;
    udp::socket socket;
    std::uint32_t conversation;
    std::optional<udp::endpoint> client;  // the peer thread's alone
    std::vector<udp::endpoint> dropped;   // the peer thread's alone
    std::unique_ptr<Kcp> kcp;             // the peer thread's alone
    std::uint32_t ahead = 0;              // how far its KCP clock runs ahead (SendAtOnce); the thread's
    std::atomic<bool> stop{false};
    std::atomic<bool> dropRequested{false};
    std::atomic<bool> nudgeRequested{false};
    std::atomic<bool> closeRequested{false};

    mutable std::mutex lock;
    bool echo = true;
    bool atOnce = false;
    std::deque<std::vector<std::uint8_t>> outbox;
    std::vector<std::vector<std::uint8_t>> received;
    std::thread thread;
};

KcpEchoPeer::KcpEchoPeer(std::uint32_t conversation) : m_impl(std::make_shared<Impl>(conversation)) {
    m_port = m_impl->socket.local_endpoint().port();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Run(); });
}

// The thread uses a raw Impl pointer, so it is joined before m_impl can go. After CloseSocket it
// is already joined and the wait is skipped.
KcpEchoPeer::~KcpEchoPeer() {
    m_impl->stop.store(true);
    if (m_impl->thread.joinable()) {
        m_impl->thread.join();
    }
}

void KcpEchoPeer::SetEcho(bool echo) {
    std::lock_guard guard(m_impl->lock);
    m_impl->echo = echo;
}

void KcpEchoPeer::Send(std::vector<std::uint8_t> message) {
    std::lock_guard guard(m_impl->lock);
    m_impl->outbox.push_back(std::move(message));
}

void KcpEchoPeer::DropClient() {
    m_impl->dropRequested.store(true);
}

void KcpEchoPeer::CloseSocket() {
    m_impl->closeRequested.store(true);
    if (m_impl->thread.joinable()) {
        m_impl->thread.join();
    }
}

std::vector<std::vector<std::uint8_t>> KcpEchoPeer::Messages() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->received;
}

std::vector<std::vector<std::uint8_t>> KcpEchoPeer::MessagesFrom(std::size_t first) const {
    std::lock_guard guard(m_impl->lock);
    // Keeps the iterator below from passing the end. With 5 messages, a `first` of 3 gives the
    // last two and 5 gives none.
    if (first >= m_impl->received.size()) {
        return {};
    }
    return {m_impl->received.begin() + static_cast<std::ptrdiff_t>(first), m_impl->received.end()};
}

void KcpEchoPeer::Nudge() {
    m_impl->nudgeRequested.store(true);
}

void KcpEchoPeer::SendAtOnce(bool atOnce) {
    std::lock_guard guard(m_impl->lock);
    m_impl->atOnce = atOnce;
}

std::size_t KcpEchoPeer::MessageCount() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->received.size();
}

}  // namespace kestrow::testing
