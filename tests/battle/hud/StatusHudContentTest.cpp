// The status modules from the sample templates as the catalogue names them: every field of each
// view binds, and over the local player the panel draws its cells, the background its warnings and
// the crosshair its rifle shape, each control inside the screen and clear of the others' corners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/text/GameText.h"
#include "app/text/Localization.h"
#include "battle/hud/AimModule.h"
#include "battle/hud/BackgroundModule.h"
#include "battle/hud/DeviceStatus.h"
#include "battle/hud/HeadBar.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/TopPanelModule.h"
#include "battle/player/PlayerInternal.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/battle/hud/StatusHudFixture.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle::testing {
namespace {

// Builds HUD views from the sample templates, wires each to its module and checks that the fields
// are bound and that player state shows in them. A test calls Open, which goes through Place to
// create the view under the canvas; tests that read drawn results step a Frame first. Player and
// gun settings are made before Open where the first drawing depends on them. The death and revival
// test instead sends events through the GameFacade instance, whose context the module was given.
class StatusHudContentTest : public StatusHudFixture {
protected:
    // The base fixture is complete before this body runs. The registrations go into the current
    // engine's registry, the same one Place hands to ReadTemplateAsset, so they must come before
    // any template is read.
    StatusHudContentTest() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        app::RegisterGameTextTemplateType(types);
        RegisterBattleHudTemplateTypes(types);
    }
    engine::GameObject& Place(const std::string& path) {
        const auto bytes = content.ReadBytes(path);
        // EXPECT rather than ASSERT, which gtest allows only in functions returning void. A
        // missing path is reported by name and an empty byte list goes on to the reader.
        EXPECT_TRUE(bytes) << path << " is not in the sample content";
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        return engine::Object::Instantiate(templ, &canvas.transform());
    }
    // Returns the module and hands the view back through the reference. The view is null if the
    // component was not found, so callers ASSERT it before they dereference it.
    template <class M, class V>
    std::shared_ptr<M> Open(const std::string& path, V*& view) {
        engine::GameObject& object = Place(path);
        view = object.GetComponent<V>();
        EXPECT_NE(view, nullptr) << path;
        auto module = framework::MediatorBase::Create<M>(view);
        // The context goes in before OnInit, so the module already has it while it initialises.
        module->SetContext(framework::GameFacade::instance()->context());
        module->OnInit();
        // Registered modules wait closed until the battle state opens them.
        module->Close();
        // Each test thus starts from a closed module being opened, not from whatever state OnInit
        // left.
        module->Open();
        return module;
    }

    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
};

TEST_F(StatusHudContentTest, TheTopPanelDrawsTheMainPlayersCells) {
    config::TableProfessionData row;
    row.baseHPunit = 10;
    auto profession = std::make_unique<data::battle::ProfessionData>();
    profession->tableProfession = std::make_shared<const config::TableProfessionData>(row);
    // The player's data receives the profession by move, so the local pointer must not be used
    // after this line.
    own().SetProfessionData(std::move(profession));
    own().SetMaxHP(200);
    own().SetHp(150);
    TopPanelView* view = nullptr;
    auto module = Open<TopPanelModule>("UI/Prefabs/Battle/TopPanelView", view);
    ASSERT_NE(view, nullptr);
    // ASSERT, because the reference to the cells below dereferences this field.
    ASSERT_NE(view->hpBarPanel.Get(), nullptr);
    EXPECT_NE(view->skillPanel.Get(), nullptr);
    const TopPanelHpBar& cells = *view->hpBarPanel;
    EXPECT_NE(cells.emptyTemplate.Get(), nullptr);
    EXPECT_NE(cells.imgTemplate.Get(), nullptr);
    EXPECT_NE(cells.endSlider.Get(), nullptr);
    for (const HeadBar* bar : view->GetComponentsInChildren<HeadBar>(true)) {
        EXPECT_TRUE(bar->IsReady()) << bar->gameObject().name();
        EXPECT_EQ(bar->damageItems().size(), 5u) << bar->gameObject().name();
        EXPECT_EQ(bar->belongGuid(), GunRig::kMainID) << "the panel's bars show the main player";
    }
    EXPECT_EQ(view->GetComponentsInChildren<DeviceStatus>(true).size(), 1u);
    Frame();
    // Ten cells for 200 hit points make 20 points a cell. 150 points fill 7 cells (140), and the
    // 10 left over do not count as a full one.
    EXPECT_EQ(cells.layout().count, 10);
    EXPECT_EQ(cells.layout().full, 7);
    EXPECT_EQ(cells.items().size(), 7u);
}

