#include "net/kcp/Kcp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/net/kcp/LiveHeap.h"
#include "tests/net/kcp/SimulatedLink.h"

namespace kestrow::net::kcp {
namespace {

using testing::KcpLink;
using testing::LinkSettings;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kConv = 10;
constexpr std::uint32_t kMss = Kcp::kDefaultMtu - Kcp::kOverhead;

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A message whose bytes all depend on its index, so a swapped or corrupted one shows.
Bytes MakeMessage(std::uint32_t index, std::size_t size) {
    Bytes message(size);
    for (std::size_t i = 0; i < size; ++i) {
        message[i] = static_cast<std::uint8_t>(index * 131 + i * 7 + (i >> 8));
    }
    return message;
}

std::vector<Bytes> Drain(Kcp& kcp) {
    std::vector<Bytes> messages;
    while (const auto size = kcp.PeekSize()) {
        Bytes message(*size);
        const ReceiveResult result = kcp.Receive(message);
        EXPECT_EQ(result.status, ReceiveStatus::Ok);
        messages.push_back(std::move(message));
    }
    return messages;
}

void Collect(Kcp& kcp, std::vector<Bytes>& into) {
    for (Bytes& message : Drain(kcp)) {
        into.push_back(std::move(message));
    }
}

::testing::AssertionResult SameMessages(const std::vector<Bytes>& got, const std::vector<Bytes>& sent) {
    for (std::size_t i = 0; i < std::min(got.size(), sent.size()); ++i) {
        if (got[i] != sent[i]) {
            return ::testing::AssertionFailure() << "message " << i << " differs (" << got[i].size()
                                                 << " bytes, " << sent[i].size() << " sent)";
        }
    }
    if (got.size() != sent.size()) {
        return ::testing::AssertionFailure()
               << got.size() << " messages delivered, " << sent.size() << " sent";
    }
    return ::testing::AssertionSuccess();
}

// Test-side segment codec, written from the layout independently of the engine's.
struct Seg {
    std::uint32_t conv = kConv;
    std::uint8_t cmd = Kcp::Push;
    std::uint8_t frg = 0;
    std::uint16_t wnd = 128;
    std::uint32_t ts = 0;
    std::uint32_t sn = 0;
    std::uint32_t una = 0;
    Bytes data{};
};

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::uint32_t Get32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

Bytes Encode(std::initializer_list<Seg> segments) {
    Bytes out;
    for (const Seg& s : segments) {
        Put32(out, s.conv);
        out.push_back(s.cmd);
        out.push_back(s.frg);
        out.push_back(static_cast<std::uint8_t>(s.wnd));
        out.push_back(static_cast<std::uint8_t>(s.wnd >> 8));
        Put32(out, s.ts);
        Put32(out, s.sn);
        Put32(out, s.una);
        Put32(out, static_cast<std::uint32_t>(s.data.size()));
        out.insert(out.end(), s.data.begin(), s.data.end());
    }
    return out;
}

std::vector<Seg> Decode(const Bytes& datagram) {
    std::vector<Seg> segments;
    for (std::size_t off = 0; off + 24 <= datagram.size();) {
        const std::uint8_t* p = datagram.data() + off;
        Seg s{Get32(p),     p[4],          p[5],          static_cast<std::uint16_t>(p[6] | p[7] << 8),
              Get32(p + 8), Get32(p + 12), Get32(p + 16), {}};
        const std::uint32_t len = Get32(p + 20);
        s.data.assign(p + 24, p + 24 + len);
        segments.push_back(std::move(s));
        off += 24 + len;
    }
    return segments;
}

// One engine with the battle settings whose datagrams are kept for inspection.
struct Endpoint {
    std::vector<Bytes> sent;
    Kcp kcp{kConv, [this](std::span<const std::uint8_t> d) { sent.emplace_back(d.begin(), d.end()); }};

    explicit Endpoint(int nodelay = 1, int fastResend = 2) { kcp.SetNoDelay(nodelay, 20, fastResend, true); }

