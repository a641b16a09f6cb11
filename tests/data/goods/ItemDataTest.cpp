// Items, currencies, experience and chests filled from their rows.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <typeinfo>

#include "app/ui/Purse.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/GoodsServices.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunPartData.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

// Builds goods from table rows, through GoodsFactory or by calling SetData on an empty object, and
// checks what each one reads from its row. Rows are loaded into the fixture first, and the
// fixture's log is then counted to show how often a missing row or service was reported. FakePurse
// and FakeItemStore are installed through SetPurse and SetItemStore, so a test can change owned
// amounts while the goods already exist. Chests have their own fixture, whose test loads the chest
// rows itself.
struct FakePurse : app::IPurse {
    std::map<app::CurrencyType, std::int64_t> amounts;
    std::int64_t GetCurrencyAmount(app::CurrencyType type) const override {
        // The method is const, so operator[], which may insert, cannot be used. A type without an
        // entry counts as 0 owned.
        const auto it = amounts.find(type);
        return it != amounts.end() ? it->second : 0;
    }
};

struct FakeItemStore : IItemStore {
    std::map<std::int32_t, std::int64_t> amounts;
    std::int64_t GetItemAmount(std::int32_t id) const override {
        const auto it = amounts.find(id);
        return it != amounts.end() ? it->second : 0;
    }
};

// The dynamic type of what a pointer points to; typeid of a dereference evaluates it, which a
// compiler may warn of where the pointer is a call's result.
template <class Pointer>
const std::type_info& ItemDynamicType(const Pointer& pointer) {
    const auto& object = *pointer;
    // The operand is an lvalue, so for a polymorphic class typeid gives the most derived type. The
    // pointer must not be null. The type_info has static lifetime, so it may be compared after a
    // temporary pointer passed in is gone.
    return typeid(object);
}

class ItemDataTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so m_data already exists when the tables are
    // loaded.
    ItemDataTest() { testing::LoadGoodsTables(); }

    testing::DataFixture m_data;
};

TEST_F(ItemDataTest, TheItemRowPicksTheClassAndEveryItemClassReportsItem) {
    // The four arguments are goods type, uid, id and amount: here one of item 8, with goods type 1
    // being ITEM.
    const GoodsPtr consumable = GoodsFactory::Create(1, -1, 8, 1);
    ASSERT_NE(dynamic_cast<ConsumableData*>(consumable.get()), nullptr);
    EXPECT_EQ(consumable->goodsType(), GoodsType::ITEM);
    EXPECT_EQ(static_cast<ConsumableData&>(*consumable).skillID(), 501);
    // Asking for the base class leaves the choice to the row, so the result is still a
    // ConsumableData.
    EXPECT_EQ(ItemDynamicType(GoodsFactory::Create<ItemData>(8, 1)), typeid(ConsumableData));

    // A fragment row makes the fragment class, which is an item like the rest.
    for (const GoodsPtr& fragment :
         {GoodsFactory::Create(1, -1, 12, 3), GoodsPtr(GoodsFactory::Create<ItemData>(12, 3))}) {
        ASSERT_EQ(ItemDynamicType(fragment), typeid(GunPartFragmentData));
        EXPECT_EQ(fragment->goodsType(), GoodsType::ITEM);
        EXPECT_TRUE(fragment->isFragment());
        const auto& item = static_cast<const ItemData&>(*fragment);
        // The item answers with a pointer to itself for its own kind and with null for the other,
        // so callers need no cast.
        EXPECT_EQ(item.asFragmentData(), &item);
        EXPECT_EQ(item.asConsumableData(), nullptr);
        EXPECT_EQ(item.icon(), "icon_frag");
    }
    // Asking for a derived class makes that class whatever the row says, never a cast of another.
    EXPECT_EQ(ItemDynamicType(GoodsFactory::Create<ConsumableData>(7, 1)), typeid(ConsumableData));
    // Item 8's row picked ConsumableData above, yet the requested derived class wins here.
    EXPECT_EQ(ItemDynamicType(GoodsFactory::Create<GunPartFragmentData>(8, 1)), typeid(GunPartFragmentData));

    // An id without a row still yields an object, never null: a plain ItemData with an empty name
    // and one logged line.
    const GoodsPtr unknown = GoodsFactory::Create(1, -1, 404, 1);
    EXPECT_EQ(ItemDynamicType(unknown), typeid(ItemData));
    EXPECT_EQ(unknown->name(), "");
    EXPECT_EQ(m_data.log().CountContaining("An item:404 is not in TableItem."), 1u);
}

