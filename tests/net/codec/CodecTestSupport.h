#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "TestMsgType.pb.h"
#include "net/registry/MessageRegistry.h"
#include "protocol/SchemaFiles.h"

namespace kestrow::net::testing {

// "0D 00 01" -> bytes.
inline std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(byte, nullptr, 16)));
    }
    return out;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
    std::string out;
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
        out += buf;
    }
    return out;
}

inline std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A registry over the test-only schemas: TestMovePacket is id 10, TestPing id 40.
inline const MessageRegistry& TestRegistry() {
    static const MessageRegistry s_registry(kestrow::testing::ids::TestMsgType_descriptor(),
                                            kestrow::protocol::TestingSchemaFiles());
    return s_registry;
}

}  // namespace kestrow::net::testing