    std::vector<Seg> TakeSegments() {
        std::vector<Seg> all;
        for (const Bytes& d : sent) {
            for (Seg& s : Decode(d)) {
                all.push_back(std::move(s));
            }
        }
        sent.clear();
        return all;
    }
};

std::size_t CountCommand(const std::vector<Seg>& segments, std::uint8_t cmd) {
    return static_cast<std::size_t>(
        std::count_if(segments.begin(), segments.end(), [cmd](const Seg& s) { return s.cmd == cmd; }));
}

// ---------------------------------------------------------------- when the next update is due

// The socket's thread sleeps for DueIn: too long a wait delays a flush (and every ack and resend
// in it), zero spins the thread.
TEST(KcpSchedule, DueInIsTheTimeLeftToTheNextFlush) {
    struct Case {
        const char* name;
        std::uint32_t updatedAt;  // 0xFFFFFFFF: never updated
        std::uint32_t askedAt;
        std::uint32_t dueIn;
    };
    const Case cases[] = {
        {"never updated", 0xFFFFFFFF, 1000, 0},
        {"just flushed", 1000, 1000, 20},
        {"part of the interval gone", 1000, 1013, 7},
        {"due", 1000, 1020, 0},
        {"late", 1000, 1100, 0},
        {"across the clock's wrap", 0xFFFFFFF0, 0xFFFFFFF5, 15},
        {"the clock jumped ahead", 1000, 60000, 0},
        {"the clock went back", 1000, 990, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Endpoint e;
        if (c.updatedAt != 0xFFFFFFFF) {
            e.kcp.Update(c.updatedAt);
        }
        EXPECT_EQ(e.kcp.DueIn(c.askedAt), c.dueIn);
    }
    // After the flush that was due, the next one is an interval on.
    Endpoint e;
    e.kcp.Update(1000);
    e.kcp.Update(1020);
    EXPECT_EQ(e.kcp.DueIn(1021), 19u);
}

// ---------------------------------------------------------------- exact bytes on the wire

TEST(KcpWire, PushSegmentLayout) {
    Endpoint e;
    ASSERT_EQ(e.kcp.Send(ToBytes("abc")), SendResult::Ok);
    e.kcp.Update(0x01020304);

    const Bytes expected = {
        0x0A, 0x00, 0x00, 0x00,  // conv 10
        0x51,                    // push
        0x00,                    // last (only) fragment
        0x80, 0x00,              // free receive window 128
        0x04, 0x03, 0x02, 0x01,  // ts: the clock at sending
        0x00, 0x00, 0x00, 0x00,  // sn 0
        0x00, 0x00, 0x00, 0x00,  // una: nothing received
        0x03, 0x00, 0x00, 0x00,  // len
        'a',  'b',  'c',
    };
    ASSERT_EQ(e.sent.size(), 1u);
    EXPECT_EQ(e.sent[0], expected);
}

TEST(KcpWire, AcknowledgementPrecedesDataInOneDatagram) {
    Endpoint e;
    ASSERT_EQ(e.kcp.Input(Encode({{.ts = 0x11223344, .sn = 0, .data = ToBytes("hi")}})), InputResult::Ok);
    ASSERT_EQ(e.kcp.Send(ToBytes("x")), SendResult::Ok);
    e.kcp.Update(500);

    // One row per field: keep the formatter from folding it.
    // clang-format off
    const Bytes expected = {
        // ack of sn 0, echoing its ts; the received message now takes one slot of the window
        0x0A, 0x00, 0x00, 0x00,  // conv 10
        0x52,                    // ack
        0x00,                    // frg
        0x7F, 0x00,              // free receive window 127
        0x44, 0x33, 0x22, 0x11,  // ts of the acknowledged segment
        0x00, 0x00, 0x00, 0x00,  // sn acknowledged: 0
        0x01, 0x00, 0x00, 0x00,  // una 1: sn 0 received
        0x00, 0x00, 0x00, 0x00,  // len: no data
        // our own push, carrying una 1
        0x0A, 0x00, 0x00, 0x00,  // conv 10
        0x51,                    // push
        0x00,                    // last (only) fragment
        0x7F, 0x00,              // free receive window 127
        0xF4, 0x01, 0x00, 0x00,  // ts: the clock at sending, 500
        0x00, 0x00, 0x00, 0x00,  // sn 0
        0x01, 0x00, 0x00, 0x00,  // una 1
        0x01, 0x00, 0x00, 0x00,  // len
        'x',
    };
    // clang-format on
    ASSERT_EQ(e.sent.size(), 1u);
    EXPECT_EQ(e.sent[0], expected);
    EXPECT_TRUE(SameMessages(Drain(e.kcp), {ToBytes("hi")}));
}

TEST(KcpWire, WindowAskIsAnsweredWithTheFreeWindow) {
    Endpoint e;
    ASSERT_EQ(e.kcp.Input(Encode({{.sn = 0, .data = ToBytes("waiting")}})), InputResult::Ok);
    ASSERT_EQ(e.kcp.Input(Encode({{.cmd = Kcp::WindowAsk}})), InputResult::Ok);
    e.kcp.Update(0);

    const std::vector<Seg> segments = e.TakeSegments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].cmd, Kcp::Ack);
    EXPECT_EQ(segments[1].cmd, Kcp::WindowTell);
    EXPECT_EQ(segments[1].wnd, 127);
    EXPECT_EQ(segments[1].una, 1u);
}

// ---------------------------------------------------------------- delivery over a lossy link

struct DeliveryCase {
    const char* name;
    std::uint32_t lossPercent;
    std::uint32_t startMs = 0;
    int nodelay = 1;
    bool congestionControl = false;
};

class KcpDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(KcpDelivery, EveryMessageArrivesOnceInOrderAndIntact) {
    const DeliveryCase& c = GetParam();
    // 20..80 ms one way reorders datagrams; 5% arrive twice.
    KcpLink link({.lossPercent = c.lossPercent, .minDelayMs = 20, .maxDelayMs = 80, .duplicatePercent = 5}, 7,
                 c.startMs);
    for (Kcp* end : {&link.A(), &link.B()}) {
        end->SetNoDelay(c.nodelay, 20, c.nodelay != 0 ? 2 : 0, !c.congestionControl);
    }
    const std::size_t sizes[] = {4, 200, kMss, kMss + 1, 3 * kMss + 7, 20000, 90};
    constexpr std::uint32_t kMessages = 140;