TEST_F(ItemDataTest, AConsumableCarriesItsRowsSkillObject) {
    // Row 501 is the skill that item 8 names, so it is loaded before the consumable is built. The
    // other tables come from the fixture's constructor.
    testing::DataFixture::Load<config::TableSkill>(
        testing::columns::kTableSkill, R"({"id": 501, "icon": "icon_heal", "nameId": "SKILL_501"})");
    const auto consumable = GoodsFactory::Create<ConsumableData>(8, 1);
    EXPECT_EQ(consumable->skill().id(), 501);
    ASSERT_NE(consumable->skill().table(), nullptr);
    EXPECT_EQ(consumable->skill().icon(), "icon_heal");

    // Without its consumable row the skill stays unfilled and nothing is reported for it.
    const auto bare = GoodsFactory::Create<ConsumableData>(7, 1);
    EXPECT_EQ(bare->skill().id(), 0);
    EXPECT_EQ(bare->skill().table(), nullptr);
    EXPECT_FALSE(bare->isLock());
    EXPECT_EQ(m_data.log().CountContaining("TableSkill"), 0u);
}

TEST_F(ItemDataTest, SmallAndTextIconsFollowTheItemType) {
    struct Case {
        int id;
        const char* small;
        const char* text;
        const char* iconBg;
    };
    // Items 9 and 7 get their own small and text icons, but just item 9 has a background. Item 11
    // has none of the three, and an absent sprite is an empty string.
    for (const Case& c :
         {Case{9, "icon_core_a_small", "icon_core_a_text", "material_core_bg"},
          Case{7, "icon_normal_material_small", "icon_normal_material_text", ""}, Case{11, "", "", ""}}) {
        const auto item = GoodsFactory::Create<ItemData>(c.id, 1);
        EXPECT_EQ(item->smallIcon(), c.small) << c.id;
        EXPECT_EQ(item->textIcon(), c.text) << c.id;
        EXPECT_EQ(item->iconBg(), c.iconBg) << c.id;
    }
    auto core = GoodsFactory::Create<ItemData>(9, 4);
    EXPECT_EQ(core->quality(), 4);
    EXPECT_EQ(core->stage(), 1);
    // Spending more than is held stops at zero: 4 - 10 gives 0, not -6. The gain of 3 that follows
    // then gives 3, so no debt is carried over.
    core->Cost(10);
    EXPECT_EQ(core->amount(), 0);
    core->Gain(3);
    EXPECT_EQ(core->amount(), 3);
}

