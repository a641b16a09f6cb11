#pragma once

#include <cstdint>
#include <memory>

#include "net/codec/NetworkMessage.h"
#include "net/registry/MessageObject.h"

namespace kestrow::net {

class MessagePools;

// Encoder and decoder of one connection's frames.
class INetMsgSerializer {
public:
    virtual ~INetMsgSerializer() = default;

    // Reads at most one frame from the stream's read position. True with the message stored in
    // `inMsg` and the read position after the frame; false while the frame is incomplete.
    // Throws MsgParseException on a bad frame.
    virtual bool Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) = 0;

    // Writes the frame of `msg` (id `msgType`, 0 for the registry's id of its class) into the
    // message's stream. Throws MsgParseException on failure.
    virtual bool Encode(NetOutMessage& message, int msgType, const MessageObject& msg, std::uint32_t flags,
                        int requestID, bool isRaw) = 0;

    // The pools decoded messages are taken from (the connection manager's, for the codecs it
    // makes); without any, every decoded message is new. Any thread.
    const std::shared_ptr<MessagePools>& Pools() const { return m_pools; }
    // Once, before the codec is first used (the connection manager sets it as it makes the
    // codec), so the decodes on socket threads read it without a lock.
    void SetPools(std::shared_ptr<MessagePools> pools) { m_pools = std::move(pools); }

private:
    std::shared_ptr<MessagePools> m_pools;
};

}  // namespace kestrow::net
