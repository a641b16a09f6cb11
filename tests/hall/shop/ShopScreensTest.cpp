// The shop and event-mode screens over the shop rig: the goods cell's discount text, the
// consumable panel's count limits, which shop an open data shows, the purchase box's confirm when
// a price cannot be paid, the box's gun and chip panels, a purchase's currency fly, and entering
// the event's match alone, in a team or without entries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/base/CurrencyPages.h"
#include "app/events/EventNames.h"
#include "app/text/Localization.h"
#include "app/ui/Purse.h"
#include "data/battle/MatchServices.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shop/ActivityModule.h"
#include "hall/shop/ActivityProxy.h"
#include "hall/shop/ConsumeableBuyPanel.h"
#include "hall/shop/ShopModule.h"
#include "hall/social/TeamProxy.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/hall/shop/BillingRig.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::ShopType;
using engine::ui::RectTransform;

// Builds the shop and event screens by hand on a canvas, calls their click handlers directly, and
// reads the outcome from recorders: toast keys, shop gotos, gateway request counts, billing
// purchases and begun matches. The shared fixture loads the tables first and then the shop
// snapshot that refers to them, and the later fixtures derive from it to add the consumable panel,
// the box's panels or the event screen. A screen starts inactive, so a test makes it, opens it and
// clicks, in that order. Server replies are fed in by the test, which lets it check the state
// between a click and its answer.
TEST(ShopGoodsItemText, TheDiscountIsTheRoundedShareTakenOff) {
    // 0.8f is slightly above 0.8, so the share off comes to about 19.9999988 and cutting the
    // fraction would print 19; it has to be rounded. 0.875f and 0.625f are exact in binary, so
    // 12.5 and 37.5 are true halves: rounding up would give 13 for the first, rounding down 37 for
    // the second.
    const std::pair<float, std::string> cases[] = {
        {0.8f, "-20%"},   {0.875f, "-12%"},  // 12.5: a half goes to the even neighbour
        {0.625f, "-38%"},                    // 37.5
        {0.5f, "-50%"},   {0.0f, "-100%"},
    };
    for (const auto& [factor, text] : cases) {
        EXPECT_EQ(ShopGoodsItem::DiscountText(factor), text) << factor;
    }
}

struct Toasts {
    std::vector<std::string> keys;
    std::vector<std::string> firstArgs;
    // The returned sink captures this object, so the Toasts has to outlive every view that was
    // given the sink.
    ShopToast Sink() {
        return [this](std::string_view key, std::span<const framework::FormatArg> args) {
            keys.emplace_back(key);
            // A toast without arguments still adds an empty entry, which keeps the two lists the
            // same length and index-aligned. That holds for toasts through this sink; the panel
            // and event fixtures install their own, which fill the keys alone.
            firstArgs.emplace_back(args.empty() ? "" : std::string(args[0].AsText()));
        };
    }
};

class ShopScreensTest : public ::testing::Test, protected testing::BillingRig {
protected:
    ShopScreensTest() : canvas(engine::ui::Canvas::Create("Canvas")) {
        testing::DataFixture::Load<config::TableCurrency>(data::testing::kCurrencyColumns, R"(
            [1, "CUR_FUND", "", "", "", "", "", 1], [2, "CUR_DIAMOND", "", "", "", "", "", 4],
            [3, "CUR_METAL", "", "", "", "", "", 2])");
        // The prices are chosen around the test account: 101 asks 80 diamonds where 50 are held,
        // 102 asks 10 metal that it does not have, and 1401 asks 200 funds that it can pay.
        // Changing a price or the account's currency shifts which branch of the box's confirm a
        // test reaches.
        testing::DataFixture::Load<config::TableShopGoods>(testing::kShopGoodsColumns, R"(
            [1401, 14, 1, 2001, 1, "", "", "", "", 0, 1, 1, 200, 0, 0, 0, 0, 0, 0],
            [1402, 14, 1, 2002, 1, "", "", "", "", 0, 2, 1, 300, 5, 0, 0, 0, 0, 0],
            [101, 1, 1, 3001, 1, "", "", "", "", 0, 1, 2, 80, 0, 0, 0, 0, 0, 0],
            [102, 1, 1, 3003, 1, "", "", "", "", 0, 2, 3, 10, 0, 0, 0, 0, 0, 0],
            [103, 1, 1, 3003, 1, "", "", "", "", 0, 3, 1, 10, 1, 0, 0, 0, 0, 0],
            [1201, 12, 2, 2, 60, "", "", "", "", 0, 1, 5, 99, 0, 0, 0, 0, 0, 0])");
        message::ShopInfo common = testing::Shop(1, 3'600'000, {101, 102});
        // Added by hand because this entry needs a purchase count: bought once already, 103 counts
        // as sold out, which the no-box check depends on.
        auto* soldOut = common.add_goodsinfos();
        soldOut->set_goodsid(103);
        soldOut->set_buytimes(1);
        // Three shops are filled: Material is 1, Diamond is 12 and Consumable is 14. Goods 1402
        // has a table row but is not in the snapshot, and no entry is given for the fund shop, so
        // tests that go to Fund look at the selected tab and not at goods.
        SnapshotShops(testing::Shops(ShopProxy::kAllShops, {common, testing::Shop(12, 3'600'000, {1201}),
                                                            testing::Shop(14, 3'600'000, {1401})}));
        // Records each goto event on the bus. It lets a test tell a tab switched by the event from
        // a screen opened with the shop as its data, since the second path leaves this list empty.
        bus().RegisterT<ShopType>(
            names::Shop::GOTO_SHOP,
            framework::Callback<const ShopType&>([this](const ShopType& t) { gotos.push_back(t); }));
    }

