// The battle build records travel between the servers only, inside the join and ready messages:
// both carriers decode with the records whole, so a build passed along is never lost.
#include <gtest/gtest.h>

#include <string>

#include "BattleMatch.pb.h"
#include "Team.pb.h"
#include "common/SinglePlayerJoinRequest.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::hall {
namespace {

// Fills two professions on purpose: the first sets each field that ExpectBuild reads, including
// two repeated lists, and the second sets only its id, so that an absent gun record travels as
// well.
message::SinglePlayerJoinRequest JoinWithBuild() {
    message::SinglePlayerJoinRequest join;
    auto* profession = join.add_professions();
    profession->set_professionid(3);
    profession->set_professionlevelid(12);
    profession->add_skillidlist(301);
    profession->add_skillidlist(302);
    auto* gun = profession->mutable_primarygun();
    gun->set_gunid(1001);
    gun->set_gunlevelid(5);
    gun->add_gunskillid(77);
    join.add_professions()->set_professionid(4);
    return join;
}

// The ASSERT lines stop this helper before a missing element is indexed. They return from the
// helper only, so the calling test carries on with its next message after a failure here.
void ExpectBuild(const message::SinglePlayerJoinRequest& join) {
    ASSERT_EQ(join.professions_size(), 2);
    const auto& first = join.professions(0);
    EXPECT_EQ(first.professionid(), 3);
    EXPECT_EQ(first.professionlevelid(), 12);
    EXPECT_EQ(first.skillidlist_size(), 2);
    EXPECT_EQ(first.primarygun().gunid(), 1001);
    EXPECT_EQ(first.primarygun().gunlevelid(), 5);
    ASSERT_EQ(first.primarygun().gunskillid_size(), 1);
    EXPECT_EQ(first.primarygun().gunskillid(0), 77);
    // Asks for presence, not for a value: primarygun() on a profession without one returns the
    // default message, whose zero ids would look the same as a gun that was sent empty.
    EXPECT_FALSE(join.professions(1).has_primarygun());
}

TEST(BattleBuildRecordsTest, BothCarriersDecodeTheBuildWhole) {
    message::G_C_PlayerJoinBattle joinBattle;
    *joinBattle.mutable_singleplayerbattleinfo() = JoinWithBuild();
    message::G_C_TeamPlayerReadyRequest ready;
    ready.set_isready(true);
    *ready.mutable_singleplayerjoinrequest() = JoinWithBuild();

    message::G_C_PlayerJoinBattle joinDecoded;
    ASSERT_TRUE(joinDecoded.ParseFromString(joinBattle.SerializeAsString()));
    ExpectBuild(joinDecoded.singleplayerbattleinfo());
    message::G_C_TeamPlayerReadyRequest readyDecoded;
    ASSERT_TRUE(readyDecoded.ParseFromString(ready.SerializeAsString()));
    ExpectBuild(readyDecoded.singleplayerjoinrequest());
    // Parsing succeeds even when a field number is not known to the message and keeps such bytes
    // aside. An empty set shows that the ready message recognised its own fields; nested messages
    // keep separate sets, which this line does not look into.
    EXPECT_TRUE(readyDecoded.GetReflection()->GetUnknownFields(readyDecoded).empty());
}

}  // namespace
}  // namespace kestrow::hall
