// The profession proxy over a scripted gateway: the table defaults, records and their events,
// unlocks, builds and skill unlocks, chips with their suits and removals, exp gains through the
// account, and what scripts may call.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "Battle.pb.h"
#include "Profession.pb.h"
#include "Skill.pb.h"
#include "SyncInfo.pb.h"
#include "hall/shop/ItemProxy.h"
#include "scripting/ScriptObject.h"
#include "tests/hall/arsenal/ArsenalRig.h"

namespace kestrow::hall::testing {
namespace {

using Trace = std::vector<std::string>;
using BuildType = data::ProfessionBuildType;

// Runs the proxy over the rig with no screen involved. A test makes a call, reads the request from
// the gateway, hands back a reply with Answer, then compares the proxy's state and the events
// gathered in trace. Those comparisons cover the full list in order, so an extra, missing or moved
// event fails them; tests that first need other state clear the trace before the step they look
// at.
class ProfessionProxyTest : public ::testing::Test, protected ArsenalRig {
protected:
    // Turns a list into ids in the same order, so a comparison covers the sorting too. The entries
    // are dereferenced unchecked and must not be null.
    std::vector<std::int32_t> Ids(const std::vector<const data::ProfessionData*>& professions) {
        std::vector<std::int32_t> ids;
        for (const auto* p : professions) {
            ids.push_back(p->id());
        }
        return ids;
    }
    // Hands the chips over as one list of records, the way the server's list reaches the proxy,
    // while AddAccessory adds a single chip.
    void Chips(std::initializer_list<std::pair<std::int64_t, std::int32_t>> chips) {
        google::protobuf::RepeatedPtrField<message::ProfessionAccessory> records;
        for (const auto& [uid, meta] : chips) {
            *records.Add() = ChipRecord(uid, meta);
        }
        Professions().UpdateAccessoriesData(records);
    }
};

TEST_F(ProfessionProxyTest, BeforeTheSnapshotEveryTableProfessionIsLockedAtItsDefaults) {
    // The list is sorted by show order and not by id, which is why 2 stands first and 1 last.
    EXPECT_EQ(Ids(Professions().GetAllData()), (std::vector<std::int32_t>{2, 3, 1}));
    for (const auto* profession : Professions().GetAllData()) {
        EXPECT_TRUE(profession->isLocked());
        EXPECT_EQ(profession->level(), 1);
        EXPECT_EQ(profession->promote(), 1);
    }
    EXPECT_TRUE(Professions().GetOwnProfessions().empty());
    EXPECT_EQ(Professions().GetDataByIndex(3), nullptr);
    EXPECT_EQ(Professions().GetIndex(3), 2);
    // An id the table lacks gets 3, the number of professions. GetDataByIndex(3) is null, so an
    // unknown id leads to no data and not to some other profession.
    EXPECT_EQ(Professions().GetIndex(9), 3);
}

TEST_F(ProfessionProxyTest, RecordsUnlockAnnounceRisesAndAListOnce) {
    google::protobuf::RepeatedPtrField<message::ProfessionInfo> records;
    *records.Add() = ProfessionRecord(1, 2);
    *records.Add() = ProfessionRecord(3, 1);
    *records.Add() = ProfessionRecord(9, 1);  // a profession the table lacks is still held
    Professions().UpdateData(records);
    // Profession 1 rises from its default level 1 to 2 and is announced. Profession 3 stays at 1
    // and 9 is new, so neither counts as a rise. The list as a whole gives one InfoUpdate at the
    // end.
    EXPECT_EQ(trace, (Trace{"Profession.LevelUp 1", "Profession.InfoUpdate"}));
    // Without a row it has show order 0.
    EXPECT_EQ(Ids(Professions().GetOwnProfessions()), (std::vector<std::int32_t>{9, 3, 1}));
    EXPECT_NE(Professions().GetData(9), nullptr);

    trace.clear();
    // Single records give no InfoUpdate. An unchanged level is silent, and a rise from 1 to 3
    // gives one event, not one per level.
    Professions().UpdateData(ProfessionRecord(1, 2));  // same level
    Professions().UpdateData(ProfessionRecord(3, 3));  // two higher
    EXPECT_EQ(trace, (Trace{"Profession.LevelUp 3"}));
}

TEST_F(ProfessionProxyTest, OnlyTheFirstUnlockChoosesTheBattleBuildsProfession) {
    // The higher id goes first, so a build that stays at 3 shows that the order of unlocking
    // decides and not the lowest id.
    for (const std::int32_t id : {3, 1}) {
        Professions().UnlockProfession(id);
        EXPECT_EQ(BodyOf<message::ProfessionUnlockRequest>(*Gateway().Last(ids::ProfessionUnlockRequest))
                      .professionid(),
                  id);
        message::ProfessionUnlockReply reply;
        *reply.mutable_professioninfo() = ProfessionRecord(id, 1);
        *reply.add_gains() = Goods(data::GoodsType::CURRENCY, 1, 10);
        Answer(ids::ProfessionUnlockRequest, ids::ProfessionUnlockReply, reply);
        EXPECT_FALSE(Professions().GetData(id)->isLocked());
        // Holds in both rounds: the first reply sets 3 because no profession was chosen yet, and
        // the second leaves it alone.
        EXPECT_EQ(Account().build().professionID(), 3) << id;
    }
    // SquadChanged appears in the first round alone, as the second leaves the build untouched.
    // Unlocked closes both rounds, so a listener to it finds the gains and the build already in
    // place.
    EXPECT_EQ(trace, (Trace{"HallPlayer.InfoUpdate", "HallPlayer.InfoUpdate", "HallPlayer.SquadChanged",
                            "Profession.Unlocked", "HallPlayer.InfoUpdate", "HallPlayer.InfoUpdate",
                            "Profession.Unlocked"}));
}

TEST_F(ProfessionProxyTest, BuildRequestsAskForARemovalBelowOneAndTheReplyChangesTheBuild) {
    // Gun 11 is equipped from the start, so that the checks after the requests can tell
    // "unchanged" from "empty".
    Professions().UpdateData(ProfessionRecord(1, 1, 11, 0));
    struct Case {
        std::function<void()> send;
        message::ProfessionBuildRequest expected;
    };
    // Builds the expected request from the parts shared by all cases; fill adds what differs. A
    // uid of 0 or -1 becomes isremove, with no uid in the request.
    auto expect = [](message::Const::ProfessionBuildType type, auto fill) {
        message::ProfessionBuildRequest request;
        request.set_professionid(1);
        request.set_type(type);
        fill(request);
        return request;
    };
    const Case cases[] = {
        {[this] { Professions().ChangeBuildGunPrimary(1, 0); },
         expect(message::Const::PRIM_GUN, [](auto& r) { r.set_isremove(true); })},
        {[this] { Professions().ChangeBuildGunSecondary(1, 12); },
         expect(message::Const::SND_GUN, [](auto& r) { r.set_gunid(12); })},
        {[this] { Professions().ChangeBuildAccessory(1, 2, -1); }, expect(message::Const::ACCESSORY,
                                                                          [](auto& r) {
                                                                              r.set_slotindex(2);
                                                                              r.set_isremove(true);
                                                                          })},
        {[this] { Professions().ChangeBuildSkill(1, 201, 8); }, expect(message::Const::SKILL,
                                                                       [](auto& r) {
                                                                           r.set_professionskillid(201);
                                                                           r.set_skillid(8);
                                                                       })},
    };
    for (const Case& c : cases) {
        c.send();
        const auto sent =
            BodyOf<message::ProfessionBuildRequest>(*Gateway().Last(ids::ProfessionBuildRequest));
        // Comparing the serialized bytes covers the whole message, so a field that is set without
        // need, such as a gun id in a removal, fails as well.
        EXPECT_EQ(sent.SerializeAsString(), c.expected.SerializeAsString()) << c.expected.ShortDebugString();
    }
    // Four requests are out by now, yet the build is as it was: the reply is what changes it.
    EXPECT_EQ(Professions().GetData(1)->primaryGunUID(), 11) << "nothing changes before the reply";
    EXPECT_TRUE(trace.empty());

    message::ProfessionBuildReply reply;
    reply.set_professionid(1);
    reply.set_type(message::Const::PRIM_GUN);
    // The reply repeats what was done, and the proxy applies it from there. A removal sets the gun
    // uid to 0 and fires the same two events as any other build change.
    reply.set_isremove(true);
    Answer(ids::ProfessionBuildRequest, ids::ProfessionBuildReply, reply);
    EXPECT_EQ(Professions().GetData(1)->primaryGunUID(), 0);
    EXPECT_EQ(trace, (Trace{"Profession.BuildChanged", "Tutorial.Gun_Level_Equip"}));
}

TEST_F(ProfessionProxyTest, ASkillUnlockChoosesTheSkillOnlyInAGroupWithoutAChoice) {
    Professions().UpdateData(ProfessionRecord(1, 1));
    struct Case {
        std::int32_t skill;
        std::int32_t chosenAfter;
        Trace events;
    };
    // The second case builds on the first. Skill 7 finds group 201 without a choice and becomes
    // the chosen one, so the build changes; skill 8 then finds 7 chosen and is merely unlocked,
    // without a BuildChanged.
    const Case cases[] = {
        {7,
         7,
         {"HallPlayer.InfoUpdate", "Profession.SkillUnlocked", "Profession.BuildChanged",
          "Tutorial.Gun_Level_Equip"}},
        {8, 7, {"HallPlayer.InfoUpdate", "Profession.SkillUnlocked"}},
    };
    for (const Case& c : cases) {
        trace.clear();
        Professions().UnlockSkill(201, c.skill);
        const auto request =
            BodyOf<message::ProfessionSkillUnlockRequest>(*Gateway().Last(ids::ProfessionSkillUnlockRequest));
        EXPECT_EQ(request.professionskillid(), 201);
        message::ProfessionSkillUnlockReply reply;
        reply.set_professionskillid(201);
        reply.set_skillid(c.skill);
        Answer(ids::ProfessionSkillUnlockRequest, ids::ProfessionSkillUnlockReply, reply);
        EXPECT_EQ(trace, c.events) << c.skill;
        EXPECT_EQ(Professions().GetData(1)->build().GetSelectedSkillID(201), c.chosenAfter);
        EXPECT_FALSE(Professions().GetData(1)->GetSkill(201, c.skill)->isLocked());
    }
    EXPECT_TRUE(Gateway().Last(ids::ProfessionBuildRequest) == std::nullopt) << "the choice is local";
}

TEST_F(ProfessionProxyTest, TheSuitSlotCountCountsTheOtherSlotsOfTheSuitCovered) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::int64_t, std::int32_t>> others;
        std::int32_t count;
    };
    // The count is that of different slots, with the chip's own slot included. Chip 1 is in slot
    // 0; rows 302 and 304 are both slot 1, so owning both still gives 2 and not 3. Row 305 is of
    // another suit and adds nothing.
    const Case cases[] = {
        {"alone", {{5, 305}}, 1},
        {"one other slot", {{2, 302}}, 2},
        {"both other slots", {{2, 302}, {3, 303}}, 3},
        {"two in the same other slot", {{2, 302}, {4, 304}}, 2},
    };
    for (const Case& c : cases) {
        // The chips of the case before would otherwise still count for this one.
        Professions().RefreshAccessory();  // empties the chips
        Chips({{1, 301}});
        for (const auto& [uid, meta] : c.others) {
            Professions().AddAccessory(uid, meta);
        }
        EXPECT_EQ(Professions().GetAccessorySuitSlotCount(1), c.count) << c.what;
    }
    // An unknown uid gives 1, the same as a chip alone in its suit, and the log is what tells the
    // two apart.
    EXPECT_EQ(Professions().GetAccessorySuitSlotCount(99), 1);
    EXPECT_EQ(log().CountContaining("chip 99, which is not owned"), 1u);
}