    // Call it once, before anything that uses the shop module. The box and the toast sink are
    // attached to the view before the module is created on it, and the root is switched off at the
    // end, so the screen counts as closed until a test opens it.
    ShopView& MakeShopScreen() {
        RectTransform& root = RectTransform::Create("ShopView", &canvas.rectTransform());
        auto& view = root.gameObject().AddComponent<ShopView>();
        RectTransform& boxRect = RectTransform::Create("Box", &root);
        auto& box = boxRect.gameObject().AddComponent<ShopMessageBox>();
        view.messageBox = &box;
        view.SetToast(toasts.Sink());
        shop = framework::MediatorBase::Create<ShopModule>(&view);
        // Keeps the screen off the UI stack. Closing the module undoes this, so a test that closes
        // and reopens has to clear the flag again.
        shop->enableUIStack = false;
        facade->RegisterLogicController("Shop", shop, 0);
        root.gameObject().SetActive(false);
        return view;
    }
    // Valid only after MakeShopScreen, as it reads through the module made there; the box accessor
    // builds on it and has the same condition.
    ShopView& ShopScreen() { return *shop->innerView(); }
    ShopMessageBox& Box() { return *ShopScreen().messageBox.Get(); }
    // The id must be one the snapshot put into that very shop: 101 is found under Material, not
    // under Consumable.
    const data::ShopGoodsData& Goods(ShopType type, std::int32_t id) {
        return *ShopsProxy().GetShop(type)->GetShopGoods(id);
    }

    // A reference, as the canvas comes from its own Create call; every widget the tests make hangs
    // below its rect transform.
    engine::ui::Canvas& canvas;
    std::shared_ptr<ShopModule> shop;
    Toasts toasts;
    // In order of arrival, so comparing the whole vector also proves that no further goto was
    // sent.
    std::vector<ShopType> gotos;
};

// Open data may be a shop's name, a ShopType value or nothing, and both nothing and an unknown
// name fall back to Material. The order of the cases matters: Diamond comes before the empty data
// and Consumable before the unknown name, so Material has to come from the fallback and cannot be
// a tab kept from the previous opening.
TEST_F(ShopScreensTest, TheOpenDataNamesTheShopAndALaterGotoSwitchesTheTab) {
    MakeShopScreen();
    struct Case {
        framework::Body data;
        ShopType shown;
    };
    const Case cases[] = {
        {framework::Body(std::string("Diamond")), ShopType::Diamond},
        {framework::Body(), ShopType::Material},
        {framework::Body(ShopType::Consumable), ShopType::Consumable},
        {framework::Body(std::string("NoSuchShop")), ShopType::Material},  // logged
    };
    for (const Case& c : cases) {
        // Closing first makes each Open a fresh one. In the first round the screen has not been
        // opened yet, so Close also has to cope with a closed screen.
        shop->Close();
        shop->enableUIStack = false;  // a close hands the screen back to the stack
        shop->Open(c.data);
        EXPECT_EQ(ShopScreen().shopType(), c.shown);
    }
    // The unknown name has to appear in the collected warnings: the fallback alone looks just like
    // opening without data, so this is what shows that the name was noticed.
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& w) { return w.find("NoSuchShop") != std::string::npos; }),
              warnings.end());

    // Open, the box stays up through a goto: the tab switches without opening the screen again.
    ShopScreen().OnClickExchange(Goods(ShopType::Consumable, 1401));
    // The loop ended on Material, so finding Fund here means the tab really changed. Had the goto
    // closed and reopened the screen, the box opened just above would be gone.
    ShopMessageBox::GotoPage(shop->context(), ShopType::Fund);
    EXPECT_EQ(ShopScreen().shopType(), ShopType::Fund);
    EXPECT_TRUE(Box().IsShown());
    // Closed, a goto opens it on that shop.
    shop->Close();
    shop->enableUIStack = false;
    // The same call as before now has to take the other path, since the module is inactive; the
    // shop is passed on as the open data.
    ShopMessageBox::GotoPage(shop->context(), ShopType::Diamond);
    EXPECT_TRUE(shop->IsActive());
    EXPECT_EQ(ShopScreen().shopType(), ShopType::Diamond);
}

