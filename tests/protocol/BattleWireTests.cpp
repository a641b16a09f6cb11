// Byte-exact encodings of the battle records and packets.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "CSP_Ping.pb.h"
#include "Math.pb.h"
#include "SCP_Ping.pb.h"
#include "SCP_SyncTime.pb.h"
#include "protocol/MessageContract.h"
#include "protocol/MessageNamespace.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::battle {
namespace {

using hall::testing::FromHex;
using hall::testing::Wire;

TEST(BattleWireVectors, IdentityRotationIsTheScalarAlone) {
    message::QuaternionMsg identity;
    identity.set_w(1.0f);
    EXPECT_EQ(Wire(identity), "25 00 00 80 3f");

    message::QuaternionMsg zero;
    ASSERT_TRUE(zero.ParseFromString(""));
    EXPECT_EQ(zero.x(), 0.0f);
    EXPECT_EQ(zero.w(), 0.0f);
}

// Not-a-number keeps its exact bits through a round trip; equality of components is by bits.
TEST(BattleWireVectors, VectorComponentsKeepTheirBits) {
    message::Vector3Msg v;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    v.set_x(nan);
    v.set_y(-2.5f);
    message::Vector3Msg back;
    ASSERT_TRUE(back.ParseFromString(v.SerializeAsString()));
    EXPECT_TRUE(BitwiseEquals(v, back));
    EXPECT_TRUE(std::isnan(back.x()));

    // Bit equality tells negative zero from zero.
    message::Vector3Msg negativeZero;
    negativeZero.set_x(-0.0f);
    EXPECT_FALSE(BitwiseEquals(negativeZero, message::Vector3Msg{}));
}

TEST(BattleWireVectors, PingAndClockPackets) {
    message::CSP_Ping probe;
    probe.set_frame(300);
    EXPECT_EQ(Wire(probe), "10 ac 02");
    message::CSP_Ping report;
    report.set_ping(39);
    EXPECT_EQ(Wire(report), "08 27");

    message::SCP_Ping echo;
    ASSERT_TRUE(echo.ParseFromString(FromHex("08 07 10 32 18 ac 02")));
    EXPECT_EQ(echo.playeruid(), 7);
    EXPECT_EQ(echo.ping(), 50);
    EXPECT_EQ(echo.frame(), 300);

    message::SCP_SyncTime answer;
    ASSERT_TRUE(answer.ParseFromString(FromHex("0d 00 00 c8 42 15 00 00 20 41 1d 9a 99 99 3f")));
    EXPECT_EQ(answer.clienttime(), 100.0f);
    EXPECT_EQ(answer.servertime(), 10.0f);
    EXPECT_EQ(answer.delaytime(), 1.2f);
}

}  // namespace
}  // namespace kestrow::protocol::battle
