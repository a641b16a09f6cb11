#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "net/codec/INetMsgSerializer.h"
#include "net/codec/SenderRoleId.h"
#include "net/registry/MessageRegistry.h"

namespace kestrow::net {

// The frame and envelope codec of the account, gateway and battle connections.
//
// Frame (connections with HAS_HEAD): a 4-byte total length (6 + n, signed), a 2-byte kind
// (written as 1, ignored on receipt), then n bytes of one RawMessage; both head fields in the
// stream's byte order. Without HAS_HEAD the whole stream is one envelope.
//
// Stateless apart from the sender role id it reads, the pools it decodes into (Pools()) and its
// frame length cap; one instance may serve every connection on any thread.
class ProtobufMsgSerializer : public INetMsgSerializer {
public:
    static constexpr int LENGTH_SIZE = 4;
    static constexpr int TYPE_SIZE = 2;
    static constexpr int RAW_MESSAGE_ID = 1;
    static constexpr std::int32_t kDefaultMaxFrameLength = 8 * 1024 * 1024;

    // Without a role id (a codec no connection manager made) envelopes carry none.
    explicit ProtobufMsgSerializer(const MessageRegistry& registry = MessageRegistry::Default(),
                                   std::shared_ptr<const SenderRoleId> role = nullptr)
        : m_registry(registry), m_role(std::move(role)) {}
    explicit ProtobufMsgSerializer(std::shared_ptr<const SenderRoleId> role)
        : ProtobufMsgSerializer(MessageRegistry::Default(), std::move(role)) {}

    bool Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) override;
    bool Encode(NetOutMessage& message, int msgType, const MessageObject& msg, std::uint32_t flags,
                int requestID, bool isRaw) override;

    // Decodes one envelope (the bare form, as the order server sends it).
    NetworkMessage DecodeEnvelope(std::span<const std::uint8_t> envelope) const;

    // The sender role id written into every outgoing envelope while it is above 0 (see
    // SenderRoleId); -1 without one. Any thread.
    std::int64_t roleid() const { return m_role ? m_role->roleid() : SenderRoleId::kNone; }

    // Largest total frame length this codec accepts; a head announcing more is a protocol error,
    // so a bad or hostile length never makes a connection buffer without bound. Any thread.
    std::int32_t MaxFrameLength() const { return m_maxFrameLength.load(std::memory_order_relaxed); }
    void SetMaxFrameLength(std::int32_t bytes) { m_maxFrameLength.store(bytes, std::memory_order_relaxed); }

protected:
    const MessageRegistry& Registry() const { return m_registry; }

private:
    // Fills a fresh `out`; on a throw `out` holds a part of the envelope.
    void DecodeEnvelopeInto(std::span<const std::uint8_t> envelope, NetworkMessage& out) const;

    const MessageRegistry& m_registry;
    const std::shared_ptr<const SenderRoleId> m_role;
    std::atomic<std::int32_t> m_maxFrameLength{kDefaultMaxFrameLength};
};

}  // namespace kestrow::net
