// The hero selection, profession skill and chip storage screens opened on fixture data, their
// views built in code. With KESTROW_TEMPLATE_DIR set each writes its template, before any data, as
// "<view>.json" there (the sample content's templates).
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
#include "hall/shell/ShellModuleClasses.h"
#include "presentation/PresentationServices.h"
#include "tests/data/SeasonFixtures.h"
#include "tests/hall/arsenal/screens/HeroScreenBuilders.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::hall {
namespace {

// Opens the hero, skill and chip screens on one shared set of data and checks what they show. The
// fixture registers the template types, loads the config rows, then stores guns, professions and
// chips that refer to each other by id. Each test builds a screen in code or loads it from the
// sample content, gives it content, refreshes it and reads its parts. Templates are written before
// SetContent, so that no shown data ends up in them. This helper makes an unlocked profession,
// with no primary gun when the last argument is left at 0.
message::ProfessionInfo HeroGalleryProfession(std::int32_t id, std::int32_t level, std::int64_t primary = 0) {
    message::ProfessionInfo info;
    info.set_professionid(id);
    info.set_professionlevel(level);
    info.set_promote(1);
    info.set_exp_value(40);
    info.set_cups(12 * id);
    info.mutable_professionbuildinfo()->set_primarygununiqueid(primary);
    return info;
}

// The 0.6 chance agrees with the level 1 row of the accessory level table loaded by the fixture,
// which fits the default level.
message::ProfessionAccessory HeroGalleryChip(std::int64_t uid, std::int32_t metaId, std::int32_t level = 1) {
    message::ProfessionAccessory chip;
    chip.set_uniqueid(uid);
    chip.set_metaid(metaId);
    chip.set_level(level);
    chip.set_upgradesuccessprob(0.6f);
    return chip;
}

class HeroFixtureViews : public ::testing::Test {
protected:
    HeroFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // Types are registered before any test runs, because both writing and reading a template
        // go through this registry.
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        presentation::RegisterPresentationTemplateTypes(types);  // the buttons' click sounds
        app::RegisterGameTextTemplateType(types);                // the keyed titles
        RegisterShellTemplateTypes(types);
        RegisterArsenalTemplateTypes(types);
        testing::LoadGunLevels(500, 10, 2);
        testing::LoadPowerRows();
        // Locked profession 3 gets an active and an ultimate skill, for the lock panel's picture.
        testing::DataFixture::Load<config::TableProfessionSkill>(testing::cols::kTableProfessionSkill, R"(
            {"id": 201, "professionId": 1, "needProfessionLevel": 1, "canUnlockSkillIds": [7, 8]},
            {"id": 202, "professionId": 1, "needProfessionLevel": 0, "needDanId": 3, "canUnlockSkillIds": [9]},
            {"id": 301, "professionId": 3, "needProfessionLevel": 1, "canUnlockSkillIds": [11]},
            {"id": 302, "professionId": 3, "needProfessionLevel": 1, "canUnlockSkillIds": [12]})");
        testing::DataFixture::Load<config::TableSkill>(testing::cols::kTableSkill, R"(
            {"id": 11, "nameId": "SKILL_ELEVEN", "skillType": 4}, {"id": 12, "nameId": "SKILL_TWELVE", "skillType": 5})");
        // The skill rows above are in place before InitData, and the professions' own states are
        // put in after it.
        fx.professions().InitData();
        testing::DataFixture::Load<config::TableProfessionAccessoryLevel>(
            testing::cols::kTableProfessionAccessoryLevel, R"(
            {"id": 1, "promote": 1, "level": 1, "prob4Upgrade": 0.6},
            {"id": 2, "promote": 1, "level": 2, "prob4Upgrade": 0.5},
            {"id": 3, "promote": 1, "level": 3, "prob4Upgrade": 0.4})");
        // Gun 1 is the primary gun of profession 1 below, and the hero screen tests expect to find
        // it by that uid.
        fx.guns().SetData(testing::GunOf(1, 6, 200));
        fx.guns().SetData(testing::GunOf(2, 3));
        fx.professions().UpdateData(HeroGalleryProfession(1, 3, 1));
        // Profession 3 gets no such update, and that is what leaves it locked for the lock panel
        // test.
        fx.professions().UpdateData(HeroGalleryProfession(2, 1));
        // Five chips with five different meta ids. The storage screen lists all of them without a
        // slot and two of them for slot 1.
        for (const auto& [uid, meta] : {std::pair{41, 301}, {42, 302}, {43, 303}, {44, 304}, {45, 305}}) {
            fx.professions().AddAccessory(HeroGalleryChip(uid, meta));
        }
        // Chips 41 and 42 go into the build of profession 1 at indexes 0 and 1; the other three
        // stay unused.
        fx.professions().UpdateBuild(1, data::ProfessionBuildType::ACCESSORY, false, 0, 0, 0, 0, 41);
        fx.professions().UpdateBuild(1, data::ProfessionBuildType::ACCESSORY, false, 0, 0, 0, 1, 42);
    }

