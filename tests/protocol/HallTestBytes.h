#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

namespace kestrow::protocol::hall::testing {

// "12 02 10 64" <-> bytes, so wire vectors read as they are written down.
inline std::string FromHex(std::string_view hex) {
    std::string bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ')
            continue;
        digits.push_back(c);
        if (digits.size() == 2) {
            bytes.push_back(static_cast<char>(std::strtoul(digits.c_str(), nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

inline std::string ToHex(std::string_view bytes) {
    std::string hex;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, hex.empty() ? "%02x" : " %02x", b);
        hex += buf;
    }
    return hex;
}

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
