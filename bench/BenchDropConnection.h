#pragma once
// The battle connection of the benchmarks: hands each framed packet back to its pool at once, as a
// socket's send would, without a test connection's record of it.
#include <optional>
#include <string>

#include "net/connection/ConnectionBase.h"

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
        ReleaseNetStream(std::move(message.stream), false);
        NotifySent();
    }

private:
    bool m_connected = false;
};

}  // namespace kestrow::bench
