#include "net/http/WebSerializers.h"

#include <string>

#include "net/codec/Config.h"
#include "net/codec/MsgParseException.h"
#include "net/http/HTTPMessgeObject.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {
namespace {

NetStream& OutputStream(NetOutMessage& message, std::uint32_t flags) {
    if (!message.stream) {
        message.stream = std::make_unique<NetMsgOutStream>();  // senders normally bring a pooled one
        message.stream->SetBigEndian((flags & Config::BIG_ENDIAN_STREAMS) != 0);
    }
    message.stream->Clear();
    return *message.stream;
}

}  // namespace

bool WebFormSerializer::Encode(NetOutMessage& message, int msgType, const MessageObject& msg,
                               std::uint32_t flags, int requestID, bool /*isRaw*/) {
    try {
        if (msgType == 0) {
            msgType = m_registry.GetMessageType(msg);
        }
        auto object = std::make_unique<HTTPMessgeObject>();
        object->clientId = requestID;
        object->msgType = msgType;
        WebForm form;
        if (const MessageRequestObject* request = msg.Request(); request != nullptr && request->message) {
            NetStream& stream = OutputStream(message, flags);
            m_registry.PackMessage(msgType, stream, MessageObject(*request->message));
            form.AddBinaryData("data", stream.ToArray());
            object->replyId = request->replyProto;
        }
        form.AddField("action", std::to_string(msgType));
        form.AddField("clientid", std::to_string(requestID));
        object->form = std::move(form);
        message.data = std::move(object);
        return true;
    } catch (const std::exception& e) {
        throw MsgParseException(e.what());
    }
}

bool WebFormSerializer::Decode(NetStream& stream, std::uint32_t /*flags*/, NetInMessage& inMsg) {
    try {
        NetworkMessage& msg = inMsg.message ? *inMsg.message : inMsg.message.emplace();
        if (MessagePtr body = m_registry.GetMessageInstance(msg.msgType, stream.Unread(), Pools().get())) {
            msg.message = std::move(body);
        } else {
            msg.message = std::monostate{};
        }
        stream.ReadSeek(static_cast<std::int64_t>(stream.GetLength()));
        return true;
    } catch (const std::exception& e) {
        throw MsgParseException(e.what());
    }
}

bool WebProtobufSerializer::Encode(NetOutMessage& message, int msgType, const MessageObject& msg,
                                   std::uint32_t flags, int requestID, bool isRaw) {
    try {
        const MessageRequestObject* request = msg.Request();
        const bool sendable = request != nullptr
                                  ? static_cast<bool>(request->message)
                                  : (isRaw ? msg.Bytes() != nullptr : msg.Message() != nullptr);
        if (!sendable) {
            return false;  // nothing to post
        }
        const MessageObject body = request != nullptr ? MessageObject(*request->message) : msg;
        OutputStream(message, flags);
        if (!ProtobufMsgSerializer::Encode(message, msgType, body, flags & ~Config::HAS_HEAD, requestID,
                                           request == nullptr && isRaw)) {
            return false;
        }
        auto object = std::make_unique<HTTPMessgeObject>();
        object->clientId = requestID;
        object->msgType = msgType != 0 ? msgType : Registry().GetMessageType(body);
        object->replyId = request != nullptr ? request->replyProto : 0;
        object->data = message.stream->ToArray();
        message.data = std::move(object);
        return true;
    } catch (const MsgParseException&) {
        throw;
    } catch (const std::exception& e) {
        throw MsgParseException(e.what());
    }
}

bool WebProtobufSerializer::Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) {
    return ProtobufMsgSerializer::Decode(stream, flags & ~Config::HAS_HEAD, inMsg);
}

}  // namespace kestrow::net
