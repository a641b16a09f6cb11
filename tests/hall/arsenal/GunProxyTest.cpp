// The gun proxy over a scripted gateway: the gun order, the snapshot's parts and guns, the
// account's gains of guns, the level-up, decompose and part replies with their events, the
// fragment count it sends, and refused requests.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Gun.pb.h"
#include "SyncInfo.pb.h"
#include "app/ui/Toast.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "tests/data/AccountFakes.h"
#include "tests/hall/arsenal/ArsenalRig.h"

namespace kestrow::hall::testing {
namespace {

using Trace = std::vector<std::string>;

// Each test stages state, calls the proxy, plays the server's reply through the rig and then
// compares the whole trace of events. The comparison is exact, so an extra, missing or reordered
// event fails the test. The trace, the log, the gateway and the proxies come from the rig, and the
// tests clear the trace between steps.
class GunProxyTest : public ::testing::Test, protected ArsenalRig {
protected:
    // Guns 11 (level 9), 12 (level 5) and 13 (level 6, part 501 installed); parts 501 and 502.
    void Fill() {
        // Gun 13 names part 501 as installed, so the same snapshot carries the part's own record
        // as well.
        message::SyncInfoReply snapshot;
        *snapshot.add_gunpartinfo() = PartRecord(501, 50);
        *snapshot.add_gunpartinfo() = PartRecord(502, 60);
        *snapshot.add_guninfo() = GunRecord(11, 9);
        *snapshot.add_guninfo() = GunRecord(12, 5);
        *snapshot.add_guninfo() = GunRecord(13, 6, 0, 1, {501});
        Snapshot(snapshot);
        // Whatever filling announces is dropped here, so a test's trace begins with its own first
        // action.
        trace.clear();
    }
    // Keeps the order of the input, so comparing the result checks the sorting as well as which
    // guns are present.
    std::vector<std::int64_t> Uids(const std::vector<const data::GunData*>& guns) {
        std::vector<std::int64_t> uids;
        for (const auto* gun : guns) {
            uids.push_back(gun->uid());
        }
        return uids;
    }
};

// Checks the comparison alone, on plain facts. In most rows the criteria after the one named
// favour the other gun, so the row passes only if the named one is looked at first.
TEST(GunOrderTest, CarriedGunsLeadThenQualityStageLevelPowerAndShowOrder) {
    // Carrier 0 stands for a spare gun. The first field is null in each row, so the answer has to
    // come from the numbers alone.
    auto facts = [](std::int32_t carrier, bool primary, std::int32_t quality, std::int32_t stage,
                    std::int32_t level, float power, std::int32_t showOrder) {
        return GunSortFacts{nullptr, carrier, primary, quality, stage, level, power, showOrder};
    };
    struct Case {
        const char* what;
        GunSortFacts a, b;
        bool aFirst;
    };
    // In the quality row 3 beats 2 although the other gun has the higher stage, level and power
    // and the lower show order. In the row of about equal powers, 1000.0005 and 1000 are different
    // floats, so a plain comparison would put the first gun ahead; with the powers taken as equal,
    // show order 4 goes before 5 and the expected answer is false.
    const Case cases[] = {
        {"carried before a better spare", facts(2, false, 1, 1, 1, 1, 9), facts(0, false, 5, 5, 5, 9000, 1),
         true},
        {"by the carrier's id", facts(1, false, 1, 1, 1, 1, 9), facts(2, true, 1, 1, 1, 1, 1), true},
        {"primary first", facts(1, true, 1, 1, 1, 1, 9), facts(1, false, 1, 1, 1, 1, 1), true},
        {"same slot is a tie", facts(1, true, 1, 1, 1, 1, 1), facts(1, true, 3, 3, 3, 99, 9), false},
        {"quality", facts(0, false, 3, 1, 1, 1, 9), facts(0, false, 2, 9, 9, 99, 1), true},
        {"stage", facts(0, false, 2, 3, 1, 1, 9), facts(0, false, 2, 2, 9, 99, 1), true},
        {"level", facts(0, false, 2, 2, 7, 1, 9), facts(0, false, 2, 2, 6, 99, 1), true},
        {"about equal powers fall to show order", facts(0, false, 2, 2, 6, 1000.0005f, 5),
         facts(0, false, 2, 2, 6, 1000.0f, 4), false},
        {"powers apart decide", facts(0, false, 2, 2, 6, 1000.0f, 9), facts(0, false, 2, 2, 6, 900.0f, 1),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GunOrderBefore(c.a, c.b), c.aFirst) << c.what;
        // Two guns that each came before the other would break the strict ordering that a sort
        // relies on.
        EXPECT_FALSE(GunOrderBefore(c.a, c.b) && GunOrderBefore(c.b, c.a)) << c.what;
    }
}

TEST_F(GunProxyTest, SortPutsEachProfessionsGunsFirstAndQueriesReadTheMap) {
    Fill();
    // Profession 2 carries gun 12 as its secondary, profession 1 gun 11 as its primary; gun 13
    // is a spare of a higher quality.
    google::protobuf::RepeatedPtrField<message::ProfessionInfo> records;
    *records.Add() = ProfessionRecord(2, 1, 0, 12);
    *records.Add() = ProfessionRecord(1, 1, 11, 0);
    // Profession 2 is recorded before profession 1 on purpose: guns 11 and 12 can then come out in
    // that order only by the carrier's id, not by the order of arrival.
    Professions().UpdateData(records);
    // Part 501 has to be named again, because a gun's record replaces its list of parts; without
    // it the part queries below would find nothing on gun 13.
    Guns().UpdateData(GunRecord(13, 6, 0, 3, {501}));

    EXPECT_EQ(Uids(Guns().GetAllSorted()), (std::vector<std::int64_t>{11, 12, 13}));
    // Gun 12 is at exactly level 5 and is left out, so the bound is exclusive: levels 9 and 6
    // pass.
    EXPECT_EQ(Uids(Guns().GetAllWithGunLevel(5)), (std::vector<std::int64_t>{11, 13}));
    // This query takes the part's id, 50, and not the uid, 501, of the installed part.
    EXPECT_EQ(Uids(Guns().GetAllGunsInlayPart(50)), (std::vector<std::int64_t>{13}));
    // The pointers are compared, so the equipped part must be the very object held in the part map
    // and not a copy.
    EXPECT_EQ(Guns().GetRealEquipPart(13, 50), Guns().GetGunPartData(501).get());
    EXPECT_EQ(Guns().GetRealEquipPart(11, 50), nullptr);
    EXPECT_NE(Guns().GetPartTypeData(2), nullptr);
    EXPECT_EQ(Guns().GetGunPartTypes().size(), 2u);
}

// Guns and parts follow different rules here: guns are merged into what is held, while the set of
// parts is built anew. Code that keeps a gun pointer across a snapshot relies on the first rule.
TEST_F(GunProxyTest, ASnapshotKeepsGunsItLacksAndReplacesEveryPart) {
    Fill();
    const data::GunData* kept = Guns().GetData(11);
    // Holding on to the old part keeps its address from being reused, so the later check for a
    // different object means something.
    const auto oldPart = Guns().GetGunPartData(501);

    message::SyncInfoReply snapshot;
    *snapshot.add_gunpartinfo() = PartRecord(501, 50, 2);
    *snapshot.add_guninfo() = GunRecord(11, 8);
    *snapshot.add_guninfo() = GunRecord(11, 10);  // twice: the later holds
    Snapshot(snapshot);
    // The repeated uid is reported once, yet both records are applied in turn: level 9 ends at 10,
    // not at 8.
    EXPECT_EQ(log().CountContaining("uid 11 comes twice"), 1u);

    EXPECT_EQ(Guns().GetData(11), kept) << "guns are updated in place";
    EXPECT_EQ(kept->level(), 10);
    EXPECT_NE(Guns().GetData(12), nullptr) << "a gun missing from the snapshot stays";
    EXPECT_EQ(Guns().GetGunPartData(502), nullptr) << "a part missing from the snapshot goes";
    EXPECT_NE(Guns().GetGunPartData(501), oldPart) << "parts are new objects";
    EXPECT_EQ(Guns().GetGunPartData(501)->level(), 2);
}

// Gains and costs reach the gun proxy through the account. One entry that cannot be applied is
// logged and skipped, and the rest of the batch still goes through.
TEST_F(GunProxyTest, GainedGunsAndPartsArriveOnceAndACostRemovesTheGun) {
    Fill();
    google::protobuf::RepeatedPtrField<message::GainModel> gains;
    *gains.Add() = Goods(data::GoodsType::GUN, 900, 1, 21);
    *gains.Add() = Goods(data::GoodsType::GUN, 900, 1, 11);  // already held
    *gains.Add() = Goods(data::GoodsType::GUN_PART, 60, 1, 503);
    Account().Gain(gains);
    // One gun event covers the batch of three gains, and it comes before the account's own event.
    EXPECT_EQ(trace, (Trace{"Gun.InfoUpdate", "HallPlayer.InfoUpdate"}));
    EXPECT_EQ(Guns().GetData(21)->level(), 2);
    EXPECT_EQ(Guns().GetData(21)->partSlotCount(), 2);
    EXPECT_EQ(Guns().GetData(11)->level(), 9) << "the held gun is left untouched";
    EXPECT_EQ(log().CountContaining("Duplicated gun uid: 11 and outputID: 900"), 1u);
    EXPECT_EQ(Guns().GetGunPartData(503)->id(), 60);

    trace.clear();
    google::protobuf::RepeatedPtrField<message::GainModel> costs;
    *costs.Add() = Goods(data::GoodsType::GUN, 900, 1, 21);
    *costs.Add() = Goods(data::GoodsType::GUN, 900, 1, 99);  // not held
    Account().Cost(costs);
    // The gun that is not held adds no event of its own and does not hold back the removal of gun
    // 21.
    EXPECT_EQ(trace, (Trace{"Gun.InfoUpdate", "HallPlayer.InfoUpdate"}));
    EXPECT_EQ(Guns().GetData(21), nullptr);
    EXPECT_EQ(log().CountContaining("Remove Gun is null with uid: 99"), 1u);
}

// The reply drives the whole sequence: the account's event for the cost comes first, then the
// gun's events, and the notice of the maximum only when the new record sits at the end of its
// stage with full experience.
TEST_F(GunProxyTest, ALevelUpToTheStagesEndAnnouncesInOrderAndSpendsTheCards) {
    Fill();
    // The test keeps its own pointer to the holder so that it can read the remaining cards after
    // the reply.
    auto cards = std::make_shared<data::testing::FakeItemHolder>();
    cards->items[11] = data::GoodsFactory::Create<data::ItemData>(11, 5);
    data::SetItemHolder(cards);

    Guns().LevelUp(11, 11, 2);
    const auto request = BodyOf<message::GunUpgradeRequest>(*Gateway().Last(ids::GunUpgradeRequest));
    EXPECT_EQ(request.uniqueid(), 11);
    EXPECT_EQ(request.costexpid(), 11);
    EXPECT_EQ(request.costexpcount(), 2);

    message::GunUpgradeReply reply;
    *reply.mutable_curguninfo() = GunRecord(11, 10, 100);  // the last level of stage 1, exp full
    *reply.add_costs() = Goods(data::GoodsType::ITEM, 11, 2);
    Answer(ids::GunUpgradeRequest, ids::GunUpgradeReply, reply);
    // The order is part of the check: the account's event comes first and the tutorial's event
    // last, after the notice of the maximum.
    EXPECT_EQ(trace, (Trace{"HallPlayer.InfoUpdate", "Gun.InfoUpdate", "Gun.Refresh", "LevelUpMax 11",
                            "Tutorial.Gun_Level_Equip"}));
    EXPECT_EQ(Guns().GetData(11)->level(), 10);
    // Five cards less the two in the reply's cost leave three.
    EXPECT_EQ(cards->items[11]->amount(), 3);

    // Mid-stage: no maximum.
    trace.clear();
    Guns().LevelUp(12, 11, 1);
    // Only the gun's record is replaced. The cost of two cards stays in the reused reply, so the
    // account's event is expected again although this request asked for one card.
    reply.mutable_curguninfo()->CopyFrom(GunRecord(12, 6, 0));
    Answer(ids::GunUpgradeRequest, ids::GunUpgradeReply, reply);
    EXPECT_EQ(trace,
              (Trace{"HallPlayer.InfoUpdate", "Gun.InfoUpdate", "Gun.Refresh", "Tutorial.Gun_Level_Equip"}));
}

// The request itself must not change the gun, since both kinds of failure leave it at level 9.
TEST_F(GunProxyTest, ARefusedOrEmptyReplyChangesNothing) {
    Fill();
    Guns().LevelUp(11, 11, 2);
    Refuse(ids::GunUpgradeRequest);
    Guns().LevelUp(11, 11, 2);
    // A default reply has no gun record set, which is different from a record full of zeros; it is
    // logged and dropped before anything is announced.
    Answer(ids::GunUpgradeRequest, ids::GunUpgradeReply, message::GunUpgradeReply());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Guns().GetData(11)->level(), 9);
    // The refusal before it adds no such line, so the count stays at one.
    EXPECT_EQ(log().CountContaining("a level-up reply without the gun's record"), 1u);
}

TEST_F(GunProxyTest, DecomposeRemovesEachNamedGunThenAnnouncesOnce) {
    Fill();
    // Adding the gun directly can announce it, so the trace is cleared again before the request.
    Guns().AddGun(14, 900, {});
    trace.clear();
    const std::int64_t uids[] = {11, 12, 14};
    Guns().Decompose(uids);
    EXPECT_EQ(
        BodyOf<message::GunDecomposeRequest>(*Gateway().Last(ids::GunDecomposeRequest)).uniqueids_size(), 3);

    message::GunDecomposeReply reply;
    // The removal follows the uids in the reply, so the server's answer decides which guns go. The
    // unknown 98 must be passed over without an event.
    for (const std::int64_t uid : {11, 12, 14, 98}) {  // 98 is not held
        reply.add_gununiqueid(uid);
    }
    *reply.add_gains() = Goods(data::GoodsType::CURRENCY, 1, 40);
    *reply.add_gains() = Goods(data::GoodsType::ITEM, 12, 3);
    *reply.add_changedparts() = PartRecord(501, 50, 2);
    *reply.add_changedparts() = PartRecord(999, 50, 2);  // not held: ignored
    // What the guns gave is shown in the toast, one line a gain (its templates never load here).
    auto& toast = engine::GameObject::Create("Toast").AddComponent<app::Toast>();
    // The toast has to exist before the reply is played, because the gains are shown while the
    // reply is handled.
    Answer(ids::GunDecomposeRequest, ids::GunDecomposeReply, reply);
    EXPECT_EQ(toast.queued(), 2u);
    // The three gun events match the held guns 11, 12 and 14. The account's event for the gains
    // comes before them and the closing event comes once, after the last removal.
    EXPECT_EQ(trace, (Trace{"HallPlayer.InfoUpdate", "Gun.InfoUpdate", "Gun.InfoUpdate", "Gun.InfoUpdate",
                            "Gun.Decompose"}));
    // Four guns less three leave only gun 13.
    EXPECT_EQ(Guns().guns().size(), 1u);
    EXPECT_EQ(Guns().GetGunPartData(501)->level(), 2);
    EXPECT_EQ(Guns().GetGunPartData(999), nullptr);
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::FUND), 40);
}

