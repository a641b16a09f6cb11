#pragma once

#include <memory>

namespace google::protobuf {
class Message;
}

namespace kestrow::net {

// A counted reference to a received body message. Every copy is one holder; the message is
// freed, or cleared and returned to its pool for pooled types, when the last holder drops it,
// so a message can never go back to its pool while someone still holds it.
using MessagePtr = std::shared_ptr<google::protobuf::Message>;

}  // namespace kestrow::net