// The price is checked on confirm, not when the box opens, so a box opens for goods the account
// cannot pay. What follows depends on the missing currency: diamonds close the box and switch the
// shop, metal does neither, and no purchase request goes out in either case.
TEST_F(ShopScreensTest, AShortPriceLeadsToItsShopOnlyForFundsAndDiamonds) {
    // The toast's argument is a translated name, so the text table has to be in place before
    // confirm. The name travels from the currency row 2, whose id CUR_DIAMOND is looked up in this
    // one-row table and gives "Diamonds".
    app::Localization::CreateInstance();
    testing::DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])",
                                                 R"(["CUR_DIAMOND", 0, "Diamonds"])");
    MakeShopScreen();
    shop->Open(framework::Body(ShopType::Material));
    // 80 diamonds asked, 50 held: the box closes, the diamond shop shows, the toast names them.
    ShopScreen().OnClickItem(Goods(ShopType::Material, 101));
    ASSERT_TRUE(Box().IsShown());
    Box().OnClickConfirm();
    EXPECT_FALSE(Box().IsShown());
    EXPECT_EQ(gotos, std::vector<ShopType>{ShopType::Diamond});
    EXPECT_EQ(ShopScreen().shopType(), ShopType::Diamond);
    EXPECT_EQ(toasts.keys, std::vector<std::string>{"TOAST_CURRENCY_NOT_ENOUGH"});
    // Checks the argument apart from the key, because the key is the same for any currency and
    // would not show which one was named.
    EXPECT_EQ(toasts.firstArgs.back(), "Diamonds");
    // Metal short: only the toast, the box stays.
    ShopScreen().OnClickItem(Goods(ShopType::Material, 102));
    // The screen stands on the diamond tab by now, yet a Material goods is clicked: the handler
    // works on the goods it is handed, whatever tab is showing.
    Box().OnClickConfirm();
    EXPECT_TRUE(Box().IsShown());
    // The goto count stays at 1 while the toast count goes to 2, so the second refusal spoke up
    // without leading anywhere.
    EXPECT_EQ(gotos.size(), 1u);
    EXPECT_EQ(toasts.keys.size(), 2u);
    // Counted once at the end, so it covers both refused confirms.
    EXPECT_EQ(Gateway().Count(ids::ShopPurchaseRequest), 0);
    // The localization instance is global; it is taken down here so that its texts do not carry
    // over into later tests.
    app::Localization::DestoryInstance();
}

// Follows one goods of each kind through the same two handlers: one paid in game currency, one
// sold out, one paid in real money. The sold-out check sits in the item click, before the box,
// whereas the price check sits in the box's confirm.
TEST_F(ShopScreensTest, ABuyableGoodsIsBoughtOnceAndASoldOutOneOpensNoBox) {
    MakeShopScreen();
    shop->Open(framework::Body(ShopType::Consumable));
    ShopScreen().OnClickItem(Goods(ShopType::Consumable, 1401));
    Box().OnClickConfirm();
    // No reply has been fed in at this point, so the box closes on sending the request and does
    // not wait for the server.
    EXPECT_FALSE(Box().IsShown());
    EXPECT_EQ(Gateway().Count(ids::ShopPurchaseRequest), 1);

    ShopScreen().OnClickItem(Goods(ShopType::Material, 103));
    EXPECT_FALSE(Box().IsShown());
    EXPECT_EQ(toasts.keys.back(), "MSGBOX_SHOP_MERCHANDISE_SOLD_OUT");

    // A real-money goods goes to the billing service, not to the gateway.
    OrderUrl();
    // The order and the billing sale are both prepared before the click, as confirm starts the
    // purchase straight away.
    billing->WillSell(testing::Order("S-1"));
    ShopScreen().OnClickItem(Goods(ShopType::Diamond, 1201));
    Box().OnClickConfirm();
    EXPECT_EQ(billing->purchases, std::vector<std::string>{"gems_60"});
    // Still the single request of the first goods, which proves the real-money purchase left the
    // gateway alone.
    EXPECT_EQ(Gateway().Count(ids::ShopPurchaseRequest), 1);
}

// A fund or diamond counter of the hall's top bar that records what it was told to show.
struct HeldCounter final : data::ICurrencyCounter {
    // Oldest first, so the front is the value the counter was given when the fly began.
    std::vector<std::int64_t> shown;
    void SetText(std::int64_t value) override { shown.push_back(value); }
    // Left out of the record on purpose of the check: `shown` then holds nothing but SetText
    // values.
    void JumpText(std::int64_t) override {}
};

