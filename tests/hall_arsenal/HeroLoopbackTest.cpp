// The hero, skill and chip screens against the loopback hall server over TCP, on the sample
// tables: each screen's main request goes out from its button and the reply lands on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/events/GameState.h"
#include "app/login/ErrorProxy.h"
#include "app/login/HallLoginModule.h"
#include "app/login/LoginProxy.h"
#include "app/shell/Client.h"
#include "app/shell/GameManager.h"
#include "app/shell/HallStates.h"
#include "config/local/GameConfig.h"
#include "config/table/TableManager.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "net/health/ConnectionProxy.h"
#include "tests/hall/HallTestServer.h"
#include "tests/hall_arsenal_screens/HeroScreenBuilders.h"
#include "tests/support/TableScope.h"

namespace kestrow::hall {
namespace {

using HeroLoopFixture = ::kestrow::testing::HallTestServer::ArsenalFixture;

// Does nothing on entry, so the client rests here while the tables are loaded and the proxies
// registered. The login starts only when a test calls EnterHall.
struct HeroLoopIdle : app::AbstractState {
    void Enter(std::span<const std::any>) override {}
};

// Runs a whole client against a server on the same machine. Unlike tests with scripted replies,
// answers arrive over a real socket after an unknown number of frames, so results are waited for
// with Until and not checked straight after a click.
class HeroLoopbackTest : public ::testing::Test {
protected:
    HeroLoopbackTest() {
        // The server is started before its address and port are copied into the config the client
        // connects by.
        server.ServeGateway();
        config::GameConfig::instance()->serverIP = server.Address();
        config::GameConfig::instance()->serverPort = static_cast<std::uint16_t>(server.Port());
        network->OnInit();
        client.entry().ChangeGameState<HeroLoopIdle>();
        config::TableManager::instance()->Init();
        // A stored account is put in the preferences, with the same id the engine config reports
        // for the device, so the login can run without anyone choosing an account.
        client.engine().preferences().SetInt("SOCIAL_TYPE", 0);
        client.engine().preferences().SetString("SOCIAL_UUID", "device-1");
        facade->RegisterProxy(std::make_shared<net::ConnectionProxy>(network.get()));
        facade->RegisterProxy(std::make_shared<app::ErrorProxy>());
        auto login = std::make_shared<app::LoginProxy>();
        // Done before the move into the registry, which leaves this pointer empty.
        login->SetGameStates(client.entry().states());
        facade->RegisterProxy(std::move(login));
        facade->RegisterProxy(std::make_shared<MainPlayerProxy>(client.entry().states()));
        app::AccountProxy::Settings settings;
        settings.toLoginState = [this] { client.entry().ChangeGameState<app::LoginState>(); };
        facade->RegisterProxy(std::make_shared<app::AccountProxy>(client.engine().preferences(), settings));
        facade->RegisterLogicController(app::AccountModule::kModuleId, std::make_shared<app::AccountModule>(),
                                        -1);
        facade->RegisterLogicController("HallLoginModule", std::make_shared<app::HallLoginModule>(), -1);
        // Stands in for the loading screen: no bar is drawn here, so nothing else would report
        // that it has filled up, and the change of state would wait for it.
        framework::EventManager::sharedInstance()->Register(
            app::event::GameState::LOADING_PROGRESS,
            framework::Callback<const framework::Body&>([](const framework::Body& b) {
                auto* bar = std::any_cast<app::event::GameState*>(b);
                if (!bar->immediately && bar->onFinishedCallBack) {
                    // The callback is taken out of the bar before it runs. If it raises the event
                    // again, or the same bar is reported twice, the second pass finds it empty and
                    // doesn't finish the loading twice.
                    std::exchange(bar->onFinishedCallBack, {})();
                }
            }));
    }
    // Static, because it is called to initialise the client member, before the fixture's
    // constructor body has run.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
        config.device.deviceUniqueIdentifier = "device-1";
        return config;
    }
    // Each pass moves the manual clock by 0.02 s and runs one frame, so 50 passes make one second
    // of game time. The result has to be asserted by the caller, as the wait can end without the
    // condition being met.
    bool Until(const std::function<bool()>& done) {
        return ::kestrow::testing::PumpUntil(
            [this] {
                clock->Advance(0.02);
                client.engine().Frame();
            },
            done);
    }
    // Goes through the real login and returns once the main state is reached. The cast gives null
    // both for another state and for none, so either just keeps the wait going.
    void EnterHall() {
        client.entry().ChangeGameState<app::LoginState>();
        ASSERT_TRUE(Until([this] {
            return dynamic_cast<app::MainUIState*>(client.entry().currentGameState()) != nullptr;
        }));
    }
    // Connects a built view to its module and registers it, but leaves opening to the test, since
    // each screen is opened with different data.
    template <class M, class V>
    std::shared_ptr<M> Screen(V& view, const char* id) {
        auto module = framework::MediatorBase::Create<M>(&view);
        module->enableUIStack = false;
        facade->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);  // closed until opened
        return module;
    }
    ProfessionProxy& Professions() { return *facade->GetProxy<ProfessionProxy>(); }
    // Makes a new canvas on every call, so a test calls it once. The type is written out in full
    // because this method's name hides it inside the class.
    engine::ui::RectTransform& Canvas() { return engine::ui::Canvas::Create("Canvas").rectTransform(); }

