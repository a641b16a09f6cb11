#pragma once
// Shared set-up of the codec's fuzz targets: the test schemas' registry and their pools.

#include <memory>

#include "TestMovePacket.pb.h"
#include "TestMsgType.pb.h"
#include "net/codec/ProtobufLog.h"
#include "net/pool/ProtoPoolManager.h"
#include "net/registry/MessageRegistry.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestRegistry.h"

namespace kestrow::fuzz {

using kestrow::testing::TestRegistry;

// Once per process: quiet logs, protobuf's lines through the engine log, the pooled test types.
inline void InstallCodec() {
    static const bool s_done = [] {
        SilenceLogs();
        net::RouteProtobufLog();
        net::ProtoPoolManager<kestrow::testing::TestMovePacket>::SetPool(
            std::make_shared<net::ProtoPool<kestrow::testing::TestMovePacket>>());
        net::ProtoPoolManager<kestrow::testing::TestPing>::SetPool(
            std::make_shared<net::ProtoPool<kestrow::testing::TestPing>>());
        return true;
    }();
    (void)s_done;
}

}  // namespace kestrow::fuzz