// Separates two moments that the player sees apart: the proxy takes the gain as soon as the reply
// arrives, while the counter in the top bar holds the old amount until the currency has flown.
TEST_F(ShopScreensTest, APurchasesCurrencyGainsFlyToTheirCountersOneAfterAnother) {
    MakeShopScreen();
    shop->Open(framework::Body(ShopType::Consumable));
    // The hall's fly coordinator, made once the screen is up (a stacked screen cancels its queue).
    auto& fly =
        RectTransform::Create("Fly", &canvas.rectTransform()).gameObject().AddComponent<CurrencyFlyManager>();
    auto diamonds = std::make_shared<HeldCounter>();
    // A counter is set for diamonds only; the funds' effect is still expected in the queue without
    // one.
    fly.SetJump(CurrencyFlyManager::Pos::Diamond, diamonds);

    ShopScreen().OnClickItem(Goods(ShopType::Consumable, 1401));
    Box().OnClickConfirm();
    // One reply with four entries: a cost of 200 funds, then a medkit, 30 diamonds and 100 funds
    // as gains. The funds go down by 100 on balance, so a fly worked out from the balance would
    // show no gain; the test expects the gained 100.
    message::ShopPurchaseReply reply;
    reply.set_goodsid(1401);
    reply.set_shopid(14);
    reply.set_purchasetimes(1);
    *reply.add_costs() = data::testing::Gain(message::Const::CURRENCY, 1, 200);
    *reply.add_obtainedgoods() = data::testing::Gain(message::Const::ITEM, 2001, 1);
    *reply.add_obtainedgoods() = data::testing::Gain(message::Const::CURRENCY, 2, 30);
    *reply.add_obtainedgoods() = data::testing::Gain(message::Const::CURRENCY, 1, 100);
    // Answers the request that confirm sent, so it must come after the click. From here the
    // account holds 50 + 30 = 80 diamonds.
    Answer(ids::ShopPurchaseRequest, ids::ShopPurchaseReply, reply);
    ASSERT_EQ(Diamonds(), 80);
    // The counter waits at the amount before the gain while the diamonds fly.
    ASSERT_FALSE(diamonds->shown.empty());
    EXPECT_EQ(diamonds->shown.front(), 50);
    // Diamonds first, then funds; the medkit flies nowhere.
    using Pos = CurrencyFlyManager::Pos;
    // Both gains are queued at once and the two other entries are not: the cost does not fly, and
    // neither does the item.
    ASSERT_EQ(fly.effects().size(), 2u);
    EXPECT_EQ(fly.effects()[0].to, Pos::Diamond);
    EXPECT_EQ(fly.effects()[0].value, 30);
    // Short steps, long enough to finish the first effect but not the second; a single long step
    // could pass over the state in which the funds are alone in the queue.
    Step(0.1);
    Step(0.1);
    ASSERT_EQ(fly.effects().size(), 1u) << "the diamonds flew, the funds wait their turn";
    EXPECT_EQ(fly.effects()[0].to, Pos::Fund);
    EXPECT_EQ(fly.effects()[0].value, 100);
    Step(2.5);
    EXPECT_TRUE(fly.effects().empty());
}

class ConsumeableBuyPanelTest : public ShopScreensTest {
protected:
    // The held amount is written before the panel gets its goods, so the panel starts from it.
    // Each call makes a new panel but feeds the same item proxy, so finish with one panel before
    // asking for the next with another amount.
    ConsumeableBuyPanel& Panel(std::int32_t owned) {
        google::protobuf::RepeatedPtrField<message::ItemInfo> list;
        *list.Add() = testing::Item(2001, owned);
        Items().UpdateData(list);
        RectTransform& rect = RectTransform::Create("Panel", &canvas.rectTransform());
        auto& panel = rect.gameObject().AddComponent<ConsumeableBuyPanel>();
        panel.SetToast([this](std::string_view key) { toasts.keys.emplace_back(key); });
        RectTransform& max = RectTransform::Create("Max", &rect);
        // Both max buttons are wired because the panel shows one or the other, depending on
        // whether the limit is reached.
        panel.maxBtn = &max.gameObject().AddComponent<engine::ui::Button>();
        RectTransform& grey = RectTransform::Create("MaxGray", &rect);
        panel.maxGrayBtn = &grey.gameObject().AddComponent<engine::ui::Button>();
        auto medkit = std::dynamic_pointer_cast<const data::ConsumableData>(data::ItemData::MakeForId(2001));
        // The factory hands the consumable out as const and SetData changes it, hence the cast
        // before the panel receives it.
        std::const_pointer_cast<data::ConsumableData>(medkit)->SetData(0, 2001, 1, std::nullopt);
        panel.SetData(medkit, {}, {}, {}, {}, {});
        return panel;
    }
};

// The limit is on held plus bought: with 7 held the most that can be bought is 10 - 7 = 3. Jumping
// to that count is silent, while one more step leaves it at 3 and toasts. With 12 held the room
// would be -2, and the count has to stop at 0 instead.
TEST_F(ConsumeableBuyPanelTest, TheCountNeverTakesTheHeldAmountPastTen) {
    ConsumeableBuyPanel& seven = Panel(7);
    seven.MaxCount();
    EXPECT_EQ(seven.purchaseCount, 3);
    EXPECT_TRUE(toasts.keys.empty());
    seven.AddCount(1);
    EXPECT_EQ(seven.purchaseCount, 3);
    EXPECT_EQ(toasts.keys, std::vector<std::string>{"GENRAL_MAXIMUM"});

    ConsumeableBuyPanel& twelve = Panel(12);
    twelve.AddCount(1);
    EXPECT_EQ(twelve.purchaseCount, 0);
    // Starts from 0 already, so this tests the lower bound itself and not a step down to it.
    twelve.RemoveCount(1);
    EXPECT_EQ(twelve.purchaseCount, 0) << "never below 0";
}