    ::kestrow::testing::HallTestServer server;
    // Declared before the client, which takes it in its initialiser; members are built in this
    // order. The registry pointer below needs the client in the same way.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(10.0);
    app::Client client{OnClock(clock)};
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    ::kestrow::testing::TableScope tables;
};

TEST_F(HeroLoopbackTest, TheHeroScreensBattleButtonMakesTheShownHeroTheBuilds) {
    EnterHall();
    HeroSelectionView& view = testing::HeroSelectionScreen(Canvas());
    auto module = Screen<HeroSelectionModule>(view, "HeroSelection");
    module->Open(framework::Body());
    const std::int32_t before = view.curProfessionID();
    // Picks a hero that differs from the current one in any case: 1 becomes 2, and everything else
    // becomes 1. Otherwise the click could pass without changing anything.
    const std::int32_t other = before == 1 ? 2 : 1;
    view.professionSelection->_Select(other, true);
    // Choosing a hero must only show it. If the mark were already on, the wait after the click
    // would prove nothing.
    ASSERT_FALSE(view.buttonOnBattleObj->activeSelf());
    module->OnClickBattle();
    // Waits for the account's build first and for the screen second, so a failure tells whether
    // the reply or the redraw is missing.
    ASSERT_TRUE(Until([&] { return facade->GetProxy<MainPlayerProxy>()->build().professionID() == other; }));
    ASSERT_TRUE(Until([&] { return view.buttonOnBattleObj->activeSelf(); })) << "the squad change redraws";
    EXPECT_FALSE(view.buttonBattleObj->activeSelf());
}

TEST_F(HeroLoopbackTest, ASkillBoughtOnTheSkillScreenIsUnlockedThere) {
    EnterHall();
    ProfessionSkillView& view = testing::ProfessionSkillScreen(Canvas());
    auto module = Screen<ProfessionSkillModule>(view, "ProfessionSkill");
    // The profession is passed as an int32 on purpose: the body keeps the exact type, and the
    // module has to unpack the same one.
    module->Open(framework::Body(std::int32_t{2}));
    const data::ProfessionSkillData* skill = view.selectedSkill();
    ASSERT_NE(skill, nullptr);
    ASSERT_EQ(skill->id(), 7201);
    ASSERT_TRUE(skill->canUnlock());
    module->OnClickUnlock();
    // The selection is read again on each pass, with a null check, and the earlier pointer isn't
    // used, because the reply may rebuild the skills behind it.
    ASSERT_TRUE(Until([&] { return view.selectedSkill() != nullptr && !view.selectedSkill()->isLocked(); }));
    // Compares by order, so Choose and any entry after it pass, while the entries before it keep
    // the wait going.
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
    // Nothing is clicked before this: opening for the slot alone has to select the loose chip.
    ASSERT_NE(view.selectedItem(), nullptr);
    ASSERT_EQ(view.selectedItem()->uid(), HeroLoopFixture::kLooseChip);
    view.OnClickInlay();
    // The chip counts as worn once the proxy names profession 1 as its carrier, the same one the
    // screen was opened for.
    ASSERT_TRUE(Until([&] { return Professions().ProfessionCarrying(HeroLoopFixture::kLooseChip) == 1; }));
    EXPECT_FALSE(module->IsActive());
}

}  // namespace
}  // namespace kestrow::hall
