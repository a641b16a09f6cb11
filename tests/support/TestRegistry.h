#pragma once
// The message registry over the test-only schemas (protocol/testing): TestMovePacket is id 10,
// TestPing id 40. Shared by the codec tests, the fuzz targets and the benchmarks.

#include "TestMsgType.pb.h"
#include "net/registry/MessageRegistry.h"
#include "protocol/SchemaFiles.h"

namespace kestrow::testing {

inline const net::MessageRegistry& TestRegistry() {
    static const net::MessageRegistry s_registry(ids::TestMsgType_descriptor(),
                                                 protocol::TestingSchemaFiles());
    return s_registry;
}

}  // namespace kestrow::testing
