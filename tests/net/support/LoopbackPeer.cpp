/*
 * Runs a scripted TCP server on one asio thread. Accept makes a Session for a new client, Read
 * feeds its bytes through the codec, OnMessage records each message and picks an answer, and Write
 * queues the bytes that WriteNext sends one buffer at a time. Test calls that act on a connection
 * are posted to that thread, so sessions and sockets need no lock. Scripts, the received log and
 * the counters are shared under `lock`, and `changed` wakes the waiting calls. Links outlive their
 * sessions, so a test can still read the counts of a closed connection.
 */
#include "tests/net/support/LoopbackPeer.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include <google/protobuf/message.h>

#include <deque>
#include <future>
#include <optional>

#include "MsgTypeEnumProto.pb.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/stream/NetStream.h"

namespace kestrow::testing {

using asio::ip::tcp;

namespace {
std::vector<std::uint8_t> Serialize(const google::protobuf::Message& body) {
    std::string bytes = body.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}
}  // namespace

// Write and Close take `lock` themselves, so no code may call them while holding it.
struct LoopbackPeer::Impl {
    // One accepted client. Its socket is its own object, held by the operations on it: a composed
    // write keeps writing its remaining parts to the socket it started on, so a socket stored in
    // place of the closed one would get the rest of the old client's write.
    struct Session {
        // Numbers each accepted client: a completion of a closed client must not act on the
        // next one, which may live at the same address.
        std::uint64_t id = 0;
        std::shared_ptr<tcp::socket> socket;
        // Cleared by Close. Pending completions still hold the session and check this first,
        // before they touch its queue or stream.
        bool open = true;
        std::vector<std::uint8_t> readBuffer = std::vector<std::uint8_t>(65536);
        net::NetStream inbound{false};
        net::ProtobufMsgSerializer codec;
        std::deque<std::shared_ptr<std::vector<std::uint8_t>>> writes;
        // True while a write is pending, as two overlapping async_write calls on one socket could
        // mix their bytes.
        bool writing = false;
    };

    asio::io_context io;
    tcp::acceptor acceptor{io};
    // Peer thread only.
    std::map<std::uint64_t, std::shared_ptr<Session>> sessions;
    std::uint64_t lastId = 0;
    bool keepEvery = false;  // set before clients connect
    std::shared_ptr<std::vector<std::uint8_t>> floodFrame;
    std::thread thread;

    mutable std::mutex lock;  // scripts, the received log and the counters
    std::condition_variable changed;
    std::map<int, Handler> handlers;
    Handler unknownHandler;
    bool echo = false;
    std::vector<Received> received;
    std::map<std::uint64_t, Link> links;
    int accepted = 0;
    int openCount = 0;

    // The last accepted client that is still open.
    std::shared_ptr<Session> Current() {
        for (auto it = sessions.rbegin(); it != sessions.rend(); ++it) {
            if (it->second->open) {
                return it->second;
            }
        }
        return nullptr;
    }

    std::shared_ptr<Session> Find(std::uint64_t id) {
        auto it = sessions.find(id);
        return it != sessions.end() && it->second->open ? it->second : nullptr;
    }

    void Accept() {
        acceptor.async_accept([this](const std::error_code& ec, tcp::socket socket) {
            if (ec) {
                return;
            }
            // Runs before the new session joins the map, so only the earlier clients are closed.
            if (!keepEvery) {
                CloseAll();
            }
            socket.set_option(tcp::no_delay(true));
            auto session = std::make_shared<Session>();
            session->id = ++lastId;
            std::error_code ignored;
            const int remotePort = socket.remote_endpoint(ignored).port();
            session->socket = std::make_shared<tcp::socket>(std::move(socket));
            sessions[session->id] = session;
            {
                std::lock_guard guard(lock);
                links[session->id] = Link{session->id, remotePort, 0, 0, true};
                ++accepted;
                ++openCount;
            }
            changed.notify_all();
            Read(session);
            if (floodFrame) {
                WriteNext(session);
            }
            Accept();
        });
    }

    void Close(const std::shared_ptr<Session>& session) {
        // A second call must do nothing, or openCount would drop twice for one client.
        if (!session->open) {
            return;
        }
        session->open = false;
        session->writes.clear();
        session->writing = false;
        std::error_code ignored;
        session->socket->close(ignored);
        sessions.erase(session->id);
        {
            std::lock_guard guard(lock);
            links[session->id].open = false;
            --openCount;
        }
        changed.notify_all();
    }

