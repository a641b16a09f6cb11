// Network streams and the process-wide stream pool.
#include <gtest/gtest.h>

#include <vector>

#include "net/stream/NetMsgStreamPool.h"
#include "tests/net/codec/CodecTestSupport.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::net {
namespace {

using testing::FromHex;
using testing::ToHex;

TEST(NetStream, IntegersInBothByteOrders) {
    // The constructor flag picks the byte order: false puts the lowest byte first, true the
    // highest.
    NetStream little(false);
    little.WriteInt(0x01020304, 4);
    little.WriteInt(6, 2);
    EXPECT_EQ(ToHex(little.Bytes()), "04 03 02 01 06 00");
    NetStream big(true);
    big.WriteInt(0x01020304, 4);
    EXPECT_EQ(ToHex(big.Bytes()), "01 02 03 04");

    NetStream in(false);
    in.Add(FromHex("ff ff 01 02 03"));
    EXPECT_EQ(in.ReadInt(2), 65535);  // no sign extension
    EXPECT_EQ(in.ReadInt(4), -1);     // three bytes left: no read, no move
    EXPECT_EQ(in.GetReadPos(), 2);
    // Reading 01 02 03 from position 2 gives 0x030201 only if the refused four-byte read consumed
    // nothing.
    EXPECT_EQ(in.ReadInt(3), 0x030201);
}

TEST(NetStream, TrimEndAndSubStreams) {
    NetStream s(false);
    s.Add(FromHex("01 02 03 04 05"));
    s.ReadSeek(2);
    // Trim drops the two leading bytes but does not rebase the read position, so 2 now points at
    // 05 instead of 03. Code that trims has to seek again before it reads on.
    s.Trim(2);
    EXPECT_EQ(ToHex(s.Bytes()), "03 04 05");
    EXPECT_EQ(s.GetReadPos(), 2);  // left as it was

    // Seeks are absolute: with three bytes left, position 3 is the end and 4 is one past it.
    s.ReadSeek(3);
    EXPECT_FALSE(s.IsEOF());  // at the end is not beyond it
    s.ReadSeek(4);
    EXPECT_TRUE(s.IsEOF());

    s.ReadSeek(1);
    NetMsgStreamPoolProvider streams;
    // From position 1 only two bytes remain, so a request for five yields no stream. The two-byte
    // read that follows still starts at 04, so the refusal moved nothing.
    EXPECT_EQ(s.ReadStream(5, streams), nullptr);
    auto part = s.ReadStream(2, streams);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(ToHex(part->Bytes()), "04 05");
    EXPECT_EQ(part->GetReadPos(), 0);
    EXPECT_FALSE(part->IsBigEndian());
    EXPECT_EQ(s.GetReadPos(), 3);
    streams.ReleaseStream(std::move(part), true);
}

TEST(NetMsgStreamPool, ReleasedStreamsComeBackClearedAndForeignOnesAreNotTakenIn) {
    NetMsgStreamPool pool;
    auto in = pool.GetInputStream();
    // The raw address is kept because the release moves ownership away; comparing it later shows
    // that the same object was handed out again.
    NetStream* first = in.get();
    in->SetBigEndian(false);
    in->Add(FromHex("01 02"));
    in->ReadSeek(1);
    pool.ReleaseInputStream(std::move(in));
    auto again = pool.GetInputStream();
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->GetLength(), 0u);
    EXPECT_EQ(again->GetReadPos(), 0);
    EXPECT_FALSE(again->IsBigEndian());  // the byte order is kept

    // The one accepted stream is still checked out as `again`, so the idle count stays 0 unless
    // one of these three releases is wrongly taken in.
    pool.ReleaseInputStream(pool.GetOutputStream());  // wrong kind
    pool.ReleaseInputStream(std::make_unique<NetStream>());
    pool.ReleaseInputStream(nullptr);
    EXPECT_EQ(pool.IdleInputStreams(), 0u);
    pool.ReleaseInputStream(std::move(again));
    EXPECT_EQ(pool.IdleInputStreams(), 1u);
}

TEST(NetMsgStreamPool, AReleasedStreamKeepsOrdinaryStorageButGivesUpAHugeOne) {
    NetMsgStreamPool pool;
    for (const std::size_t size : {std::size_t{4096}, std::size_t{2} * 1024 * 1024}) {
        SCOPED_TRACE(size);
        auto stream = pool.GetInputStream();
        const std::vector<std::uint8_t> bytes(size, 0x5A);
        stream->Add(bytes.data(), bytes.size());
        pool.ReleaseInputStream(std::move(stream));
        auto again = pool.GetInputStream();
        EXPECT_EQ(again->GetLength(), 0u);
        if (size <= NetMsgStreamPool::kMaxPooledStreamBytes) {
            EXPECT_GE(again->Capacity(), size) << "kept for reuse";
        } else {
            // This bound holds whether the pool shrinks the oversized stream or replaces it with a
            // new one.
            EXPECT_LE(again->Capacity(), NetMsgStreamPool::kMaxPooledStreamBytes);
        }
        pool.ReleaseInputStream(std::move(again));
    }
}

// Frames a little longer than any before them, as the move frames of a battle are, through one
// pooled stream: its first buffer takes them all.
TEST(NetMsgStreamPool, AStreamTakesSlowlyGrowingFramesWithoutGrowingEachTime) {
    NetMsgStreamPool pool;
    // Puts one idle stream in the pool before counting starts, so creating it is not charged to
    // the loop. The source bytes are allocated ahead of the counter for the same reason.
    pool.ReleaseOutputStream(pool.GetOutputStream());
    const std::vector<std::uint8_t> bytes(200, 0x5A);
    kestrow::testing::AllocationCounter allocations;
    for (std::size_t size = 40; size <= 200; ++size) {
        auto stream = pool.GetOutputStream();
        stream->Add(bytes.data(), size);
        pool.ReleaseOutputStream(std::move(stream));
    }
    // The loop makes 161 rounds, from 40 to 200 bytes. One allocation in total means that the
    // first buffer already holds 200 bytes, that clearing keeps it, and that taking and returning
    // a stream allocates nothing.
    EXPECT_LE(allocations.Count(), 1);
}

TEST(NetMsgStreamPoolProvider, InstallingAPoolClearsThePreviousOne) {
    NetMsgStreamPoolProvider streams;
    auto first = std::make_shared<NetMsgStreamPool>();
    streams.SetPool(first);
    // Leaves an idle stream in the first pool, so that there is something to clear when it is
    // replaced.
    streams.ReleaseStream(streams.GetStream(true), true);
    EXPECT_EQ(first->IdleInputStreams(), 1u);
    auto second = std::make_shared<NetMsgStreamPool>();
    streams.SetPool(second);
    // The test's own shared pointer keeps the replaced pool alive to be inspected here.
    EXPECT_EQ(first->IdleInputStreams(), 0u);
    EXPECT_EQ(streams.Pool(), second);
}

}  // namespace
}  // namespace kestrow::net
