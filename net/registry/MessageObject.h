#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace kestrow::net {

struct MessageRequestObject;

// What a sender hands to the codec: a message to encode, or bytes that already hold an
// encoded body (a raw send), or a request wrapper (which the HTTP serializers unwrap; the
// socket codec sends no body for it), or nothing. A view: the sender keeps the object alive.
class MessageObject {
public:
    MessageObject() = default;
    MessageObject(const google::protobuf::Message& message) : m_value(&message) {}
    MessageObject(std::span<const std::uint8_t> bytes) : m_value(bytes) {}
    MessageObject(const std::vector<std::uint8_t>& bytes) : m_value(std::span<const std::uint8_t>(bytes)) {}
    MessageObject(const MessageRequestObject& request) : m_value(&request) {}

    const google::protobuf::Message* Message() const {
        const auto* m = std::get_if<const google::protobuf::Message*>(&m_value);
        return m != nullptr ? *m : nullptr;
    }
    const std::span<const std::uint8_t>* Bytes() const {
        return std::get_if<std::span<const std::uint8_t>>(&m_value);
    }
    const MessageRequestObject* Request() const {
        const auto* r = std::get_if<const MessageRequestObject*>(&m_value);
        return r != nullptr ? *r : nullptr;
    }

private:
    std::variant<std::monostate, const google::protobuf::Message*, std::span<const std::uint8_t>,
                 const MessageRequestObject*>
        m_value;
};

}  // namespace kestrow::net
