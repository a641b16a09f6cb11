// What the client derives from or fills into the hall records.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <gtest/gtest.h>

#include "protocol/hall/AccountLogin.h"
#include "protocol/hall/BattleEndpoint.h"
#include "protocol/hall/ChatLanguage.h"
#include "protocol/hall/PlayerInfoFields.h"
#include "protocol/hall/SessionRequests.h"
#include "protocol/hall/TimeZoneHours.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using namespace std::chrono_literals;

TEST(HallChatLanguage, LanguageNamesMatchIgnoringCaseAndFallBackToEnglish) {
    struct Case {
        const char* name;
        message::Const_ChatLanguage expected;
    };
    const Case cases[] = {
        {"English", message::Const::English},  {"eNGLISH", message::Const::English},
        {"Chinese", message::Const::Chinese},  {"RUSSIAN", message::Const::Russian},
        {"French", message::Const::English},   {"", message::Const::English},
        {"Russian ", message::Const::English}, {"ChineseSimplified", message::Const::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChatLanguageFromName(c.name), c.expected) << '"' << c.name << '"';
    }
}

TEST(HallTimeZone, OffsetsDropTheirMinutesTowardZero) {
    struct Case {
        std::chrono::minutes offset;
        int hours;
    };
    const Case cases[] = {
        {5h + 30min, 5}, {5h + 45min, 5}, {-(3h + 30min), -3}, {-(9h + 30min), -9},
        {-30min, 0},     {0min, 0},       {14h, 14},           {-12h, -12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeZoneHours(c.offset), c.hours) << c.offset.count() << " min";
    }
}

message::BattleServerInfo Room(std::string kcpIp, int kcpPort, std::string udpIp, int udpPort) {
    message::BattleServerInfo room;
    room.set_tcpip("tcp.host");
    room.set_tcpport(7000);
    room.set_kcpip(std::move(kcpIp));
    room.set_kcpport(kcpPort);
    room.set_udpip(std::move(udpIp));
    room.set_udpport(udpPort);
    return room;
}

