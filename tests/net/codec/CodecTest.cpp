// Frame and envelope codec: the worked frames, partial and joined receipts, bad heads, the
// body rules of the envelope, the sender role id and the frame length cap.
#include <gtest/gtest.h>

#include <string>

#include "MsgTypeEnumProto.pb.h"
#include "RawMessage.pb.h"
#include "TestMovePacket.pb.h"
#include "engine/Log.h"
#include "net/codec/Config.h"
#include "net/codec/MsgParseException.h"
#include "net/codec/ProtobufLog.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/stream/NetMsgStreamPool.h"
#include "tests/net/codec/CodecTestSupport.h"

namespace kestrow::net {
namespace {

using kestrow::testing::TestMovePacket;
using kestrow::testing::TestPing;
namespace ids = kestrow::testing::ids;
using testing::FromHex;
using testing::TestRegistry;
using testing::ToHex;

// Framed streams put a six-byte head before each envelope: a four-byte length that counts the head
// itself, then a two-byte kind. Bare streams have no head, so whatever is left in the stream is
// taken as one envelope.
constexpr std::uint32_t kFramed = Config::HAS_HEAD | Config::MULTIPLE_SENDS;
constexpr std::uint32_t kBare = Config::MULTIPLE_SENDS;

class CodecTest : public ::testing::Test {
protected:
    // Returns the encoded bytes as spaced hex, so a test can compare them with a literal or pass
    // them through FromHex to Receive. Each call uses its own stream, so earlier calls leave no
    // trace in the result.
    std::string Encode(int msgType, const MessageObject& msg, int requestId = 0, bool isRaw = false,
                       std::uint32_t flags = kFramed) {
        NetOutMessage out;
        out.stream = std::make_unique<NetMsgOutStream>();
        // Output streams start big-endian. Without this the head would come out in the other byte
        // order, and neither the hex literals nor m_received would match it.
        out.stream->SetBigEndian(false);
        EXPECT_TRUE(m_codec.Encode(out, msgType, msg, flags, requestId, isRaw));
        return ToHex(out.stream->Bytes());
    }

    // Feeds bytes to a little-endian receive stream and decodes every complete frame.
    std::vector<NetworkMessage> Receive(const std::vector<std::uint8_t>& bytes,
                                        std::uint32_t flags = kFramed) {
        // m_received outlives the call, so an incomplete frame stays buffered and the next call
        // continues it. Tests that want a fresh start must call m_received.Clear() first.
        m_received.Add(bytes);
        std::vector<NetworkMessage> out;
        while (m_received.RemainReadLength() > 0) {
            // Decode reports an incomplete frame by returning false. It must then leave the read
            // position untouched, or the next receipt would start in the middle of a frame. The
            // break is needed too, since unread bytes remain and the loop would never end.
            const auto start = m_received.GetReadPos();
            NetInMessage in;
            if (!m_codec.Decode(m_received, flags, in)) {
                EXPECT_EQ(m_received.GetReadPos(), start) << "an incomplete frame consumed bytes";
                break;
            }
            out.push_back(std::move(*in.message));
        }
        return out;
    }

    // Uses a stream of its own, so refused bytes don't stay in m_received. "(no error)" comes back
    // when Decode returns at all, even with false for an incomplete frame, so a frame that merely
    // waits for more bytes can't pass as a refused one.
    std::string DecodeError(const std::vector<std::uint8_t>& bytes, std::uint32_t flags = kFramed) {
        NetStream stream(false);
        stream.Add(bytes);
        NetInMessage in;
        try {
            m_codec.Decode(stream, flags, in);
        } catch (const MsgParseException& e) {
            EXPECT_FALSE(in.message.has_value()) << "a refused frame left a message behind";
            return e.what();
        }
        return "(no error)";
    }