TEST_F(ProfessionProxyTest, RemovingAChipClearsTheSlotsNamingItAndAnnouncesEvenWhenNoneIsOwned) {
    Chips({{1, 301}, {2, 302}});
    // Puts chip 1 into slot 0 and chip 2 into slot 1, so that the removal can be seen to empty one
    // slot and spare the other.
    Professions().UpdateBuild(1, BuildType::ACCESSORY, false, 0, 0, 0, 0, 1);
    Professions().UpdateBuild(1, BuildType::ACCESSORY, false, 0, 0, 0, 1, 2);
    ASSERT_EQ(Professions().GetData(1)->build().accessories().size(), 2u);
    trace.clear();

    Professions().DecomposeAccessory(1);
    message::AccessoryDecomposeReply reply;
    reply.add_uniqueid(1);
    *reply.add_gains() = Goods(data::GoodsType::CURRENCY, 1, 5);
    Answer(ids::AccessoryDecomposeRequest, ids::AccessoryDecomposeReply, reply);
    EXPECT_EQ(Professions().GetChip(1), nullptr);
    EXPECT_EQ(Professions().GetData(1)->build().GetAccessotyUID(0), 0);
    EXPECT_EQ(Professions().GetData(1)->build().GetAccessotyUID(1), 2);
    // The chip leaves the store first, then the build that named it changes, then the gains are
    // booked. AccessoryDecomposed comes last, when all of that is done.
    EXPECT_EQ(trace,
              (Trace{"Profession.AccessoryInfoUpdate", "Profession.BuildChanged", "Tutorial.Gun_Level_Equip",
                     "HallPlayer.InfoUpdate", "Profession.AccessoryDecomposed"}));

    trace.clear();
    // Neither uid is owned. The missing chip is logged, no build changes, and the list event is
    // still sent once.
    const std::int64_t none[] = {7, 8};
    Professions().RemoveAccessory(none);
    EXPECT_EQ(trace, (Trace{"Profession.AccessoryInfoUpdate"}));
    EXPECT_EQ(log().CountContaining("Remove Accessory is null with uid: 7"), 1u);
}

