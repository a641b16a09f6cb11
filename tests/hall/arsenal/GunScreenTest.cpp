// The gun screen over the gun and profession proxies and a scripted gateway: which gun it shows
// and lists, what its radios offer, and that equipping, decomposing and the part slots reach the
// right request or screen, with the redraws their replies bring.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Gun.pb.h"
#include "Profession.pb.h"
#include "SyncInfo.pb.h"
#include "hall/arsenal/GunModule.h"
#include "tests/hall/arsenal/ArsenalRig.h"

namespace kestrow::hall::testing {
namespace {

// One call to open a screen, kept so that tests can check the target and its data afterwards. The
// data is type-erased, and reading it with any type other than the one the view stored throws, so
// the casts also check the type.
struct Opened {
    std::string id;
    framework::Body data;
};

// Wires a view by hand to the rig's proxies and catches its toasts, screen openings and close
// requests in plain members. Parts of the view that a test does not need stay unset, such as the
// row of part slots, which only two tests supply.
class GunScreenTest : public ::testing::Test, protected ArsenalRig {
protected:
    // The order matters: tables first, then the records that refer to their rows, then the view
    // that draws from both.
    GunScreenTest() {
        // Gun 1 is of type 1, gun 2 of type 2 (primary for profession 1 only); from level 5 on a
        // gun asks for carrying level 5; stage 1 ends at level 10.
        DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"(
            {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 7, "forProfessionAsPrimary": [1, 2],
             "forProfessionAsSecond": [1, 2], "showOrder": 4, "fireRate": 600},
            {"id": 2, "gunTypeID": 2, "gunLevelGroupId": 7, "forProfessionAsPrimary": [1],
             "showOrder": 5, "fireRate": 600})");
        DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1}, {"id": 2})");
        std::string levels;
        // Level 4 becomes row 104 with carrying level 1, and level 5 becomes row 105 with carrying
        // level 5. Levels 11 and 12 belong to stage 2, which makes 10 the last level of stage 1.
        // The comma is written before each row but the first.
        for (int lv = 1; lv <= 12; ++lv) {
            // fmt rather than string sums: g++ 12 at -O3 misreads the sums' bounds (-Wstringop-overflow).
            levels +=
                fmt::format(R"({}{{"id": {}, "gunLevelGroupId": 7, "gunLevel": {}, "displayLevel": {},)"
                            R"( "gunStage": {}, "carryingLevel": {}, "upgradeExp": 100, "attack": 10}})",
                            lv > 1 ? "," : "", 100 + lv, lv, lv, lv > 10 ? 2 : 1, lv >= 5 ? 5 : 1);
        }
        DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, levels);

        message::SyncInfoReply snapshot;
        *snapshot.add_gunpartinfo() = PartRecord(501, 50);
        *snapshot.add_guninfo() = GunRecord(11, 9, 0, 1, {501});  // carried by profession 1
        *snapshot.add_guninfo() = GunRecord(12, 5);
        *snapshot.add_guninfo() = GunRecord(14, 10, 100);  // at the end of its stage
        *snapshot.add_guninfo() = GunRecord(15, 2);
        // Gun 13 is the only one of the second type, so it shows whether a list is really limited
        // by type.
        message::GunInfo other = GunRecord(13, 2);
        other.set_gunid(2);
        *snapshot.add_guninfo() = other;
        Snapshot(snapshot);
        // Level 4 is one short of the carrying level 5, so profession 1 is the one that gets
        // refused, while profession 2 just reaches it.
        Professions().UpdateData(ProfessionRecord(1, 4, 11, 0));
        Professions().UpdateData(ProfessionRecord(2, 5));
        trace.clear();

        view = &engine::GameObject::Create("GunView").AddComponent<GunView>();
        // Only the key and the first argument are kept, joined by a space, as in
        // "BUTTON_TIP_REQUIRE_HERO_LEVEL 5". The arguments are a view of the caller's data, so
        // they are turned into text within the call.
        view->toast = [this](std::string_view key, bool, std::span<const framework::FormatArg> args) {
            toasts.push_back(std::string(key) +
                             (args.empty() ? "" : " " + std::to_string(args[0].AsSigned())));
        };
        view->openModule = [this](std::string_view id, framework::Body data) {
            opened.push_back({std::string(id), std::move(data)});
        };
        view->needCloseCallbck = [this] { ++closes; };
        box =
            &engine::GameObject::Create("Decompose", &view->transform()).AddComponent<DecomposeMessageBox>();
        view->decomposeMessageBox = box;
        equipRadio =
            &engine::GameObject::Create("Equip", &view->transform()).AddComponent<ui::RadioObjects>();
        view->equipRadio = equipRadio;
        upgradeRadio =
            &engine::GameObject::Create("Upgrade", &view->transform()).AddComponent<ui::RadioObjects>();
        view->upgradeRadio = upgradeRadio;
        carrying =
            &engine::GameObject::Create("Carrying", &view->transform()).AddComponent<engine::ui::Text>();
        cantCarrying =
            &engine::GameObject::Create("Cant", &view->transform()).AddComponent<engine::ui::Text>();
        view->carryingLevelText = carrying;
        view->cantCarryingLevelText = cantCarrying;
    }

    // Sets what the screen is opened with and redraws at once, so that expectations can follow
    // directly. Profession 0 means the gun is looked at on its own, without a slot to equip it in.
    // The defaults also undo the profession and slot of an earlier call.
    void Show(std::int64_t gun, std::int32_t profession = 0, bool primary = true) {
        view->gunUID = gun;
        view->professionID = profession;
        view->isPrimaryGun = primary;
        view->InvalidateNow();
    }

    GunView* view = nullptr;
    DecomposeMessageBox* box = nullptr;
    ui::RadioObjects* equipRadio = nullptr;
    ui::RadioObjects* upgradeRadio = nullptr;
    engine::ui::Text* carrying = nullptr;
    engine::ui::Text* cantCarrying = nullptr;
    std::vector<std::string> toasts;
    std::vector<Opened> opened;
    int closes = 0;
};