TEST_F(ConsumeableBuyPanelTest, AtTenMaxOnlyToastsAndTheGreyButtonShows) {
    ConsumeableBuyPanel& none = Panel(0);
    // Written directly, past AddCount and its limit, so SetCount has to follow to bring the
    // buttons in line with the count.
    none.purchaseCount = 10;
    none.SetCount();
    // Drops whatever the setup may have toasted, so that the single key checked below belongs to
    // MaxCount.
    toasts.keys.clear();
    none.MaxCount();
    EXPECT_EQ(none.purchaseCount, 10);
    EXPECT_EQ(toasts.keys, std::vector<std::string>{"GENRAL_MAXIMUM"});
    EXPECT_FALSE(none.maxBtn->gameObject().activeSelf());
    EXPECT_TRUE(none.maxGrayBtn->gameObject().activeSelf());
    // One step down gives 9, which is under the limit of 10 again, so the normal button has to
    // come back.
    none.RemoveCount(1);
    EXPECT_TRUE(none.maxBtn->gameObject().activeSelf());
}

// The purchase box's panels over their own widgets, with the goods they describe made from small
// arsenal tables: gun 1 (output 900 rolls two random skills, output 901 none) is for professions
// 3 and 4 first and 4 and 5 second; profession 5 has no data.
class ShopBoxPanelsTest : public ShopScreensTest {
protected:
    // The rows depend on each other. Output 900 names gun data 1 with level 2 and promotion 1; the
    // gun data names level group 7, where level 2 is row 102, and promotion 1 of gun data 1 is row
    // 11. Changing one of these keys alone breaks the chain for the offered guns.
    ShopBoxPanelsTest() {
        namespace cols = data::testing::columns;
        testing::DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1})");
        testing::DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"(
            {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 7, "image": "gun_1", "forProfessionAsPrimary": [3, 4],
             "forProfessionAsSecond": [4, 5], "fireRate": 600, "gunPowerRatio": 1})");
        testing::DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
        testing::DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, R"(
            {"id": 102, "gunLevelGroupId": 7, "gunLevel": 2, "displayLevel": 2, "gunStage": 1,
             "carryingLevel": 4, "attack": 30})");
        testing::DataFixture::Load<config::TableGunPromote>(
            cols::kTableGunPromote, R"({"id": 11, "gunDataId": 1, "promote": 1, "mulAttack": 1})");
        testing::DataFixture::Load<config::TableGunOutput>(cols::kTableGunOutput, R"(
            {"id": 900, "gunDataId": 1, "initPromote": 1, "initLevel": 2, "skillGroup": [7, 8]},
            {"id": 901, "gunDataId": 1, "initPromote": 1, "initLevel": 2})");
        // Rows for 3 and 4 only, while the gun also lists 5: this gap is what produces the cell
        // without an icon.
        testing::DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"(
            {"id": 3, "icon": "icon_p3"}, {"id": 4, "icon": "icon_p4"})");
        for (const std::int32_t id : {4, 3}) {  // the store's order is not the gun's
            // The entry is added empty and then filled from the table by its id, so the profession
            // table has to be loaded before this loop.
            fakes.professions->professions.push_back(std::make_unique<data::ProfessionData>());
            fakes.professions->professions.back()->SetDataDefault(id);
        }
    }

    // The grid copies its cells from this template, so call it before the panel's SetData. The
    // template sits under the grid itself, as the cells do.
    static ui::ImageTextHolder& CellTemplate(ui::GridLayoutGroup& grid) {
        RectTransform& cell = RectTransform::Create("Cell", grid.GetComponent<RectTransform>());
        auto& holder = cell.gameObject().AddComponent<ui::ImageTextHolder>();
        holder.image = &RectTransform::Create("Image", &cell).gameObject().AddComponent<ui::Image>();
        holder.text = &RectTransform::Create("Text", &cell).gameObject().AddComponent<engine::ui::Text>();
        grid.itemTemplate = &holder;
        return holder;
    }
    template <class T>
    T& Widget(const std::string& name, RectTransform& parent) {
        return RectTransform::Create(name, &parent).gameObject().AddComponent<T>();
    }
    // The shown cells of a grid, as sprite and caption.
    static std::vector<std::pair<std::string, std::string>> Cells(const ui::GridLayoutGroup& grid) {
        std::vector<std::pair<std::string, std::string>> shown;
        // A grid that has not made cells yet has no list, which reads as no cells shown.
        if (const auto* items = grid.items<ui::ImageTextHolder>()) {
            for (const auto& item : *items) {
                // Cells are reused, so a grid may keep more of them than it shows; the inactive
                // ones are leftovers and must not count.
                if (item->gameObject().activeSelf()) {
                    // A cell without a sprite is reported with an empty name rather than skipped,
                    // so its place in the row stays visible to the test.
                    const ui::PooledImage* pooled = item->image->pooledImage();
                    shown.emplace_back(pooled != nullptr ? pooled->spriteName() : std::string(),
                                       item->text->text());
                }
            }
        }
        return shown;
    }

    // Makes a complete new panel on each call, with its own grid, radio group and repeater, so
    // nothing from an earlier gun can show up in it.
    ShopMessageBoxPanelGun& GunPanel() {
        RectTransform& root = RectTransform::Create("GunPanel", &canvas.rectTransform());
        auto& panel = root.gameObject().AddComponent<ShopMessageBoxPanelGun>();
        panel.powerText = &Widget<engine::ui::Text>("Power", root);
        panel.carryingLevel = &Widget<engine::ui::Text>("Carrying", root);
        auto& professions = Widget<ui::GridLayoutGroup>("Professions", root);
        CellTemplate(professions);
        panel.carryableProfessions = &professions;
        auto& skills = Widget<ui::RadioObjects>("Skills", root);
        // The order gives the radio index its meaning in the tests: 0 is the no-skills face, 1 the
        // random-skills face.
        skills.gameObjects = {&RectTransform::Create("NoSkills", &root).gameObject(),
                              &RectTransform::Create("RandomSkills", &root).gameObject()};
        panel.radioSkills = &skills;
        auto& rolls = Widget<ui::UIRepeat>("Rolls", root);
        rolls.templateObject =
            &RectTransform::Create("Roll", rolls.GetComponent<RectTransform>()).gameObject();
        panel.randomSkills = &rolls;
        return panel;
    }
    // Takes the id of an output row, not of a gun: 900 and 901 both give gun 1 and differ in their
    // skill group alone.
    static std::shared_ptr<data::GunData> OfferedGun(std::int32_t outputID) {
        return data::GoodsFactory::Create<data::GunData>(outputID, 1);
    }

    // As a member it exists before the constructor's body runs, which is where the professions are
    // put into it.
    data::testing::ArsenalFakes fakes;
};