TEST_F(ProfessionProxyTest, AFailedChipUpgradeStillStoresTheChipAndTakesTheCosts) {
    Chips({{1, 301}});
    Account().Gain(Goods(data::GoodsType::CURRENCY, 1, 50));
    // The failing round runs first, so the chip is still at level 1 when the successful one raises
    // it to 2.
    for (const bool success : {false, true}) {
        trace.clear();
        Professions().UpgradeAccessory(1);
        EXPECT_EQ(BodyOf<message::UpgradeProfessionAccessoryRequest>(
                      *Gateway().Last(ids::UpgradeProfessionAccessoryRequest))
                      .uniqueid(),
                  1);
        message::UpgradeProfessionAccessoryReply reply;
        reply.set_upgraderesult(success);
        *reply.mutable_accessory() = ChipRecord(1, 301, success ? 2 : 1);
        *reply.add_costs() = Goods(data::GoodsType::CURRENCY, 1, 20);
        Answer(ids::UpgradeProfessionAccessoryRequest, ids::UpgradeProfessionAccessoryReply, reply);
        EXPECT_EQ(trace, (Trace{"HallPlayer.InfoUpdate", success ? "Profession.AccessoryUpgradeSuccess"
                                                                 : "Profession.AccessoryUpgradeFailed"}));
    }
    // Both rounds cost 20, the failed one too: 50 - 20 - 20 = 10.
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::FUND), 10);
    EXPECT_EQ(Professions().GetChip(1)->level(), 2);
}