TEST_F(GunProxyTest, PartRepliesUpdateTheGunAndThePartThenAnnounce) {
    Fill();
    Guns().GunPartUninstallRequest(13, 501);
    message::GunPartUninstallReply uninstall;
    *uninstall.mutable_guninfo() = GunRecord(13, 6);
    *uninstall.mutable_uninstallgunpartinfo() = PartRecord(501, 50, 2);
    Answer(ids::GunPartUninstallRequest, ids::GunPartUninstallReply, uninstall);
    EXPECT_EQ(trace, (Trace{"Gun.InfoUpdate", "HallPlayer.InfoUpdate", "HallPlayer.InfoUpdate",
                            "Gun.InfoUpdateGunPart", "Gun.PartUninstall"}));
    // The returned record names no parts, which empties the gun's list. The part itself stays in
    // the map and takes the level from the reply.
    EXPECT_TRUE(Guns().GetData(13)->partUIDs().empty());
    EXPECT_EQ(Guns().GetGunPartData(501)->level(), 2);

    trace.clear();
    // The proxy sends the part's uid as given, even though it holds no part 777.
    Guns().GunPartUpgradeRequest(13, 777);
    const auto upgrade = BodyOf<message::GunPartUpgradeRequest>(*Gateway().Last(ids::GunPartUpgradeRequest));
    EXPECT_EQ(upgrade.gunuid(), 13);
    EXPECT_EQ(upgrade.gunpartuid(), 777);
    message::GunPartUpgradeReply upgraded;
    *upgraded.mutable_gunpartinfo() = PartRecord(777, 50, 2);  // not held: only the event
    Answer(ids::GunPartUpgradeRequest, ids::GunPartUpgradeReply, upgraded);
    EXPECT_EQ(trace, (Trace{"HallPlayer.InfoUpdate", "Gun.InfoUpdateGunPartUpgrade"}));
    // A reply for an unknown part does not add it to the map.
    EXPECT_EQ(Guns().GetGunPartData(777), nullptr);
}