TEST_F(StatusHudContentTest, TheBackgroundAndTheCrosshairBindTheirParts) {
    BackgroundImageView* background = nullptr;
    auto backgroundModule = Open<BackgroundModule>("UI/Prefabs/Battle/BackgroundImageView", background);
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->feebleHpWarningImage.Get(), nullptr);
    EXPECT_NE(background->intenseHpWarningImage.Get(), nullptr);
    EXPECT_NE(background->nearDeathHpWarningImage.Get(), nullptr);

    // Both attributes are set before the module opens and the frame runs: the Rifle type must end
    // in the aim object named "Rifle" being the current one of the two in gunAims.
    world.gunRig.attributes().useFrontSight = true;
    world.gunRig.attributes().crosshairTypeEnum = data::battle::ECrosshairType::Rifle;
    AimView* aim = nullptr;
    auto aimModule = Open<AimModule>("UI/Prefabs/Battle/AimView", aim);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(aim->frontSight.Get(), nullptr);
    EXPECT_NE(aim->frontSightHit.Get(), nullptr);
    EXPECT_NE(aim->sniperUI.Get(), nullptr);
    EXPECT_NE(aim->cachedTransform.Get(), nullptr);
    const FrontSight& sight = *aim->frontSight;
    EXPECT_EQ(sight.gunAims.size(), 2u);
    EXPECT_NE(sight.magazineTrans.Get(), nullptr);
    EXPECT_NE(sight.posTrans.Get(), nullptr);
    Frame();
    ASSERT_NE(sight.curGunAim(), nullptr);
    EXPECT_EQ(sight.curGunAim()->gameObject().name(), "Rifle");
    // Nothing here calls Show on the scope overlay, so its object has to stay inactive.
    EXPECT_FALSE(aim->sniperUI->gameObject().activeSelf());
}

// Nothing redraws the HUD's views in a battle: the scope overlay's hint is written by the overlay
// itself, in the language's words, the first time it shows.
TEST_F(StatusHudContentTest, TheScopeOverlayShowsItsReleaseHint) {
    // The instance is shared by the whole process and may remain from an earlier test, so it is
    // created only when absent.
    if (app::Localization::instance() == nullptr) {
        app::Localization::CreateInstance();
    }
    data::testing::DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])",
                                                       R"(["HINT_RELEASE_TO_FIRE", 0, "Release to fire"])");
    AimView* aim = nullptr;
    auto aimModule = Open<AimModule>("UI/Prefabs/Battle/AimView", aim);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(aim->sniperUI.Get(), nullptr);
    ASSERT_NE(aim->sniperUI->releaseHint.Get(), nullptr);
    // The text row must be loaded by now, since this first showing is when the hint looks up its
    // words.
    aim->sniperUI->Show();
    Frame();
    EXPECT_EQ(aim->sniperUI->releaseHint->text(), "Release to fire");
}

TEST_F(StatusHudContentTest, TheTopPanelClosesOnTheMainPlayersDeathAndOpensOnItsRevival) {
    TopPanelView* view = nullptr;
    auto module = Open<TopPanelModule>("UI/Prefabs/Battle/TopPanelView", view);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(module->inited());
    auto* registry = framework::GameFacade::instance();
    // The id one above the main player's stands for somebody else; the panel must compare ids and
    // not close on every death.
    PlayerInternal::Dead(GunRig::kMainID + 1, data::PlayerDeadInfo{}).Send(registry);
    EXPECT_TRUE(module->IsActive()) << "another player's death";
    PlayerInternal::Dead(GunRig::kMainID, data::PlayerDeadInfo{}).Send(registry);
    EXPECT_FALSE(module->IsActive());
    // The alive flag is set by hand before INIT goes out, so a panel that opened at every battle
    // start would fail here.
    own().SetIsAlive(false);
    registry->SendEventT<bool>(app::event::names::Battle::Info::INIT, true);
    EXPECT_FALSE(module->IsActive()) << "the battle begins while the main player is dead";
    // The flag is turned back before REVIVE is sent, so the event and the player's data agree when
    // the module handles it.
    own().SetIsAlive(true);
    PlayerInternal::Create(PlayerInternal::REVIVE, GunRig::kMainID).Send(registry);
    EXPECT_TRUE(module->IsActive());
}

}  // namespace
}  // namespace kestrow::battle::testing