TEST_F(ProfessionProxyTest, ProfessionExpGainsAndCostsReachTheProfession) {
    Professions().UpdateData(ProfessionRecord(1, 1));
    // The goods' id is the profession's id here, so the exp passes from the account to profession
    // 1. 30 gained less 10 paid leaves the 20 checked below; the cost for 42 changes nothing and
    // is logged.
    Account().Gain(Goods(data::GoodsType::EXP, 1, 30));
    google::protobuf::RepeatedPtrField<message::GainModel> costs;
    *costs.Add() = Goods(data::GoodsType::EXP, 1, 10);
    *costs.Add() = Goods(data::GoodsType::EXP, 42, 10);  // not held: logged
    Account().Cost(costs);
    EXPECT_EQ(Professions().GetData(1)->levelExp(), 20);
    EXPECT_EQ(log().CountContaining("profession 42, which is not held"), 1u);
}

TEST_F(ProfessionProxyTest, TheSnapshotHandsChipsBeforeProfessionsSoBuildsFindThem) {
    message::SyncInfoReply snapshot;
    *snapshot.mutable_accessories()->add_allaccessories() = ChipRecord(1, 301, 2);
    *snapshot.mutable_accessories()->add_allaccessories() = ChipRecord(1, 301);  // twice: the later holds
    auto* record = snapshot.add_professioninfo();
    *record = ProfessionRecord(1, 2);
    // The build names the chip by uid alone, so it can be resolved only if the chips are already
    // stored when the profession is read.
    auto* slot = record->mutable_professionbuildinfo()->add_accessories();
    slot->set_uniqueid(1);
    slot->set_indexofprofessionslots(0);
    Snapshot(snapshot);
    ASSERT_EQ(Professions().GetData(1)->accessories().size(), 1u);
    // The build keeps weak references to its chips. One that has not expired shows that uid 1 was
    // found and is held by the proxy.
    EXPECT_FALSE(Professions().GetData(1)->accessories()[0].expired());
    EXPECT_EQ(Professions().GetChip(1)->equipedProfessionID(), 1);
    // The first record had level 2 and the second level 1, so a level of 1 shows that the later
    // one replaced the earlier.
    EXPECT_EQ(Professions().GetChip(1)->level(), 1);
    EXPECT_EQ(log().CountContaining("uid 1 comes twice"), 1u);
}