    void CloseAll() {
        while (!sessions.empty()) {
            // Passes a copy: Close takes a reference and erases the map entry, which would
            // otherwise destroy the pointer it is still using.
            Close(std::shared_ptr<Session>(sessions.begin()->second));
        }
    }

    void Read(const std::shared_ptr<Session>& session) {
        session->socket->async_read_some(
            asio::buffer(session->readBuffer), [this, session](const std::error_code& ec, std::size_t n) {
                if (!session->open) {
                    return;
                }
                if (ec) {
                    Close(session);
                    return;
                }
                // A read may end inside a frame or hold several. The bytes join what earlier reads
                // left, and Decode is called until it finds no further message.
                session->inbound.Add(session->readBuffer.data(), n);
                session->inbound.ReadSeek(0);
                try {
                    for (;;) {
                        net::NetInMessage in;
                        if (!session->codec.Decode(session->inbound, net::Config::HAS_HEAD, in)) {
                            break;
                        }
                        OnMessage(session, *in.message);
                        if (!session->open) {
                            return;
                        }
                    }
                } catch (const std::exception&) {
                    // Covers the codec and also the handlers, since OnMessage runs inside the try:
                    // an exception from either costs this client its connection.
                    Close(session);
                    return;
                }
                session->inbound.Trim();
                Read(session);
            });
    }

    // Picks one answer source in a fixed order: the handler for the message's type, then echo,
    // then the unknown handler. With EchoAll on, a type with its own handler still gets that
    // handler's answer, and the unknown handler is not used.
    void OnMessage(const std::shared_ptr<Session>& session, const net::NetworkMessage& message) {
        Received entry{message.msgType, message.requestId, {}, session->id};
        if (const auto* body = message.Body(); body != nullptr && *body) {
            entry.body = Serialize(**body);
        } else if (const auto* raw = message.RawBody()) {
            entry.body = *raw;
        }
        // The handler is copied out so that it runs without the lock and may itself change the
        // script or read the log.
        Handler handler;
        bool echoing = false;
        {
            std::lock_guard guard(lock);
            received.push_back(entry);
            if (auto it = handlers.find(message.msgType); it != handlers.end()) {
                handler = it->second;
            }
            echoing = echo;
            if (!handler && !echoing) {
                handler = unknownHandler;
            }
        }
        changed.notify_all();
        if (handler) {
            for (Answer& answer : handler(entry)) {
                Write(session, Frame(answer.msgType, entry.requestId, answer.body, answer.resultType), 1);
            }
        } else if (echoing) {
            Write(session, Frame(entry.msgType, entry.requestId, entry.body), 1);
        }
        {
            std::lock_guard guard(lock);
            // Counted last, after the answers are queued and added to `sent`, so whoever sees the
            // new `handled` also finds those answers in the link's count. Messages without an
            // answer count too.
            ++links[session->id].handled;
        }
        changed.notify_all();
    }

    // Peer thread. `frames`: the whole frames the bytes hold, counted as the link's sent.
    void Write(const std::shared_ptr<Session>& session, std::vector<std::uint8_t> bytes, int frames = 0) {
        if (!session || !session->open) {
            return;
        }
        if (frames > 0) {
            std::lock_guard guard(lock);
            links[session->id].sent += frames;
        }
        session->writes.push_back(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)));
        if (!session->writing) {
            WriteNext(session);
        }
    }

    void WriteNext(const std::shared_ptr<Session>& session) {
        if (!session->open) {
            return;
        }
        // Queued frames go before the flood. With the batch in flight and a push behind it, the
        // batch is popped, the push is written, and only then, the queue being empty, does the
        // batch return.
        if (session->writes.empty()) {
            session->writing = false;
            if (!floodFrame) {
                return;
            }
            session->writes.push_back(floodFrame);
        }
        session->writing = true;
        // The copy held by the completion keeps the bytes alive if Close clears the queue midway.
        auto front = session->writes.front();
        asio::async_write(*session->socket, asio::buffer(*front),
                          [this, session, front](const std::error_code& ec, std::size_t) {
                              if (!session->open) {
                                  return;
                              }
                              if (ec) {
                                  Close(session);
                                  return;
                              }
                              session->writes.pop_front();
                              WriteNext(session);
                          });
    }
};