    // Must stay declared above m_codec: members are initialised in declaration order, and the
    // codec is constructed from this pointer. Sharing it lets a test change the role after the
    // codec exists.
    const std::shared_ptr<SenderRoleId> m_role = std::make_shared<SenderRoleId>();
    ProtobufMsgSerializer m_codec{TestRegistry(), m_role};
    NetStream m_received{false};
};

TEST_F(CodecTest, WorkedExampleFrame) {
    const auto body = FromHex("08 01");
    // The length 0d is 13: six bytes of head plus seven of envelope. In the envelope, 18 is the
    // tag of field 3 with the varint b9 17 (0x39 + 0x17 * 128 = 3001), and 22 02 opens field 4
    // with two bytes of body.
    EXPECT_EQ(Encode(protocol::ids::AccountLoginRequest, MessageObject(body), 0, true),
              "0d 00 00 00 01 00 18 b9 17 22 02 08 01");

    auto messages = Receive(FromHex("0d 00 00 00 01 00 18 b9 17 22 02 08 01"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].msgType, protocol::ids::AccountLoginRequest);
    EXPECT_EQ(messages[0].requestId, 0);
    // AccountLoginRequest has no class in this registry: the body's exact bytes are handed up.
    ASSERT_NE(messages[0].RawBody(), nullptr);
    EXPECT_EQ(ToHex(*messages[0].RawBody()), "08 01");
    // The body is delivered on its own, so the head must not hold a second copy of it.
    EXPECT_TRUE(messages[0].msgHead->ToRawMessage().messagebody().empty());
}

TEST_F(CodecTest, EncodedEnvelopeIsTheEnvelopesOwnSerialisation) {
    TestPing ping;
    ping.set_seq(9);
    struct Case {
        int msgType;
        int requestId;
        std::int64_t role;
    };
    // The cases cover a zero id, a three-byte request id, a negative message type (a ten-byte
    // varint) and a role id beyond 32 bits. TestNone makes the codec look the id up from the
    // message's class, hence the substitution in the expected envelope.
    for (const Case c : {Case{ids::TestPing, 0, -1}, Case{ids::TestPing, 65534, 1}, Case{-3, 7, 0},
                         Case{ids::TestNone, 1, 1LL << 40}}) {
        m_role->SetRoleId(c.role);
        RawMessage expected;
        expected.set_requestid(c.requestId);
        expected.set_messagetype(c.msgType == ids::TestNone ? ids::TestPing : c.msgType);
        expected.set_messagebody(ping.SerializeAsString());
        // Zero and negative role ids stand for no role and are not written. Setting -1 here would
        // add a ten-byte varint that the codec doesn't produce.
        if (c.role > 0) {
            expected.set_senderroleid(c.role);
        }
        EXPECT_EQ(Encode(c.msgType, ping, c.requestId, false, kBare),
                  ToHex(testing::AsBytes(expected.SerializeAsString())))
            << c.msgType << " " << c.requestId << " " << c.role;
    }
}

TEST_F(CodecTest, JoinedAndSplitReceipts) {
    TestPing a;
    a.set_seq(1);
    TestPing b;
    b.set_seq(2);
    auto frames = FromHex(Encode(ids::TestPing, a, 5) + " " + Encode(ids::TestPing, b, 6));
    auto both = Receive(frames);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].As<TestPing>()->seq(), 1);
    EXPECT_EQ(both[0].requestId, 5);
    EXPECT_EQ(both[1].As<TestPing>()->seq(), 2);

    // Byte by byte: nothing is decoded (or consumed) before the last byte of the frame.
    m_received.Clear();
    const auto one = FromHex(Encode(ids::TestPing, a, 5));
    // Stops one byte short. The frame has 14 bytes (6 of head, 2 of request id, 2 of message id, 4
    // of body), so 13 receipts must yield nothing and the 14th completes it.
    for (std::size_t i = 0; i + 1 < one.size(); ++i) {
        EXPECT_TRUE(Receive({one[i]}).empty()) << i;
    }
    auto last = Receive({one.back()});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].As<TestPing>()->seq(), 1);
}

TEST_F(CodecTest, HeadCases) {
    // Six bytes: an empty envelope is a valid status-less message without body.
    auto empty = Receive(FromHex("06 00 00 00 01 00"));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].msgType, ids::TestNone);
    EXPECT_EQ(empty[0].requestId, 0);
    EXPECT_FALSE(empty[0].HasBody());

    // The kind is not compared with anything.
    auto kind7 = Receive(FromHex("08 00 00 00 07 00 18 28"));
    ASSERT_EQ(kind7.size(), 1u);
    EXPECT_EQ(kind7[0].msgType, ids::TestPing);

    // A length below the six bytes of the head can't be a frame. All bits set gets the same
    // answer, as -1 would when read as a signed number, and not the "too large" one.
    EXPECT_EQ(DecodeError(FromHex("05 00 00 00 01 00")), "message length invalid!");
    EXPECT_EQ(DecodeError(FromHex("ff ff ff ff 01 00")), "message length invalid!");
}

