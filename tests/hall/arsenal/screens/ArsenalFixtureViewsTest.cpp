// The arsenal's screens opened on fixture data, their views built in code. With
// KESTROW_TEMPLATE_DIR set each writes its template, before any data, as "<view>.json" there (the
// sample content's templates).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/text/GameText.h"
#include "engine/FileBytes.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTemplateTypes.h"
#include "hall/arsenal/ArsenalModuleClasses.h"
#include "hall/arsenal/PartScreenHelpers.h"
#include "hall/shell/ShellModuleClasses.h"
#include "presentation/PresentationServices.h"
#include "tests/hall/arsenal/screens/ArsenalScreenBuilders.h"
#include "tests/hall/arsenal/screens/PartScreenBuilders.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::hall {
namespace {

using testing::DataFixture;
using testing::GunOf;

// gtest constructs this class anew for every TEST_F, so a test may overwrite gun 1 and the next
// still starts from the constructor's items and guns. Part data is not loaded here: a test whose
// screen needs it calls LoadPartSample itself.
class ArsenalFixtureViews : public ::testing::Test {
protected:
    ArsenalFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // WriteTemplate and the ReadTemplate call in the last test both take this registry, so the
        // types have to be in it before a test body runs.
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        presentation::RegisterPresentationTemplateTypes(types);  // the buttons' click sounds
        app::RegisterGameTextTemplateType(types);                // the part screens' tab titles
        RegisterShellTemplateTypes(types);
        RegisterArsenalTemplateTypes(types);
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, R"(
            [11, "card", "ITEM_11", "", "icon_card_s", "card", 11, 1, 0, 100],
            [12, "card", "ITEM_12", "", "icon_card_m", "card", 11, 2, 0, 500],
            [13, "card", "ITEM_13", "", "icon_card_l", "card", 11, 3, 0, 1000],
            [31, "steel", "ITEM_31", "ITEM_31_DES", "icon_steel", "steel", 9, 2, 0, 0],
            [32, "core", "ITEM_32", "ITEM_32_DES", "icon_core", "core", 10, 3, 0, 0],
            [41, "medkit", "ITEM_41", "ITEM_41_DES", "icon_medkit", "medkit", 6, 1, 0, 0],
            [42, "grenade", "ITEM_42", "ITEM_42_DES", "icon_grenade", "grenade", 6, 2, 0, 0])");
        // Item 13 goes in with a count of 0, so it has a row but nothing owned; the material list
        // in the last test relies on that to come to 4 and not 5. The first pair spells out its
        // type and the bare braces after it follow.
        for (const auto& [id, count] :
             {std::pair{11, 40}, {12, 6}, {13, 0}, {31, 12}, {32, 3}, {41, 5}, {42, 2}}) {
            fx.inventory->Put(id, count);
        }
        testing::LoadGunLevels(500, 10, 2);
        testing::LoadPowerRows();
        fx.guns().SetData(GunOf(1, 10, 500));
        // The levels go round from 1 to 5: uid 2 gets 2 % 5 + 1 = 3, uid 4 gets 5, uid 5 drops to
        // 1 and uid 9 ends on 5. With gun 1 this makes nine guns, the number the gun lists are
        // checked against.
        for (std::int64_t uid = 2; uid <= 9; ++uid) {
            fx.guns().SetData(GunOf(uid, static_cast<std::int32_t>(uid % 5 + 1)));
        }
    }

    // Writes the screen's template when a folder is asked for; before any data is bound.
    void WriteTemplate(const engine::Component& view) {
        const char* dir = std::getenv("KESTROW_TEMPLATE_DIR");
        // getenv gives null for an unset variable; an empty value counts as unset too, so an
        // ordinary test run writes no files.
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        const std::string text =
            engine::templates::WriteTemplate(view.gameObject(), engine::Engine::Current().templateTypes());
        // The file takes the object's name at this moment, such as GunUpgradeView.json. Opening a
        // gun renames the object, to gun_upgrade_view_1 in the first test, so a later call would
        // write under another name. The folder has to exist already, because ofstream creates
        // files but no directories.
        std::ofstream(std::filesystem::path(dir) / (view.gameObject().name() + ".json")) << text << "\n";
    }
    // Draws the frame.
    void Draw(std::string_view moduleID) { fx.data.engine().Step(); }

    // Fragments 21 and 22 compose the barrels 70 and 71 (type 1), fragment 23 the sight 80; gun 1
    // carries part 7001 of kind 70, parts 7002 (70) and 7003 (80) are free.
    void LoadPartSample() {
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, R"(
            [21, "barrel", "GUN_PART_FRAGMENT_BARREL_01", "", "icon_frag_barrel1", "frag", 12, 2, 0, 2],
            [22, "barrel", "GUN_PART_FRAGMENT_BARREL_02", "", "icon_frag_barrel2", "frag", 12, 3, 0, 3],
            [23, "sight", "GUN_PART_FRAGMENT_SIGHTING_01", "", "icon_frag_sight1", "frag", 12, 2, 0, 2])");
        // Against the counts put in below, 25 of fragment 21 cover the 10 for part 70 twice, 3 of
        // fragment 22 fall short of the 5 for part 71, and 12 of fragment 23 cover the 10 for part
        // 80 once. The compose screen is opened on both the covered and the short barrel.
        DataFixture::Load<config::TableGunPart>(testing::cols::kTableGunPart, R"(
            {"id": 70, "nameID": "GUN_PART_BARREL_01", "icon": "part_barrel1", "image": "part_barrel1", "type": 1,
             "costFragmentID": 21, "costFragmentNumber": 10},
            {"id": 71, "nameID": "GUN_PART_BARREL_02", "icon": "part_barrel2", "image": "part_barrel2", "type": 1,
             "costFragmentID": 22, "costFragmentNumber": 5, "composeCostBigType": [2], "composeCostSubType": [1],
             "composeCostAmount": [100]},
            {"id": 80, "nameID": "GUN_PART_SIGHTING_01", "icon": "part_sight1", "image": "part_sight1", "type": 2,
             "costFragmentID": 23, "costFragmentNumber": 10})");
        // Kind 70 is the one with a second level, so part 7001 at level 1 has somewhere to go;
        // kinds 71 and 80 have a single row.
        DataFixture::Load<config::TableGunPartLevel>(testing::cols::kTableGunPartLevel, R"(
            {"id": 1, "partId": 70, "level": 1, "upgradeExp": 30, "decomposeCostBigType": [2],
             "decomposeCostSubType": [1], "decomposeCostNumber": [10]},
            {"id": 2, "partId": 70, "level": 2}, {"id": 3, "partId": 71, "level": 1},
            {"id": 4, "partId": 80, "level": 1})");
        DataFixture::Load<config::TableGunPartType>(testing::cols::kTableGunPartType, R"(
            {"id": 1, "nameID": "GUN_PART_BARREL", "icon": "type_barrel"},
            {"id": 2, "nameID": "GUN_PART_SIGHTING", "icon": "type_sight"})");
        for (const auto& [id, count] : {std::pair{21, 25}, {22, 3}, {23, 12}}) {
            fx.inventory->Put(id, count);
        }
        google::protobuf::RepeatedPtrField<message::GunPartInfo> parts;
        for (const auto& [uid, id] : {std::pair{7001, 70}, {7002, 70}, {7003, 80}}) {
            auto* part = parts.Add();
            part->set_uid(uid);
            part->set_partid(id);
            part->set_level(1);
        }
        fx.guns().UpdateGunPartData(parts);
        // Gun 1 is set again with the constructor's values plus the part, so a change a test made
        // to it before this call is lost. The parts are stored first, so that uid 7001 is known by
        // the time the gun refers to it.
        message::GunInfo fitted = GunOf(1, 10, 500);
        fitted.add_parts(7001);
        fx.guns().SetData(fitted);
    }

    // Members are initialised in the order they are declared, so fx, and with it the engine that
    // Draw steps, exists before Canvas::Create runs. Keep fx first.
    testing::ScreensFixture fx;
    engine::ui::Canvas& canvas;
};

