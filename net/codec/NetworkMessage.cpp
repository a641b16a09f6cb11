/*
 * Turns a received envelope head back into a RawMessage and describes a decoded message as text.
 * Both text methods depend on the id having a name in the generated enum.
 */
#include "net/codec/NetworkMessage.h"

#include <google/protobuf/message.h>

#include "MsgTypeEnumProto.pb.h"
#include "protocol/MessageContract.h"

namespace kestrow::net {

// The numbers are read through whole before it is moved from. That holds because m_whole is
// declared last, and members are initialised in declaration order.
EnvelopeHead::EnvelopeHead(std::shared_ptr<const RawMessage> whole)
    : m_requestId(whole->requestid()),
      m_messageType(whole->messagetype()),
      m_resultType(whole->resulttype()),
      m_whole(std::move(whole)) {}

RawMessage EnvelopeHead::ToRawMessage() const {
    if (m_whole) {
        return *m_whole;
    }
    RawMessage head;
    head.set_requestid(m_requestId);
    head.set_messagetype(m_messageType);
    head.set_resulttype(m_resultType);
    return head;
}

std::string NetworkMessage::ToString() const {
    if (!kestrow::protocol::ids::MsgTypeEnumProto_IsValid(msgType)) {
        return {};
    }
    return kestrow::protocol::ids::MsgTypeEnumProto_Name(
        static_cast<kestrow::protocol::ids::MsgTypeEnumProto>(msgType));
}

std::string NetworkMessage::ToStringDetail() const {
    const std::string name = ToString();
    // This test comes before the body is looked at, so even a status-only message gives an empty
    // text when its id has no name.
    if (name.empty()) {
        return {};
    }
    if (!HasBody()) {
        return "Status Only";
    }
    std::string text;
    if (const MessagePtr* body = Body(); body != nullptr && *body) {
        text = protocol::ToString(**body);
    } else if (const auto* raw = RawBody()) {
        text = std::to_string(raw->size()) + " bytes";
    }
    return "Msg Type : " + std::to_string(msgType) + ", Name : " + name + ", Msg : " + text;
}

}  // namespace kestrow::net