TEST_F(CodecTest, FrameLengthIsCapped) {
    // 8 MiB + 1 announced: refused at once, before any of it is buffered.
    EXPECT_EQ(DecodeError(FromHex("01 00 80 00 01 00")).rfind("message length too large!", 0), 0u);
    // This is the largest positive 32-bit length. rfind with position 0 tests for a prefix,
    // because the message goes on after the fixed text.
    EXPECT_EQ(DecodeError(FromHex("ff ff ff 7f 01 00")).rfind("message length too large!", 0), 0u);

    // The cap counts the whole frame, head included, and is inclusive: 8 passes (6 of head, 2 of
    // envelope) and 9 is refused.
    m_codec.SetMaxFrameLength(8);  // this codec's cap only
    ProtobufMsgSerializer other{TestRegistry()};
    EXPECT_EQ(other.MaxFrameLength(), ProtobufMsgSerializer::kDefaultMaxFrameLength);
    EXPECT_EQ(Receive(FromHex("08 00 00 00 01 00 18 28")).size(), 1u);
    EXPECT_EQ(DecodeError(FromHex("09 00 00 00 01 00 18 28 00")).rfind("message length too large!", 0), 0u);
}

TEST_F(CodecTest, BodyRulesOfTheEnvelope) {
    struct Case {
        const char* name;
        const char* envelope;  // bare envelope bytes
        bool hasBody;
        bool isPing;
    };
    // 18 28 is message id 40, TestPing. 58 dd 01 is field 11, the result code, with 0x5d + 128 =
    // 221. A nonzero result suppresses the body only when the body is empty; a missing or zero
    // message id suppresses it regardless.
    const Case cases[] = {
        {"empty body, result 0: an empty message of that id", "18 28", true, true},
        {"empty body, refused: no body", "18 28 58 dd 01", false, false},
        {"body, refused: decoded as usual", "18 28 22 02 08 07 58 dd 01", true, true},
        {"status id 0 never has a body", "22 02 08 07 58 01", false, false},
        {"unused fields are parsed and ignored", "08 43 2a 01 74 3a 02 18 05 48 09 52 00 18 28 22 02 08 07",
         true, true},
    };
    for (const auto& c : cases) {
        m_received.Clear();
        auto messages = Receive(FromHex(c.envelope), kBare);
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].HasBody(), c.hasBody) << c.name;
        EXPECT_EQ(messages[0].As<TestPing>() != nullptr, c.isPing) << c.name;
        EXPECT_TRUE(messages[0].msgHead->ToRawMessage().messagebody().empty()) << c.name;
    }
}

TEST_F(CodecTest, EnvelopeKeepsWhatItCarries) {
    // Result code, request id, nested envelope and an unknown field (15) stay in the head.
    auto messages = Receive(FromHex("10 2a 18 28 3a 02 18 05 58 03 78 01 22 02 08 07"), kBare);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_NE(messages[0].msgHead->Whole(), nullptr);
    // The reference points into the head owned by messages[0], so messages must stay alive and
    // unchanged while it is used.
    const RawMessage& head = *messages[0].msgHead->Whole();
    EXPECT_EQ(head.requestid(), 42);
    EXPECT_EQ(head.resulttype(), 3);
    ASSERT_EQ(head.nestedmessages_size(), 1);
    EXPECT_EQ(head.nestedmessages(0).messagetype(), 5);
    // The tag 78 is 15 * 8 with wire type 0. Keeping the unknown field shows that the head comes
    // from a full parse, not from picking out known fields.
    EXPECT_EQ(head.GetReflection()->GetUnknownFields(head).field_count(), 1);
    EXPECT_EQ(messages[0].As<TestPing>()->seq(), 7);
}

TEST_F(CodecTest, BadBodiesAndEnvelopesAreParseErrors) {
    // The TestPing body is a truncated varint: the id is named in the error.
    EXPECT_EQ(DecodeError(FromHex("18 28 22 01 08"), kBare).rfind("40 : ", 0), 0u);
    // Envelope itself broken (body length beyond the envelope): id 0.
    EXPECT_EQ(DecodeError(FromHex("22 05 08"), kBare).rfind("0 : ", 0), 0u);
    // The head says 8 bytes and all 8 are there, so the frame is complete. A body length of 5 with
    // nothing behind it is therefore an error and not a reason to wait for more.
    EXPECT_EQ(DecodeError(FromHex("08 00 00 00 01 00 22 05")).rfind("0 : ", 0), 0u);
}

