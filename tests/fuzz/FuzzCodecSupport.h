#pragma once
// Shared set-up of the codec's fuzz targets: the test schemas' registry, their pools and the two
// codecs that decode from them.

#include <memory>

#include "TestMovePacket.pb.h"
#include "TestMsgType.pb.h"
#include "net/codec/ProtobufLog.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/pool/MessagePools.h"
#include "net/registry/MessageRegistry.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestRegistry.h"

namespace kestrow::fuzz {

using kestrow::testing::TestRegistry;

// Once per process: quiet logs, protobuf's lines through the engine log, and pools with the
// pooled test types, as a network service holds them.
inline const std::shared_ptr<net::MessagePools>& InstallCodec() {
    static const std::shared_ptr<net::MessagePools> s_pools = [] {
        SilenceLogs();
        net::RouteProtobufLog();
        auto pools = std::make_shared<net::MessagePools>();
        pools->Of<kestrow::testing::TestMovePacket>().SetPool(
            std::make_shared<net::ProtoPool<kestrow::testing::TestMovePacket>>());
        pools->Of<kestrow::testing::TestPing>().SetPool(
            std::make_shared<net::ProtoPool<kestrow::testing::TestPing>>());
        return pools;
    }();
    return s_pools;
}

// The codec over the game's registry and the one over the test schemas, both decoding from the
// pools above.
inline std::shared_ptr<net::ProtobufMsgSerializer> MakeCodec(const net::MessageRegistry& registry) {
    auto codec = std::make_shared<net::ProtobufMsgSerializer>(registry);
    codec->SetPools(InstallCodec());
    return codec;
}
inline const std::shared_ptr<net::ProtobufMsgSerializer>& GameCodec() {
    static const auto s_codec = MakeCodec(net::MessageRegistry::Default());
    return s_codec;
}
inline const std::shared_ptr<net::ProtobufMsgSerializer>& TestCodec() {
    static const auto s_codec = MakeCodec(TestRegistry());
    return s_codec;
}

}  // namespace kestrow::fuzz
