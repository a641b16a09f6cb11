#include "net/codec/ProtobufMsgSerializer.h"

#include <google/protobuf/io/coded_stream.h>

#include <limits>
#include <memory>
#include <string>

#include "net/codec/Config.h"
#include "net/codec/MsgParseException.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {
namespace {

using google::protobuf::io::CodedOutputStream;

constexpr int kHeadSize = ProtobufMsgSerializer::LENGTH_SIZE + ProtobufMsgSerializer::TYPE_SIZE;

// Envelope field tags (field number << 3 | wire type).
constexpr std::uint32_t kTagRequestId = (2 << 3) | 0;
constexpr std::uint32_t kTagMessageType = (3 << 3) | 0;
constexpr std::uint32_t kTagMessageBody = (4 << 3) | 2;
constexpr std::uint32_t kTagSenderRoleId = (8 << 3) | 0;
constexpr std::uint32_t kTagResultType = (11 << 3) | 0;

// The common envelope carries only request id, message id, body and result code. Reading
// those straight from the frame lets the body be parsed in place, without first copying it
// into the envelope. The scan accepts only what protobuf's parse of the envelope certainly
// accepts with the same fields: one-byte tags of those four fields, varints within their length,
// a body inside the envelope. Anything else (other fields or wire types, a zero tag, a tag or
// varint cut short, an over-long length) takes that full parse, so the two never disagree.
struct EnvelopeScan {
    std::int32_t requestId = 0;
    std::int32_t messageType = 0;
    std::int32_t resultType = 0;
    std::span<const std::uint8_t> body;
};

// A varint of at most `maxBytes` bytes. A ten-byte varint counts only when its last byte holds
// nothing beyond bit 63.
bool ScanVarint(const std::uint8_t*& p, const std::uint8_t* end, int maxBytes, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < maxBytes && p != end; ++i) {
        const std::uint8_t byte = *p++;
        if (i == 9 && byte > 1) {
            return false;
        }
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

bool ScanCommonEnvelope(std::span<const std::uint8_t> bytes, EnvelopeScan& out) {
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    while (p != end) {
        const std::uint32_t tag = *p++;
        std::uint64_t value = 0;
        switch (tag) {
            case kTagRequestId:
            case kTagMessageType:
            case kTagResultType:
                if (!ScanVarint(p, end, 10, value)) {
                    return false;
                }
                // An int32 field keeps the low 32 bits of its varint.
                (tag == kTagRequestId     ? out.requestId
                 : tag == kTagMessageType ? out.messageType
                                          : out.resultType) =
                    static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
                break;
            case kTagMessageBody:
                // A length takes at most five bytes and must fit in what is left.
                if (!ScanVarint(p, end, 5, value) || value > static_cast<std::uint64_t>(end - p)) {
                    return false;
                }
                out.body = std::span<const std::uint8_t>(p, static_cast<std::size_t>(value));
                p += value;
                break;
            default:
                return false;
        }
    }
    return true;
}

std::string WithId(int msgType, const char* what) {
    return std::to_string(msgType) + " : " + what;
}

}  // namespace

NetworkMessage ProtobufMsgSerializer::DecodeEnvelope(std::span<const std::uint8_t> envelope) const {
    NetworkMessage out;
    DecodeEnvelopeInto(envelope, out);
    return out;
}

void ProtobufMsgSerializer::DecodeEnvelopeInto(std::span<const std::uint8_t> envelope,
                                               NetworkMessage& out) const {
    int msgType = 0;
    try {
        if (envelope.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw std::runtime_error("envelope too large");
        }
        EnvelopeScan scan;
        std::shared_ptr<RawMessage> whole;
        if (!ScanCommonEnvelope(envelope, scan)) {
            whole = std::make_shared<RawMessage>();
            if (!whole->ParseFromArray(envelope.data(), static_cast<int>(envelope.size()))) {
                throw std::runtime_error("invalid envelope");
            }
            const std::string& bytes = whole->messagebody();
            scan.requestId = whole->requestid();
            scan.messageType = whole->messagetype();
            scan.resultType = whole->resulttype();
            scan.body = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                      bytes.size());
        }
        msgType = scan.messageType;
        out.msgType = msgType;
        out.requestId = scan.requestId;
        // A refused request's envelope (result code, no body) carries no body object; an empty
        // body with result 0 is still an (empty) message of that id.
        if (msgType != 0 && (scan.resultType == 0 || !scan.body.empty())) {
            if (MessagePtr message = m_registry.GetMessageInstance(msgType, scan.body, Pools().get())) {
                out.message = std::move(message);
            } else {
                out.message = std::vector<std::uint8_t>(scan.body.begin(), scan.body.end());
            }
        }
        if (whole) {
            whole->clear_messagebody();
            out.msgHead.emplace(std::move(whole));
        } else {
            out.msgHead.emplace(scan.requestId, scan.messageType, scan.resultType);
        }
    } catch (const MsgParseException&) {
        throw;
    } catch (const std::exception& e) {
        throw MsgParseException(WithId(msgType, e.what()));
    }
}