TEST_F(CodecTest, EnvelopeIsJudgedAsTheRuntimeJudgesIt) {
    struct Case {
        const char* name;
        const char* envelope;
        bool valid;  // what RawMessage::ParseFromArray says
    };
    // The length 82 80 80 80 10 is 2 + 2^32; cut to 32 bits it would be 2 and wrongly accept 08
    // 07. Message ids are cut that way: A8 80 80 80 10 is 2^32 + 40 and gives 40. A varint may
    // take ten bytes, not eleven, and 98 00 is the tag 18 spread over two bytes.
    const Case cases[] = {
        {"ends inside a tag", "18 28 22 02 08 07 80", false},
        {"zero tag", "18 28 00", false},
        {"zero tag with bytes after it", "18 28 00 22 02 08 07", false},
        {"body length 2^32 + 2", "18 28 22 82 80 80 80 10 08 07", false},
        {"body length in six bytes", "18 28 22 82 80 80 80 80 00 08 07", false},
        {"varint of eleven bytes", "18 A8 80 80 80 80 80 80 80 80 80 00", false},
        {"over-long message id", "18 A8 80 80 80 80 80 80 80 80 00", true},
        {"message id above 32 bits keeps its low bits", "18 A8 80 80 80 10", true},
        {"negative request id", "10 FF FF FF FF FF FF FF FF FF 01 18 28", true},
        {"last body wins", "18 28 22 02 08 01 22 02 08 07", true},
        {"two-byte tag of a known field", "98 00 28", true},
    };
    for (const auto& c : cases) {
        const auto bytes = FromHex(c.envelope);
        RawMessage expected;
        // Checks the table against protobuf itself before the codec is judged by it, so a wrong
        // entry shows up here and not as a codec failure.
        ASSERT_EQ(expected.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())), c.valid) << c.name;
        if (!c.valid) {
            // The error names id 0 even where 18 28 was read before the broken part, because an
            // envelope that fails to parse has no id.
            EXPECT_EQ(DecodeError(bytes, kBare).rfind("0 : ", 0), 0u) << c.name;
            continue;
        }
        m_received.Clear();
        auto messages = Receive(bytes, kBare);
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].msgType, expected.messagetype()) << c.name;
        EXPECT_EQ(messages[0].requestId, expected.requestid()) << c.name;
        // Compares the body with the one the runtime kept. For "last body wins" that is 08 07, so
        // seq must be 7 and not 1.
        if (const TestPing* ping = messages[0].As<TestPing>()) {
            TestPing body;
            ASSERT_TRUE(body.ParseFromString(expected.messagebody())) << c.name;
            EXPECT_EQ(ping->seq(), body.seq()) << c.name;
        }
    }
}

TEST_F(CodecTest, ProtobufLogLinesGoThroughTheEngineLog) {
    std::vector<std::string> lines;
    engine::SetLogSink([&](engine::LogSeverity severity, std::string_view line) {
        if (severity == engine::LogSeverity::Error) {
            lines.emplace_back(line);
        }
    });
    RouteProtobufLog();
    // Field 5 is a string: bytes that are not UTF-8 fail the parse, and the runtime says why.
    EXPECT_EQ(DecodeError(FromHex("18 28 2A 01 FF"), kBare).rfind("0 : ", 0), 0u);
    // The sink captures lines by reference, so it has to be removed before the test returns. It
    // comes ahead of the ASSERT because a failing ASSERT leaves the function at once.
    engine::SetLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("protobuf: String field", 0), 0u) << lines[0];
}

TEST_F(CodecTest, SenderRoleIdFollowsTheLoggedInPlayer) {
    TestPing ping;
    EXPECT_EQ(Encode(ids::TestPing, ping, 0, false, kBare), "18 28");  // before login: no field 8
    // The codec reads the shared role id at each Encode, so the change shows in the next envelope
    // without building a new codec. 40 05 is field 8 with the value 5.
    m_role->SetRoleId(5);
    EXPECT_EQ(Encode(ids::TestPing, ping, 0, false, kBare), "18 28 40 05");
    // Logout or a return to login: the next account's envelopes carry no uid.
    m_role->ClearRoleId();
    EXPECT_EQ(Encode(ids::TestPing, ping, 0, false, kBare), "18 28");
    // A codec made without a role id writes none.
    m_role->SetRoleId(5);
    EXPECT_EQ(ProtobufMsgSerializer(TestRegistry()).roleid(), -1);
}

