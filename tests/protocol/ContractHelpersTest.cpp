// Equality with bitwise floats, the hash that goes with it, and the diagnostic text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "TestMovePacket.pb.h"
#include "protocol/MessageContract.h"

namespace {

using kestrow::protocol::BitwiseEquals;
using kestrow::protocol::ContractHash;
using kestrow::testing::TestMoveEntry;
using kestrow::testing::TestMovePacket;
using kestrow::testing::TestWayPoint;

float FloatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

struct EqualityCase {
    const char* name;
    void (*left)(TestMovePacket&);
    void (*right)(TestMovePacket&);
    bool equal;
};

const EqualityCase kCases[] = {
    {"both new", [](TestMovePacket&) {}, [](TestMovePacket&) {}, true},
    {"-0.0 differs from 0.0", [](TestMovePacket& m) { m.add_moveinfolist()->set_rotation(0.0f); },
     [](TestMovePacket& m) { m.add_moveinfolist()->set_rotation(-0.0f); }, false},
    {"same NaN bits are equal",
     [](TestMovePacket& m) { m.add_moveinfolist()->set_rotation(FloatFromBits(0x7fc00001)); },
     [](TestMovePacket& m) { m.add_moveinfolist()->set_rotation(FloatFromBits(0x7fc00001)); }, true},
    {"different NaN bits differ",
     [](TestMovePacket& m) { m.add_moveinfolist()->set_rotation(FloatFromBits(0x7fc00001)); },
     [](TestMovePacket& m) { m.add_moveinfolist()->set_rotation(FloatFromBits(0x7fc00002)); }, false},
    {"absent sub-message differs from present empty one", [](TestMovePacket& m) { m.add_moveinfolist(); },
     [](TestMovePacket& m) { m.add_moveinfolist()->mutable_position(); }, false},
    {"list order matters",
     [](TestMovePacket& m) {
         m.add_moveinfolist()->set_playerid(1);
         m.add_moveinfolist()->set_playerid(2);
     },
     [](TestMovePacket& m) {
         m.add_moveinfolist()->set_playerid(2);
         m.add_moveinfolist()->set_playerid(1);
     },
     false},
    {"unknown fields take part", [](TestMovePacket& m) { m.add_moveinfolist()->set_playerid(1); },
     [](TestMovePacket& m) {
         m.add_moveinfolist()->set_playerid(1);
         m.mutable_moveinfolist(0)
             ->GetReflection()
             ->MutableUnknownFields(m.mutable_moveinfolist(0))
             ->AddVarint(20, 1);
     },
     false},
};

TEST(ContractEquality, CasesAndHashesAgree) {
    for (const auto& c : kCases) {
        TestMovePacket a;
        TestMovePacket b;
        c.left(a);
        c.right(b);
        EXPECT_EQ(BitwiseEquals(a, b), c.equal) << c.name;
        EXPECT_EQ(BitwiseEquals(b, a), c.equal) << c.name;
        if (c.equal) {
            EXPECT_EQ(ContractHash(a), ContractHash(b)) << c.name;
        }
    }
}

TEST(ContractEquality, DifferentTypesNeverEqual) {
    TestMovePacket packet;
    TestMoveEntry entry;
    EXPECT_FALSE(BitwiseEquals(packet, entry));
}

TEST(ContractEquality, MapsCompareAsSetsOfPairs) {
    TestWayPoint a;
    (*a.mutable_values())["x"] = 1.0f;
    (*a.mutable_values())["y"] = 2.0f;
    TestWayPoint b;
    ASSERT_TRUE(b.ParseFromString(a.SerializeAsString()));
    EXPECT_TRUE(BitwiseEquals(a, b));
    EXPECT_EQ(ContractHash(a), ContractHash(b));
    (*b.mutable_values())["y"] = -0.0f;
    EXPECT_FALSE(BitwiseEquals(a, b));
}

TEST(ContractHashing, SeparatesCommonDifferences) {
    TestMovePacket empty;
    TestMovePacket one;
    one.add_moveinfolist();
    TestMovePacket swapped;
    swapped.add_moveinfolist()->set_playerid(2);
    swapped.mutable_moveinfolist(0)->set_actmark(1);
    TestMovePacket plain;
    plain.add_moveinfolist()->set_playerid(1);
    plain.mutable_moveinfolist(0)->set_actmark(2);
    EXPECT_NE(ContractHash(empty), ContractHash(one));
    EXPECT_NE(ContractHash(swapped), ContractHash(plain));
}

TEST(ContractText, IsTheJsonRendering) {
    TestMovePacket packet;
    auto* entry = packet.add_moveinfolist();
    entry->set_playerid(3);
    entry->mutable_position()->set_x(1.5f);
    EXPECT_EQ(kestrow::protocol::ToString(packet),
              R"({"moveInfoList":[{"playerId":3,"position":{"x":1.5}}]})");
    EXPECT_EQ(kestrow::protocol::ToString(TestMovePacket()), "{}");
}

}  // namespace