TEST_F(ShopBoxPanelsTest, TheGunPanelShowsPowerProfessionsInTheGunsOrderAndTheSkillRolls) {
    ShopMessageBoxPanelGun& panel = GunPanel();
    const auto gun = OfferedGun(900);
    panel.SetData(*gun);
    // Without the formula's constants the power is not a number: it reads 0.
    ASSERT_TRUE(std::isnan(gun->GetPower()));
    EXPECT_EQ(panel.powerText->text(), "0");
    // Each profession once, in the gun's order; one without data keeps its place with no icon.
    using Cell = std::pair<std::string, std::string>;
    // The primary list [3, 4] followed by the secondary [4, 5] gives 3, 4, 5 once the second 4 is
    // dropped. The store holds 4 before 3, so a panel that walked the store would fail here.
    EXPECT_EQ(Cells(*panel.carryableProfessions.Get()),
              (std::vector<Cell>{{"icon_p3", ""}, {"icon_p4", ""}, {"", ""}}));
    EXPECT_EQ(panel.radioSkills->index(), 1);
    // One roll for each entry of output 900's skill group [7, 8].
    EXPECT_EQ(panel.randomSkills->repeatCount(), 2);

    // No skill group, then no output row at all (an owned gun): the no-skills face, no rolls left over.
    struct Case {
        std::shared_ptr<data::GunData> gun;
        const char* what;
    };
    auto owned = data::GoodsFactory::Empty<data::GunData>();
    // Filled by hand instead of through the factory's output id, which is how this gun comes to
    // have no output row behind it.
    owned->SetData(5, 1, 2, 1, data::GunDurabilityType::DURABILITY_NONE, 0, 1, 0, std::nullopt, std::nullopt,
                   0);
    for (const Case& c : {Case{OfferedGun(901), "empty group"}, Case{owned, "no output row"}}) {
        SCOPED_TRACE(c.what);
        ShopMessageBoxPanelGun& fresh = GunPanel();
        fresh.SetData(*c.gun);
        EXPECT_EQ(fresh.radioSkills->index(), 0);
        EXPECT_EQ(fresh.randomSkills->repeatCount(), 0);
    }
}

// The chip is only the way in: its row names the suit, and the panel then shows one piece per slot
// of that suit, in slot order, whichever piece was offered.
TEST_F(ShopBoxPanelsTest, TheChipPanelListsTheSuitsPiecesOfTheSlotsThatHaveOne) {
    app::Localization::CreateInstance();
    testing::DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])", R"(
        ["HELM", 0, "Helm"], ["VEST", 0, "Vest"], ["BOOTS", 0, "Boots"])");
    namespace cols = data::testing::columns;
    // Suit 1 has slots 0 and 1 (slot 1 twice: the first row counts), suit 2 slots 0 and 2.
    testing::DataFixture::Load<config::TableProfessionAccessory>(cols::kTableProfessionAccessory, R"(
        {"id": 11, "nameID": "HELM", "image": "chip_helm", "slotId": 0, "suitId": 1},
        {"id": 12, "nameID": "VEST", "image": "chip_vest", "slotId": 1, "suitId": 1},
        {"id": 13, "nameID": "BOOTS", "image": "chip_other", "slotId": 1, "suitId": 1},
        {"id": 21, "nameID": "HELM", "image": "chip_helm2", "slotId": 0, "suitId": 2},
        {"id": 23, "nameID": "BOOTS", "image": "chip_boots2", "slotId": 2, "suitId": 2})");
    RectTransform& root = RectTransform::Create("ChipPanel", &canvas.rectTransform());
    auto& panel = root.gameObject().AddComponent<ShopMessageBoxPanelAccessory>();
    auto& suit = Widget<ui::GridLayoutGroup>("Suit", root);
    CellTemplate(suit);
    panel.suitSkills = &suit;
    using Cell = std::pair<std::string, std::string>;
    struct Case {
        std::int32_t chip;
        std::vector<Cell> pieces;
    };
    // The second chip reuses the first one's cells.
    for (const Case& c : {Case{12, {{"chip_helm", "Helm"}, {"chip_vest", "Vest"}}},
                          Case{21, {{"chip_helm2", "Helm"}, {"chip_boots2", "Boots"}}}}) {
        SCOPED_TRACE(c.chip);
        // Chip 12 leads to suit 1: row 11 fills slot 0, row 12 fills slot 1, and row 13 is passed
        // over as the second one for slot 1. Chip 21 leads to suit 2, whose slots 0 and 2 come out
        // side by side with no cell for the missing slot 1.
        panel.SetData(data::GoodsFactory::Create<data::AccessoryData>(c.chip, 1));
        EXPECT_EQ(Cells(suit), c.pieces);
    }
    app::Localization::DestoryInstance();
}