TEST_F(GunProxyTest, TheFragmentCountIsClampedToWhatIsOwnedAndToTheField) {
    // Two to the power 40 does not fit the request's 32-bit count, so it tests the upper limit of
    // the field.
    constexpr std::int64_t kBig = std::int64_t{1} << 40;
    struct Case {
        std::int64_t count;
        std::int64_t owned;
        std::optional<std::int32_t> sent;  // none: nothing sent
    };
    // The count is limited first by what is owned and then by the field, and a result of zero or
    // less sends nothing. Asking for 4294967299 with 10 owned sends 10, and asking for 4 with none
    // owned sends nothing.
    const Case cases[] = {
        {5, 10, 5},
        {0, 10, std::nullopt},
        {-3, 10, std::nullopt},
        {(std::int64_t{1} << 32) + 3, 10, 10},  // the low bits alone would read as 3
        {kBig, kBig, std::numeric_limits<std::int32_t>::max()},
        {4, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        items->amounts[12] = c.owned;
        // The gateway keeps the requests of earlier rows, so a row that sends nothing is
        // recognised by an unchanged count.
        const int before = Gateway().Count(ids::GunPartFragmentDecomposeRequest);
        Guns().GunPartFragmentDecomposeRequest(false, 12, c.count);
        if (!c.sent) {
            EXPECT_EQ(Gateway().Count(ids::GunPartFragmentDecomposeRequest), before) << c.count;
            continue;
        }
        const auto request = BodyOf<message::GunPartFragmentDecomposeRequest>(
            *Gateway().Last(ids::GunPartFragmentDecomposeRequest));
        EXPECT_EQ(request.count(), *c.sent) << c.count;
        EXPECT_EQ(request.gunpartfragmentid(), 12);
        EXPECT_FALSE(request.autodecompose());
    }
    // With the automatic flag set, the request goes out even with id and count 0, which the other
    // form would hold back.
    Guns().GunPartFragmentDecomposeRequest(true, 0, 0);
    // The raw body is compared, so an additional field on the wire would fail even if it parsed to
    // the same values.
    EXPECT_EQ(Gateway().Last(ids::GunPartFragmentDecomposeRequest)->body, std::string("\x08\x01", 2));
}

}  // namespace
}  // namespace kestrow::hall::testing
