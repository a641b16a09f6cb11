// The framework family (envelope, enums, key exchange) and the connection-level messages.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

#include <string>

#include "CSP_Reconnect.pb.h"
#include "ClientErrorEvent.pb.h"
#include "ConnectStep.pb.h"
#include "EncryptMessage.pb.h"
#include "EncryptMiddleMessage.pb.h"
#include "Head.pb.h"
#include "KickOutPlayerReply.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "OpCode.pb.h"
#include "RawMessage.pb.h"
#include "ResultType.pb.h"
#include "SCP_ReconnectGateWay.pb.h"
#include "net/registry/MessageRegistry.h"
#include "protocol/MessageNamespace.h"
#include "tests/support/Hex.h"

namespace com::vantrell::framework::protocol::msg {
namespace {

using ::kestrow::net::MessageRegistry;
using ::kestrow::testing::ToHex;

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

TEST(Envelope, FirstRequestCarriesOnlyTypeAndBody) {
    RawMessage envelope;
    envelope.set_messagetype(::kestrow::protocol::ids::AccountLoginRequest);
    envelope.set_messagebody(Bytes({0x08, 0x01}));
    EXPECT_EQ(ToHex(envelope.SerializeAsString()), "18 b9 17 22 02 08 01");
}

TEST(Envelope, WritesFieldsInNumberOrder) {
    RawMessage envelope;
    envelope.set_senderroleid(5);
    envelope.set_messagebody(Bytes({0x08, 0x01}));
    envelope.set_messagetype(::kestrow::protocol::ids::SCP_Ping);
    envelope.set_requestid(3);
    EXPECT_EQ(ToHex(envelope.SerializeAsString()), "10 03 18 28 22 02 08 01 40 05");
}

TEST(Envelope, UnusedAndUnknownFieldsAreReadWithoutHarm) {
    RawMessage sent;
    sent.set_opcode(OpCode::PING);
    sent.set_publishtopic("t");
    sent.add_nestedmessages()->set_messagetype(7);
    sent.mutable_sourcemqconsumerinfo()->set_routekey("k");
    sent.set_resulttype(221);
    std::string bytes = sent.SerializeAsString() + Bytes({0x78, 0x01});  // field 15, unknown

    RawMessage read;
    ASSERT_TRUE(read.ParseFromString(bytes));
    EXPECT_EQ(read.opcode(), OpCode::PING);
    EXPECT_EQ(read.nestedmessages(0).messagetype(), 7);
    EXPECT_EQ(read.sourcemqconsumerinfo().routekey(), "k");
    EXPECT_EQ(read.resulttype(), 221);
    EXPECT_EQ(read.GetReflection()->GetUnknownFields(read).field_count(), 1);
    EXPECT_EQ(read.SerializeAsString(), bytes);
}

TEST(FrameworkEnums, ValuesAsTheSchemaNamesThem) {
    EXPECT_EQ(OpCode_Name(OpCode::UNKOWN), "UNKOWN");
    const std::pair<OpCode, int> opcodes[] = {
        {SEND, 0x21}, {OFFLINE_RESPOND, 0x32}, {PONG, 0x44}, {UNSUBSCRIBE, 0x83}};
    for (const auto& [value, number] : opcodes) {
        EXPECT_EQ(static_cast<int>(value), number) << OpCode_Name(value);
    }
    EXPECT_EQ(OpCode_descriptor()->value_count(), 20);
    EXPECT_EQ(ConnectStep_descriptor()->value_count(), 4);
    EXPECT_EQ(static_cast<int>(LOGIC_SYMMETRIC_ENCRYPT), 3);

    const auto* results = ResultType_descriptor();
    EXPECT_EQ(results->value_count(), 150);
    const std::pair<const char*, int> samples[] = {
        {"SUCCESS", 0},
        {"DEVICEBUNDLE_ACCOUNTWAY_IS_NULL", 2},
        {"N0_DONATE", 299},
        {"AEMY_NOT_ALLOW_JOIN", 234},
        {"CUR_COMPONENT_CAN_NOT_UPGRADE_2_TARGET", 652},
        {"CUR_COMPONENT_TABLE_IS_NULL", 660},
    };
    for (const auto& [name, number] : samples) {
        ASSERT_NE(results->FindValueByName(name), nullptr) << name;
        EXPECT_EQ(results->FindValueByName(name)->number(), number) << name;
    }
    for (int i = 1; i < results->value_count(); ++i) {
        EXPECT_LT(results->value(i - 1)->number(), results->value(i)->number());
    }
}

TEST(KeyExchange, EncodingsOfTheOuterAndMiddleMessages) {
    EncryptMessage outer;
    EXPECT_EQ(outer.ByteSizeLong(), 0u);
    outer.set_encryptmessagebody(Bytes({0xAA, 0xBB}));
    EXPECT_EQ(ToHex(outer.SerializeAsString()), "22 02 aa bb");

    EncryptMiddleMessage middle;
    middle.mutable_asymmetricinfo()->set_publickey("k");
    middle.add_symmetricinfos()->set_nid(1);
    middle.mutable_message();  // present, empty
    EXPECT_EQ(ToHex(middle.SerializeAsString()), "0a 03 0a 01 6b 12 02 08 01 1a 00");

    // A message record arriving twice is merged into one envelope.
    EncryptMiddleMessage merged;
    ASSERT_TRUE(merged.ParseFromString(Bytes({0x1A, 0x02, 0x18, 0x05, 0x1A, 0x02, 0x10, 0x07})));
    EXPECT_EQ(merged.message().messagetype(), 5);
    EXPECT_EQ(merged.message().requestid(), 7);
}

TEST(ConnectionMessages, IdsAndDefaults) {
    const auto& registry = MessageRegistry::Default();
    const std::pair<int, const char*> ids[] = {{5002, "CSP_ReconnectGateWay"},
                                               {5003, "SCP_ReconnectGateWay"},
                                               {6001, "CSP_Reconnect"},
                                               {6002, "SCP_Reconnect"},
                                               {9002, "KickOutPlayerReply"}};
    for (const auto& [id, name] : ids) {
        ASSERT_NE(registry.DescriptorOf(id), nullptr) << name;
        EXPECT_EQ(registry.DescriptorOf(id)->name(), name);
    }
    EXPECT_EQ(registry.GetMessageType(&message::Head::default_instance()), 0);
    EXPECT_EQ(registry.GetMessageType(&RawMessage::default_instance()), 0);
    EXPECT_EQ(registry.GetMessageType(&ClientErrorEvent::default_instance()), 0);

    // An empty body is a refused resumption (responseCode 0).
    auto reply = registry.GetMessageInstance(::kestrow::protocol::ids::SCP_ReconnectGateWay);
    EXPECT_EQ(static_cast<message::SCP_ReconnectGateWay&>(*reply).responsecode(), 0);

    message::CSP_Reconnect reconnect;
    reconnect.set_serversessionid("s");
    reconnect.set_reconnecttype(2);
    EXPECT_EQ(ToHex(reconnect.SerializeAsString()), "0a 01 73 10 02");
}

}  // namespace
}  // namespace com::vantrell::framework::protocol::msg
