/*
 * Builds lookup tables from an id enum and a list of schema files, then uses them to move between
 * wire ids and protobuf messages. A received id leads to a descriptor, then to an empty message
 * from a pool or the prototype, then to a parse of the body. A message to send leads through its
 * descriptor back to its id, and its body is appended to a stream. The lookups leave the tables as
 * the constructor filled them.
 */
#include "net/registry/MessageRegistry.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "MsgTypeEnumProto.pb.h"
#include "net/pool/MessagePools.h"
#include "net/stream/NetStream.h"
#include "protocol/SchemaFiles.h"

namespace kestrow::net {

using google::protobuf::Descriptor;

MessageRegistry::MessageRegistry(const google::protobuf::EnumDescriptor* ids,
                                 const std::vector<std::string_view>& schemaFiles,
                                 const google::protobuf::DescriptorPool* pool) {
    if (pool == nullptr) {
        pool = google::protobuf::DescriptorPool::generated_pool();
    }
    // Keyed by simple name, as an enum value carries no package: two files that both define a
    // top-level Foo make construction throw. Nested messages are not entered, so an id naming one
    // ends up in m_missing.
    std::unordered_map<std::string, const Descriptor*> byName;
    for (std::string_view name : schemaFiles) {
        const auto* file = pool->FindFileByName(std::string(name));
        if (file == nullptr) {
            throw std::logic_error("schema file not linked: " + std::string(name));
        }
        for (int i = 0; i < file->message_type_count(); ++i) {
            const Descriptor* d = file->message_type(i);
            if (!byName.emplace(d->name(), d).second) {
                throw std::logic_error("message name defined twice: " + d->name());
            }
        }
    }
    // With ids 1, 3 and 7 the table gets 8 slots; the unused ones keep null pointers, which
    // DescriptorOf returns for a gap.
    int maxId = 0;
    for (int i = 0; i < ids->value_count(); ++i) {
        maxId = std::max(maxId, ids->value(i)->number());
    }
    m_byId.resize(static_cast<std::size_t>(maxId) + 1);
    auto* factory = google::protobuf::MessageFactory::generated_factory();
    for (int i = 0; i < ids->value_count(); ++i) {
        const auto* value = ids->value(i);
        if (value->number() <= 0) {
            continue;  // 0 is the status envelope: it never has a body
        }
        auto found = byName.find(value->name());
        if (found == byName.end()) {
            m_missing.push_back(value->number());
            continue;
        }
        Entry& entry = m_byId[static_cast<std::size_t>(value->number())];
        entry.descriptor = found->second;
        entry.prototype = factory->GetPrototype(found->second);
        m_byClass.emplace(found->second, value->number());
    }
    // Enum values come in declaration order, which need not be numeric order.
    std::sort(m_missing.begin(), m_missing.end());
}

const MessageRegistry& MessageRegistry::Default() {
    // Built on the first call, with concurrent first callers waiting for it. If construction
    // throws, the next call tries again.
    static const MessageRegistry s_registry(kestrow::protocol::ids::MsgTypeEnumProto_descriptor(),
                                            kestrow::protocol::GeneratedSchemaFiles());
    return s_registry;
}

const Descriptor* MessageRegistry::DescriptorOf(int msgType) const {
    // With 8 slots, ids 8 and -1 both give null. GetMessageInstance relies on this check before it
    // indexes m_byId itself.
    if (msgType <= 0 || static_cast<std::size_t>(msgType) >= m_byId.size()) {
        return nullptr;
    }
    return m_byId[static_cast<std::size_t>(msgType)].descriptor;
}

MessagePtr MessageRegistry::GetMessageInstance(int msgType, std::span<const std::uint8_t> body,
                                               MessagePools* pools) const {
    const Descriptor* descriptor = DescriptorOf(msgType);
    if (descriptor == nullptr) {
        return nullptr;
    }
    PoolActions* const actions = pools != nullptr ? pools->Find(descriptor) : nullptr;
    MessagePtr message;
    if (actions != nullptr) {
        message = actions->CreateAny();
    } else {
        message.reset(m_byId[static_cast<std::size_t>(msgType)].prototype->New());
    }
    // ParseFromArray takes an int length, so a larger size is refused before the cast could change
    // it. The parse clears the message first, so values left in a pooled one do not survive.
    if (body.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message->ParseFromArray(body.data(), static_cast<int>(body.size()))) {
        throw std::runtime_error("failed to parse " + descriptor->name());
    }
    return message;
}

MessagePtr MessageRegistry::GetMessageInstance(int msgType, const NetStream& stream,
                                               MessagePools* pools) const {
    return GetMessageInstance(msgType, stream.Unread(), pools);
}

int MessageRegistry::GetMessageType(const google::protobuf::Message* msg) const {
    if (msg == nullptr) {
        return 0;
    }
    // Matched by descriptor address: a same-named class from a different descriptor pool than the
    // registry's gives 0.
    auto it = m_byClass.find(msg->GetDescriptor());
    return it != m_byClass.end() ? it->second : 0;
}

void MessageRegistry::PackMessage(int /*msgType*/, NetStream& stream, const MessageObject& msg) const {
    const google::protobuf::Message* message = msg.Message();
    if (message == nullptr) {
        return;
    }
    // This call also caches the nested sizes that the serialize call below writes as lengths, so
    // the message must not change between the two.
    const std::size_t size = message->ByteSizeLong();
    if (size == 0) {
        return;
    }
    message->SerializeWithCachedSizesToArray(stream.Reserve(size));
}

std::vector<int> MessageRegistry::IdsWithoutClass() const {
    return m_missing;
}

std::vector<int> MessageRegistry::IdsWithClass() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < m_byId.size(); ++i) {
        if (m_byId[i].descriptor != nullptr) {
            ids.push_back(static_cast<int>(i));
        }
    }
    return ids;
}

}  // namespace kestrow::net
