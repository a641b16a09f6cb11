// The item inventory: one item per row from the start, counts from records, gains and costs of the
// own account, the typed and owned lists, fragments, the faces and what scripts may call.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common.pb.h"
#include "data/goods/GoodsFactory.h"
#include "scripting/ScriptObject.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/hall/shop/ShopRig.h"

namespace kestrow::hall {
namespace {

using data::ItemType;
using testing::IdsOf;
using testing::Item;

class ItemProxyTest : public ::testing::Test, protected testing::ShopRig {
protected:
    void Records(std::initializer_list<message::ItemInfo> infos) {
        google::protobuf::RepeatedPtrField<message::ItemInfo> list;
        for (const auto& info : infos) {
            *list.Add() = info;
        }
        Items().UpdateData(list);
    }
};

TEST_F(ItemProxyTest, BeforeAnyRecordEveryRowIsListedByTypeAtZeroAndNothingIsOwned) {
    std::vector<std::int32_t> rows;
    for (const auto& [id, item] : Items().GetAll()) {
        rows.push_back(id);
    }
    EXPECT_EQ(rows, std::vector<std::int32_t>({1001, 2001, 2002, 3001, 3003, 1101, 601}));
    EXPECT_EQ(IdsOf(Items().GetAll(ItemType::Consumable)), std::vector<std::int32_t>({2001, 2002}));
    EXPECT_EQ(IdsOf(Items().gunExpList()), std::vector<std::int32_t>({1001}));
    EXPECT_TRUE(Items().ownList().empty());
    EXPECT_TRUE(Items().ownMaterialList().empty());
    EXPECT_TRUE(Items().ownSundryList().empty());
    EXPECT_EQ(Items().GetData(2001)->amount(), 0);
    EXPECT_EQ(Items().GetData(2001)->uid(), data::GoodsData::DEFAULT_UID);
    EXPECT_NE(dynamic_cast<const data::ConsumableData*>(Items().GetData(2001)), nullptr);
    EXPECT_NE(dynamic_cast<const data::GunPartFragmentData*>(Items().GetData(601)), nullptr);
    EXPECT_EQ(Items().GetData(9999), nullptr);
}

TEST_F(ItemProxyTest, RecordsReplaceCountsInOrderAndOwnedListsFollowByType) {
    // Each owned list takes only its types: hero exp, normal materials and fragments are in none.
    Records({Item(1001, 4), Item(2001, 2), Item(3001, 9), Item(3003, 5), Item(1101, 1), Item(601, 3),
             Item(2002, 6), Item(2002, 1)});
    EXPECT_EQ(Items().GetItemAmount(2002), 1) << "the later record wins";
    EXPECT_EQ(IdsOf(Items().ownMaterialList()), std::vector<std::int32_t>({1001, 3001}));
    EXPECT_EQ(IdsOf(Items().ownSundryList()), std::vector<std::int32_t>({2001, 2002}));
    EXPECT_EQ(IdsOf(Items().ownList()), std::vector<std::int32_t>({1001, 2001, 2002, 3001, 3003, 1101, 601}));

    // A record never adds; 0 leaves the owned lists; an item no record names keeps its count.
    Records({Item(2001, 0), Item(1001, 4)});
    EXPECT_EQ(Items().GetItemAmount(1001), 4);
    EXPECT_EQ(IdsOf(Items().ownSundryList()), std::vector<std::int32_t>({2002}));
    EXPECT_EQ(Items().GetItemAmount(3001), 9);
    const auto cards = Items().GetGunExpCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_FLOAT_EQ(cards[0].value, 100.0f);
    EXPECT_EQ(cards[0].amount, 4);
}

TEST_F(ItemProxyTest, BadRecordsLoseNothing) {
    Records({Item(3001, 7)});
    warnings.clear();
    // An id without a row still becomes an item, listed as owned but under no type; a count below 0
    // leaves the held count.
    Records({Item(777, 2), Item(3001, -5)});
    ASSERT_NE(Items().GetData(777), nullptr);
    EXPECT_EQ(Items().GetData(777)->type(), ItemType::Unknown);
    EXPECT_EQ(IdsOf(Items().ownList()), std::vector<std::int32_t>({3001, 777}));
    EXPECT_EQ(IdsOf(Items().ownMaterialList()), std::vector<std::int32_t>({3001}));
    EXPECT_TRUE(Items().ownSundryList().empty());
    EXPECT_EQ(Items().GetItemAmount(3001), 7);
    EXPECT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
}

TEST_F(ItemProxyTest, FragmentsHaveExtrasOnlyOnceTheirPartIsOwned) {
    auto guns = std::make_shared<data::testing::FakeGunStore>();
    data::SetGunStore(guns);
    Records({Item(601, 5)});
    const auto* fragment = Items().GetData(601)->asFragmentData();
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->extraAmount(), 0) << "5 of the 10 the part needs";
    EXPECT_TRUE(Items().GetExtraFragments().empty());
    EXPECT_TRUE(Items().GetComposedFragments().empty());
    EXPECT_EQ(Items().gunPartFragments().size(), 1u);

    guns->parts.push_back(data::GoodsFactory::Create<data::GunPartData>(7, 501, 1));
    EXPECT_EQ(IdsOf(Items().GetExtraFragments()), std::vector<std::int32_t>({601}));
    EXPECT_EQ(fragment->extraAmount(), 5);
    EXPECT_EQ(IdsOf(Items().GetComposedFragments(2)), std::vector<std::int32_t>({601}));
    EXPECT_TRUE(Items().GetComposedFragments(3).empty());
}

TEST_F(ItemProxyTest, TheSnapshotTheAccountAndTheCheatReplyChangeTheSameItems) {
    message::SyncInfoReply snapshot;
    *snapshot.add_iteminfos() = Item(2001, 2);
    Snapshot(snapshot);
    EXPECT_EQ(Items().GetItemAmount(2001), 2);

    // The account's gains and costs reach the items; a cost never takes a count below 0.
    google::protobuf::RepeatedPtrField<message::GainModel> gains;
    *gains.Add() = data::testing::Gain(message::Const::ITEM, 2001, 3);
    Account().Gain(gains);
    EXPECT_EQ(Items().GetItemAmount(2001), 5);
    *gains.Mutable(0) = data::testing::Gain(message::Const::ITEM, 2001, 9);
    Account().Cost(gains);
    EXPECT_EQ(Items().GetItemAmount(2001), 0);
    // The goods model reads the same count.
    Records({Item(2001, 4)});
    EXPECT_EQ(data::GoodsFactory::Create<data::ItemData>(2001, 1)->ownAmount(), 4);

#if KESTROW_DEVELOPER_TOOLS
    message::CheatReply cheat;
    *cheat.add_iteminfos() = Item(3001, 12);
    Account().OnCheatReply(cheat);
    EXPECT_EQ(Items().GetItemAmount(3001), 12);
#endif

    // The next login starts from zero counts, and the faces name the new proxy.
    Login();
    EXPECT_EQ(Items().GetItemAmount(2001), 0);
    Account().Gain(gains);
    EXPECT_EQ(Items().GetItemAmount(2001), 9);
}

TEST_F(ItemProxyTest, ScriptsReachOnlyTheAmountLookUp) {
    const auto* cls = scripting::ScriptClass::Find(std::type_index(typeid(ItemProxy)));
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->FindMethod("GetItemAmount"), nullptr);
    for (const char* hidden : {"InitData", "UpdateData", "GetItemData", "ConnectHub"}) {
        EXPECT_EQ(cls->FindMethod(hidden), nullptr) << hidden;
    }
}

}  // namespace
}  // namespace kestrow::hall