using Uids = std::vector<std::int64_t>;

// Follows a decomposition from the button through the box and the request to the redraw after the
// reply.
TEST_F(GunScreenTest, AGunAloneListsItsTypeAndADecomposedGunGivesWayToTheFirstGun) {
    auto& level = engine::GameObject::Create("Level", &box->transform()).AddComponent<engine::ui::Text>();
    box->levelText = &level;
    Show(12);
    EXPECT_EQ(view->gameObject().name(), "gun_view_12");
    EXPECT_EQ(view->equipEntry(), GunView::NoProfession);
    // Gun 11 leads because it is carried; the spares follow by level, 10, 5 and 2. Gun 13 is
    // missing because it is of the other type.
    EXPECT_EQ(view->listedGuns(), (Uids{11, 14, 12, 15})) << "guns of type 1 in the gun order";

    view->OnClickDecompose();
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_TRUE(level.text().ends_with("5")) << "the gun's display level: " << level.text();
    box->OnClickConfirm();
    EXPECT_FALSE(box->gameObject().activeSelf());
    const auto request = Gateway().Last(ids::GunDecomposeRequest);
    // The request is dereferenced next, so the test has to stop here if none was sent.
    ASSERT_TRUE(request.has_value());
    const auto sent = BodyOf<message::GunDecomposeRequest>(*request);
    ASSERT_EQ(sent.uniqueids_size(), 1);
    EXPECT_EQ(sent.uniqueids(0), 12);
    message::GunDecomposeReply reply;
    reply.add_gununiqueid(12);
    Answer(ids::GunDecomposeRequest, ids::GunDecomposeReply, reply);
    // Gun 12 no longer exists, so this redraw has to pick another gun rather than draw from the
    // old uid.
    view->InvalidateNow();
    EXPECT_EQ(view->gunUID, 11) << "the first gun of all guns";
    EXPECT_EQ(view->listedGuns(), (Uids{11, 14, 15}));
    EXPECT_EQ(closes, 0);
}