TEST(HallBattleEndpoint, FirstOfferedTransportWinsElseTcp) {
    struct Case {
        const char* name;
        message::BattleServerInfo room;
        BattleEndpoint expected;
    };
    const Case cases[] = {
        {"kcp offered", Room("kcp.host", 7001, "udp.host", 7002), {BattleTransport::Kcp, "kcp.host", 7001}},
        {"kcp without port falls to udp",
         Room("kcp.host", 0, "udp.host", 7002),
         {BattleTransport::ReliableUdp, "udp.host", 7002}},
        {"kcp port without address falls to udp",
         Room("", 7001, "udp.host", 7002),
         {BattleTransport::ReliableUdp, "udp.host", 7002}},
        {"udp port without address falls to tcp",
         Room("", 0, "", 7002),
         {BattleTransport::Tcp, "tcp.host", 7000}},
        {"negative ports are no offer",
         Room("kcp.host", -1, "udp.host", -5),
         {BattleTransport::Tcp, "tcp.host", 7000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectBattleEndpoint(c.room), c.expected) << c.name;
    }
    EXPECT_EQ(TcpBattleEndpoint(Room("kcp.host", 7001, "", 0)),
              (BattleEndpoint{BattleTransport::Tcp, "tcp.host", 7000}));
}

TEST(HallBattleEndpoint, OnlyAvailableServersWithAPingPortArePinged) {
    struct Case {
        bool available;
        int port;
        bool pinged;
    };
    const Case cases[] = {{true, 9000, true}, {true, 0, false}, {true, -1, false}, {false, 9000, false}};
    for (const auto& c : cases) {
        message::BattleServer server;
        server.set_isavailable(c.available);
        server.set_udppingport(c.port);
        EXPECT_EQ(IsPingable(server), c.pinged) << c.available << " " << c.port;
    }
}

TEST(HallAccountLogin, OnlyALoginServerWithAddressAndPortRedirects) {
    message::AccountLoginReply reply;
    EXPECT_FALSE(IsLoginRedirect(reply));

    struct Case {
        const char* ip;
        int port;
        bool redirects;
    };
    const Case cases[] = {
        {"acc2.host", 9001, true}, {"", 9001, false}, {"acc2.host", 0, false}, {"acc2.host", -3, false}};
    for (const auto& c : cases) {
        reply.mutable_loginserver()->set_ip(c.ip);
        reply.mutable_loginserver()->set_port(c.port);
        EXPECT_EQ(IsLoginRedirect(reply), c.redirects) << '"' << c.ip << "\" " << c.port;
    }
    // An ignored redirect writes only what it holds.
    message::LoginServer empty;
    empty.set_port(9001);
    EXPECT_EQ(testing::Wire(empty), "10 a9 46");
}

TEST(HallAccountLogin, GatewayAddressesAreTrimmedOfWhiteSpace) {
    struct Case {
        const char* ip;
        const char* host;
    };
    const Case cases[] = {{" 10.0.0.1\t\r\n", "10.0.0.1"}, {"gw.host", "gw.host"}, {" \t ", ""}, {"", ""}};
    for (const auto& c : cases) {
        message::GateWayServer gateway;
        gateway.set_ip(c.ip);
        EXPECT_EQ(GatewayHost(gateway), c.host) << '"' << c.ip << '"';
    }
}

TEST(HallSessionRequests, ActionTagsCarryUtcSecondsAndWholeHourZone) {
    const auto now = std::chrono::system_clock::time_point{std::chrono::seconds{1'700'000'000} + 999ms};
    message::ClientActionTag tag;
    FillClientActionTag(tag, now, -(3h + 30min), message::Const::client_click, "{}");
    EXPECT_EQ(tag.logtime(), 1'700'000'000);
    EXPECT_EQ(tag.clienttimezone(), -3);
    EXPECT_EQ(tag.actiontype(), message::Const::client_click);
    EXPECT_EQ(tag.extra(), "{}");

    // A batch made by the client carries only its tags (fields 1 to 5 stay off the wire).
    message::ClientActionTagRequest batch;
    *batch.add_tags() = tag;
    EXPECT_EQ(batch.SerializeAsString()[0], '\x32');
}

// A carrier with two player records declared out of number order and one nested
// a level deeper, built at run time so the order rule can be seen.
const google::protobuf::Descriptor* TwoRecordCarrier(google::protobuf::DescriptorPool& pool) {
    google::protobuf::FileDescriptorProto file;
    file.set_name("hall_test_carrier.proto");
    file.set_syntax("proto3");
    file.add_dependency("GameServerInfos.proto");
    auto* holder = file.add_message_type();
    holder->set_name("Holder");
    auto* inner = holder->add_field();
    inner->set_name("inner");
    inner->set_number(1);
    inner->set_type(google::protobuf::FieldDescriptorProto::TYPE_MESSAGE);
    inner->set_type_name(".com.vantrell.kestrow.protocol.gameserver.PlayerInfo");
    auto* carrier = file.add_message_type();
    carrier->set_name("Carrier");
    const struct {
        const char* name;
        int number;
        const char* type;
    } fields[] = {{"second", 9, ".com.vantrell.kestrow.protocol.gameserver.PlayerInfo"},
                  {"holder", 2, ".Holder"},
                  {"first", 4, ".com.vantrell.kestrow.protocol.gameserver.PlayerInfo"}};
    for (const auto& f : fields) {
        auto* field = carrier->add_field();
        field->set_name(f.name);
        field->set_number(f.number);
        field->set_type(google::protobuf::FieldDescriptorProto::TYPE_MESSAGE);
        field->set_type_name(f.type);
    }
    return pool.BuildFile(file)->FindMessageTypeByName("Carrier");
}

TEST(HallPlayerInfoFields, VisitsPresentTopLevelRecordsInDeclarationOrder) {
    google::protobuf::DescriptorPool pool(google::protobuf::DescriptorPool::generated_pool());
    const auto* type = TwoRecordCarrier(pool);
    ASSERT_NE(type, nullptr);
    google::protobuf::DynamicMessageFactory factory(&pool);
    factory.SetDelegateToGeneratedFactory(true);
    std::unique_ptr<google::protobuf::Message> carrier(factory.GetPrototype(type)->New());
    // second = uid 2, holder.inner = uid 3, first = uid 1 (on the wire: 12 04 0a 02 08 03, 22 02 08 01, 4a 02
    // 08 02).
    ASSERT_TRUE(carrier->ParseFromString(testing::FromHex("12 04 0a 02 08 03 22 02 08 01 4a 02 08 02")));

    std::vector<int64_t> seen;
    ForEachPlayerInfo(*carrier, [&](const message::PlayerInfo& p) { seen.push_back(p.playeruid()); });
    EXPECT_EQ(seen, (std::vector<int64_t>{2, 1}));

    message::CheatReply withoutRecord;
    seen.clear();
    ForEachPlayerInfo(withoutRecord, [&](const message::PlayerInfo& p) { seen.push_back(p.playeruid()); });
    EXPECT_TRUE(seen.empty());

    // A present record at its defaults still counts: it clears what the account holds.
    message::CheatReply cheat;
    cheat.mutable_playerinfo();
    ForEachPlayerInfo(cheat, [&](const message::PlayerInfo& p) { seen.push_back(p.playeruid()); });
    EXPECT_EQ(seen, (std::vector<int64_t>{0}));
}

}  // namespace
}  // namespace kestrow::protocol::hall
