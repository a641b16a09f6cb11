// The gun part screens over the gun proxy and a scripted gateway: the part screen's install checks
// and the install, the upgrade screen's upgrade and take-off, the compose screen's compose and
// decomposes; each request checked on the wire and each reply's redraw on the screen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Gun.pb.h"
#include "SyncInfo.pb.h"
#include "engine/ui/Canvas.h"
#include "hall/arsenal/PartScreenHelpers.h"
#include "tests/hall/arsenal/ArsenalRig.h"
#include "tests/hall/arsenal/screens/PartScreenBuilders.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"

namespace kestrow::hall::testing {
namespace {

using Uids = std::vector<std::int64_t>;

// Fragments 12, 13 and 14 compose parts 50 (type 1, ten fragments), 60 (type 2) and 51 (type 1,
// five fragments, 100 funds). Part 50 goes from level 1 (30 part exp to raise, 10 funds to take
// off) to its last level 2.
constexpr std::int32_t kPartScreenOwnedFragment = 12;
// Fragment of part 60, the one part of type 2. The fixture stocks 8 of it and gives the account
// one copy of the part, 503.
constexpr std::int32_t kPartScreenOtherTypeFragment = 13;
// What is unowned at the start is part 51, not the fragment: the fixture stocks 3 of fragment 14,
// two short of the five that part 51 costs.
constexpr std::int32_t kPartScreenUnownedFragment = 14;

// One call a screen made to open another module. The body is kept as it came, so a test reads the
// open data back with std::any_cast and gets null when the type differs.
struct PartScreenOpened {
    std::string id;
    framework::Body data;
};

// The whole gun and part holding of an account, an aggregate so that a test can write it as nested
// braces. A part counts as free when no gun here lists its uid.
struct PartScreenSetup {
    std::vector<std::pair<std::int64_t, std::int32_t>> parts;  // uid, part id
    std::vector<message::GunInfo> guns;
};

// The installed parts fill the first slots in the order given and the rest stay empty: slots 2
// with parts {501} draws 501 in slot 0 and nothing in slot 1.
message::GunInfo PartScreenGun(std::int64_t uid, std::int32_t slots, std::vector<std::int64_t> parts = {}) {
    message::GunInfo gun = GunRecord(uid, 2, 0, 1, std::move(parts));
    gun.set_gunpartslotnum(slots);
    return gun;
}

// Each test starts from the same account: guns 11 and 12, parts 501 to 503 and three fragment
// stocks. A test then plays the player by calling the click handlers, and the server by answering
// the recorded requests.
class GunPartScreensTest : public ::testing::Test, protected ArsenalRig {
protected:
    GunPartScreensTest() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // The closing numbers of the fragment rows, 2, 3 and 4, are what one fragment yields when
        // decomposed. The sum of 94 in the compose test depends on them.
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, R"(
            [11, "card", "ITEM_11", "", "icon_card", "card", 11, 1, 0, 100],
            [12, "frag", "ITEM_12", "", "icon_frag_12", "frag", 12, 2, 0, 2],
            [13, "frag", "ITEM_13", "", "icon_frag_13", "frag", 12, 2, 0, 3],
            [14, "frag", "ITEM_14", "", "icon_frag_14", "frag", 12, 2, 0, 4])");
        // Currency 1 pays for composing and currency 8 for upgrading. The account starts with too
        // little of either, so the tests see the lack toast before they gain any.
        DataFixture::Load<config::TableCurrency>(data::testing::kCurrencyColumns, R"(
            [1, "CUR_FUND", "", "img_fund", "icon_fund", "", "", 1],
            [8, "CUR_PART_EXP", "", "img_part_exp", "icon_part_exp", "", "", 2])");
        // Parts 50 and 51 share type 1, so they meet on one tab and block each other on a gun.
        // Part 51 is the one with a compose cost, which lets a test pass the fragment check and
        // still fail on funds.
        DataFixture::Load<config::TableGunPart>(cols::kTableGunPart, R"(
            {"id": 50, "nameID": "PART_50", "icon": "part_50", "type": 1, "costFragmentID": 12,
             "costFragmentNumber": 10},
            {"id": 51, "nameID": "PART_51", "icon": "part_51", "type": 1, "costFragmentID": 14,
             "costFragmentNumber": 5, "composeCostBigType": [2], "composeCostSubType": [1],
             "composeCostAmount": [100]},
            {"id": 60, "nameID": "PART_60", "icon": "part_60", "type": 2, "costFragmentID": 13,
             "costFragmentNumber": 10})");
        // The last level of a part is found by the absence of a row for the next one: part 50 can
        // rise once, parts 51 and 60 not at all.
        DataFixture::Load<config::TableGunPartLevel>(cols::kTableGunPartLevel, R"(
            {"id": 1, "partId": 50, "level": 1, "upgradeExp": 30, "decomposeCostBigType": [2],
             "decomposeCostSubType": [1], "decomposeCostNumber": [10]},
            {"id": 2, "partId": 50, "level": 2}, {"id": 3, "partId": 51, "level": 1},
            {"id": 4, "partId": 60, "level": 1})");
        DataFixture::Load<config::TableGunPartType>(cols::kTableGunPartType, R"(
            {"id": 1, "nameID": "TYPE_1", "icon": "type_1"}, {"id": 2, "nameID": "TYPE_2", "icon": "type_2"})");
        // Both lookups get the same object, so a later Put through the fixture's pointer is seen
        // by the item side and the arsenal side alike.
        data::SetItemInventory(inventory);
        data::SetArsenalItems(inventory);
        for (const auto& [id, count] : {std::pair{kPartScreenOwnedFragment, 25},
                                        {kPartScreenOtherTypeFragment, 8},
                                        {kPartScreenUnownedFragment, 3}}) {
            inventory->Put(id, count);
        }
        // Part 501 on gun 11, 502 and 503 free; gun 12 has two empty slots.
        Load({{{501, 50}, {502, 50}, {503, 60}}, {PartScreenGun(11, 2, {501}), PartScreenGun(12, 2)}});
    }