// Whether the gun is carried is checked again on confirmation, because a profession's record can
// arrive while the box is open.
TEST_F(GunScreenTest, AConfirmationAfterTheGunWasEquippedSendsNothing) {
    Show(12);
    view->OnClickDecompose();
    Professions().UpdateData(ProfessionRecord(2, 5, 12, 0));
    box->OnClickConfirm();
    // A second press must not send anything either.
    box->OnClickConfirm();
    EXPECT_FALSE(Gateway().Last(ids::GunDecomposeRequest).has_value());
}

TEST_F(GunScreenTest, TheSavedContextBringsBackTheGunTheProfessionAndTheSlot) {
    const auto module = framework::MediatorBase::Create<GunModule>(view);
    Show(15, 2, false);
    const framework::StackContextPtr saved = module->GetContext();
    // This resets the profession to 0 and the slot to primary, so each of the three values has to
    // come from the saved context.
    Show(12);
    module->SetContext(saved);
    EXPECT_EQ(view->gunUID, 15);
    EXPECT_EQ(view->professionID, 2);
    EXPECT_FALSE(view->isPrimaryGun);
    EXPECT_EQ(view->equipEntry(), GunView::Equip) << "redrawn at once";
}

TEST_F(GunScreenTest, ACarriedGunIsNeitherEquippedNorDecomposed) {
    // Gun 11 is carried by profession 1 but shown for profession 2, so being carried by anyone is
    // enough to block it.
    Show(11, 2);
    EXPECT_EQ(view->equipEntry(), GunView::Carried);
    // The warning takes the place of the request, which must not go out.
    view->OnClickDecompose();
    EXPECT_EQ(toasts, std::vector<std::string>{"GUN_DECOMPSE_WARNING_OF_EQUIPED"});
    EXPECT_FALSE(Gateway().Last(ids::GunDecomposeRequest).has_value());
}

TEST_F(GunScreenTest, AProfessionBelowTheCarryingLevelIsToldTheLevelAndSendsNothing) {
    // Profession 1 is at level 4 and gun 12 asks for 5, so the entry is the refusing one and the
    // toast names the level needed.
    Show(12, 1);
    EXPECT_EQ(view->equipEntry(), GunView::CannotEquip);
    EXPECT_TRUE(cantCarrying->gameObject().activeSelf());
    EXPECT_FALSE(carrying->gameObject().activeSelf());
    view->OnClickEquip();
    EXPECT_EQ(toasts, std::vector<std::string>{"BUTTON_TIP_REQUIRE_HERO_LEVEL 5"});
    EXPECT_FALSE(Gateway().Last(ids::ProfessionBuildRequest).has_value());

    Show(12, 0);
    view->OnClickEquip();
    // The count is still the one toast from the refused attempt above.
    EXPECT_EQ(toasts.size(), 1u) << "without a profession equipping does nothing";
}

TEST_F(GunScreenTest, EquippingSendsTheBuildChangeOfTheSlot) {
    Show(15, 2, false);
    EXPECT_EQ(view->equipEntry(), GunView::Equip);
    // The spares appear by level, 10, 5 and 2. Gun 13 is absent because its table row allows no
    // profession to carry it as a secondary.
    EXPECT_EQ(view->listedGuns(), (Uids{14, 12, 15})) << "the slot's replaceable guns; 11 is carried";
    view->OnClickEquip();
    const auto request = Gateway().Last(ids::ProfessionBuildRequest);
    ASSERT_TRUE(request.has_value());
    const auto sent = BodyOf<message::ProfessionBuildRequest>(*request);
    EXPECT_EQ(sent.professionid(), 2);
    // The slot shown decides the type: the view was opened for the secondary slot, so the request
    // must say so.
    EXPECT_EQ(sent.type(), message::Const::SND_GUN);
    EXPECT_EQ(sent.gunid(), 15);
}

// With gun uid 0 the view looks up what the profession carries in that slot; only when there is
// nothing does it ask to be closed.
TEST_F(GunScreenTest, AnOpenSlotWithoutAGunShowsTheProfessionsGunOrCloses) {
    Show(0, 1, true);
    EXPECT_EQ(view->gunUID, 11);
    EXPECT_EQ(closes, 0);
    Show(0, 1, false);
    EXPECT_EQ(closes, 1) << "profession 1 carries no secondary gun";
}

