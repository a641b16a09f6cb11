#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "RawMessage.pb.h"
#include "net/pool/MessagePtr.h"
#include "net/stream/NetStream.h"

namespace kestrow::net {

using RawMessage = com::vantrell::framework::protocol::msg::RawMessage;

// A received body as a T, sharing its hold; none for no body or a body of another type.
template <class T>
std::shared_ptr<T> BodyAs(const MessagePtr& body) {
    if (!body || body->GetDescriptor() != T::descriptor()) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(body);
}

// A received envelope without its body. The common envelope (request id, message id, result
// code) is kept as its three numbers, so receiving it builds no message; one that carried
// anything more (a sender, nested messages, fields this client does not know) also keeps the
// whole envelope, its body emptied.
class EnvelopeHead {
public:
    EnvelopeHead() = default;
    EnvelopeHead(std::int32_t requestId, std::int32_t messageType, std::int32_t resultType)
        : m_requestId(requestId), m_messageType(messageType), m_resultType(resultType) {}
    explicit EnvelopeHead(std::shared_ptr<const RawMessage> whole);

    std::int32_t requestid() const { return m_requestId; }
    std::int32_t messagetype() const { return m_messageType; }
    std::int32_t resulttype() const { return m_resultType; }
    // The sender, which only a whole envelope carries.
    std::int64_t senderroleid() const { return m_whole ? m_whole->senderroleid() : 0; }
    // The whole envelope when it carried more than the three numbers; null otherwise.
    const RawMessage* Whole() const { return m_whole.get(); }
    // The envelope as a message, body empty: the whole one, or one of the three numbers.
    RawMessage ToRawMessage() const;

private:
    std::int32_t m_requestId = 0;
    std::int32_t m_messageType = 0;
    std::int32_t m_resultType = 0;
    std::shared_ptr<const RawMessage> m_whole;
};

// One decoded inbound message.
struct NetworkMessage {
    // The envelope's message id.
    int msgType = 0;
    // The envelope, its body emptied; none for messages that come without one (HTTP).
    std::optional<EnvelopeHead> msgHead;
    // The body: none (a status-only envelope), the decoded message, or, for an id the registry
    // does not know, exactly the body's bytes.
    std::variant<std::monostate, MessagePtr, std::vector<std::uint8_t>> message;
    // The envelope's request id (the dispatcher may replace a 0 by a pool reference id).
    int requestId = 0;
    // Set when requestId is a pool reference id given at dispatch, not a request's id.
    bool requestIdFromPool = false;

    const MessagePtr* Body() const { return std::get_if<MessagePtr>(&message); }
    const std::vector<std::uint8_t>* RawBody() const {
        return std::get_if<std::vector<std::uint8_t>>(&message);
    }
    bool HasBody() const { return !std::holds_alternative<std::monostate>(message); }

    // The name of the message id ("ChangeNameReply"); empty for an id without a name.
    std::string ToString() const;
    // "Msg Type : {id}, Name : {name}, Msg : {body text}", or "Status Only" without a body;
    // empty for an id without a name.
    std::string ToStringDetail() const;

    // The body as a T, or none when there is no body of that type.
    template <class T>
    T* As() const {
        const MessagePtr* body = Body();
        if (body == nullptr || !*body || (*body)->GetDescriptor() != T::descriptor()) {
            return nullptr;
        }
        return static_cast<T*>(body->get());
    }
};

// What a serializer decoded from one frame.
struct NetInMessage {
    std::optional<NetworkMessage> message;
};

// What a serializer hands its transport beside the encoded bytes (the HTTP connections' request
// object). Transports check the kind they expect and refuse any other.
class NetOutPayload {
public:
    virtual ~NetOutPayload() = default;
};

// One encoded outgoing frame and how to deliver it.
struct NetOutMessage {
    std::unique_ptr<NetStream> stream;
    std::unique_ptr<NetOutPayload> data;
    int channel = 0;
    int channelType = 0;
};

}  // namespace kestrow::net
