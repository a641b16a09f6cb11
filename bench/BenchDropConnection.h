#pragma once
// The battle connection of the benchmarks: hands each framed packet back to its pool at once, as a
// socket's send would, without a test connection's record of it. A benchmark that plays the
// server's side reads each sent frame through `onSent` first and hands frames in through Feed, as
// bytes off a socket.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "net/connection/ConnectionBase.h"
#include "net/stream/NetStream.h"

namespace kestrow::bench {

class BenchDropConnection final : public net::ConnectionBase {
public:
    bool Connected() const override { return m_connected; }
    std::optional<net::EConnectionError> DoConnect(const std::string& /*ip*/, int /*port*/) override {
        m_connected = true;
        NotifyConnected();
        return std::nullopt;
    }
    void DoClose() override {
        ConnectionBase::DoClose();
        m_connected = false;
    }
    void SendMessage(net::NetOutMessage message) override {
        if (onSent && message.stream) {
            onSent(message.stream->Bytes());
        }
        ReleaseNetStream(std::move(message.stream), false);
        NotifySent();
    }
    // Received bytes, framed as the server frames them; false when the connection refused them.
    bool Feed(std::span<const std::uint8_t> bytes) { return ReceiveMessages(bytes.data(), bytes.size()); }

    // Each frame the client sends, before the stream goes back to its pool.
    std::function<void(std::span<const std::uint8_t>)> onSent;

private:
    bool m_connected = false;
};

}  // namespace kestrow::bench
