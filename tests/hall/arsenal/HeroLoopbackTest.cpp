// The hero, skill and chip screens against the loopback hall server over TCP, on the sample
// tables: each screen's main request goes out from its button and the reply lands on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "config/table/TableManager.h"
#include "engine/ui/Canvas.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "tests/hall/arsenal/screens/HeroScreenBuilders.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

using HeroLoopFixture = ::kestrow::testing::HallTestServer::ArsenalFixture;

// Runs real modules and proxies against a server on the other end of a socket, so a reply is not
// there when the click returns. Tests therefore enter the hall first, open the screen, click, and
// then wait on a condition instead of reading the result straight away.
class HeroLoopbackTest : public ::testing::Test {
protected:
    // The member initialisers run before this body, so the client has already been started with
    // the sample content folder when the tables are initialised.
    HeroLoopbackTest() { config::TableManager::instance()->Init(); }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    void EnterHall() { ASSERT_TRUE(loopback.EnterHall()); }
    template <class M, class V>
    std::shared_ptr<M> Screen(V& view, const char* id) {
        // Creates the module for the view and registers it under the id. The view starts inactive,
        // so it is the later call to open that brings it up.
        auto module = framework::MediatorBase::Create<M>(&view);
        module->enableUIStack = false;
        facade->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);  // closed until opened
        return module;
    }
    ProfessionProxy& Professions() { return *facade->GetProxy<ProfessionProxy>(); }
    engine::ui::RectTransform& Canvas() { return engine::ui::Canvas::Create("Canvas").rectTransform(); }

    ::kestrow::testing::LoopbackHallClient loopback;
    // Initialised by starting the client, so it must stay declared after it.
    framework::GameFacade* facade = &loopback.Start({.contentFolder = KESTROW_SAMPLE_CONTENT_DIR}).registry();
};

TEST_F(HeroLoopbackTest, TheHeroScreensBattleButtonMakesTheShownHeroTheBuilds) {
    EnterHall();
    HeroSelectionView& view = testing::HeroSelectionScreen(Canvas());
    auto module = Screen<HeroSelectionModule>(view, "HeroSelection");
    module->Open(framework::Body());
    const std::int32_t before = view.curProfessionID();
    // Chosen from the current hero, so the switch is a real one whichever hero the server starts
    // with: 1 gives 2, anything else gives 1.
    const std::int32_t other = before == 1 ? 2 : 1;
    view.professionSelection->_Select(other, true);
    // Selecting alone must not mark the hero as the one in battle; otherwise the wait below would
    // be met without a reply.
    ASSERT_FALSE(view.buttonOnBattleObj->activeSelf());
    module->OnClickBattle();
    // The build in the proxy changes first; the button is waited for separately because it depends
    // on the redraw.
    ASSERT_TRUE(Until([&] { return facade->GetProxy<MainPlayerProxy>()->build().professionID() == other; }));
    ASSERT_TRUE(Until([&] { return view.buttonOnBattleObj->activeSelf(); })) << "the squad change redraws";
    EXPECT_FALSE(view.buttonBattleObj->activeSelf());
}

TEST_F(HeroLoopbackTest, ASkillBoughtOnTheSkillScreenIsUnlockedThere) {
    EnterHall();
    ProfessionSkillView& view = testing::ProfessionSkillScreen(Canvas());
    auto module = Screen<ProfessionSkillModule>(view, "ProfessionSkill");
    // The profession is passed as an explicit 32-bit integer, since the body carries its exact
    // type.
    module->Open(framework::Body(std::int32_t{2}));
    const data::ProfessionSkillData* skill = view.selectedSkill();
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(skill->id(), 7201);
    // The purchase is only meaningful if the skill is still locked and can be bought, so the test
    // stops here otherwise.
    ASSERT_TRUE(skill->canUnlock());
    module->OnClickUnlock();
    // The selected skill is fetched anew at each check and tested for null, so the wait does not
    // depend on the earlier pointer staying valid across updates.
    ASSERT_TRUE(Until([&] { return view.selectedSkill() != nullptr && !view.selectedSkill()->isLocked(); }));
    ASSERT_TRUE(Until([&] { return view.infoPanel->buttonEntry() >= ProfessionSkillInfoPanel::Choose; }))
        << "the bought skill stays selected and offers its choice";
}

TEST_F(HeroLoopbackTest, AChipInlaidFromTheChipScreenIsWornAndTheScreenCloses) {
    EnterHall();
    ChipsStorageView& view = testing::ChipsStorageScreen(Canvas());
    auto module = Screen<ChipsStorageModule>(view, "ChipsStorage");
    ChipsStorageModule::OpenData open;
    open.professionID = 1;
    open.slotID = 2;  // the loose chip's slot
    open.canInlay = true;
    module->Open(framework::Body(open));
    ASSERT_NE(view.selectedItem(), nullptr);
    // The screen has to select the loose chip by itself on opening, because the test never picks
    // one.
    ASSERT_EQ(view.selectedItem()->uid(), HeroLoopFixture::kLooseChip);
    view.OnClickInlay();
    // Waits until the proxy reports profession 1 as the wearer, which shows that the reply has
    // been applied.
    ASSERT_TRUE(Until([&] { return Professions().ProfessionCarrying(HeroLoopFixture::kLooseChip) == 1; }));
    // Checked without a further wait, so the screen must be closed by the time the chip counts as
    // worn.
    EXPECT_FALSE(module->IsActive());
}

}  // namespace
}  // namespace kestrow::hall
