#include "tests/net/support/LoopbackPeer.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include <google/protobuf/message.h>

#include <deque>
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

struct LoopbackPeer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    // Each client's socket is its own object, held by the operations on it: a composed write
    // keeps writing its remaining parts to the socket it started on, so a socket stored in place
    // of the closed one would get the rest of the old client's write.
    std::shared_ptr<tcp::socket> client;
    // Numbers each accepted client: a completion of a closed client must not act on the next
    // one, which may live at the same address.
    std::uint64_t clientId = 0;
    std::vector<std::uint8_t> readBuffer = std::vector<std::uint8_t>(65536);
    net::NetStream inbound{false};
    net::ProtobufMsgSerializer codec;
    std::deque<std::shared_ptr<std::vector<std::uint8_t>>> writes;
    bool writing = false;
    std::shared_ptr<std::vector<std::uint8_t>> floodFrame;
    std::thread thread;

    mutable std::mutex lock;  // scripts, the received log and the counters
    std::condition_variable changed;
    std::map<int, Handler> handlers;
    Handler unknownHandler;
    bool echo = false;
    std::vector<Received> received;
    int accepted = 0;

    void Accept() {
        acceptor.async_accept([this](const std::error_code& ec, tcp::socket socket) {
            if (ec) {
                return;
            }
            CloseClient();
            socket.set_option(tcp::no_delay(true));
            client = std::make_shared<tcp::socket>(std::move(socket));
            ++clientId;
            inbound.Clear();
            {
                std::lock_guard guard(lock);
                ++accepted;
            }
            changed.notify_all();
            Read();
            if (floodFrame) {
                WriteNext();
            }
            Accept();
        });
    }

    void CloseClient() {
        writes.clear();
        writing = false;
        if (client) {
            std::error_code ignored;
            client->close(ignored);
            client.reset();
        }
    }

    void Read() {
        if (!client) {
            return;
        }
        client->async_read_some(asio::buffer(readBuffer), [this, socket = client, id = clientId](
                                                              const std::error_code& ec, std::size_t n) {
            if (!client || clientId != id) {
                return;
            }
            if (ec) {
                CloseClient();
                return;
            }
            inbound.Add(readBuffer.data(), n);
            inbound.ReadSeek(0);
            try {
                for (;;) {
                    net::NetInMessage in;
                    if (!codec.Decode(inbound, net::Config::HAS_HEAD, in)) {
                        break;
                    }
                    OnMessage(*in.message);
                }
            } catch (const std::exception&) {
                CloseClient();
                return;
            }
            inbound.Trim();
            Read();
        });
    }

    void OnMessage(const net::NetworkMessage& message) {
        Received entry{message.msgType, message.requestId, {}};
        if (const auto* body = message.Body(); body != nullptr && *body) {
            entry.body = Serialize(**body);
        } else if (const auto* raw = message.RawBody()) {
            entry.body = *raw;
        }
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
                Write(Frame(answer.msgType, entry.requestId, answer.body, answer.resultType));
            }
        } else if (echoing) {
            Write(Frame(entry.msgType, entry.requestId, entry.body));
        }
    }

    // Peer thread.
    void Write(std::vector<std::uint8_t> bytes) {
        if (!client) {
            return;
        }
        writes.push_back(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes)));
        if (!writing) {
            WriteNext();
        }
    }

    void WriteNext() {
        if (!client || writes.empty()) {
            writing = false;
            if (client && floodFrame) {
                writes.push_back(floodFrame);
            } else {
                return;
            }
        }
        writing = true;
        auto front = writes.front();
        asio::async_write(
            *client, asio::buffer(*front),
            [this, socket = client, front, id = clientId](const std::error_code& ec, std::size_t) {
                if (!client || clientId != id) {
                    return;
                }
                if (ec) {
                    CloseClient();
                    return;
                }
                writes.pop_front();
                WriteNext();
            });
    }
};

LoopbackPeer::LoopbackPeer(bool ipv6) : m_impl(std::make_unique<Impl>()), m_ipv6(ipv6) {
    std::error_code ec;
    const auto address = ipv6 ? asio::ip::address(asio::ip::address_v6::loopback())
                              : asio::ip::address(asio::ip::address_v4::loopback());
    const tcp::endpoint endpoint(address, 0);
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
    m_impl->Accept();
    m_impl->thread = std::thread([this] { m_impl->io.run(); });
}

LoopbackPeer::~LoopbackPeer() {
    asio::post(m_impl->io, [impl = m_impl.get()] {
        std::error_code ignored;
        impl->acceptor.close(ignored);
        impl->CloseClient();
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

void LoopbackPeer::Push(int msgType, const google::protobuf::Message& body, int requestId) {
    SendRaw(Frame(msgType, requestId, Serialize(body)));
}

void LoopbackPeer::SendRaw(std::vector<std::uint8_t> bytes) {
    asio::post(m_impl->io,
               [impl = m_impl.get(), bytes = std::move(bytes)]() mutable { impl->Write(std::move(bytes)); });
}

void LoopbackPeer::StartFlood(int msgType, const google::protobuf::Message& body) {
    // Many frames per write, so the client sees large receipts back to back.
    const auto one = Frame(msgType, 0, Serialize(body));
    auto batch = std::make_shared<std::vector<std::uint8_t>>();
    for (int i = 0; i < 256; ++i) {
        batch->insert(batch->end(), one.begin(), one.end());
    }
    asio::post(m_impl->io, [impl = m_impl.get(), batch] {
        impl->floodFrame = batch;
        if (!impl->writing) {
            impl->WriteNext();
        }
    });
}

void LoopbackPeer::StopFlood() {
    asio::post(m_impl->io, [impl = m_impl.get()] { impl->floodFrame.reset(); });
}

void LoopbackPeer::HalfClose() {
    asio::post(m_impl->io, [impl = m_impl.get()] {
        if (impl->client) {
            std::error_code ignored;
            impl->client->shutdown(tcp::socket::shutdown_send, ignored);
        }
    });
}

void LoopbackPeer::ResetConnection() {
    asio::post(m_impl->io, [impl = m_impl.get()] {
        if (impl->client) {
            std::error_code ignored;
            impl->client->set_option(asio::socket_base::linger(true, 0), ignored);
            impl->CloseClient();
        }
    });
}

bool LoopbackPeer::WaitForClient(std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_impl->lock);
    return m_impl->changed.wait_for(guard, timeout, [&] { return m_impl->accepted > 0; });
}

bool LoopbackPeer::WaitForReceived(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock guard(m_impl->lock);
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
