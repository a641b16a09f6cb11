// The loopback gateway's "spare-guns" snapshot: the fixture's arsenal with a gun ready for its
// stage-up and spare guns of its stage to spend on it, served only to the runs that ask for it so
// the fixture's own gun counts stay as they are.
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {

void HallTestServer::AddSpareGuns(message::SyncInfoReply& snapshot) {
    using Spare = SpareGunsFixture;
    // The rifle of the sample tables: its first stage ends at level 3, whose exp the gun has.
    for (const auto& [uid, level] :
         {std::pair{Spare::kStageUpGun, 3}, {Spare::kLevelTwoRifle, 2}, {Spare::kLevelOneRifle, 1}}) {
        auto* gun = snapshot.add_guninfo();
        gun->set_uniqueid(uid);
        gun->set_gunid(101);
        gun->set_gunlevel(level);
        gun->set_gunpromotelevel(1);
        gun->set_gunpartslotnum(3);
        gun->set_exp(uid == Spare::kStageUpGun ? 100 : 0);
    }
}

}  // namespace kestrow::testing
