#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "net/codec/INetMsgSerializer.h"
#include "net/registry/MessageRegistry.h"

namespace kestrow::net {

// The frame and envelope codec of the account, gateway and battle connections.
//
// Frame (connections with HAS_HEAD): a 4-byte total length (6 + n, signed), a 2-byte kind
// (written as 1, ignored on receipt), then n bytes of one RawMessage; both head fields in the
// stream's byte order. Without HAS_HEAD the whole stream is one envelope.
//
// Stateless apart from the process-wide sender role id and frame length cap; one instance
// may serve every connection on any thread.
class ProtobufMsgSerializer : public INetMsgSerializer {
public:
    static constexpr int LENGTH_SIZE = 4;
    static constexpr int TYPE_SIZE = 2;
    static constexpr int RAW_MESSAGE_ID = 1;
    static constexpr std::int32_t kDefaultMaxFrameLength = 8 * 1024 * 1024;

    explicit ProtobufMsgSerializer(const MessageRegistry& registry = MessageRegistry::Default())
        : m_registry(registry) {}

    bool Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) override;
    bool Encode(NetOutMessage& message, int msgType, const MessageObject& msg, std::uint32_t flags,
                int requestID, bool isRaw) override;

    // Decodes one envelope (the bare form, as the order server sends it).
    NetworkMessage DecodeEnvelope(std::span<const std::uint8_t> envelope) const;

    // The sender role id written into every outgoing envelope while it is above 0: the
    // player's uid from a successful player login, -1 before.
    static std::int64_t roleid() { return s_roleid.load(std::memory_order_relaxed); }
    static void SetRoleId(std::int64_t uid) { s_roleid.store(uid, std::memory_order_relaxed); }
    // Forgets the player: the login flow calls it on logout and on every return to the login
    // screen, so the next account's envelopes never carry the previous player's uid.
    static void ClearRoleId() { SetRoleId(-1); }

    // Largest total frame length this codec accepts; a head announcing more is a protocol error,
    // so a bad or hostile length never makes a connection buffer without bound. Any thread.
    std::int32_t MaxFrameLength() const { return m_maxFrameLength.load(std::memory_order_relaxed); }
    void SetMaxFrameLength(std::int32_t bytes) { m_maxFrameLength.store(bytes, std::memory_order_relaxed); }

protected:
    const MessageRegistry& Registry() const { return m_registry; }

private:
    const MessageRegistry& m_registry;
    std::atomic<std::int32_t> m_maxFrameLength{kDefaultMaxFrameLength};

    static inline std::atomic<std::int64_t> s_roleid{-1};
};

}  // namespace kestrow::net