    // Does nothing unless the variable names a folder, so a normal run leaves the sample content
    // alone. The file takes the object's name at the time of the call, and the hero screen ends up
    // as "hero_selection_1" once it has content, which is another reason to write first.
    void WriteTemplate(const engine::Component& view) {
        const char* dir = std::getenv("KESTROW_TEMPLATE_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        const std::string text =
            engine::templates::WriteTemplate(view.gameObject(), engine::Engine::Current().templateTypes());
        std::ofstream(std::filesystem::path(dir) / (view.gameObject().name() + ".json")) << text << "\n";
    }
    void Draw(std::string_view moduleID) { fx.data.engine().Step(); }
    engine::GameObject& LoadSample(const std::string& name) {
        // A file that can't be read fails the test here, and the empty object stands in for its
        // text so that the helper can still go on to return a reference.
        const auto text = engine::ReadFileText(std::string(KESTROW_SAMPLE_CONTENT_DIR "/UI/Prefabs/Hall/") +
                                               name + ".json");
        EXPECT_TRUE(text.has_value()) << name;
        engine::GameObject& source = engine::templates::ReadTemplate(
            text.value_or("{}"), name, engine::Engine::Current().templateTypes());
        // The screen is a copy placed under the canvas. The source is destroyed only after the
        // copy is made, and at once, so the caller works with a single instance.
        engine::GameObject& screen = engine::Object::Instantiate(source, &canvas.transform());
        engine::Object::DestroyImmediate(&source);
        return screen;
    }

    // Declared before canvas because members are built in this order: the fixture has to be up
    // when the constructor creates the canvas.
    testing::ScreensFixture fx;
    engine::ui::Canvas& canvas;
};

TEST_F(HeroFixtureViews, HeroSelection) {
    HeroSelectionView& view = testing::HeroSelectionScreen(canvas.rectTransform());
    WriteTemplate(view);
    view.SetContent(1);
    view.InvalidateNow();
    Draw("HeroSelection");
    EXPECT_EQ(view.gameObject().name(), "hero_selection_1");
    // The locked profession 3 is listed as well, among the two unlocked ones.
    EXPECT_EQ(view.professionSelection->professions(), (std::vector<std::int32_t>{2, 3, 1}))
        << "by show order";
    ASSERT_NE(view.chipGroup->items<HeroChipPanel>(), nullptr);
    // Three panels for two equipped chips: a place without a chip has its panel too.
    EXPECT_EQ(view.chipGroup->items<HeroChipPanel>()->size(), 3u);
    EXPECT_TRUE(view.primGun->gun() != nullptr);
}

TEST_F(HeroFixtureViews, HeroSelectionLocked) {
    HeroSelectionView& view = testing::HeroSelectionScreen(canvas.rectTransform());
    view.SetContent(1);
    view.InvalidateNow();
    // The screen first opens on the unlocked profession 1, so this covers the switch from the
    // normal panels to the lock panel.
    view.OnSelectProfession(3);
    Draw("HeroSelectionLocked");
    EXPECT_TRUE(view.lockPanel->gameObject().activeSelf());
    EXPECT_FALSE(view.professionUnlockObj->activeSelf());
    ASSERT_NE(view.lockPanel->ultimateSkill->data(), nullptr);
    // Skill 12 is the one with skillType 5, from row 302; skill 11 with skillType 4 must not land
    // in this place.
    EXPECT_EQ(view.lockPanel->ultimateSkill->data()->id(), 12);
}

TEST_F(HeroFixtureViews, ProfessionSkill) {
    ProfessionSkillView& view = testing::ProfessionSkillScreen(canvas.rectTransform());
    WriteTemplate(view);
    view.SetContent(1);
    view.ResetUI();
    Draw("ProfessionSkill");
    ASSERT_NE(view.selectedSkill(), nullptr);
    EXPECT_EQ(view.selectedSkill()->id(), 7) << "the first group's first skill";
    EXPECT_TRUE(view.infoPanel->gameObject().activeSelf());
}

// A group the season dan opens shows that dan's icon and the small number of its group level.
TEST_F(HeroFixtureViews, ADanGroupShowsTheDanThatOpensIt) {
    // The dan rows come before the view is built and filled, since the group of row 202 looks up
    // its dan, needDanId 3, there.
    data::testing::LoadDans();
    ProfessionSkillView& view = testing::ProfessionSkillScreen(canvas.rectTransform());
    view.SetContent(1);
    view.ResetUI();
    Draw("ProfessionSkill");
    const SeasonDanIcon* shown = nullptr;
    for (const ProfessionSkillGroup* group : engine::Object::FindObjectsOfType<ProfessionSkillGroup>()) {
        // Rows that are hidden or have no dan icon are passed over, as the search covers the
        // groups of the whole scene.
        if (group->gameObject().activeInHierarchy() && group->seasonDan.Get() != nullptr) {
            shown = group->seasonDan.Get();
        }
    }
    ASSERT_NE(shown, nullptr) << "the dan group's row shows";
    // Any missing link gives an empty name, so a picture that was not set shows up as a failed
    // comparison and not as a crash.
    const auto sprite = [](const ui::Image* image) {
        const ui::PooledImage* pooled = image != nullptr ? image->pooledImage() : nullptr;
        return pooled != nullptr ? pooled->spriteName() : std::string();
    };
    EXPECT_EQ(sprite(shown->icon.Get()), "dan_icon_3");
    EXPECT_EQ(sprite(shown->num.Get()), "season_level_one_small");
}

TEST_F(HeroFixtureViews, ChipsStorage) {
    ChipsStorageView& view = testing::ChipsStorageScreen(canvas.rectTransform());
    WriteTemplate(view);
    // Chip 42 is already in the build of profession 1, which is why the remove button is expected
    // and the inlay button is not.
    view.SetContent(42, 1, 1, true);
    view.ResetUI(ChipsStorageView::ViewType::Normal);
    Draw("ChipsStorage");
    ASSERT_NE(view.selectedItem(), nullptr);
    EXPECT_EQ(view.selectedItem()->uid(), 42);
    EXPECT_EQ(view.GetFilterAccessories().size(), 2u) << "the two chips of slot 1";
    EXPECT_TRUE(view.removeBtn->activeSelf());
    EXPECT_FALSE(view.inlayBtn->activeSelf());
}

// The sample content's templates read back into working screens.
TEST_F(HeroFixtureViews, TheSampleTemplatesOpenAsTheirScreens) {
    auto* hero = LoadSample("HeroSelectionView").GetComponent<HeroSelectionView>();
    ASSERT_NE(hero, nullptr);
    hero->SetContent(1);
    hero->InvalidateNow();
    ASSERT_TRUE(hero->infoPanel);
    // The 40 is the exp_value that HeroGalleryProfession gives to its professions.
    EXPECT_EQ(hero->infoPanel->exp->text(), "40/100");
    ASSERT_TRUE(hero->professionSelection);
    EXPECT_EQ(hero->professionSelection->profItems().size(), 3u);
    ASSERT_TRUE(hero->primGun);
    EXPECT_NE(hero->primGun->gun(), nullptr);
    // Checks like this one prove that a reference between parts of the screen survived the trip
    // through the template, which a screen built in code can't show.
    EXPECT_TRUE(hero->primGun->textName);
    ASSERT_TRUE(hero->lockPanel);
    // Profession 1 is unlocked, so the panel stays hidden, but its own references must still have
    // been read, as the next check shows.
    EXPECT_FALSE(hero->lockPanel->gameObject().activeSelf());
    EXPECT_TRUE(hero->lockPanel->activeSkill_1);

    auto* skills = LoadSample("ProfessionSkillView").GetComponent<ProfessionSkillView>();
    ASSERT_NE(skills, nullptr);
    skills->SetContent(1);
    skills->ResetUI();
    ASSERT_NE(skills->selectedSkill(), nullptr);

    auto* chips = LoadSample("ChipsStorageView").GetComponent<ChipsStorageView>();
    ASSERT_NE(chips, nullptr);
    // With zeros and no chosen chip no slot narrows the list, so all five chips are expected,
    // against two when the screen opens for slot 1.
    chips->SetContent(0, 0, 0, false);
    chips->ResetUI(ChipsStorageView::ViewType::Normal);
    EXPECT_EQ(chips->GetFilterAccessories().size(), 5u);
    ASSERT_TRUE(chips->itemsListLayout);
    ASSERT_NE(chips->itemsListLayout->objectTemplate(), nullptr);
}

}  // namespace
}  // namespace kestrow::hall