TEST_F(CodecTest, MessageIdFromTheRegistry) {
    TestPing ping;
    ping.set_seq(1);
    EXPECT_EQ(Encode(ids::TestNone, ping, 0, false, kBare), "18 28 22 02 08 01");
    // A class the registry does not know is sent without field 3.
    RawMessage notRegistered;
    // Opcode 1 serialises to 08 01, which becomes the two-byte body in field 4.
    notRegistered.set_opcode(1);
    EXPECT_EQ(Encode(ids::TestNone, notRegistered, 0, false, kBare), "22 02 08 01");
    // An empty encoding produces no field 4.
    EXPECT_EQ(Encode(ids::TestPing, TestPing(), 3, false, kBare), "10 03 18 28");
}

TEST_F(CodecTest, RawSendsCarryTheirBytesAndNeedBytes) {
    const auto raw = FromHex("01 02 03");
    // Raw bytes go into field 4 as they are, without being checked against the class that the id
    // names.
    EXPECT_EQ(Encode(ids::TestPing, MessageObject(raw), 0, true, kBare), "18 28 22 03 01 02 03");

    NetOutMessage out;
    TestPing ping;
    // The raw flag demands a byte body; a protobuf message sent with it is refused by an
    // exception, not by a false return.
    EXPECT_THROW(m_codec.Encode(out, ids::TestPing, ping, kBare, 0, true), MsgParseException);
    // Not a message and not raw: nothing is packed.
    EXPECT_EQ(Encode(ids::TestPing, MessageObject(raw), 0, false, kBare), "18 28");
}

TEST_F(CodecTest, ChannelAndStreamOfAnOutgoingMessage) {
    NetOutMessage out;  // no stream given: one is taken from the pool, in the configured order
    ASSERT_TRUE(m_codec.Encode(out, ids::TestPing, TestPing(), kFramed, 0, false));
    EXPECT_EQ(ToHex(out.stream->Bytes()), "08 00 00 00 01 00 18 28");
    EXPECT_EQ(out.channel, 0);
    EXPECT_EQ(out.channelType, 67);

    NetOutMessage big;
    big.stream = std::make_unique<NetMsgOutStream>();  // big-endian by default
    ASSERT_TRUE(m_codec.Encode(big, ids::TestPing, TestPing(), kFramed, 0, false));
    // Byte order affects just the length and the kind in the head. The envelope stays 18 28, since
    // protobuf's encoding has a fixed order of its own.
    EXPECT_EQ(ToHex(big.stream->Bytes()), "00 00 00 08 00 01 18 28");
}

TEST_F(CodecTest, BattleSizedBodyRoundTrips) {
    TestMovePacket packet;
    for (int i = 0; i < 10; ++i) {
        auto* entry = packet.add_moveinfolist();
        entry->set_playerid(i);
        entry->mutable_position()->set_x(static_cast<float>(i) * 1.5f);
        entry->set_clientservertime(100.25f);
    }
    auto messages = Receive(FromHex(Encode(ids::TestMovePacket, packet, 0)));
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_NE(messages[0].As<TestMovePacket>(), nullptr);
    EXPECT_EQ(messages[0].As<TestMovePacket>()->SerializeAsString(), packet.SerializeAsString());

    // A pooled stream frames one packet after another: each frame replaces the last whole, shorter
    // or longer, and reads from its start.
    NetOutMessage reused;
    reused.stream = std::make_unique<NetMsgOutStream>();
    reused.stream->SetBigEndian(false);
    const TestPing ping;
    // The order long, short, long matters: the ping would expose leftovers of the longer packet,
    // and the second packet a stream that fails to grow again.
    for (const MessageObject& body : {MessageObject(packet), MessageObject(ping), MessageObject(packet)}) {
        // Tells the bodies apart by address, which works because MessageObject refers to the
        // caller's message. Both packet and ping must outlive the loop.
        const int id = body.Message() == &packet ? ids::TestMovePacket : ids::TestPing;
        ASSERT_TRUE(m_codec.Encode(reused, id, body, kFramed, 0, false));
        // The helper encodes the same body into a new stream, so any difference comes from reuse.
        EXPECT_EQ(ToHex(reused.stream->Bytes()), Encode(id, body));
        EXPECT_EQ(reused.stream->GetReadPos(), 0);
    }
}

}  // namespace
}  // namespace kestrow::net
