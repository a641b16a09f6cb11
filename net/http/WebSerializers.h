#pragma once

#include <cstdint>

#include "net/codec/INetMsgSerializer.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/registry/MessageRegistry.h"

namespace kestrow::net {

// The announcement endpoint's serializer. A send becomes a form with the fields "data" (the
// encoding of the wrapped request, when the message is a request wrapper), "action" (the message
// id in decimal) and "clientid" (the router's request id); the reply is the bare encoding of the
// reply message, decoded under the id the HTTP connection presets (the wrapper's reply id).
class WebFormSerializer : public INetMsgSerializer {
public:
    explicit WebFormSerializer(const MessageRegistry& registry = MessageRegistry::Default())
        : m_registry(registry) {}

    bool Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) override;
    bool Encode(NetOutMessage& message, int msgType, const MessageObject& msg, std::uint32_t flags,
                int requestID, bool isRaw) override;

private:
    const MessageRegistry& m_registry;
};

// The order endpoint's serializer: a send is one envelope without the frame head (the wrapped
// request, or the message itself), posted as the raw body; the reply is one envelope. Anything
// else has nothing to post and is refused, so the sender's failure path runs.
class WebProtobufSerializer : public ProtobufMsgSerializer {
public:
    using ProtobufMsgSerializer::ProtobufMsgSerializer;

    bool Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) override;
    bool Encode(NetOutMessage& message, int msgType, const MessageObject& msg, std::uint32_t flags,
                int requestID, bool isRaw) override;
};

}  // namespace kestrow::net