    // Feeds the setup through a sync snapshot, the way the account's records arrive from the
    // server. It replaces the guns and parts held before instead of adding to them, so a test may
    // call it again to start from another account.
    void Load(const PartScreenSetup& setup) {
        message::SyncInfoReply snapshot;
        for (const auto& [uid, id] : setup.parts) {
            *snapshot.add_gunpartinfo() = PartRecord(uid, id);
        }
        for (const message::GunInfo& gun : setup.guns) {
            *snapshot.add_guninfo() = gun;
        }
        Snapshot(snapshot);
        // Drops what loading itself traced, so that a test sees just what follows.
        trace.clear();
    }
    // Registers the module under its id and opens it with the given data. The id must be free: a
    // test that opens the same screen again unregisters it first, as the install check loop does.
    template <class M, class V>
    std::shared_ptr<M> Open(V& view, std::string_view id, framework::Body data) {
        view.gameObject().SetActive(false);  // a registered screen starts closed
        auto module = framework::MediatorBase::Create<M>(&view);
        facade->RegisterLogicController(std::string(id), module, 0);
        module->enableUIStack = false;
        module->Open(data);
        // Lets a frame pass after opening, so the first draw is done before the test reads the
        // screen.
        Step(0.1);
        return module;
    }
    // Records the key and, after a space, the first argument. An argument with empty text still
    // leaves the space, so a lack toast for goods without a name reads "TOAST_DEVELOP_LACK_OF ",
    // while a toast without arguments is the bare key. The callback holds this fixture and must
    // not outlive it.
    ScreenToast Toasts() {
        return [this](std::string_view key, bool, std::span<const framework::FormatArg> args) {
            toasts.push_back(std::string(key) +
                             (args.empty() ? "" : " " + framework::Format("{0}", args[0])));
        };
    }
    // Stands in for the module opener: the target screen is noted but not opened, so it needs no
    // registration here.
    std::function<void(std::string_view, framework::Body)> Opens() {
        return [this](std::string_view id, framework::Body data) {
            opened.push_back({std::string(id), std::move(data)});
        };
    }
    // Adds goods straight to the account, with no request or reply. A screen already open may need
    // InvalidateNow before its numbers are compared.
    void Gain(data::GoodsType kind, std::int32_t id, std::int64_t amount) {
        google::protobuf::RepeatedPtrField<message::GainModel> gains;
        *gains.Add() = Goods(kind, id, amount);
        Account().Gain(gains);
    }
    // Collects the grid's active items in order, so an index is also the slot or row number.
    // Inactive items are skipped because a grid may keep them, and a grid without items of this
    // type gives an empty list. Fetch the rows again after a redraw, as the pointers belong to the
    // grid.
    template <class Item>
    std::vector<Item*> Rows(const ui::GridLayoutGroup& grid) {
        std::vector<Item*> rows;
        if (const auto* items = grid.items<Item>()) {
            for (const auto& item : *items) {
                if (item->gameObject().activeSelf()) {
                    rows.push_back(item.Get());
                }
            }
        }
        return rows;
    }

    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
    engine::ui::Canvas& canvas;
    // Grows until a test clears it; the checks compare the whole list, so an unexpected extra
    // toast fails them too.
    std::vector<std::string> toasts;
    std::vector<PartScreenOpened> opened;
};

