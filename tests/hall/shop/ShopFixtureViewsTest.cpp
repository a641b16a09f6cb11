// The shop and event screens opened on the shop rig's data, their views built in code: what each
// binding shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/text/LT.h"
#include "app/text/Localization.h"
#include "engine/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hall/shop/ActivityModule.h"
#include "hall/shop/ActivityProxy.h"
#include "hall/shop/ShopModule.h"
#include "tests/hall/shop/BillingRig.h"

namespace kestrow::hall {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Widgets are built by hand under one canvas with just the fields that a test reads or a binding
// writes to. The data comes in first through the rig, then a module is created on the finished
// view, registered and opened, and the checks read the labels back.
class ShopFixtureViews : public ::testing::Test, protected testing::BillingRig {
protected:
    // The localization instance has to exist before the text table is loaded and before a view
    // asks for a text. Both shops get a countdown of 3'600'000 ms, an hour, so neither falls due
    // within the few tenths of a second that a test runs.
    ShopFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // The sample English texts, so the pictures read as the screens do.
        app::Localization::CreateInstance();
        const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
        config::TableManager::LoadOneTableByContent<config::TextData>(
            *content.ReadBytes("Languages/Text_EN"));
        SnapshotShops(testing::Shops(ShopProxy::kAllShops, {testing::Shop(14, 3'600'000, {1401, 1402}),
                                                            testing::Shop(12, 3'600'000, {1201, 1202})}));
    }
    // Pairs with CreateInstance in the constructor, so the next test starts by creating its own
    // instance.
    ~ShopFixtureViews() override { app::Localization::DestoryInstance(); }
    RectTransform& Screen(const std::string& name) {
        RectTransform& root = RectTransform::Create(name, &canvas.rectTransform());
        root.SetSizeDelta({1400, 800});
        root.gameObject().AddComponent<engine::ui::Image>().SetColor({0.15f, 0.2f, 0.3f, 1.0f});
        return root;
    }
    // The position is relative to the parent and the size is absolute. It serves for cells and
    // panels alike, and the caller adds the component that gives the box its role.
    RectTransform& Box(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
        return rect;
    }
    // Returns the Text itself, whose address the caller stores in a view field. The label belongs
    // to the scene under its parent, so those fields are plain pointers that own nothing.
    engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at,
                            Vector2 size = {400, 40}) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
    // Lets 0.1 s of the rig's time pass between an action and the checks on it.
    void Draw(std::string_view name) { Step(0.1); }

    // Wires the whole shop view, then makes and registers its module. It has to run before a test
    // touches the shop member, which it fills, and it returns the view still closed.
    ShopView& ShopScreen() {
        RectTransform& root = Screen("ShopView");
        auto& view = root.gameObject().AddComponent<ShopView>();
        RectTransform& listView = RectTransform::Create("Goods", &root);
        listView.SetSizeDelta({1000, 560});
        listView.SetAnchoredPosition({150, -40});
        auto& scroll = listView.gameObject().AddComponent<engine::ui::ScrollRect>();
        RectTransform& content = RectTransform::Create("Content", &listView);
        // Anchors and pivot all sit at the top left corner, so the content hangs from the top of
        // the list and extends downwards.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetSizeDelta({1000, 560});
        scroll.SetContent(&content);
        scroll.horizontal = false;
        auto& list = content.gameObject().AddComponent<ui::ListLayoutGroup>();
        list.SetCellSize({240, 300});
        // Four cells of 240 take 960 units, which fits the 1000 of the content.
        list.SetConstraintCount(4);
        view.goodsItemGroup = &list;
        RectTransform& templates = RectTransform::Create("Templates", &root);
        RectTransform& cell = Box("Cell", templates, {0, 0}, {220, 280}, {0.25f, 0.3f, 0.45f, 1.0f});
        auto& item = cell.gameObject().AddComponent<ShopGoodsItem>();
        item.goodsNameCommon = &Label("Name", cell, {0, 110}, {200, 36});
        Box("Icon", cell, {0, 20}, {120, 120}, {0.95f, 0.8f, 0.3f, 1.0f});
        item.costNum = &Label("Cost", cell, {0, -90}, {200, 36});
        item.costNumSecond = &Label("Price", cell, {0, -90}, {200, 36});
        item.count = &Label("Count", cell, {60, -50}, {100, 30});
        // The holder is switched off, not the cell: the template stays out of the picture while
        // its own active flag is untouched.
        templates.gameObject().SetActive(false);
        view.goodsItemTemplate = &item;
        // Nothing here hides the box. That is left to opening the shop, and the Shop test checks
        // it first.
        RectTransform& boxRect = Box("PurchaseBox", root, {0, 0}, {640, 520}, {0.1f, 0.12f, 0.18f, 1.0f});
        auto& box = boxRect.gameObject().AddComponent<ShopMessageBox>();
        box.goodsName = &Label("GoodsName", boxRect, {0, 180}, {500, 50});
        box.costAmount = &Label("CostAmount", boxRect, {0, -150}, {300, 40});
        RectTransform& panelRect = Box("Normal", boxRect, {0, 30}, {560, 300}, {0.18f, 0.2f, 0.28f, 1.0f});
        auto& normal = panelRect.gameObject().AddComponent<ShopMessageBoxPanelNormal>();
        normal.desc = &Label("Desc", panelRect, {0, -40}, {500, 80});
        normal.goodsCommonTypeCount = &Label("Count", panelRect, {0, -90}, {200, 30});
        box.normalPanel = &normal;
        view.messageBox = &box;
        view.refreshTimeText = &Label("RefreshTime", root, {500, 340});
        // Created last, when the view's fields are all set, because the module works on the view
        // it is given.
        shop = framework::MediatorBase::Create<ShopModule>(&view);
        shop->enableUIStack = false;
        facade->RegisterLogicController("Shop", shop, 0);
        // Registered closed, so that it is Open which brings the screen up.
        root.gameObject().SetActive(false);
        return view;
    }

    engine::ui::Canvas& canvas;
    // Empty until ShopScreen has run. Holding it here lets the test open the same module that the
    // facade knows.
    std::shared_ptr<ShopModule> shop;
};