    std::vector<Bytes> sentByA, sentByB, gotByA, gotByB;
    for (std::uint32_t elapsed = 0; elapsed < 600'000; elapsed += 5) {
        if (elapsed % 20 == 0 && sentByA.size() < kMessages) {
            const std::uint32_t i = static_cast<std::uint32_t>(sentByA.size());
            sentByA.push_back(MakeMessage(i, sizes[i % std::size(sizes)]));
            sentByB.push_back(MakeMessage(i + 1000, sizes[(i + 3) % std::size(sizes)]));
            ASSERT_EQ(link.A().Send(sentByA.back()), SendResult::Ok);
            ASSERT_EQ(link.B().Send(sentByB.back()), SendResult::Ok);
        }
        link.Step(5);
        Collect(link.B(), gotByB);
        Collect(link.A(), gotByA);
        if (gotByA.size() == kMessages && gotByB.size() == kMessages) {
            break;
        }
    }
    // Late duplicates and resends must not produce extra messages.
    for (int i = 0; i < 600; ++i) {
        link.Step(5);
        Collect(link.B(), gotByB);
        Collect(link.A(), gotByA);
    }
    EXPECT_TRUE(SameMessages(gotByB, sentByA));
    EXPECT_TRUE(SameMessages(gotByA, sentByB));
    EXPECT_EQ(link.A().PendingSegments(), 0u);
    EXPECT_EQ(link.B().PendingSegments(), 0u);
    EXPECT_FALSE(link.A().IsDead());
}

INSTANTIATE_TEST_SUITE_P(Loss, KcpDelivery,
                         ::testing::Values(DeliveryCase{"Lossless", 0}, DeliveryCase{"Loss10", 10},
                                           DeliveryCase{"Loss30", 30},
                                           // the clock wraps through 2^32 during the run
                                           DeliveryCase{"Loss10ClockWraps", 10, 0xFFFFF000u},
                                           DeliveryCase{"Loss10CongestionControl", 10, 0, 1, true},
                                           DeliveryCase{"Loss10NormalMode", 10, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- fragmentation

TEST(KcpFragments, LargeMessageCountsDownAndReassemblesOnlyWhenWhole) {
    Endpoint a;
    Endpoint b;
    const Bytes message = MakeMessage(5, 3 * kMss + 7);
    ASSERT_EQ(a.kcp.Send(message), SendResult::Ok);
    a.kcp.Update(0);

    std::vector<Bytes> datagrams = a.sent;
    std::vector<std::pair<int, std::size_t>> fragments;
    for (const Seg& s : a.TakeSegments()) {
        fragments.emplace_back(s.frg, s.data.size());
    }
    const std::vector<std::pair<int, std::size_t>> expected = {{3, kMss}, {2, kMss}, {1, kMss}, {0, 7}};
    EXPECT_EQ(fragments, expected);
    for (const Bytes& d : datagrams) {
        EXPECT_LE(d.size(), Kcp::kDefaultMtu);
    }

    // Last fragment first: nothing is complete until the first one arrives.
    for (auto it = datagrams.rbegin(); it != datagrams.rend(); ++it) {
        EXPECT_FALSE(b.kcp.PeekSize().has_value());
        ASSERT_EQ(b.kcp.Input(*it), InputResult::Ok);
    }
    ASSERT_EQ(b.kcp.PeekSize(), message.size());

    Bytes small(message.size() - 1);
    const ReceiveResult refused = b.kcp.Receive(small);
    EXPECT_EQ(refused.status, ReceiveStatus::BufferTooSmall);
    EXPECT_EQ(refused.size, message.size());
    EXPECT_TRUE(SameMessages(Drain(b.kcp), {message}));
    EXPECT_EQ(b.kcp.Receive(small).status, ReceiveStatus::NoMessage);
}

struct LargestCase {
    const char* name;
    std::uint32_t window;  // both windows of both ends; 0 keeps the defaults
    std::size_t size;
    SendResult expected;
};

class KcpLargestMessage : public ::testing::TestWithParam<LargestCase> {};

TEST_P(KcpLargestMessage, NeedsFewerFragmentsThanAStandardReceiveWindow) {
    const LargestCase& c = GetParam();
    KcpLink link({.minDelayMs = 5, .maxDelayMs = 5}, 1);
    if (c.window > 0) {
        link.A().SetWindows(c.window, c.window);
        link.B().SetWindows(c.window, c.window);
    }
    const Bytes message = MakeMessage(9, c.size);
    ASSERT_EQ(link.A().Send(message), c.expected);
    if (c.expected != SendResult::Ok) {
        EXPECT_EQ(link.A().PendingSegments(), 0u);
        return;
    }
    std::vector<Bytes> got;
    for (int i = 0; i < 2000 && got.empty(); ++i) {
        link.Step(5);
        got = Drain(link.B());
    }
    EXPECT_TRUE(SameMessages(got, {message}));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, KcpLargestMessage,
    ::testing::Values(LargestCase{"Empty", 0, 0, SendResult::Ok},
                      LargestCase{"OneFragmentShortOfTheWindow", 0, 127 * kMss, SendResult::Ok},
                      LargestCase{"AsManyFragmentsAsTheWindow", 0, 127 * kMss + 1, SendResult::TooLarge},
                      // our own wider window does not help a peer at the standard one
                      LargestCase{"WideWindowLargest", 1024, 127 * kMss, SendResult::Ok},
                      LargestCase{"WideWindowBeyond", 1024, 127 * kMss + 1, SendResult::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- bad input

TEST(KcpInput, ForeignConversationIsIgnored) {
    KcpLink link({.minDelayMs = 10, .maxDelayMs = 10}, 3, 0, kConv, kConv + 1);
    for (std::uint32_t i = 0; i < 5; ++i) {
        ASSERT_EQ(link.A().Send(MakeMessage(i, 100)), SendResult::Ok);
    }
    for (int i = 0; i < 600; ++i) {
        link.Step(5);
    }
    EXPECT_GT(link.AToB().DatagramsSent(), 0u);
    EXPECT_FALSE(link.B().PeekSize().has_value());
    EXPECT_EQ(link.BToA().DatagramsSent(), 0u) << "nothing of another conversation is acknowledged";

    // One foreign segment drops the whole datagram, including our own segment before it.
    Endpoint e;
    const Bytes mixed = Encode({{.sn = 0, .data = ToBytes("ours")}, {.conv = 99, .sn = 1}});
    EXPECT_EQ(e.kcp.Input(mixed), InputResult::BadConversation);
    e.kcp.Update(0);
    EXPECT_TRUE(e.sent.empty());
    EXPECT_FALSE(e.kcp.PeekSize().has_value());
}

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

struct BadInputCase {
    const char* name;
    Bytes datagram;  // arrives when the receiver expects sn 1 next
    InputResult expected;
};

class KcpBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(KcpBadInput, IsDroppedWithoutHarm) {
    const BadInputCase& c = GetParam();
    KcpLink link({.minDelayMs = 10, .maxDelayMs = 10}, 5);
    ASSERT_EQ(link.A().Send(MakeMessage(0, 50)), SendResult::Ok);
    for (int i = 0; i < 40; ++i)
        link.Step(5);
    ASSERT_EQ(Drain(link.B()).size(), 1u);

    EXPECT_EQ(link.B().Input(c.datagram), c.expected);

    ASSERT_EQ(link.A().Send(MakeMessage(1, 50)), SendResult::Ok);
    for (int i = 0; i < 40; ++i)
        link.Step(5);
    EXPECT_TRUE(SameMessages(Drain(link.B()), {MakeMessage(1, 50)}))
        << "the injected data must not be delivered";
    EXPECT_EQ(link.A().PendingSegments(), 0u);
}

const Bytes kEvil = Encode({{.sn = 1, .una = 0, .data = ToBytes("evil")}});

INSTANTIATE_TEST_SUITE_P(
    Datagrams, KcpBadInput,
    ::testing::Values(
        BadInputCase{"Empty", {}, InputResult::TooShort},
        BadInputCase{"OneByte", {0x0A}, InputResult::TooShort},
        BadInputCase{"ShortHead", Bytes(kEvil.begin(), kEvil.begin() + 23), InputResult::TooShort},
        BadInputCase{"LengthPastEnd", WithByte(kEvil, 20, 5), InputResult::BadLength},
        BadInputCase{"LengthHuge", WithByte(kEvil, 23, 0xFF), InputResult::BadLength},
        BadInputCase{"CommandZero", WithByte(kEvil, 4, 0), InputResult::BadCommand},
        BadInputCase{"CommandBelowPush", WithByte(kEvil, 4, 80), InputResult::BadCommand},
        BadInputCase{"CommandAboveTell", WithByte(kEvil, 4, 85), InputResult::BadCommand},
        BadInputCase{"ForeignConversation", WithByte(kEvil, 0, 11), InputResult::BadConversation},
        BadInputCase{"FragmentBeyondWindow", WithByte(kEvil, 5, 128), InputResult::BadFragment},
        // the receiver has sent nothing, so the peer cannot have received or acknowledged anything
        BadInputCase{"UnaAheadOfSent", Encode({{.sn = 1, .una = 1, .data = ToBytes("evil")}}),
                     InputResult::BadSequence},
        BadInputCase{"AckOfUnsent", Encode({{.cmd = Kcp::Ack, .sn = 0}}), InputResult::BadSequence},
        BadInputCase{"GoodSegmentThenBad",
                     Encode({{.sn = 1, .data = ToBytes("evil")}, {.cmd = 0x99, .sn = 2}}),
                     InputResult::BadCommand}),
    [](const auto& info) { return std::string(info.param.name); });

// Segments a conforming peer sends, at the edges of what our checks allow, are all taken.
struct ConformingCase {
    const char* name;
    Bytes datagram;  // arrives after sn 0 and 1 went out
    std::size_t pendingAfter;
};

class KcpConformingInput : public ::testing::TestWithParam<ConformingCase> {};

TEST_P(KcpConformingInput, IsTaken) {
    const ConformingCase& c = GetParam();
    Endpoint e;
    ASSERT_EQ(e.kcp.Send(ToBytes("zero")), SendResult::Ok);
    ASSERT_EQ(e.kcp.Send(ToBytes("one")), SendResult::Ok);
    e.kcp.Update(0);
    e.sent.clear();

    EXPECT_EQ(e.kcp.Input(c.datagram), InputResult::Ok);
    EXPECT_EQ(e.kcp.PendingSegments(), c.pendingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, KcpConformingInput,
    ::testing::Values(
        ConformingCase{"AckOfLastSent", Encode({{.cmd = Kcp::Ack, .sn = 1}}), 1},
        ConformingCase{"UnaOfEverythingSent", Encode({{.cmd = Kcp::Ack, .sn = 1, .una = 2}}), 0},
        ConformingCase{"RepeatedAckBelowUna",
                       Encode({{.cmd = Kcp::Ack, .sn = 0, .una = 1}, {.cmd = Kcp::Ack, .sn = 0, .una = 1}}),
                       1},
        ConformingCase{"AckTimestampAhead", Encode({{.cmd = Kcp::Ack, .ts = 0xFFFFFF00u, .sn = 0}}), 1},
        // window asks and tells carry whatever ts and sn the peer's last acknowledgement left
        ConformingCase{"WindowTellAnyTsAndSn",
                       Encode({{.cmd = Kcp::WindowTell, .ts = 0xDEADBEEFu, .sn = 0xFFFFFFFFu, .una = 2}}), 0},
        ConformingCase{"WindowAskAnyTsAndSn",
                       Encode({{.cmd = Kcp::WindowAsk, .ts = 0x12345678u, .sn = 0x80000000u}}), 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct WindowEdgeCase {
    const char* name;
    std::uint32_t sn;
    bool acknowledged;
};

class KcpReceiveWindowEdge : public ::testing::TestWithParam<WindowEdgeCase> {};

TEST_P(KcpReceiveWindowEdge, OnlySegmentsInsideTheWindowAreKeptAndAcknowledged) {
    const WindowEdgeCase& c = GetParam();
    Endpoint e;
    ASSERT_EQ(e.kcp.Input(Encode({{.sn = c.sn, .data = ToBytes("far")}})), InputResult::Ok);
    e.kcp.Update(0);
    const std::vector<Seg> answer = e.TakeSegments();
    EXPECT_EQ(CountCommand(answer, Kcp::Ack), c.acknowledged ? 1u : 0u);
    EXPECT_FALSE(e.kcp.PeekSize().has_value());

    ASSERT_EQ(e.kcp.Input(Encode({{.sn = 0, .data = ToBytes("first")}})), InputResult::Ok);
    EXPECT_TRUE(SameMessages(Drain(e.kcp), {ToBytes("first")}));
}

INSTANTIATE_TEST_SUITE_P(Sequence, KcpReceiveWindowEdge,
                         ::testing::Values(WindowEdgeCase{"LastInWindow", 127, true},
                                           WindowEdgeCase{"FirstBeyondWindow", 128, false},
                                           WindowEdgeCase{"HalfTheSequenceSpaceAway", 0x80000000u, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- windows

TEST(KcpWindow, FullReceiverStallsTheSenderWhichRecoversOnceDrained) {
    KcpLink link({.minDelayMs = 10, .maxDelayMs = 10}, 11);
    constexpr std::uint32_t kMessages = 400;
    std::vector<Bytes> sent;
    for (std::uint32_t i = 0; i < kMessages; ++i) {
        sent.push_back(MakeMessage(i, 100));
        ASSERT_EQ(link.A().Send(sent.back()), SendResult::Ok);
    }
    // The receiver reads nothing for 12 s.
    for (int i = 0; i < 600; ++i)
        link.Step(5);
    const std::uint64_t pushesAt3s = link.AToB().Segments(Kcp::Push);
    for (int i = 0; i < 1800; ++i)
        link.Step(5);
    EXPECT_EQ(link.AToB().Segments(Kcp::Push), pushesAt3s) << "a closed window stops all data";
    EXPECT_GT(link.A().PendingSegments(), 0u);
    EXPECT_GE(link.AToB().Segments(Kcp::WindowAsk), 1u) << "the sender probes a closed window";
    EXPECT_GE(link.BToA().Segments(Kcp::WindowTell), 1u);
    EXPECT_FALSE(link.A().IsDead());

    // Once the receiver reads, the rest follows well before the next probe would be due.
    std::vector<Bytes> got = Drain(link.B());
    EXPECT_GE(got.size(), Kcp::kDefaultReceiveWindow);
    for (int i = 0; i < 200 && got.size() < kMessages; ++i) {
        link.Step(5);
        Collect(link.B(), got);
    }
    EXPECT_TRUE(SameMessages(got, sent));
}

// Sends a full window held back go out as soon as acknowledgements open it, with the clock where
// it stands: a peer waiting for them would otherwise wait for the next interval, which a clock that
// stands still never brings. A send that merely came after the last flush waits for the next one.
TEST(KcpWindow, SendsHeldByAFullWindowGoOutWhenAcknowledgementsOpenItWithTheClockStill) {
    Endpoint sender;
    Endpoint receiver;
    sender.kcp.SetWindows(2, Kcp::kDefaultReceiveWindow);
    for (std::uint8_t i = 0; i < 4; ++i) {
        ASSERT_EQ(sender.kcp.Send(Bytes{i}), SendResult::Ok);
    }
    constexpr std::uint32_t kNow = 1000;
    sender.kcp.Update(kNow);
    const std::vector<Bytes> datagrams = sender.sent;
    const auto first = sender.TakeSegments();
    ASSERT_EQ(CountCommand(first, Kcp::Push), 2u) << "two go out, two wait for window";
    EXPECT_FALSE(sender.kcp.FlushOpenedWindow()) << "no acknowledgement yet";

    for (const Bytes& datagram : datagrams) {
        receiver.kcp.Input(datagram);
    }
    receiver.kcp.Update(kNow);
    for (const Bytes& datagram : receiver.sent) {
        sender.kcp.Input(datagram);
    }
    ASSERT_TRUE(sender.kcp.FlushOpenedWindow());
    const auto rest = sender.TakeSegments();
    ASSERT_EQ(CountCommand(rest, Kcp::Push), 2u);
    EXPECT_EQ(rest.front().sn, 2u);

    // Nothing held now: a later send keeps to the schedule.
    ASSERT_EQ(sender.kcp.Send(Bytes{9}), SendResult::Ok);
    EXPECT_FALSE(sender.kcp.FlushOpenedWindow());
    EXPECT_TRUE(sender.TakeSegments().empty());
}

TEST(KcpWindow, ClosedWindowIsProbedAfterSevenSecondsBackingOffToTwoMinutes) {
    Endpoint e;
    ASSERT_EQ(e.kcp.Send(ToBytes("sent")), SendResult::Ok);
    e.kcp.Update(0);
    ASSERT_EQ(e.kcp.Input(Encode({{.cmd = Kcp::Ack, .wnd = 0, .sn = 0, .una = 1}})), InputResult::Ok);
    ASSERT_EQ(e.kcp.Send(ToBytes("waits")), SendResult::Ok);
    e.sent.clear();

    // The flush at 20 ms first sees the closed window.
    std::vector<std::uint32_t> gaps;
    std::uint32_t last = 20;
    for (std::uint32_t now = 20; gaps.size() < 10; now += 20) {
        e.kcp.Update(now);
        for (const Seg& s : e.TakeSegments()) {
            ASSERT_EQ(s.cmd, Kcp::WindowAsk) << "no data into a closed window";
            gaps.push_back(now - last);
            last = now;
        }
    }
    // Each wait is the last one and a half, up to 120 s, taken at the next 20 ms flush.
    const std::vector<std::uint32_t> expected = {7000,  10500, 15760,  23640,  35440,
                                                 53160, 79740, 119600, 120000, 120000};
    EXPECT_EQ(gaps, expected);
}

// ---------------------------------------------------------------- retransmission

struct BackoffCase {
    const char* name;
    int nodelay;
    std::vector<std::uint32_t> firstSends;  // ms after the start at which sn 0 goes out, interval 20 ms
    std::uint32_t startMs = 0;
};

class KcpBackoff : public ::testing::TestWithParam<BackoffCase> {};

TEST_P(KcpBackoff, UnansweredSegmentIsResentWithGrowingTimeoutUntilTheLinkIsDead) {
    const BackoffCase& c = GetParam();
    Endpoint e(c.nodelay);
    ASSERT_EQ(e.kcp.Send(ToBytes("lost")), SendResult::Ok);

    std::vector<std::uint32_t> sends;
    std::uint32_t transmissions = 0;
    for (std::uint32_t elapsed = 0; elapsed < 3'000'000 && !e.kcp.IsDead(); ++elapsed) {
        e.kcp.Update(c.startMs + elapsed);
        for (const Seg& s : e.TakeSegments()) {
            ASSERT_EQ(s.cmd, Kcp::Push);
            ++transmissions;
            if (sends.size() < c.firstSends.size())
                sends.push_back(elapsed);
        }
        if (transmissions < Kcp::kDeadLinkTransmissions) {
            ASSERT_FALSE(e.kcp.IsDead());
        }
    }
    EXPECT_EQ(sends, c.firstSends);
    EXPECT_TRUE(e.kcp.IsDead());
    EXPECT_EQ(transmissions, Kcp::kDeadLinkTransmissions);
}

INSTANTIATE_TEST_SUITE_P(Modes, KcpBackoff,
                         ::testing::Values(
                             // timeout grows by half each time: 200, 300, 450, 675
                             BackoffCase{"NoDelay", 1, {0, 200, 500, 960, 1640}},
                             // the first deadline has an eighth to spare (225, due at the 240 ms
                             // flush); then the timeout doubles: 400, 800, 1600
                             BackoffCase{"Normal", 0, {0, 240, 640, 1440, 3040}},
                             // grows by half the connection's estimate (200) each time: 300, 400, 500
                             BackoffCase{"NoDelayTwo", 2, {0, 200, 500, 900, 1400}},
                             BackoffCase{"NoDelayAcrossClockWrap", 1, {0, 200, 500, 960, 1640}, 0xFFFFFF00u}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FastResendCase {
    const char* name;
    int fastResend;
    int laterAcks;  // acknowledgements of later segments, one datagram each
    bool resentEarly;
};

class KcpFastResend : public ::testing::TestWithParam<FastResendCase> {};

TEST_P(KcpFastResend, SkippedSegmentIsResentBeforeItsTimeout) {
    const FastResendCase& c = GetParam();
    Endpoint e(1, c.fastResend);
    for (const char* text : {"zero", "one", "two", "three"}) {
        ASSERT_EQ(e.kcp.Send(ToBytes(text)), SendResult::Ok);
    }
    e.kcp.Update(0);
    ASSERT_EQ(CountCommand(e.TakeSegments(), Kcp::Push), 4u);

    for (int i = 0; i < c.laterAcks; ++i) {
        const std::uint32_t sn = static_cast<std::uint32_t>(i) + 1;
        ASSERT_EQ(e.kcp.Input(Encode({{.cmd = Kcp::Ack, .sn = sn}})), InputResult::Ok);
    }
    e.kcp.Update(40);  // long before the 200 ms timeout
    std::vector<std::uint32_t> resent;
    for (const Seg& s : e.TakeSegments()) {
        resent.push_back(s.sn);
    }
    EXPECT_EQ(resent, c.resentEarly ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(Acks, KcpFastResend,
                         ::testing::Values(FastResendCase{"SkippedTwice", 2, 2, true},
                                           FastResendCase{"SkippedOnce", 2, 1, false},
                                           FastResendCase{"TurnedOff", 0, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::uint32_t> ResentPushes(Endpoint& e) {
    std::vector<std::uint32_t> sns;
    for (const Seg& s : e.TakeSegments()) {
        if (s.cmd == Kcp::Push) {
            sns.push_back(s.sn);
        }
    }
    return sns;
}

// Of the acknowledgements in one datagram, a higher sn raises the maximum only when its echoed
// send time is not earlier: here sn 3 echoes an older transmission, so only sn 0 is skipped.
TEST(KcpFastResend, AnAcknowledgementOfAnOlderTransmissionDoesNotRaiseTheMaximum) {
    Endpoint e(1, 1);
    for (const char* text : {"zero", "one", "two", "three"}) {
        ASSERT_EQ(e.kcp.Send(ToBytes(text)), SendResult::Ok);
    }
    e.kcp.Update(0);
    e.sent.clear();
    ASSERT_EQ(
        e.kcp.Input(Encode({{.cmd = Kcp::Ack, .ts = 10, .sn = 1}, {.cmd = Kcp::Ack, .ts = 5, .sn = 3}})),
        InputResult::Ok);
    e.kcp.Update(20);
    EXPECT_EQ(ResentPushes(e), std::vector<std::uint32_t>{0});
}

// A segment resent after the acknowledged one went out is still in flight, not skipped.
TEST(KcpFastResend, ASegmentResentAfterTheAcknowledgedOneWentOutIsNotSkipped) {
    Endpoint e(1, 1);
    for (const char* text : {"zero", "one", "two"}) {
        ASSERT_EQ(e.kcp.Send(ToBytes(text)), SendResult::Ok);
    }
    e.kcp.Update(0);
    e.sent.clear();
    ASSERT_EQ(e.kcp.Input(Encode({{.cmd = Kcp::Ack, .ts = 0, .sn = 1}})), InputResult::Ok);
    e.kcp.Update(20);
    ASSERT_EQ(ResentPushes(e), std::vector<std::uint32_t>{0});  // sn 0 goes out again at 20
    ASSERT_EQ(e.kcp.Input(Encode({{.cmd = Kcp::Ack, .ts = 0, .sn = 2}})), InputResult::Ok);  // sent at 0
    e.kcp.Update(40);
    EXPECT_EQ(ResentPushes(e), std::vector<std::uint32_t>{});
}

// Fast resends stop once a segment has gone out five times; its timer still resends it.
TEST(KcpFastResend, StopsAfterFiveTransmissions) {
    Endpoint e(1, 1);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(e.kcp.Send(MakeMessage(static_cast<std::uint32_t>(i), 8)), SendResult::Ok);
    }
    e.kcp.Update(0);
    e.sent.clear();
    int fastResends = 0;
    for (std::uint32_t t = 20; t <= 160; t += 20) {  // long before the 200 ms timeout
        // sn 1 acknowledged again, echoing a send time after sn 0's latest transmission
        ASSERT_EQ(e.kcp.Input(Encode({{.cmd = Kcp::Ack, .ts = t, .sn = 1}})), InputResult::Ok);
        e.kcp.Update(t);
        for (const std::uint32_t sn : ResentPushes(e)) {
            EXPECT_EQ(sn, 0u);
            ++fastResends;
        }
    }
    EXPECT_EQ(fastResends, 4) << "four resends after the first transmission";
}

// With congestion control, a flush that both times out and fast-resends halves the window once,
// from its size when the flush began.
TEST(KcpCongestion, AFlushWithATimeoutAndAFastResendHalvesTheWindowFromItsStartOnce) {
    std::vector<Bytes> sent;
    Kcp kcp(kConv, [&](std::span<const std::uint8_t> d) { sent.emplace_back(d.begin(), d.end()); });
    kcp.SetNoDelay(1, 20, 1, false);
    const auto pushes = [&] {
        std::vector<Seg> out;
        for (const Bytes& d : sent) {
            for (Seg& seg : Decode(d)) {
                if (seg.cmd == Kcp::Push) {
                    out.push_back(std::move(seg));
                }
            }
        }
        sent.clear();
        return out;
    };
    // Grow the window: every segment acknowledged in the flush after it went out.
    for (std::uint32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(kcp.Send(MakeMessage(i, 8)), SendResult::Ok);
    }
    std::uint32_t t = 0;
    for (; kcp.PendingSegments() > 0; t += 20) {
        kcp.Update(t);
        for (const Seg& seg : pushes()) {
            ASSERT_EQ(kcp.Input(Encode({{.cmd = Kcp::Ack, .ts = seg.ts, .sn = seg.sn}})), InputResult::Ok);
        }
    }
    const std::uint32_t congestionWindow = kcp.CongestionWindow();
    const std::uint32_t window = std::min(congestionWindow, Kcp::kDefaultSendWindow);  // in effect
    ASSERT_GE(window, 6u);

    // x: three segments at T, lost; y: three at T + 20, of which y1 is acknowledged.
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(kcp.Send(MakeMessage(i, 8)), SendResult::Ok);
    }
    kcp.Update(t);
    const std::vector<Seg> x = pushes();
    ASSERT_EQ(x.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(kcp.Send(MakeMessage(i, 8)), SendResult::Ok);
    }
    kcp.Update(t + 20);
    const std::vector<Seg> y = pushes();
    ASSERT_EQ(y.size(), 3u);
    ASSERT_EQ(kcp.Input(Encode({{.cmd = Kcp::Ack, .ts = y[1].ts, .sn = y[1].sn}})), InputResult::Ok);
    ASSERT_EQ(kcp.CongestionWindow(), congestionWindow);

    kcp.Update(t + 40);  // the x time out (30 ms); y0, skipped once, is fast-resent
    std::vector<std::uint32_t> resent;
    for (const Seg& seg : pushes()) {
        resent.push_back(seg.sn);
    }
    EXPECT_EQ(resent, (std::vector<std::uint32_t>{x[0].sn, x[1].sn, x[2].sn, y[0].sn}));
    EXPECT_EQ(kcp.SlowStartThreshold(), std::max(window / 2, 2u));
    EXPECT_EQ(kcp.CongestionWindow(), 1u);
}

// ---------------------------------------------------------------- floods

TEST(KcpFlood, NeitherGrowsMemoryWithoutBoundNorStallsDelivery) {
    KcpLink link({.lossPercent = 10, .minDelayMs = 20, .maxDelayMs = 40}, 13);
    testing::SplitMix rng(99);
    const Bytes payload(kMss, 0xEE);

    // A datagram of segments stuffed to the MTU: old sequence numbers (each one would ask for
    // an acknowledgement), numbers far beyond the window, and window asks. Each replay moves its
    // sequence numbers on, so no two copies are the same.
    constexpr std::uint32_t kReplays = 20;
    const auto shift = [](Bytes& d) {
        for (std::size_t off = 0; off + 24 <= d.size(); off += 24 + Get32(&d[off + 20])) {
            const std::uint32_t sn = Get32(&d[off + 12]) + 1;
            for (int i = 0; i < 4; ++i) {
                d[off + 12 + i] = static_cast<std::uint8_t>(sn >> (8 * i));
            }
        }
    };
    const auto stuffed = [&](std::uint32_t receiveNext) {
        Bytes d;
        while (d.size() + 24 <= Kcp::kDefaultMtu) {
            Seg s;
            switch (rng.Below(3)) {
                case 0:
                    s.sn = receiveNext - kReplays - rng.Below(1000);
                    break;
                case 1:
                    s.sn = receiveNext + 128 + rng.Below(1u << 30);
                    break;
                default:
                    s.cmd = Kcp::WindowAsk;
                    break;
            }
            const Bytes one = Encode({s});
            d.insert(d.end(), one.begin(), one.end());
        }
        return d;
    };

    std::vector<Bytes> sent;
    std::vector<Bytes> got;
    std::uint64_t floodBytes = 0;
    std::uint64_t largestAnswer = 0;
    std::int64_t baseline = 0;
    for (std::uint32_t elapsed = 0; elapsed < 12'000; elapsed += 5) {
        if (elapsed % 20 == 0) {
            sent.push_back(MakeMessage(static_cast<std::uint32_t>(sent.size()), 300));
            ASSERT_EQ(link.A().Send(sent.back()), SendResult::Ok);
        }
        if (elapsed == 2000) {
            baseline = testing::LiveHeapBytes();
            testing::ResetPeakHeapBytes();
        }
        if (elapsed >= 2000 && elapsed < 10'000) {
            // 60 datagrams between two steps of the clock: garbage, foreign and stuffed ones.
            const std::uint32_t receiveNext = static_cast<std::uint32_t>(got.size());
            Bytes garbage(rng.Below(1500));
            for (auto& byte : garbage) {
                byte = static_cast<std::uint8_t>(rng.Next());
            }
            Bytes flood[] = {
                garbage,
                Encode({{.conv = rng.Below(1000) + 11, .sn = receiveNext, .data = payload}}),
                stuffed(receiveNext),
            };
            for (std::uint32_t i = 0; i < kReplays; ++i) {
                for (const Bytes& d : flood) {
                    floodBytes += d.size();
                    link.B().Input(d);
                }
                shift(flood[2]);
            }
        }
        const std::uint64_t answeredBefore = link.BToA().BytesSent();
        link.Step(5);
        largestAnswer = std::max(largestAnswer, link.BToA().BytesSent() - answeredBefore);
        if (elapsed >= 2000) {
            ASSERT_LT(testing::PeakHeapBytes() - baseline, 4 << 20)
                << "after " << floodBytes << " flooded bytes";
        }
        Collect(link.B(), got);
    }
    for (int i = 0; i < 1000 && got.size() < sent.size(); ++i) {
        link.Step(5);
        Collect(link.B(), got);
    }

    EXPECT_GT(floodBytes, 100'000'000u);
    // What the receiver sends back in one flush stays small however much it was flooded with.
    EXPECT_LT(largestAnswer, 20'000u);
    EXPECT_TRUE(SameMessages(got, sent));
}

}  // namespace
}  // namespace kestrow::net::kcp