TEST_F(ItemDataTest, OwnedAmountsComeFromThePurseAndTheItemStoreOrAreNothing) {
    // The three-argument form leaves out the uid: 100 of currency 1 and 3 of item 7. Both goods
    // are made before any service is installed, so the checks after SetPurse and SetItemStore show
    // that the service is looked up at call time.
    const GoodsPtr fund = GoodsFactory::Create(GoodsType::CURRENCY, 1, 100);
    const GoodsPtr item = GoodsFactory::Create(GoodsType::ITEM, 7, 3);
    EXPECT_EQ(fund->ownAmount(), 0);
    EXPECT_FALSE(fund->isEnough());
    EXPECT_EQ(item->ownAmount(), 0);
    // The second read of the same currency is there for the next check: without a purse both reads
    // give 0, but the log line appears once.
    EXPECT_EQ(fund->ownAmount(), 0);
    EXPECT_EQ(m_data.log().CountContaining("No purse service"), 1u);  // reported once
    EXPECT_EQ(m_data.log().CountContaining("No item store service"), 1u);

    auto purse = std::make_shared<FakePurse>();
    purse->amounts[app::CurrencyType::FUND] = 250;
    auto store = std::make_shared<FakeItemStore>();
    store->amounts[7] = 5;
    app::SetPurse(purse);
    SetItemStore(store);
    EXPECT_TRUE(fund->isEnough());
    // A currency shows just what is owned, while an item shows needed over owned: 3 needed and 5
    // in the store give "3/5".
    EXPECT_EQ(fund->ownInfo(), "250");
    EXPECT_EQ(item->ownInfo(), "3/5");
    GoodsDataCollection cost;
    cost.Add(fund);
    cost.Add(item);
    // The store has no entry for item 9, so 0 is owned of the 1 needed. That one shortage makes
    // the whole cost unaffordable, although 250 covers 100 and 5 covers 3.
    cost.Add(GoodsType::ITEM, 9, 1);
    EXPECT_FALSE(cost.isEnough());
    EXPECT_TRUE(cost.goods()[1]->isEnough());
    // The test keeps a pointer to the installed purse, so emptying it here changes what the
    // existing goods read.
    purse->amounts[app::CurrencyType::FUND] = 0;
    EXPECT_FALSE(fund->isEnough());  // read on each call, never cached
}

TEST_F(ItemDataTest, CurrenciesAndExperienceFillTheirSprites) {
    CurrencyData diamond;
    // SetData takes the id and the amount. Id 2 becomes the DIAMOND type, and the uid stays -1
    // because none is given.
    diamond.SetData(2, 100);
    EXPECT_EQ(diamond.type(), app::CurrencyType::DIAMOND);
    EXPECT_EQ(diamond.uid(), -1);
    EXPECT_EQ(diamond.icon(), "icon_diamond");
    EXPECT_EQ(diamond.textIcon(), "icon_diamond_text");
    EXPECT_EQ(diamond.quality(), 4);
    EXPECT_TRUE(diamond.isDiamond());
    CurrencyData unknown;
    unknown.SetData(42, 1);
    EXPECT_EQ(unknown.name(), "");
    EXPECT_EQ(m_data.log().CountContaining("TableCurrency is null with id: 42"), 1u);

    ExpData own, profession;
    // Id 0 means the player's own experience. Any other id used here is a profession and goes into
    // the sprite name, so 5 gives profession_exp_icon_5.
    own.SetData(0, 10);
    profession.SetData(5, 10);
    CupsData cups;
    cups.SetData(0, 3);
    EXPECT_TRUE(own.isPlayerExp());
    EXPECT_EQ(own.icon(), "icon_currency_feats");
    EXPECT_EQ(profession.icon(), "profession_exp_icon_5");
    EXPECT_EQ(profession.image(), "profession_exp_icon_5");
    EXPECT_TRUE(profession.isProfessionExp());
    EXPECT_FALSE(cups.isPlayerExp());  // cups always take the profession form
    // The same id 0 that gave the player sprite above is put into the profession name here.
    EXPECT_EQ(cups.icon(), "profession_exp_icon_0");
}

class ChestDataTest : public ::testing::Test {
protected:
    testing::DataFixture m_data;
};