TEST_F(ArsenalFixtureViews, GunUpgrade) {
    GunUpgradeView& view = testing::GunUpgradeScreen(canvas.rectTransform());
    WriteTemplate(view);
    // Replaces the constructor's level 10 gun under the same uid, which is why the labels below
    // must read 4 and 5.
    fx.guns().SetData(GunOf(1, 4, 320));
    view.SetContent(1);
    view.InvalidateNow();
    Draw("GunUpgrade");
    EXPECT_EQ(view.gameObject().name(), "gun_upgrade_view_1");
    EXPECT_EQ(view.curLevel->text(), "4");
    EXPECT_EQ(view.nextLevel->text(), "5");
}

TEST_F(ArsenalFixtureViews, GunStageUp) {
    GunStageUpView& view = testing::GunStageUpScreen(canvas.rectTransform());
    WriteTemplate(view);
    view.gunUID = 1;
    view.ResetUI();
    view.OnSelectGun(nullptr);
    Draw("GunStageUp");
    EXPECT_EQ(view.selectedGuns().size(), 1u);
    EXPECT_EQ(view.radioEntry(), GunStageUpView::NotReady);
}

// No part is fitted, as LoadPartSample is not called, yet the slots still have to appear. The null
// check is an ASSERT because the line after it dereferences the pointer.
TEST_F(ArsenalFixtureViews, Gun) {
    GunView& view = testing::GunScreen(canvas.rectTransform());
    WriteTemplate(view);
    view.gunUID = 1;
    view.ResetUI();
    view.InvalidateNow();
    Draw("Gun");
    EXPECT_EQ(view.gameObject().name(), "gun_view_1");
    EXPECT_EQ(view.listedGuns().size(), 9u) << "every gun of its type";
    EXPECT_EQ(view.equipEntry(), GunView::NoProfession);
    ASSERT_NE(view.gunParts->items<GunPartTemplate>(), nullptr);
    EXPECT_EQ(view.gunParts->items<GunPartTemplate>()->size(), 2u) << "two empty slots";
}