LoopbackPeer::LoopbackPeer(bool ipv6) : m_impl(std::make_unique<Impl>()), m_ipv6(ipv6) {
    std::error_code ec;
    const auto address = ipv6 ? asio::ip::address(asio::ip::address_v6::loopback())
                              : asio::ip::address(asio::ip::address_v4::loopback());
    const tcp::endpoint endpoint(address, 0);
    // Each step runs only if the one before succeeded. On failure m_port stays 0, which Listening
    // reports, and no thread starts.
    m_impl->acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        m_impl->acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        m_impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        return;
    }
    m_port = m_impl->acceptor.local_endpoint().port();
    // The first accept must be pending before run() is called, as run() returns at once when it
    // has nothing to wait for.
    m_impl->Accept();
    m_impl->thread = std::thread([this] { m_impl->io.run(); });
}

// Sockets are closed on their own thread, after whatever was posted earlier. stop() then ends
// run() even if cancelled operations have not reported yet, and the join keeps Impl alive until
// the thread is done.
LoopbackPeer::~LoopbackPeer() {
    asio::post(m_impl->io, [impl = m_impl.get()] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
        impl->CloseAll();
        impl->io.stop();
    });
    if (m_impl->thread.joinable()) {
        m_impl->thread.join();
    }
}

std::vector<std::uint8_t> LoopbackPeer::Frame(int msgType, int requestId,
                                              const std::vector<std::uint8_t>& body, int resultType) {
    net::RawMessage envelope;
    envelope.set_messagetype(msgType);
    envelope.set_requestid(requestId);
    envelope.set_resulttype(resultType);
    envelope.set_messagebody(std::string(body.begin(), body.end()));
    const std::string bytes = envelope.SerializeAsString();
    net::NetStream frame(false);
    // The length covers the whole frame: 4 bytes for itself, 2 for the next field, and the
    // envelope. An envelope of 10 bytes gives 16.
    frame.WriteInt(static_cast<std::uint32_t>(bytes.size() + 6), 4);
    frame.WriteInt(1, 2);
    frame.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return frame.ToArray();
}

LoopbackPeer::Answer LoopbackPeer::Answer::Of(int msgType, const google::protobuf::Message& body) {
    return Answer{msgType, Serialize(body), 0};
}

LoopbackPeer::Answer LoopbackPeer::Answer::Refusal(int resultCode) {
    return Answer{protocol::ids::SCP_Status, {}, resultCode};
}

void LoopbackPeer::Handle(int requestType, Handler handler) {
    std::lock_guard guard(m_impl->lock);
    m_impl->handlers[requestType] = std::move(handler);
}

void LoopbackPeer::HandleUnknown(Handler handler) {
    std::lock_guard guard(m_impl->lock);
    m_impl->unknownHandler = std::move(handler);
}

void LoopbackPeer::ReplyTo(int requestType, int replyType, const google::protobuf::Message& body) {
    Handle(requestType,
           [reply = Answer::Of(replyType, body)](const Received&) { return std::vector{reply}; });
}

void LoopbackPeer::RefuseWith(int requestType, int resultCode) {
    Handle(requestType,
           [reply = Answer::Refusal(resultCode)](const Received&) { return std::vector{reply}; });
}

void LoopbackPeer::EchoAll() {
    std::lock_guard guard(m_impl->lock);
    m_impl->echo = true;
}

void LoopbackPeer::KeepEveryClient() {
    asio::post(m_impl->io, [impl = m_impl.get()] { impl->keepEvery = true; });
}

// The frame is built on the calling thread, but the current client is looked up when the post
// runs. If none is open then, Write drops the frame.
void LoopbackPeer::Push(int msgType, const google::protobuf::Message& body, int requestId) {
    asio::post(m_impl->io,
               [impl = m_impl.get(), bytes = Frame(msgType, requestId, Serialize(body))]() mutable {
                   impl->Write(impl->Current(), std::move(bytes), 1);
               });
}

// The bytes pass as they are and leave the link's `sent` unchanged, as they may not form whole
// frames.
void LoopbackPeer::SendRaw(std::vector<std::uint8_t> bytes) {
    asio::post(m_impl->io, [impl = m_impl.get(), bytes = std::move(bytes)]() mutable {
        impl->Write(impl->Current(), std::move(bytes));
    });
}

void LoopbackPeer::PushTo(std::uint64_t client, int msgType, const google::protobuf::Message& body,
                          int requestId) {
    asio::post(m_impl->io,
               [impl = m_impl.get(), client, bytes = Frame(msgType, requestId, Serialize(body))]() mutable {
                   impl->Write(impl->Find(client), std::move(bytes), 1);
               });
}