TEST_F(GunScreenTest, PartSlotsOpenThePartScreenWhenEmptyAndTheUpgradeScreenWhenFilled) {
    auto& grid = engine::GameObject::Create("Parts", &view->transform()).AddComponent<ui::GridLayoutGroup>();
    auto& cell = engine::GameObject::Create("Cell", &grid.transform()).AddComponent<GunPartTemplate>();
    // The cell is the template from which the grid makes its items, so it must be set before the
    // first redraw.
    grid.itemTemplate = &cell;
    view->gunParts = &grid;
    Show(11, 1);
    const auto* items = grid.items<GunPartTemplate>();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2u) << "one part and one empty slot";
    EXPECT_EQ((*items)[0]->partUID(), 501);
    EXPECT_EQ((*items)[1]->partUID(), 0);
    (*items)[1]->OnClick();
    (*items)[0]->OnClick();
    // The empty slot was clicked first, so its screen is the first one recorded and the filled
    // slot's the second.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].id, "GunPart");
    EXPECT_EQ(std::any_cast<GunPartOpenData>(opened[0].data).gunUID, 11);
    EXPECT_EQ(opened[1].id, "GunPartUpgrade");
    const auto upgrade = std::any_cast<GunPartUpgradeOpenData>(opened[1].data);
    EXPECT_EQ(upgrade.gunUID, 11);
    EXPECT_EQ(upgrade.gunPartUID, 501);
}

// The number of slots comes from the record, so the view has to limit it before making any cells:
// two billion ends as 16.
TEST_F(GunScreenTest, AnAbsurdSlotCountFromARecordShowsABoundedRowAndOneLine) {
    auto& grid = engine::GameObject::Create("Parts", &view->transform()).AddComponent<ui::GridLayoutGroup>();
    grid.itemTemplate =
        &engine::GameObject::Create("Cell", &grid.transform()).AddComponent<GunPartTemplate>();
    view->gunParts = &grid;
    message::GunInfo record = GunRecord(12, 5);
    record.set_gunpartslotnum(2000000000);
    Guns().UpdateData(record);
    // Clearing the log here means that the one line expected below comes from the redraw and not
    // from the setup.
    log().lines.clear();
    Show(12);
    ASSERT_NE(grid.items<GunPartTemplate>(), nullptr);
    EXPECT_EQ(grid.items<GunPartTemplate>()->size(), 16u);
    EXPECT_EQ(log().lines.size(), 1u);
}

TEST_F(GunScreenTest, TheUpgradeButtonsOpenTheirScreenForTheGunAndAStageEndOffersTheStageUp) {
    // Gun 14 is at level 10 with 100 of 100 experience, the end of stage 1, so the stage-up entry
    // is offered. Gun 12 at level 5 still has levels to gain in its stage and gets the plain
    // upgrade.
    Show(14);
    EXPECT_EQ(upgradeRadio->index(), 0) << "stage-up entry";
    view->OnClickStageUp();
    Show(12);
    EXPECT_EQ(upgradeRadio->index(), 1);
    view->OnClickUpgrade();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].id, "GunStageUp");
    // The uid travels as a 64-bit integer, and the cast throws for a narrower type.
    EXPECT_EQ(std::any_cast<std::int64_t>(opened[0].data), 14);
    EXPECT_EQ(opened[1].id, "GunUpgrade");
    EXPECT_EQ(std::any_cast<std::int64_t>(opened[1].data), 12);
}

TEST_F(GunScreenTest, PickingAnotherGunEndsTheNewMarkOfTheGunShown) {
    Show(12);
    const data::GunData* shown = Guns().GetData(12);
    // Makes sure the mark has not changed merely by showing the gun, so the change below is due to
    // the pick.
    ASSERT_EQ(shown->stateTag(), data::GoodsData::StateTag::Default);
    view->OnSelectGun(Guns().GetData(15));
    EXPECT_EQ(shown->stateTag(), data::GoodsData::StateTag::NotNew);
    EXPECT_EQ(view->gunUID, 15);
    // Being picked does not end the new gun's own mark; that happens to the gun being left.
    EXPECT_EQ(Guns().GetData(15)->stateTag(), data::GoodsData::StateTag::Default);
}

}  // namespace
}  // namespace kestrow::hall::testing
