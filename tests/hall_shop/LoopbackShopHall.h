/*
 * Sets up a client that has not logged in next to a loopback server, and gives shop tests the
 * helpers to log in, wait and look at the result. The constructor loads the tables, starts the
 * server, points the client's configuration at it and registers what the login needs. A test calls
 * ReachHall first; after that the accessors fetch the proxies from the registry. Within this
 * fixture the manual clock moves only inside Until, so the effect of a request has to be waited
 * for there. Purchases are gathered from the event bus, while Sent looks at the server's side.
 */
#pragma once
// The client against the loopback hall server on the sample tables, reaching the hall with the
// items and shops of the snapshot; every purchase it hears of is kept.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/login/ErrorProxy.h"
#include "app/login/HallLoginModule.h"
#include "app/login/LoginProxy.h"
#include "app/shell/Client.h"
#include "app/shell/GameManager.h"
#include "app/shell/HallStates.h"
#include "config/local/GameConfig.h"
#include "config/rows/GoodsRows.h"
#include "engine/Assets.h"
#include "framework/events/EventManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "net/health/ConnectionProxy.h"
#include "tests/hall/HallTestServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"

namespace kestrow::hall::testing {

namespace ids = protocol::ids;
namespace names = app::event::names;

// Does nothing on entry, so the client stays quiet until ReachHall changes to LoginState.
struct Idle : app::AbstractState {
    void Enter(std::span<const std::any>) override {}
};

// Each Row type names its own file through kName, which must match a file in the content's xml
// folder.
template <class Row>
void LoadSample(const engine::ContentFolder& content) {
    // fmt rather than a string sum: g++ 12 at -O3 misreads the sum's bound (-Wstringop-overflow).
    config::TableManager::LoadOneTableByContent<Row>(*content.ReadBytes(fmt::format("xml/{}", Row::kName)));
}

class LoopbackShopHall : public ::testing::Test {
protected:
    // Tables come first, so their rows are in place before any server message can refer to them.
    LoopbackShopHall() {
        const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
        LoadSample<config::TableItem>(content);
        LoadSample<config::TableItemConsumable>(content);
        LoadSample<config::TableCurrency>(content);
        LoadSample<config::TableShop>(content);
        LoadSample<config::TableShopGoods>(content);
        LoadSample<config::TableShopGoodsDiscount>(content);
        LoadSample<config::TableShopGoodsState>(content);
        server.ServeGateway();
        config::GameConfig::instance()->serverIP = server.Address();
        config::GameConfig::instance()->serverPort = static_cast<std::uint16_t>(server.Port());
        network->OnInit();
        client.entry().ChangeGameState<Idle>();
        prefs().SetInt("SOCIAL_TYPE", 0);
        prefs().SetString("SOCIAL_UUID", "device-1");
        facade->RegisterProxy(std::make_shared<net::ConnectionProxy>(network.get()));
        facade->RegisterProxy(std::make_shared<app::ErrorProxy>());
        auto login = std::make_shared<app::LoginProxy>();
        login->SetGameStates(client.entry().states());
        facade->RegisterProxy(std::move(login));
        facade->RegisterProxy(std::make_shared<MainPlayerProxy>(client.entry().states()));
        app::AccountProxy::Settings settings;
        // Called later, through the fixture's pointer, so it relies on the client still being
        // there.
        settings.toLoginState = [this] { client.entry().ChangeGameState<app::LoginState>(); };
        facade->RegisterProxy(std::make_shared<app::AccountProxy>(prefs(), settings));
        facade->RegisterLogicController(app::AccountModule::kModuleId, std::make_shared<app::AccountModule>(),
                                        -1);
        facade->RegisterLogicController("HallLoginModule", std::make_shared<app::HallLoginModule>(), -1);
        auto& bus = *framework::EventManager::sharedInstance();
        // Ends each loading bar at once, so the login does not wait for a loading screen. The
        // callback is moved out of the bar before the call, which keeps it from running twice if
        // it announces progress again.
        bus.Register(app::event::GameState::LOADING_PROGRESS,
                     framework::Callback<const framework::Body&>([](const framework::Body& b) {
                         auto* bar = std::any_cast<app::event::GameState*>(b);
                         if (!bar->immediately && bar->onFinishedCallBack) {
                             std::exchange(bar->onFinishedCallBack, {})();
                         }
                     }));
        // Stores a copy of each notice in order of arrival, so a test can check both how many
        // purchases were heard of and what they held.
        bus.RegisterT<ShopPurchasedData>(names::Shop::PURCHASED,
                                         framework::Callback<const ShopPurchasedData&>(
                                             [this](const ShopPurchasedData& p) { purchases.push_back(p); }));
    }
    // Static because the client member's initializer calls it before the fixture is complete.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        config.device.deviceUniqueIdentifier = "device-1";
        return config;
    }
    engine::Preferences& prefs() { return client.engine().preferences(); }
    // Runs frames of 0.02 s, so 50 of them make one second of client time, until the condition
    // holds. Callers must check the result, since the wait can end without success.
    bool Until(const std::function<bool()>& done) {
        return kestrow::testing::PumpUntil(
            [this] {
                clock->Advance(0.02);
                client.engine().Frame();
            },
            done);
    }
    // Logs in and waits for the snapshot's shops.
    void ReachHall() {
        client.entry().ChangeGameState<app::LoginState>();
        ASSERT_TRUE(Until([this] {
            return dynamic_cast<app::MainUIState*>(client.entry().currentGameState()) != nullptr &&
                   Shops() != nullptr && Shops()->GetShop(data::ShopType::Consumable) != nullptr;
        }));
    }
    // Registered in the constructor, so it can be used before the login as well.
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }
    // A pointer, unlike its neighbours, because the fixture does not register this proxy:
    // ReachHall asks for it while it may still be null.
    ShopProxy* Shops() { return facade->GetProxy<ShopProxy>(); }
    // Not registered by the fixture either, so call it only after ReachHall has succeeded.
    ItemProxy& Items() { return *facade->GetProxy<ItemProxy>(); }
    // Needs the consumable shop, so ReachHall must have succeeded. The goods are looked up anew on
    // each call; call it again after a purchase rather than keeping the reference.
    const data::ShopGoodsData& Medkit() {
        return *Shops()->GetShop(data::ShopType::Consumable)->GetShopGoods(1401);
    }
    // Counts over everything the peer reports as received, not just since the last call. To test
    // one action, compare the count before and after it.
    int Sent(int msgType) {
        int n = 0;
        for (const auto& received : server.peer().ReceivedMessages()) {
            n += received.msgType == msgType ? 1 : 0;
        }
        return n;
    }

    std::vector<ShopPurchasedData> purchases;  // before the client: its tear-down may still send
    kestrow::testing::HallTestServer server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(10.0);
    // Declared after the server and the clock, so it goes before them at tear-down.
    app::Client client{OnClock(clock)};
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    kestrow::testing::TableScope tables;
};

}  // namespace kestrow::hall::testing