TEST_F(ChestDataTest, RewardChancesAmountsAndPreviewsComeFromTheRow) {
    // Rewards come from parallel lists of ids, types, weights and amounts; previews from parallel
    // lists of names, icons, numbers and star ranges. Row 30 is well formed, row 31 lists chest 31
    // as its own reward, and row 32 has two ids but one type.
    testing::DataFixture::Load<config::TableChest>(testing::kChestColumns, R"(
        [30, "CHEST", "", "img", "img_open", "box_qn", "box_open", 2, 3, 4, 0, 0,
         [7, 8, 9], [1, 1, 1], [1, 1, 2], ["3-5", "x", "2"], 0, 0, 0, 0, 0, 0, 0,
         ["P1", "P2"], ["box_qn", "gun_icon"], [4, 2], ["2-4", "3"]],
        [31, "", "", "", "", "", "", 1, 1, 1, 0, 0, [31, 7], [4, 1], [0, 0], ["1", "1"], 0, 0, 0, 0, 0, 0, 0,
         [], [], [], []],
        [32, "", "", "", "", "", "", 1, 1, 1, 0, 0, [7, 8], [1], [1, 1], ["1", "1"], 0, 0, 0, 0, 0, 0, 0,
         ["P"], [], [1], ["1"]])");
    ChestData chest;
    chest.SetData(30);
    ASSERT_EQ(chest.rewards().size(), 3u);
    // A probability is the weight over the sum of weights: 1, 1 and 2 add up to 4, giving 0.25,
    // 0.25 and 0.5.
    EXPECT_FLOAT_EQ(chest.rewards()[0].probability(), 0.25f);
    EXPECT_FLOAT_EQ(chest.rewards()[1].probability(), 0.25f);
    EXPECT_FLOAT_EQ(chest.rewards()[2].probability(), 0.5f);
    // The amount is the lower end of its text: "3-5" gives 3. Text that is not a number, "x",
    // gives 0, and a plain "2" gives 2.
    EXPECT_EQ(chest.rewards()[0].goods()->amount(), 3);
    EXPECT_EQ(chest.rewards()[1].goods()->amount(), 0);
    EXPECT_EQ(chest.rewards()[2].goods()->amount(), 2);
    EXPECT_EQ(chest.level(), 3);
    EXPECT_EQ(chest.type(), ChestType::Gun);
    ASSERT_EQ(chest.previews().size(), 2u);
    // The preview with icon box_qn and number 4 gets box_bg_q4, while the one with gun_icon gets
    // no background.
    EXPECT_EQ(chest.previews()[0].iconBg(), "box_bg_q4");
    EXPECT_EQ(chest.previews()[0].starMin(), 2);
    EXPECT_EQ(chest.previews()[0].starMax(), 4);
    EXPECT_EQ(chest.previews()[1].iconBg(), "");
    // A single number fills both ends of the star range, so "3" gives 3 to 3, where "2-4" gives 2
    // to 4.
    EXPECT_EQ(chest.previews()[1].starMin(), 3);
    EXPECT_EQ(chest.previews()[1].starMax(), 3);

    ChestData nested;
    nested.SetData(31);  // lists itself, and every weight is 0
    // The entry that names the chest itself is dropped and logged once, which leaves item 7. Its
    // weights sum to 0, and the probability must then be 0 and not the NaN of 0 / 0.
    ASSERT_EQ(nested.rewards().size(), 1u);
    EXPECT_FLOAT_EQ(nested.rewards()[0].probability(), 0.0f);
    EXPECT_EQ(m_data.log().CountContaining("宝箱31嵌套了自身！！"), 1u);

    ChestData unequal;
    unequal.SetData(32);
    // Lists of unequal length build nothing at all, not even the entries that would match. The
    // previews are empty too, as their one name has no icon beside it.
    EXPECT_TRUE(unequal.rewards().empty());
    EXPECT_TRUE(unequal.previews().empty());
    EXPECT_EQ(m_data.log().CountContaining("TableChest ID:32, itemId"), 1u);

    ChestData missing;
    missing.SetData(99);
    EXPECT_EQ(missing.name(), "");
    EXPECT_EQ(missing.level(), 0);
    EXPECT_EQ(m_data.log().CountContaining("TableChest is null id:99"), 1u);
}

}  // namespace
}  // namespace kestrow::data
