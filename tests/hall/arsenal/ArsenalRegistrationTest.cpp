// The login's registration of the arsenal: each login's gun and profession proxies take the
// snapshot's steps and, in developer builds, the cheat reply's guns and professions through the
// own account; a proxy of an earlier login is never reached.
#include <gtest/gtest.h>

#include "Common.pb.h"
#include "shell/HallProxies.h"
#include "tests/hall/arsenal/ArsenalRig.h"

namespace kestrow::hall::testing {
namespace {

class ArsenalRegistrationTest : public ::testing::Test, protected ArsenalRig {};

TEST_F(ArsenalRegistrationTest, EachLoginsProxiesTakeTheSnapshotAndTheCheatReply) {
    for (int login = 0; login < 2; ++login) {
        app::RegisterHallProxies(*facade, Manager().states());
        message::SyncInfoReply snapshot;
        *snapshot.add_gunpartinfo() = PartRecord(501 + login, 50);
        *snapshot.add_guninfo() = GunRecord(11, 3);
        *snapshot.add_professioninfo() = ProfessionRecord(2, 1);
        Snapshot(snapshot);
        // Both of the gun proxy's steps reach this login's proxy through its hub.
        EXPECT_NE(Guns().GetGunPartData(501 + login), nullptr) << login;
        EXPECT_NE(Guns().GetData(11), nullptr) << login;
        EXPECT_FALSE(Professions().GetData(2)->isLocked()) << login;

#if KESTROW_DEVELOPER_TOOLS
        message::CheatReply cheat;
        *cheat.add_guninfo() = GunRecord(30 + login, 4);
        *cheat.add_professioninfo() = ProfessionRecord(3, 2);
        Account().OnCheatReply(cheat);
        EXPECT_EQ(Guns().GetData(30 + login)->level(), 4) << login;
        if (login == 1) {
            EXPECT_EQ(Guns().GetData(30), nullptr) << "a new login starts afresh";
        }
        EXPECT_FALSE(Professions().GetData(3)->isLocked()) << login;
#endif
    }
}

}  // namespace
}  // namespace kestrow::hall::testing