// The builder leaves the four panels switched off, so an active gunPanel shows that the view
// picked it and turned it on.
TEST_F(ArsenalFixtureViews, Storage) {
    StorageView& view = testing::StorageScreen(canvas.rectTransform());
    WriteTemplate(view);
    view.SetContent(StorageView::ContentType::Gun);
    view.ResetUI(1.0f);
    Draw("Storage");
    ASSERT_TRUE(view.gunPanel);
    EXPECT_EQ(view.gunPanel->shown().size(), 9u);
    EXPECT_TRUE(view.gunPanel->gameObject().activeSelf());
}

TEST_F(ArsenalFixtureViews, Sundry) {
    SundryView& view = testing::SundryScreen(canvas.rectTransform());
    WriteTemplate(view);
    view.SetContent(SundryView::ContentType::Sundry, 41);
    view.InvalidateNow();
    Draw("Sundry");
    EXPECT_EQ(view.GetGoods().size(), 2u);
}

TEST_F(ArsenalFixtureViews, GunPart) {
    GunPartView& view = testing::GunPartScreen(canvas.rectTransform());
    WriteTemplate(view);
    LoadPartSample();
    view.SetContent(1);
    view.InvalidateNow();
    // FindFragment's result is dereferenced at once, so LoadPartSample must have put in fragment
    // 21 before this line.
    view.OnSelectedFragment(*arsenal::FindFragment(21));
    Draw("GunPart");
    EXPECT_EQ(view.listedKinds(), std::vector<std::int32_t>{21});
    ASSERT_NE(view.equipParts->items<GunPartTemplate>(), nullptr);
    EXPECT_EQ(view.equipParts->items<GunPartTemplate>()->size(), 2u);
    EXPECT_TRUE(view.partPropertyPanelObj->activeSelf());
}

TEST_F(ArsenalFixtureViews, GunPartUpgrade) {
    GunPartUpgradeView& view = testing::GunPartUpgradeScreen(canvas.rectTransform());
    WriteTemplate(view);
    LoadPartSample();
    view.SetContent(1, 7001);
    view.InvalidateNow();
    Draw("GunPartUpgrade");
    EXPECT_EQ(view.levelTo->text(), "2");
    EXPECT_TRUE(view.upgradeButton->activeSelf());
}

TEST_F(ArsenalFixtureViews, GunPartCompose) {
    GunPartComposeView& view = testing::GunPartComposeScreen(canvas.rectTransform());
    WriteTemplate(view);
    LoadPartSample();
    // Fragment 22 is the short case, 3 held of the 5 needed, and the exchange button must be
    // showing for it.
    view.SetContent(1, 22, true);
    view.InvalidateNow();
    Draw("GunPartCompose");
    ASSERT_NE(view.selected(), nullptr);
    EXPECT_EQ(view.selected()->id(), 22);
    EXPECT_TRUE(view.exchangeButton->activeSelf());
}