// Works on gun 12, whose two slots are empty. Of the two copies of part 50, 501 sits on gun 11, so
// 502 is the one the screen has to choose.
TEST_F(GunPartScreensTest, APickedKindInstallsItsFreeCopyAndTheSlotsAndCountFollowTheReply) {
    GunPartView& view = GunPartScreen(canvas.rectTransform());
    view.toast = Toasts();
    view.openModule = Opens();
    auto module = Open<GunPartModule>(view, "GunPart", framework::Body(GunPartOpenData{12}));
    EXPECT_EQ(view.selectedType, 1);
    // Kinds are listed by fragment id, so part 50 appears as 12, once for its two copies. Fragment
    // 14 is left out although 3 are in stock, because no part 51 is owned.
    EXPECT_EQ(view.listedKinds(), std::vector<std::int32_t>{kPartScreenOwnedFragment})
        << "only owned kinds of the tab";
    ASSERT_EQ(view.menuHolder->items().size(), 2u);
    // The type names have no text in these tables; each tab counts its owned kinds.
    EXPECT_EQ(view.menuHolder->items()[0]->data()->title, "(1)");
    EXPECT_EQ(view.menuHolder->items()[1]->data()->title, "(1)");
    EXPECT_FALSE(view.partPropertyPanelObj->activeSelf());
    std::vector<GunPartTemplate*> slots = Rows<GunPartTemplate>(*view.equipParts);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(slots[0]->iconDefault->gameObject().activeSelf()) << "both slots empty";

    // Parts of the tab's type are owned at this point, so the missing pick is the first check to
    // fail.
    module->OnClickInlay();
    EXPECT_EQ(toasts, std::vector<std::string>{"GUN_PART_SELECT"});
    view.OnSelectedFragment(*arsenal::FindFragment(kPartScreenOwnedFragment));
    EXPECT_TRUE(view.partPropertyPanelObj->activeSelf());
    // Counts free copies only: 502 is counted, 501 on gun 11 is not.
    EXPECT_EQ(view.item->count->text(), "x1");
    module->OnClickInlay();
    const auto sent = Gateway().Last(ids::GunPartInstallRequest);
    ASSERT_TRUE(sent.has_value());
    const auto request = BodyOf<message::GunPartInstallRequest>(*sent);
    EXPECT_EQ(request.gunuid(), 12);
    EXPECT_EQ(request.gunpartuid(), 502) << "the copy no gun carries";

    // The reply carries the gun's full new record. Slots and counts are redrawn from it without
    // the test asking for a redraw.
    message::GunPartInstallReply reply;
    *reply.mutable_guninfo() = PartScreenGun(12, 2, {502});
    Answer(ids::GunPartInstallRequest, ids::GunPartInstallReply, reply);
    slots = Rows<GunPartTemplate>(*view.equipParts);
    EXPECT_EQ(slots[0]->partUID(), 502);
    EXPECT_EQ(slots[1]->partUID(), 0);
    const auto kinds = view.composedPartsGroup->GetComponentsInChildren<GunPartTemplate>();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0]->count->text(), "x0") << "no free copy left";
    EXPECT_TRUE(kinds[0]->selected->activeSelf()) << "the kind stays picked";
    // Two checks would fail now, since the type is on the gun and no copy is free. The type is
    // tested first, so its toast appears. Slot 1 is still empty, so the full-slots check does not
    // get in the way.
    module->OnClickInlay();
    EXPECT_EQ(toasts.back(), "GUN_PART_INSTALL_ERROR") << "a part of that type is on the gun now";
    EXPECT_EQ(Gateway().Count(ids::GunPartInstallRequest), 1);

    slots[1]->OnClick();
    EXPECT_TRUE(opened.empty()) << "an empty slot opens nothing";
    slots[0]->OnClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, "GunPartUpgrade");
    const auto* open = std::any_cast<GunPartUpgradeOpenData>(&opened[0].data);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->gunUID, 12);
    EXPECT_EQ(open->gunPartUID, 502);

    // The gun decomposed meanwhile: the screen closes at its next redraw.
    Guns().RemoveGun(12);
    view.InvalidateNow();
    EXPECT_FALSE(module->IsActive());
}

