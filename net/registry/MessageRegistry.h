#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/pool/MessagePtr.h"
#include "net/registry/MessageObject.h"

namespace google::protobuf {
class Descriptor;
class DescriptorPool;
class EnumDescriptor;
class Message;
}  // namespace google::protobuf

namespace kestrow::net {

class MessagePools;
class NetStream;

// The id <-> class tables of the wire. Built once from an id enum, whose value names are the
// message class names, and the schema files whose classes it may name: an id maps to the
// top-level message of that simple name, whatever its package, so the enum and the tables
// can never disagree. Immutable after construction; any thread.
class MessageRegistry {
public:
    MessageRegistry(const google::protobuf::EnumDescriptor* ids,
                    const std::vector<std::string_view>& schemaFiles,
                    const google::protobuf::DescriptorPool* pool = nullptr);

    // The registry of the game: MsgTypeEnumProto over every schema of kestrow_protocol.
    static const MessageRegistry& Default();

    // A message of the class named by `msgType`, from its pool in `pools` when one is installed
    // there (else new), filled by parsing `body`; none for 0 and for ids without a class. A body
    // that does not parse throws std::runtime_error.
    MessagePtr GetMessageInstance(int msgType, std::span<const std::uint8_t> body = {},
                                  MessagePools* pools = nullptr) const;
    // The same over the unread bytes of a stream (positioned at the body's first byte).
    MessagePtr GetMessageInstance(int msgType, const NetStream& stream, MessagePools* pools = nullptr) const;
    // The id of the message's class; 0 for a class without one (and for none).
    int GetMessageType(const google::protobuf::Message* msg) const;
    int GetMessageType(const MessageObject& msg) const { return GetMessageType(msg.Message()); }
    // Appends the proto3 encoding of `msg` to `stream`; nothing for anything but a message.
    void PackMessage(int msgType, NetStream& stream, const MessageObject& msg) const;

    // The class of an id, or none.
    const google::protobuf::Descriptor* DescriptorOf(int msgType) const;
    // Ids of the enum (other than 0) whose class does not exist, in id order.
    std::vector<int> IdsWithoutClass() const;
    // Every id that has a class, in id order.
    std::vector<int> IdsWithClass() const;

private:
    struct Entry {
        const google::protobuf::Descriptor* descriptor = nullptr;
        const google::protobuf::Message* prototype = nullptr;
    };

    std::vector<Entry> m_byId;  // indexed by id; ids are small and dense enough
    std::unordered_map<const google::protobuf::Descriptor*, int> m_byClass;
    std::vector<int> m_missing;
};

// The game's registry, as the codec and senders call it.
struct MessageFactory {
    static int GetMessageType(const google::protobuf::Message& msg) {
        return MessageRegistry::Default().GetMessageType(&msg);
    }
    static int GetMessageType(const MessageObject& msg) {
        return MessageRegistry::Default().GetMessageType(msg);
    }
    static void PackMessage(int msgType, NetStream& stream, const MessageObject& msg) {
        MessageRegistry::Default().PackMessage(msgType, stream, msg);
    }
};

// Delivery channel of each id: channel 0, reliable ordered delivery (67), for every id.
struct MessageChannel {
    static int GetMessageChannel(int /*msgType*/) { return 0; }
    static std::uint8_t GetMessageChannelType(int /*msgType*/) { return 67; }
};

// A request together with the id it is sent under and the id of its expected reply.
struct MessageRequestObject {
    MessageRequestObject(std::shared_ptr<const google::protobuf::Message> msg, int request, int reply)
        : requestProto(request), replyProto(reply), message(std::move(msg)) {}

    const int requestProto;
    const int replyProto;
    const std::shared_ptr<const google::protobuf::Message> message;
};

}  // namespace kestrow::net