// A match service that records what it was asked.
struct RecordingMatch : data::IMatchService {
    // Starts nothing; the pair is kept so that a test can check both how often and with what mode
    // a match was asked for.
    void BeginMatch(data::ECompetition competition, data::EGameMode mode) override {
        begun.emplace_back(competition, mode);
    }
    std::vector<std::pair<data::ECompetition, data::EGameMode>> begun;
};

class ActivityScreenTest : public ShopScreensTest {
protected:
    // The event row allows 3 entries, and its id 2 is the one State reports, so the screen finds
    // this row. The view gets just the one text the tests read, and like the shop it starts
    // inactive.
    ActivityScreenTest() {
        testing::DataFixture::Load<config::TableDeathEliminationWar>(
            R"(["id:int", "beginTime:datetime", "breakTime:datetime", "endTime:datetime", "description:string[]",
                "challengeTimes:int"])",
            R"({"id": 2, "description": ["EVENT_RULE_1", "EVENT_RULE_2"], "challengeTimes": 3})");
        RectTransform& root = RectTransform::Create("ActivityView", &canvas.rectTransform());
        auto& view = root.gameObject().AddComponent<ActivityView>();
        view.challengeTimes =
            &RectTransform::Create("Times", &root).gameObject().AddComponent<engine::ui::Text>();
        activity = framework::MediatorBase::Create<ActivityModule>(&view);
        activity->enableUIStack = false;
        activity->SetToast([this](std::string_view key) { toasts.keys.emplace_back(key); });
        facade->RegisterLogicController("Activity", activity, 0);
        root.gameObject().SetActive(false);
    }
    // Plays a server reply into the proxy without a request. As the tests use it, state 1 is an
    // open event, 2 one that is about to start and 0 none; `used` counts against the row's 3
    // entries.
    void State(std::int32_t state, std::int32_t used) {
        message::GetDeathEliminationWarInfoReply reply;
        reply.set_activitystate(state);
        reply.set_activityid(2);
        reply.set_challengetimes(used);
        reply.set_activitybreakremaintime(600'000);
        facade->GetProxy<ActivityProxy>()->UpdateData(reply);
    }

    std::shared_ptr<ActivityModule> activity;
    // Made for each test but not installed here: a test that wants it sets it as the match
    // service, which leaves the case without a service testable.
    std::shared_ptr<RecordingMatch> match = std::make_shared<RecordingMatch>();
};

// Three refusals come first and share one check that no match began, so the match found at the end
// can only stem from the last click. The refusals differ: too early and no entries left each toast
// their own key, while a missing event does nothing at all.
TEST_F(ActivityScreenTest, EnteringStartsTheEventMatchOnlyWhileOpenWithEntriesLeft) {
    data::SetMatchService(match);
    activity->Open();
    const auto begins = [&] { return match->begun.size(); };
    State(2, 0);
    activity->OnClickEnterActivity();
    EXPECT_EQ(toasts.keys.back(), "DEATH_MATCH_START_SOON");
    // All 3 of 3 entries used, the exact edge: the next case with 2 used still gets in.
    State(1, 3);
    activity->OnClickEnterActivity();
    EXPECT_EQ(toasts.keys.back(), "ERROR_MESSAGE_DEATH_MATCH_CHALLENGE_LACK");
    State(0, 0);
    activity->OnClickEnterActivity();
    EXPECT_EQ(toasts.keys.size(), 2u) << "no activity: nothing";
    EXPECT_EQ(begins(), 0u);
    State(1, 2);
    activity->OnClickEnterActivity();
    ASSERT_EQ(begins(), 1u);
    EXPECT_EQ(match->begun[0], std::make_pair(data::ECompetition::Activity, data::EGameMode::PickWeapon));
    // The text is read after a step and shows what remains: 3 - 2 = 1.
    Step(0.1);
    EXPECT_EQ(activity->innerView()->challengeTimes->text(), "1");
}