// The install checks run in order; the first that fails is the only toast and nothing is sent.
TEST_F(GunPartScreensTest, TheFirstFailedInstallCheckNamesItself) {
    // Each case is a complete account plus the gun to open and the kind to pick, with the single
    // toast expected from one click on install.
    struct Case {
        const char* name;
        PartScreenSetup setup;
        std::int64_t gun;
        std::int32_t pick;  // 0: nothing picked
        const char* toast;
    };
    // The cases follow the order of the checks: a part of the tab's type is owned, a kind is
    // picked, a slot is free, the type is not on the gun, a copy is free. In the last case gun 12
    // has two empty slots, so every earlier check passes and the missing free copy is what
    // remains.
    const Case cases[] = {
        {"no part at all", {{}, {PartScreenGun(12, 2)}}, 12, 0, "GUN_PART_SELECT_1"},
        {"none of the tab's type", {{{503, 60}}, {PartScreenGun(12, 2)}}, 12, 0, "GUN_PART_SELECT_1"},
        {"nothing picked", {{{502, 50}}, {PartScreenGun(12, 2)}}, 12, 0, "GUN_PART_SELECT"},
        // Every copy installed, but the full slots are named first.
        {"slots full",
         {{{501, 50}, {503, 60}}, {PartScreenGun(11, 2, {501}), PartScreenGun(13, 1, {503})}},
         13,
         kPartScreenOwnedFragment,
         "GUN_PART_INSTALL_SLOT_FULL"},
        {"the type is on the gun",
         {{{502, 50}, {504, 50}}, {PartScreenGun(12, 2, {502})}},
         12,
         kPartScreenOwnedFragment,
         "GUN_PART_INSTALL_ERROR"},
        {"every copy installed",
         {{{501, 50}}, {PartScreenGun(11, 2, {501}), PartScreenGun(12, 2)}},
         12,
         kPartScreenOwnedFragment,
         "GUN_PART_ALL_INSTALLED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the screen is opened, since it replaces the account left by the
        // previous case.
        Load(c.setup);
        toasts.clear();
        GunPartView& view = GunPartScreen(canvas.rectTransform());
        view.toast = Toasts();
        auto module = Open<GunPartModule>(view, "GunPart", framework::Body(GunPartOpenData{c.gun}));
        if (c.pick != 0) {
            view.OnSelectedFragment(*arsenal::FindFragment(c.pick));
        }
        module->OnClickInlay();
        // Comparing the whole list also proves that the checks stop at the first failure.
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
        module->Close();
        // Frees the id for the next case, which registers a new module under the same name.
        facade->UnRegisterLogicController("GunPart");
    }
    // Counted once after the loop, so it covers all cases together.
    EXPECT_EQ(Gateway().Count(ids::GunPartInstallRequest), 0);
}

// Gun 11 gets three slots here, with parts 501 and 503 and an empty third slot, so that switching
// to another part and clicking an empty slot can both be tried.
TEST_F(GunPartScreensTest, APartIsUpgradedToItsLastLevelThenTakenOffAfterTheBox) {
    Load({{{501, 50}, {503, 60}}, {PartScreenGun(11, 3, {501, 503})}});
    GunPartUpgradeView& view = GunPartUpgradeScreen(canvas.rectTransform());
    auto module =
        Open<GunPartUpgradeModule>(view, "GunPartUpgrade", framework::Body(GunPartUpgradeOpenData{11, 501}));
    // This module shows its own toasts, unlike the install screen where the view does. It is set
    // after opening, so nothing from the opening is recorded.
    module->toast = Toasts();
    EXPECT_EQ(view.levelFrom->text(), "1");
    EXPECT_EQ(view.levelTo->text(), "2");
    EXPECT_EQ(view.curOwnGunFrementCount->text(), "0");
    std::vector<GunPartTemplate*> slots = Rows<GunPartTemplate>(*view.partsSlotGroup);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0]->selected->activeSelf());

    // Another installed part switches the screen at once; an empty slot does nothing.
    slots[1]->OnClick();
    EXPECT_EQ(view.gunPartUID(), 503);
    slots[2]->OnClick();
    EXPECT_EQ(view.gunPartUID(), 503);
    // The rows are fetched anew because switching to 503 redrew the slots. The rest of the test
    // needs 501 back on the screen.
    Rows<GunPartTemplate>(*view.partsSlotGroup)[0]->OnClick();
    ASSERT_EQ(view.gunPartUID(), 501);

    // Raising part 50 from level 1 takes 30 part exp and the account has 0, so the click ends in a
    // toast and no request.
    module->OnClickUpgrade();
    // The short goods' name is the toast's argument (its name has no text in these tables).
    EXPECT_EQ(toasts, std::vector<std::string>{"TOAST_DEVELOP_LACK_OF "});
    // 100 covers the 30 needed.
    Gain(data::GoodsType::CURRENCY, 8, 100);
    view.InvalidateNow();
    EXPECT_EQ(view.curOwnGunFrementCount->text(), "100");
    module->OnClickUpgrade();
    const auto sent = Gateway().Last(ids::GunPartUpgradeRequest);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(BodyOf<message::GunPartUpgradeRequest>(*sent).gunpartuid(), 501);
    EXPECT_EQ(BodyOf<message::GunPartUpgradeRequest>(*sent).gunuid(), 11);
    message::GunPartUpgradeReply upgraded;
    *upgraded.mutable_gunpartinfo() = PartRecord(501, 50, 2);
    // Part 501 is now at level 2, and with no row for level 3 the screen turns to its maximum
    // state: one label replaces the two levels and the arrow, and the other button replaces
    // upgrade.
    Answer(ids::GunPartUpgradeRequest, ids::GunPartUpgradeReply, upgraded);
    EXPECT_TRUE(view.levelMax->gameObject().activeSelf());
    EXPECT_FALSE(view.levelFrom->gameObject().activeSelf());
    EXPECT_FALSE(view.arrow->gameObject().activeSelf());
    EXPECT_FALSE(view.upgradeButton->activeSelf());
    EXPECT_TRUE(view.maxButton->activeSelf());
    toasts.clear();
    module->OnClickMax();
    // Called although its button is hidden, to show that the handler itself refuses at the last
    // level. The toast differs from that of the maximum button.
    module->OnClickUpgrade();
    EXPECT_EQ(toasts, (std::vector<std::string>{"WEAPON_ADVANCED_LEVEL_MAX", "GENRAL_LEVEL_MAX"}));
    EXPECT_EQ(Gateway().Count(ids::GunPartUpgradeRequest), 1);

    // Declining the box sends nothing; accepting it and the reply close the screen.
    boxes.clear();
    module->OnClickUninstall();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, app::event::EMessageBoxStyle::OKCancelClose);
    // The test answers the box itself by running the callback the screen passed along with it.
    boxes[0].callback(app::event::MessageBoxResult(0, app::event::EMessageBoxResult::Cancel));
    EXPECT_EQ(Gateway().Count(ids::GunPartUninstallRequest), 0);
    module->OnClickUninstall();
    ASSERT_EQ(boxes.size(), 2u);
    // The part is at level 2 by now, and that row names no take-off cost, unlike the 10 funds of
    // level 1.
    boxes[1].callback(app::event::MessageBoxResult(0, app::event::EMessageBoxResult::OK));
    const auto takeOff = Gateway().Last(ids::GunPartUninstallRequest);
    ASSERT_TRUE(takeOff.has_value());
    EXPECT_EQ(BodyOf<message::GunPartUninstallRequest>(*takeOff).gunpartuid(), 501);
    EXPECT_TRUE(module->IsActive()) << "open until the reply";
    // The reply gives both sides of the change: the gun's record without 501, and the part, which
    // keeps its level 2.
    message::GunPartUninstallReply off;
    *off.mutable_guninfo() = PartScreenGun(11, 3, {503});
    *off.mutable_uninstallgunpartinfo() = PartRecord(501, 50, 2);
    Answer(ids::GunPartUninstallRequest, ids::GunPartUninstallReply, off);
    EXPECT_FALSE(module->IsActive());
}