// The sample content's templates read back into working screens.
TEST_F(ArsenalFixtureViews, TheSampleTemplatesOpenAsTheirScreens) {
    // Builds the template as a source object, copies that under the canvas and destroys the source
    // once the copy is made. The checks that follow therefore show that a field such as
    // gunExpGroup still points at something after both reading and copying. The returned reference
    // is to the copy.
    const auto load = [&](const std::string& name) -> engine::GameObject& {
        const auto text = engine::ReadFileText(std::string(KESTROW_SAMPLE_CONTENT_DIR "/UI/Prefabs/Hall/") +
                                               name + ".json");
        // This is an EXPECT because gtest's ASSERT macros return without a value, which a lambda
        // returning a reference cannot do. A missing file goes on as "{}", and the ASSERT_NE after
        // each load is there to end the test if the component is absent.
        EXPECT_TRUE(text.has_value()) << name;
        engine::GameObject& source = engine::templates::ReadTemplate(
            text.value_or("{}"), name, engine::Engine::Current().templateTypes());
        engine::GameObject& screen = engine::Object::Instantiate(source, &canvas.transform());
        engine::Object::DestroyImmediate(&source);
        return screen;
    };
    auto* upgrade = load("GunUpgradeView").GetComponent<GunUpgradeView>();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(upgrade->gunExpGroup);
    ASSERT_NE(upgrade->gunExpGroup->objectTemplate(), nullptr);
    upgrade->SetContent(1);
    upgrade->InvalidateNow();
    EXPECT_EQ(upgrade->expNum->text(), "500/500");

    auto* stageUp = load("GunStageUpView").GetComponent<GunStageUpView>();
    ASSERT_NE(stageUp, nullptr);
    stageUp->gunUID = 1;
    stageUp->ResetUI();
    EXPECT_EQ(stageUp->maxLevelTo->text(), "20");

    auto* storage = load("StorageView").GetComponent<StorageView>();
    ASSERT_NE(storage, nullptr);
    storage->SetContent(StorageView::ContentType::Material);
    storage->ResetUI(1.0f);
    ASSERT_TRUE(storage->materialPanel);
    EXPECT_EQ(storage->materialPanel->shown().size(), 4u) << "steel, core and the two owned exp cards";

    auto* gun = load("GunView").GetComponent<GunView>();
    ASSERT_NE(gun, nullptr);
    gun->gunUID = 1;
    gun->InvalidateNow();
    EXPECT_EQ(gun->listedGuns().size(), 9u);
    ASSERT_TRUE(gun->powerText);
    EXPECT_FALSE(gun->powerText->text().empty());

    // The part rows come in here, after the plain gun screen is checked and before the first part
    // screen, whose expected values rest on them.
    LoadPartSample();
    auto* part = load("GunPartView").GetComponent<GunPartView>();
    ASSERT_NE(part, nullptr);
    part->SetContent(1);
    part->InvalidateNow();
    EXPECT_EQ(part->listedKinds(), std::vector<std::int32_t>{21});
    ASSERT_TRUE(part->menuHolder);
    EXPECT_EQ(part->menuHolder->items().size(), 2u);

    auto* partUpgrade = load("GunPartUpgradeView").GetComponent<GunPartUpgradeView>();
    ASSERT_NE(partUpgrade, nullptr);
    partUpgrade->SetContent(1, 7001);
    partUpgrade->InvalidateNow();
    ASSERT_TRUE(partUpgrade->levelTo);
    EXPECT_EQ(partUpgrade->levelTo->text(), "2");

    auto* compose = load("GunPartComposeView").GetComponent<GunPartComposeView>();
    ASSERT_NE(compose, nullptr);
    // Fragment 21 is the covered case, 25 held of the 10 needed, so composePanel must show its
    // composed object.
    compose->SetContent(1, 21, false);
    compose->InvalidateNow();
    ASSERT_TRUE(compose->composePanel);
    EXPECT_TRUE(compose->composePanel->composed->activeSelf());

    auto* sundry = load("SundryView").GetComponent<SundryView>();
    ASSERT_NE(sundry, nullptr);
    // 0 is the id of no item loaded here, so the screen opens without a named item, and the check
    // is limited to the list reference having come through the template.
    sundry->SetContent(SundryView::ContentType::Sundry, 0);
    sundry->InvalidateNow();
    EXPECT_TRUE(sundry->itemGroup);
}

}  // namespace
}  // namespace kestrow::hall
