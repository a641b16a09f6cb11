#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "tests/support/Hex.h"

namespace kestrow::protocol::hall::testing {

using kestrow::testing::FromHex;
using kestrow::testing::ToHex;

inline std::string Wire(const google::protobuf::Message& message) {
    return ToHex(message.SerializeAsString());
}

// One byte-exact vector: the message as a sender fills it, and its bytes.
struct WireCase {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    const char* hex;
};

template <typename T>
std::unique_ptr<google::protobuf::Message> Make(const std::function<void(T&)>& fill) {
    auto message = std::make_unique<T>();
    fill(*message);
    return message;
}

}  // namespace kestrow::protocol::hall::testing
