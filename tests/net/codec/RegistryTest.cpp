// The registry over an id enum: lookups both ways, unknown ids, packing.
#include <gtest/gtest.h>

#include "MsgTypeEnumProto.pb.h"
#include "RawMessage.pb.h"
#include "TestMovePacket.pb.h"
#include "net/stream/NetStream.h"
#include "tests/net/codec/CodecTestSupport.h"

namespace kestrow::net {
namespace {

using kestrow::testing::TestMoveEntry;
using kestrow::testing::TestMovePacket;
using kestrow::testing::TestPing;
using testing::FromHex;
using testing::TestRegistry;
using testing::ToHex;
namespace ids = kestrow::testing::ids;

constexpr int kNoSuchId = 41;  // no value of the test id enum

TEST(MessageRegistry, IdsAndClassesBothWays) {
    const auto& registry = TestRegistry();
    EXPECT_EQ(registry.IdsWithClass(), (std::vector<int>{ids::TestMovePacket, ids::TestPing}));
    EXPECT_TRUE(registry.IdsWithoutClass().empty());
    EXPECT_EQ(registry.GetMessageType(&TestPing::default_instance()), ids::TestPing);
    // Records without an id, other families and no object at all answer 0.
    EXPECT_EQ(registry.GetMessageType(&TestMoveEntry::default_instance()), 0);
    EXPECT_EQ(
        registry.GetMessageType(&com::vantrell::framework::protocol::msg::RawMessage::default_instance()), 0);
    EXPECT_EQ(registry.GetMessageType(MessageObject(FromHex("01"))), 0);

    auto ping = registry.GetMessageInstance(ids::TestPing, FromHex("08 05"));
    ASSERT_TRUE(ping);
    EXPECT_EQ(static_cast<TestPing&>(*ping).seq(), 5);
    EXPECT_EQ(registry.GetMessageInstance(ids::TestNone), nullptr);
    EXPECT_EQ(registry.GetMessageInstance(kNoSuchId), nullptr);
    EXPECT_THROW(registry.GetMessageInstance(ids::TestPing, FromHex("08")), std::runtime_error);
}

TEST(MessageRegistry, PackWritesOnlyMessagesAtTheWritePosition) {
    const auto& registry = TestRegistry();
    NetStream stream(false);
    stream.Add(FromHex("aa"));
    TestPing ping;
    ping.set_seq(1);
    registry.PackMessage(ids::TestPing, stream, ping);
    registry.PackMessage(ids::TestPing, stream, MessageObject(FromHex("01 02")));  // not a message
    registry.PackMessage(ids::TestPing, stream, MessageObject());
    EXPECT_EQ(ToHex(stream.Bytes()), "aa 08 01");
}

TEST(MessageRegistry, AnEnumNameWithoutAClassIsReportedMissing) {
    // The game's enum over the test schemas only: every real id is missing.
    const MessageRegistry registry(kestrow::protocol::ids::MsgTypeEnumProto_descriptor(),
                                   kestrow::protocol::TestingSchemaFiles());
    EXPECT_EQ(registry.IdsWithClass(), std::vector<int>{});
    EXPECT_EQ(registry.IdsWithoutClass().size(), 338u);
}

}  // namespace
}  // namespace kestrow::net
