#pragma once

#include <cstddef>
#include <string>

namespace google::protobuf {
class Message;
}

namespace kestrow::protocol {

// Field-wise equality of the message contract: same type, every field equal, floats and
// doubles compared bit for bit (-0.0 differs from 0.0, a NaN equals the same NaN), absent and
// present sub-messages differ, maps compared as sets of pairs, unknown fields compared as the
// bytes they will be written as.
bool BitwiseEquals(const google::protobuf::Message& a, const google::protobuf::Message& b);

// A hash consistent with BitwiseEquals: equal messages hash equal.
std::size_t ContractHash(const google::protobuf::Message& message);

// The diagnostic text of a message: its proto3 JSON rendering.
std::string ToString(const google::protobuf::Message& message);

}  // namespace kestrow::protocol