// Follows fragment 14 from too few fragments, through too few funds, to a composed part 51 whose
// leftover fragments can then be decomposed.
TEST_F(GunPartScreensTest, AFragmentIsComposedOnceItCountsAndItsSurplusDecomposed) {
    GunPartComposeView& view = GunPartComposeScreen(canvas.rectTransform());
    view.openModule = Opens();
    auto module = Open<GunPartComposeModule>(
        view, "GunPartCompose", framework::Body(GunPartComposeOpenData{kPartScreenUnownedFragment, 1, true}));
    module->toast = Toasts();
    GunPartComposePanel& panel = *view.composePanel;
    EXPECT_EQ(view.selected()->id(), kPartScreenUnownedFragment);
    EXPECT_TRUE(view.isFragment);
    EXPECT_TRUE(view.exchangeButton->activeSelf());
    // 3 fragments are in stock and part 51 costs 5.
    EXPECT_TRUE(panel.cantCompose->activeSelf());
    EXPECT_FALSE(panel.canCompose->activeSelf());
    EXPECT_EQ(panel.costNum->text(), ": 5");
    EXPECT_EQ(Rows<GunPartItem>(*view.partsGroup).size(), 1u) << "part 50 is owned";
    // Fragments 12 and 14 are both listed; owning part 50 does not remove its fragment from this
    // grid.
    EXPECT_EQ(Rows<GunFragmentItem>(*view.fragmentGroup).size(), 2u) << "every fragment of type 1";
    // Toasts GUN_PART_FRAGMENT_LESS, which is checked below together with the toast of the owned
    // kind.
    module->OnClickCompose();

    // The owned kind: no exchange, the free copies counted.
    Rows<GunPartItem>(*view.partsGroup)[0]->OnClick();
    EXPECT_FALSE(view.isFragment);
    EXPECT_FALSE(view.exchangeButton->activeSelf());
    // 502 is the free copy; 501 is shown through its carrier, gun 11, instead.
    EXPECT_EQ(panel.count->text(), ": 1");
    EXPECT_FALSE(panel.noHint->activeSelf());
    const std::vector<GunPartEquipGunItem*> carriers = Rows<GunPartEquipGunItem>(*panel.equipGunsGroup);
    ASSERT_EQ(carriers.size(), 1u);
    carriers[0]->OnClick();
    ASSERT_EQ(opened.size(), 1u) << "the gun that carries the part";
    const auto* upgrade = std::any_cast<GunPartUpgradeOpenData>(&opened[0].data);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->gunUID, 11);
    EXPECT_EQ(upgrade->gunPartUID, 501);
    // Part 50 is owned, so composing is refused even though 25 fragments would cover its cost of
    // 10.
    module->OnClickCompose();
    EXPECT_EQ(toasts, (std::vector<std::string>{"GUN_PART_FRAGMENT_LESS", "GUN_PART_REFORM_DONE"}));

    // Put sets the count rather than adding to it: 3 becomes 5, exactly the cost of part 51.
    inventory->Put(kPartScreenUnownedFragment, 5);
    // The flag says that the pick comes from the fragment grid. Picking again also redraws the
    // panel with the new count.
    view.OnSelectedFragment(*arsenal::FindFragment(kPartScreenUnownedFragment), true);
    EXPECT_TRUE(panel.canCompose->activeSelf());
    // The fragments suffice now, so the next check fails: the 100 funds are missing.
    module->OnClickCompose();
    EXPECT_EQ(toasts.back(), "TOAST_DEVELOP_LACK_OF ");
    Gain(data::GoodsType::CURRENCY, 1, 200);
    module->OnClickCompose();
    const auto sent = Gateway().Last(ids::GunPartComposeRequest);
    ASSERT_TRUE(sent.has_value());
    // The request names the part to be made, not the fragment it is made from.
    EXPECT_EQ(BodyOf<message::GunPartComposeRequest>(*sent).composetargetpartid(), 51);
    // New part 505 comes as a gain and the 100 funds as a cost. The fake inventory is not touched
    // by this reply and keeps its 5 fragments, which the decompose steps below rely on.
    message::GunPartComposeReply composed;
    *composed.add_gains() = Goods(data::GoodsType::GUN_PART, 51, 1, 505);
    *composed.add_costs() = Goods(data::GoodsType::CURRENCY, 1, 100);
    Answer(ids::GunPartComposeRequest, ids::GunPartComposeReply, composed);
    EXPECT_EQ(Rows<GunPartItem>(*view.partsGroup).size(), 2u) << "the new part is listed";
    EXPECT_EQ(view.selected()->id(), kPartScreenUnownedFragment)
        << "the selection stays in the fragment grid";
    EXPECT_TRUE(view.isFragment);
    EXPECT_TRUE(view.composed->activeSelf());

    // One kind by a chosen count: from 0, never below it, at most what is owned.
    toasts.clear();
    module->Invoke("OnClickExchange", framework::UIArgs{});
    EXPECT_TRUE(view.boxDecompose->gameObject().activeSelf());
    // The count starts at 0, so taking one away leaves it there.
    module->OnClickMessageBoxRemove();
    EXPECT_EQ(view.boxDecompose->count->text(), "0");
    module->OnClickMessageBoxSure();
    EXPECT_EQ(Gateway().Count(ids::GunPartFragmentDecomposeRequest), 0) << "nothing for a count of 0";
    module->OnClickMessageBoxMax();
    // Max has set the count to all 5 owned, so one more is refused and the toast names that limit.
    module->OnClickMessageBoxAdd();
    EXPECT_EQ(view.boxDecompose->count->text(), "5");
    EXPECT_EQ(toasts, std::vector<std::string>{"GUN_PART_FRAGMENT_GRADE 5"});
    module->OnClickMessageBoxSure();
    const auto one = Gateway().Last(ids::GunPartFragmentDecomposeRequest);
    ASSERT_TRUE(one.has_value());
    const auto single = BodyOf<message::GunPartFragmentDecomposeRequest>(*one);
    EXPECT_FALSE(single.autodecompose());
    EXPECT_EQ(single.gunpartfragmentid(), kPartScreenUnownedFragment);
    EXPECT_EQ(single.count(), 5);

    // Every fragment of an owned part is surplus: 25 of 12 worth 2 each, 8 of 13 worth 3, 5 of 14
    // worth 4.
    module->OnClickAddFragmentExp();
    EXPECT_TRUE(view.decomposeAll->gameObject().activeSelf());
    // The list spans both types although the screen stands on type 1. Fragment 14 belongs to it
    // because part 51 has just been composed.
    EXPECT_EQ(Rows<GunFragmentItem>(*view.decomposeAll->remainfragmentsGroup).size(), 3u);
    // 25 * 2 + 8 * 3 + 5 * 4 = 94. The 5 fragments of the single request still count, as that
    // request was never answered.
    EXPECT_EQ(view.decomposeAll->gainCount->text(), "94");
    module->OnClickMessageAllSure();
    const auto all = BodyOf<message::GunPartFragmentDecomposeRequest>(
        *Gateway().Last(ids::GunPartFragmentDecomposeRequest));
    // This flag tells the request from the single one sent before it. The count stays 0, since no
    // amount is chosen in this form.
    EXPECT_TRUE(all.autodecompose());
    EXPECT_EQ(all.count(), 0);
}