bool ProtobufMsgSerializer::Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) {
    const std::int64_t frameStart = stream.GetReadPos();
    if (frameStart < 0 || stream.RemainReadLength() < 0) {
        return false;
    }
    std::span<const std::uint8_t> envelope;
    if ((flags & Config::HAS_HEAD) != 0) {
        if (stream.RemainReadLength() < kHeadSize) {
            return false;
        }
        const auto total = static_cast<std::int32_t>(static_cast<std::uint32_t>(stream.ReadInt(LENGTH_SIZE)));
        stream.ReadInt(TYPE_SIZE);  // the kind is not compared with anything
        if (total < kHeadSize) {
            throw MsgParseException("message length invalid!");
        }
        if (total > MaxFrameLength()) {
            throw MsgParseException("message length too large! (" + std::to_string(total) + " > " +
                                    std::to_string(MaxFrameLength()) + ")");
        }
        const std::size_t length = static_cast<std::size_t>(total) - kHeadSize;
        if (stream.RemainReadLength() < static_cast<std::int64_t>(length)) {
            stream.ReadSeek(frameStart);
            return false;
        }
        envelope = stream.Unread().first(length);
        stream.ReadSeek(frameStart + total);
    } else {
        envelope = stream.Unread();
        stream.ReadSeek(static_cast<std::int64_t>(stream.GetLength()));
    }
    // Decoded in place: a frame is one message, and moving a finished one costs more than its head.
    try {
        DecodeEnvelopeInto(envelope, inMsg.message.emplace());
    } catch (...) {
        inMsg.message.reset();
        throw;
    }
    return true;
}

bool ProtobufMsgSerializer::Encode(NetOutMessage& message, int msgType, const MessageObject& msg,
                                   std::uint32_t flags, int requestID, bool isRaw) {
    try {
        if (msgType == 0) {
            msgType = m_registry.GetMessageType(msg);
        }
        const google::protobuf::Message* body = nullptr;
        std::span<const std::uint8_t> rawBody;
        std::size_t bodySize = 0;
        if (isRaw) {
            const auto* bytes = msg.Bytes();
            if (bytes == nullptr) {
                throw std::invalid_argument("a raw send needs the body as bytes");
            }
            rawBody = *bytes;
            bodySize = rawBody.size();
        } else if ((body = msg.Message()) != nullptr) {
            bodySize = body->ByteSizeLong();
        }
        const std::int64_t role = roleid();

        // Fields in number order, defaults left out: exactly what the envelope's own
        // serialisation writes.
        std::size_t envelopeSize = 0;
        if (requestID != 0) {
            envelopeSize += 1 + CodedOutputStream::VarintSize32SignExtended(requestID);
        }
        if (msgType != 0) {
            envelopeSize += 1 + CodedOutputStream::VarintSize32SignExtended(msgType);
        }
        if (bodySize != 0) {
            envelopeSize += 1 + CodedOutputStream::VarintSize64(bodySize) + bodySize;
        }
        if (role > 0) {
            envelopeSize += 1 + CodedOutputStream::VarintSize64(static_cast<std::uint64_t>(role));
        }
        const bool hasHead = (flags & Config::HAS_HEAD) != 0;
        const std::size_t frameSize = envelopeSize + (hasHead ? kHeadSize : 0);
        if (frameSize > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error("message too large to frame");
        }

        if (!message.stream) {
            message.stream = std::make_unique<NetMsgOutStream>();  // senders normally bring a pooled one
            message.stream->SetBigEndian((flags & Config::BIG_ENDIAN_STREAMS) != 0);
        }
        NetStream& out = *message.stream;
        std::uint8_t* p = out.Overwrite(frameSize);
        if (hasHead) {
            p = out.PutInt(p, static_cast<std::uint32_t>(frameSize), LENGTH_SIZE);
            p = out.PutInt(p, RAW_MESSAGE_ID, TYPE_SIZE);
        }
        if (requestID != 0) {
            p = CodedOutputStream::WriteTagToArray(kTagRequestId, p);
            p = CodedOutputStream::WriteVarint32SignExtendedToArray(requestID, p);
        }
        if (msgType != 0) {
            p = CodedOutputStream::WriteTagToArray(kTagMessageType, p);
            p = CodedOutputStream::WriteVarint32SignExtendedToArray(msgType, p);
        }
        if (bodySize != 0) {
            p = CodedOutputStream::WriteTagToArray(kTagMessageBody, p);
            p = CodedOutputStream::WriteVarint64ToArray(bodySize, p);
            if (body != nullptr) {
                p = body->SerializeWithCachedSizesToArray(p);
            } else {
                std::copy(rawBody.begin(), rawBody.end(), p);
                p += bodySize;
            }
        }
        if (role > 0) {
            p = CodedOutputStream::WriteTagToArray(kTagSenderRoleId, p);
            p = CodedOutputStream::WriteVarint64ToArray(static_cast<std::uint64_t>(role), p);
        }
        message.channel = MessageChannel::GetMessageChannel(msgType);
        message.channelType = MessageChannel::GetMessageChannelType(msgType);
        return true;
    } catch (const MsgParseException&) {
        throw;
    } catch (const std::exception& e) {
        throw MsgParseException(e.what());
    }
}

}  // namespace kestrow::net