// Needs no rig: the script class is looked up by C++ type and no proxy object is made.
TEST(ProfessionScriptsTest, ScriptsSeeTheRequestsAndQueriesOnly) {
    const scripting::ScriptClass* cls =
        scripting::ScriptClass::Find(std::type_index(typeid(ProfessionProxy)));
    ASSERT_NE(cls, nullptr);
    for (const char* allowed : {"UnlockSkill", "ChangeBuildGunPrimary", "GetAccessorySuitSlotCount"}) {
        EXPECT_NE(cls->FindMethod(allowed), nullptr) << allowed;
    }
    // These change the proxy's state directly, without a request, so a script must not be able to
    // find them by name.
    for (const char* hidden :
         {"UpdateData", "UpdateBuild", "RemoveAccessory", "AddProfessionExp", "InitData"}) {
        EXPECT_EQ(cls->FindMethod(hidden), nullptr) << hidden;
    }
}

TEST_F(ProfessionProxyTest, TheSelectedConsumableIsTheItemStoresWithItsCountCappedForBattle) {
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])",
                                          R"([135, "gunStageUpgradeNum", "int[]", "2"],
                                             [115, "consumableMaxNum", "int", "3"])");
    auto store = std::make_shared<ItemProxy>();
    facade->RegisterProxy<ItemProxy>(store);
    // Stores one item record with the given count. The count replaces the old one and is not added
    // to it: after 5 and then 2, item 8 stands at 2.
    const auto own = [&](std::int32_t id, std::int32_t count) {
        google::protobuf::RepeatedPtrField<message::ItemInfo> records;
        records.Add()->set_itemid(id);
        records.Mutable(0)->set_itemnum(count);
        store->UpdateData(records);
    };
    // An empty selection gives null and a count of 0, so callers can ask for the count without
    // checking first.
    EXPECT_EQ(Professions().selectedConsumable(), nullptr) << "nothing selected";
    EXPECT_EQ(Professions().selectedConsumableCount(), 0);

    own(8, 5);
    own(7, 2);
    Professions().selectedConsumableID(8);
    ASSERT_NE(Professions().selectedConsumable(), nullptr);
    EXPECT_EQ(Professions().selectedConsumable(), store->GetData(8));
    EXPECT_EQ(Professions().selectedConsumableCount(), 3);  // 5 owned, 3 taken into battle
    own(8, 2);
    // Now the owned 2 are below the limit of 3, so the count is the smaller of the two values.
    EXPECT_EQ(Professions().selectedConsumableCount(), 2);

    // A material is no consumable.
    Professions().selectedConsumableID(7);
    // Item 7 is owned twice, so the null comes from its kind and not from a missing item.
    EXPECT_EQ(Professions().selectedConsumable(), nullptr);
    EXPECT_EQ(Professions().selectedConsumableCount(), 0);
}

}  // namespace
}  // namespace kestrow::hall::testing