// A record with a slot count beyond any table and a part no table row names: both screens stay
// usable and the slot count is reported once however often they redraw.
TEST_F(GunPartScreensTest, AnAbsurdRecordLeavesThePartScreensUsableWithOneLogLine) {
    // Part id 99 has no row in the part table, and the record claims 1000 slots with one of them
    // filled.
    Load({{{506, 99}}, {PartScreenGun(14, 1000, {506})}});
    GunPartView& parts = GunPartScreen(canvas.rectTransform());
    Open<GunPartModule>(parts, "GunPart", framework::Body(GunPartOpenData{14}));
    // A second redraw after the one from opening, needed to show that the log line is not
    // repeated.
    parts.InvalidateNow();
    const std::vector<GunPartTemplate*> slots = Rows<GunPartTemplate>(*parts.equipParts);
    // 16 of the claimed 1000 slots are drawn, and the installed part still comes first.
    ASSERT_EQ(slots.size(), 16u) << "the slots shown are bounded";
    EXPECT_EQ(slots[0]->partUID(), 506);

    // Opened beside the install screen, which stays open, on the same gun record.
    GunPartUpgradeView& upgrade = GunPartUpgradeScreen(canvas.rectTransform());
    auto module = Open<GunPartUpgradeModule>(upgrade, "GunPartUpgrade",
                                             framework::Body(GunPartUpgradeOpenData{14, 506}));
    module->toast = Toasts();
    upgrade.InvalidateNow();
    EXPECT_TRUE(upgrade.levelMax->gameObject().activeSelf()) << "no row for a next level";
    module->OnClickUpgrade();
    EXPECT_EQ(toasts, std::vector<std::string>{"GENRAL_LEVEL_MAX"});
    EXPECT_EQ(Gateway().Count(ids::GunPartUpgradeRequest), 0);
    // Each of the two screens was drawn at least twice, yet logs the slot count once.
    EXPECT_EQ(log().CountContaining("Gun 14: 1000 part slots"), 2u) << "once for each screen";
}