// Entering from a team takes three stages: the question, the request to leave, and the event
// saying that the team is left. The match may begin at the last one only, and each stage is
// checked before the next is triggered.
TEST_F(ActivityScreenTest, InATeamTheMatchBeginsOnlyOnceTheTeamIsLeft) {
    data::SetMatchService(match);
    struct Party : data::ITeamParty {
        bool isTeamBuilt() override { return true; }
        bool isOrganiser() override { return true; }
        const data::TeamPlayerData* inviter() const override { return nullptr; }
        float beInvitedCd() const override { return 0; }
        void RefuseInvite() override {}
        // Counts the call and sends no event, so the test itself decides when the team counts as
        // left and can look at the time between.
        void LeaveTeam() override { ++leaves; }
        int leaves = 0;
    };
    auto party = std::make_shared<Party>();
    data::SetTeamParty(party);
    activity->Open();
    State(1, 0);
    activity->OnClickEnterActivity();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().title, "MSGBOX_TITLE_LEAVE_TEAM");
    // Cancel goes through the same callback as OK below, on the same box, so the result value
    // alone decides whether the team is left.
    boxes.back().callback(app::event::MessageBoxResult(3, app::event::EMessageBoxResult::Cancel));
    EXPECT_EQ(party->leaves, 0);
    boxes.back().callback(app::event::MessageBoxResult(3, app::event::EMessageBoxResult::OK));
    EXPECT_EQ(party->leaves, 1);
    // The request to leave has been made, but a match begun now would still start from inside the
    // team.
    EXPECT_TRUE(match->begun.empty());
    facade->SendEvent(names::Team::LEAVE_TEAM);
    EXPECT_EQ(match->begun.size(), 1u);
    // A later leave for some other reason must not start another match, so the wait has to end
    // with the first event.
    facade->SendEvent(names::Team::LEAVE_TEAM);
    EXPECT_EQ(match->begun.size(), 1u) << "one wait, one match";

    // Closing the screen drops a pending wait.
    activity->OnClickEnterActivity();
    // The party still reports a built team, so the click asked again and OK sets up a second wait.
    boxes.back().callback(app::event::MessageBoxResult(3, app::event::EMessageBoxResult::OK));
    activity->Close();
    // The count stays at the 1 from before; without the drop on close, leaving a team later would
    // pull the player into a match from a screen no longer open.
    facade->SendEvent(names::Team::LEAVE_TEAM);
    EXPECT_EQ(match->begun.size(), 1u);
}

// The message box knows currencies, not shops, so it goes through this interface. Three answers
// are checked: a currency without a page, one that leads to a shop tab, and one that leads to a
// different screen altogether.
TEST_F(ActivityScreenTest, AShortCurrencyOfTheMessageBoxLeadsToThePageThatSellsIt) {
    MakeShopScreen();
    app::ICurrencyPages* pages = app::CurrencyPages();
    ASSERT_NE(pages, nullptr) << "the shop proxy is the pages' face";
    EXPECT_FALSE(pages->HasCurrencyPage(static_cast<std::int32_t>(app::CurrencyType::DIAMOND)))
        << "not in the hall";
    // The same question about diamonds is asked before and after this call, so being in the hall
    // is the one thing that turns the answer.
    EnterHall();
    EXPECT_FALSE(pages->HasCurrencyPage(static_cast<std::int32_t>(app::CurrencyType::METAL)));
    EXPECT_TRUE(pages->HasCurrencyPage(static_cast<std::int32_t>(app::CurrencyType::DIAMOND)));

    // Closed, the shop opens on the page; open, it switches to it.
    pages->ShowCurrencyPage(static_cast<std::int32_t>(app::CurrencyType::DIAMOND));
    EXPECT_TRUE(shop->IsActive());
    EXPECT_EQ(ShopScreen().shopType(), ShopType::Diamond);
    // Opening passes the shop as open data and sends no goto; the next call finds the screen open
    // and does send one.
    EXPECT_TRUE(gotos.empty());
    pages->ShowCurrencyPage(static_cast<std::int32_t>(app::CurrencyType::FUND));
    EXPECT_EQ(gotos, std::vector<ShopType>{ShopType::Fund});
    EXPECT_EQ(ShopScreen().shopType(), ShopType::Fund);
    // Event tickets are sold on the event screen.
    pages->ShowCurrencyPage(static_cast<std::int32_t>(app::CurrencyType::EVENT_TICKET));
    EXPECT_TRUE(activity->IsActive());
}

// Relies on no match service being installed when it starts. The state is open with no entries
// used and there is no team, so both clicks get as far as asking for the service.
TEST_F(ActivityScreenTest, WithoutAMatchServiceEnteringLogsOnceAndStartsNothing) {
    // Has to exist before the first click, or the one message it should count would be missed.
    auto& logger = engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>();
    activity->Open();
    State(1, 0);
    activity->OnClickEnterActivity();
    activity->OnClickEnterActivity();
    // Two clicks and one line: the first is reported, the repeat stays quiet.
    EXPECT_EQ(logger.CountContaining("match service"), 1u);
}

}  // namespace
}  // namespace kestrow::hall
