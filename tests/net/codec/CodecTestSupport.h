#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TestMsgType.pb.h"
#include "net/registry/MessageRegistry.h"
#include "protocol/SchemaFiles.h"
#include "tests/support/Hex.h"

namespace kestrow::net::testing {

using kestrow::testing::AsBytes;
using kestrow::testing::FromHex;
using kestrow::testing::ToHex;

// A registry over the test-only schemas: TestMovePacket is id 10, TestPing id 40.
inline const MessageRegistry& TestRegistry() {
    static const MessageRegistry s_registry(kestrow::testing::ids::TestMsgType_descriptor(),
                                            kestrow::protocol::TestingSchemaFiles());
    return s_registry;
}

}  // namespace kestrow::net::testing