// An empty body leaves the choice to the screen, which takes type 1 and the kind of an owned part,
// here part 50 with fragment 12.
TEST_F(GunPartScreensTest, OpenedWithoutDataTheComposeScreenShowsTheFirstOwnedPartsKind) {
    GunPartComposeView& view = GunPartComposeScreen(canvas.rectTransform());
    Open<GunPartComposeModule>(view, "GunPartCompose", framework::Body());
    ASSERT_NE(view.selected(), nullptr);
    EXPECT_EQ(view.selected()->id(), kPartScreenOwnedFragment);
    EXPECT_FALSE(view.isFragment);
    EXPECT_EQ(view.typeID, 1);
    // A type whose parts are all unowned opens on its first fragment.
    view.OnClickMenu(1);
    EXPECT_EQ(view.selected()->id(), kPartScreenOtherTypeFragment);
    EXPECT_FALSE(view.isFragment) << "part 60 is owned (503)";
    // The new account lacks 503, the only part of type 2, while the stock of fragment 13 stays as
    // it was.
    Load({{{501, 50}}, {PartScreenGun(11, 2, {501})}});
    view.InvalidateNow();
    // The selected fragment is unchanged by the redraw; what changes is the grid it is counted in,
    // because part 60 can no longer be listed among the owned parts.
    EXPECT_EQ(view.selected()->id(), kPartScreenOtherTypeFragment);
    EXPECT_TRUE(view.isFragment) << "no part of type 2 is owned any more";
}

}  // namespace
}  // namespace kestrow::hall::testing