void LoopbackPeer::SendRawTo(std::uint64_t client, std::vector<std::uint8_t> bytes) {
    asio::post(m_impl->io, [impl = m_impl.get(), client, bytes = std::move(bytes)]() mutable {
        impl->Write(impl->Find(client), std::move(bytes));
    });
}

void LoopbackPeer::CloseClient(std::uint64_t client) {
    asio::post(m_impl->io, [impl = m_impl.get(), client] {
        if (auto session = impl->Find(client)) {
            impl->Close(session);
        }
    });
}

void LoopbackPeer::StartFlood(int msgType, const google::protobuf::Message& body) {
    // Many frames per write, so the client sees large receipts back to back.
    const auto one = Frame(msgType, 0, Serialize(body));
    auto batch = std::make_shared<std::vector<std::uint8_t>>();
    for (int i = 0; i < 256; ++i) {
        // A frame of 20 bytes makes a batch of 5120. Flood frames are not counted in `sent`.
        batch->insert(batch->end(), one.begin(), one.end());
    }
    asio::post(m_impl->io, [impl = m_impl.get(), batch] {
        impl->floodFrame = batch;
        // A client that is busy writing needs no start: its completion reaches WriteNext, which
        // finds floodFrame set. Other clients kept open join in when their own queue next runs
        // empty.
        if (auto current = impl->Current(); current && !current->writing) {
            impl->WriteNext(current);
        }
    });
}

void LoopbackPeer::StopFlood() {
    asio::post(m_impl->io, [impl = m_impl.get()] { impl->floodFrame.reset(); });
}

void LoopbackPeer::HalfClose() {
    asio::post(m_impl->io, [impl = m_impl.get()] {
        if (auto current = impl->Current()) {
            std::error_code ignored;
            // The client reads end of stream while the peer can still read from it; the session
            // stays open until a read or write fails or something closes it.
            current->socket->shutdown(tcp::socket::shutdown_send, ignored);
        }
    });
}

void LoopbackPeer::ResetConnection() {
    asio::post(m_impl->io, [impl = m_impl.get()] {
        if (auto current = impl->Current()) {
            std::error_code ignored;
            // A linger time of 0 makes the close send a reset and discard unsent data, so it must
            // be set before Close.
            current->socket->set_option(asio::socket_base::linger(true, 0), ignored);
            impl->Close(current);
        }
    });
}

std::vector<LoopbackPeer::Link> LoopbackPeer::Links() const {
    // The peer's thread runs its posts in order: once this one ran, every earlier one has.
    std::promise<void> ran;
    // The wait ends only when the peer's thread runs this post, so the peer must be listening.
    auto done = ran.get_future();
    asio::post(m_impl->io, [&ran] { ran.set_value(); });
    done.wait();
    // Taken only after the wait, because posts ahead of this one may need the lock to finish.
    std::lock_guard guard(m_impl->lock);
    std::vector<Link> links;
    for (const auto& [id, link] : m_impl->links) {
        links.push_back(link);
    }
    return links;
}

bool LoopbackPeer::WaitForHandled(int remotePort, std::int64_t count, std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_impl->lock);
    return m_impl->changed.wait_for(guard, timeout, [&] {
        // The latest connection from that port; one that has closed takes nothing more.
        for (auto it = m_impl->links.rbegin(); it != m_impl->links.rend(); ++it) {
            if (it->second.remotePort == remotePort) {
                return !it->second.open || it->second.handled >= count;
            }
        }
        // Until a link with that port exists the wait goes on, even for a count of 0.
        return false;
    });
}

bool LoopbackPeer::WaitForClient(std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_impl->lock);
    // `accepted` never falls, so this is true at once after the first client, even if it has left.
    return m_impl->changed.wait_for(guard, timeout, [&] { return m_impl->accepted > 0; });
}

bool LoopbackPeer::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_impl->lock);
    // Counts every message since the start, from all clients. After 3 messages, waiting for 2 more
    // takes a `count` of 5.
    return m_impl->changed.wait_for(guard, timeout, [&] { return m_impl->received.size() >= count; });
}

std::vector<LoopbackPeer::Received> LoopbackPeer::ReceivedMessages() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->received;
}

int LoopbackPeer::Accepted() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->accepted;
}

int LoopbackPeer::Open() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->openCount;
}

// `step` runs and `done` is asked at least once, even with a timeout of 0. The deadline is only
// checked between steps, so a slow step can overrun it.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        step();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace kestrow::testing
