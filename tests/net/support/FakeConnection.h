#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "net/codec/Config.h"
#include "net/codec/MsgParseException.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionBase.h"

namespace kestrow::testing {

// A connection without a socket: connects at once, records what the send pump hands it (and
// reports each as sent), and lets a test feed bytes or lose the connection. A frame the codec
// cannot read back (a raw body that is no message of its id) is sent but not recorded. With
// recording off, a frame is only taken and reported sent, as a socket would: so a test can count
// what the client's own sending costs.
class FakeConnection : public net::ConnectionBase {
public:
    struct Sent {
        int msgType;
        int requestId;
        std::int64_t senderRoleId = 0;
        std::string body;  // the encoded body, empty without one
    };

    bool Connected() const override { return m_connected.load(); }
    std::optional<net::EConnectionError> DoConnect(const std::string& /*ip*/, int /*port*/) override {
        if (m_refuseConnect) {
            return net::EConnectionError::None;
        }
        m_connected = true;
        NotifyConnected();
        return std::nullopt;
    }
    void DoClose() override {
        ConnectionBase::DoClose();
        m_connected = false;
    }
    void SendMessage(net::NetOutMessage message) override {
        if (!m_recording.load()) {
            ReleaseNetStream(std::move(message.stream), false);
            NotifySent();
            return;
        }
        net::NetInMessage decoded;
        message.stream->ReadSeek(0);
        net::ProtobufMsgSerializer codec;
        try {
            if (codec.Decode(*message.stream, Configure(), decoded)) {
                const auto& msg = *decoded.message;
                const auto* body = msg.Body();
                std::lock_guard lock(m_lock);
                m_sent.push_back(
                    Sent{msg.msgType, msg.requestId, msg.msgHead ? msg.msgHead->senderroleid() : 0,
                         body != nullptr && *body ? (*body)->SerializeAsString() : std::string()});
            }
        } catch (const net::MsgParseException&) {
        }
        ReleaseNetStream(std::move(message.stream), false);
        NotifySent();
    }

    bool Feed(const std::vector<std::uint8_t>& bytes) { return ReceiveMessages(bytes.data(), bytes.size()); }
    void Lose(net::EConnectionError error) { Close(true, error); }

    std::vector<Sent> SentMessages() const {
        std::lock_guard lock(m_lock);
        return m_sent;
    }
    // Forgets what was sent so far (a reused fixture's next run starts with nothing recorded).
    void ClearSent() {
        std::lock_guard lock(m_lock);
        m_sent.clear();
    }
    void SetRefuseConnect(bool refuse) { m_refuseConnect = refuse; }
    void SetRecording(bool on) { m_recording = on; }

private:
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_recording{true};
    bool m_refuseConnect = false;
    mutable std::mutex m_lock;
    std::vector<Sent> m_sent;
};

}  // namespace kestrow::testing