TEST_F(ShopFixtureViews, Shop) {
    ShopView& view = ShopScreen();
    // The body names the shop to show. Here that is shop 14, whose two goods, 1401 and 1402, came
    // with the constructor's snapshot.
    shop->Open(framework::Body(data::ShopType::Consumable));
    Draw("Shop");
    EXPECT_FALSE(view.messageBox->IsShown()) << "opening hides the box";
    EXPECT_EQ(view.curShop()->GetShopGoodsAllSorted().size(), 2u);

    // Calls the click handler directly, with no pointer event, so the check covers the step from
    // the chosen goods to the box and not the hit test.
    view.OnClickItem(*view.curShop()->GetShopGoods(1401));
    Draw("Shop-purchase-box");
    EXPECT_TRUE(view.messageBox->IsShown());
    // Compared with the name the data gives, not with a literal, so the check holds whatever the
    // sample text says.
    EXPECT_EQ(view.messageBox->goodsName->text(), view.curShop()->GetShopGoods(1401)->name());
}

TEST_F(ShopFixtureViews, Activity) {
    // One row given as an object, so the three time columns can be left out. Its id, 2, is the one
    // the reply below names, and its limit of 3 challenges goes into the expected label.
    testing::DataFixture::Load<config::TableDeathEliminationWar>(
        R"(["id:int", "beginTime:datetime", "breakTime:datetime", "endTime:datetime", "description:string[]",
            "challengeTimes:int"])",
        R"({"id": 2, "description": ["DEATH_MATCH_PLAYLOAD_1", "DEATH_MATCH_PLAYLOAD_2"], "challengeTimes": 3})");
    message::GetDeathEliminationWarInfoReply reply;
    reply.set_activitystate(1);
    reply.set_activityid(2);
    reply.set_challengetimes(1);
    reply.set_activityticketcount(7);
    reply.set_activitybreakremaintime(7'200'000);
    // Handed straight to the proxy without a request, and before the module opens, so the first
    // showing already has the data.
    facade->GetProxy<ActivityProxy>()->UpdateData(reply);
    RectTransform& root = Screen("ActivityView");
    auto& view = root.gameObject().AddComponent<ActivityView>();
    view.timeRemain = &Label("TimeRemain", root, {0, 300}, {600, 50});
    view.challengeTimes = &Label("ChallengeTimes", root, {-300, -300});
    view.ownEventTicketAmount = &Label("Tickets", root, {300, -300});
    RectTransform& listRect = RectTransform::Create("Rules", &root);
    listRect.SetSizeDelta({1000, 400});
    RectTransform& content = RectTransform::Create("Content", &listRect);
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({0, 1});
    content.SetPivot({0, 1});
    content.SetSizeDelta({1000, 400});
    listRect.gameObject().AddComponent<engine::ui::ScrollRect>().SetContent(&content);
    auto& list = content.gameObject().AddComponent<ui::ListLayoutGroup>();
    list.SetCellSize({960, 56});
    // One cell of 960 units to a line, within the 1000 of the content.
    list.SetConstraintCount(1);
    view.activityDesGroup = &list;
    RectTransform& templates = RectTransform::Create("Templates", &root);
    RectTransform& line = Box("Rule", templates, {0, 0}, {960, 50}, {0.2f, 0.2f, 0.3f, 1.0f});
    auto& item = line.gameObject().AddComponent<ActivityItem>();
    item.desText = &Label("Text", line, {0, 0}, {900, 40});
    templates.gameObject().SetActive(false);
    view.activityItemTemplate = &item;
    auto module = framework::MediatorBase::Create<ActivityModule>(&view);
    module->enableUIStack = false;
    facade->RegisterLogicController("Activity", module, 0);
    root.gameObject().SetActive(false);
    module->Open();
    Draw("Activity");
    // The label shows what is left: 3 from the table less the 1 in the reply.
    EXPECT_EQ(view.challengeTimes->text(), "2");
    EXPECT_EQ(view.ownEventTicketAmount->text(), "7");
    // The reply leaves 7'200'000 ms, two hours. The running countdown text is not pinned down; the
    // check rules out the end text.
    EXPECT_NE(view.timeRemain->text(), app::LT::GetText("DEATH_MATCH_END"));
}

}  // namespace
}  // namespace kestrow::hall
