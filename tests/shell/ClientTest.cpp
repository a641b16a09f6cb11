// The composition root: what it builds, that it drives the registry each frame, and that taking
// it down leaves no process-wide object behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataUtil.h"
#include "net/connection/AsioService.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "shell/Client.h"
#include "tests/support/TempFolder.h"

namespace kestrow::app {
namespace {

class CountingProxy : public framework::ProxyBase {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

class ClientTest : public ::testing::Test {
protected:
    engine::EngineConfig Config() const {
        engine::EngineConfig config;
        config.clock = clock;
        config.contentFolder = folder.path() / "content";
        config.persistentFolder = folder.path() / "persistent";
        std::filesystem::create_directories(config.contentFolder);
        return config;
    }

    testing::TempFolder folder{"kestrow-client"};
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
};

// A send of another form than its event's row, as a script or a layout may make it, is refused by the
// client's bus with its line; a checked build then stops at the frame's "event table" step, so no test
// or run passes over it.
TEST_F(ClientTest, AnEventOfAnotherFormThanItsRowIsRefusedAndStopsACheckedBuildAtTheNextFrame) {
    const auto run = [this] {
        Client client(Config());
        auto* bus = client.registry().GetManager<framework::EventManager>();
        int heard = 0;
        bus->Register("Event.GameState.StateChanged",
                      framework::Callback<const framework::Body&>([&](const framework::Body&) { ++heard; }));
        bus->Send("Event.GameState.StateChanged");
        if (heard != 0 || bus->refusals() != 1) {
            std::abort();  // not the outcome under test: the death below would not tell
        }
        clock->Advance(1.0 / 30.0);
        client.Frame();
    };
#if defined(KESTROW_CHECKED)
    EXPECT_DEATH(run(),
                 "frame step 'event table' failed: event 'Event.GameState.StateChanged' refused: its row "
                 "carries an object body, the caller is a send without a body");
#else
    run();
#endif
}

TEST_F(ClientTest, BuildsTheRegistryAndTheNetworkAndStepsTheRegistryEachFrame) {
    Client client(Config());
    ASSERT_EQ(framework::GameFacade::instance(), &client.registry());
    EXPECT_EQ(net::NetworkManager::instance(), &client.network());
    EXPECT_NE(client.registry().GetManager<net::ConnectionManager>(), nullptr)
        << "the connection manager is the registry's first manager";
    client.registry().RegisterProxy<CountingProxy>(std::make_shared<CountingProxy>());
    for (int i = 0; i < 3; ++i) {
        clock->Advance(1.0 / 30.0);
        client.engine().Frame();
    }
    EXPECT_EQ(client.registry().GetProxy<CountingProxy>()->updates, 3);
}

TEST_F(ClientTest, TakingItDownLeavesNoProcessWideObjectAndAnotherCanBeBuilt) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        {
            Client client(Config());
            client.engine().Frame();
        }
        EXPECT_EQ(framework::GameFacade::instance(), nullptr);
        EXPECT_EQ(net::NetworkManager::instance(), nullptr);
        EXPECT_EQ(net::ConnectionManager::instance(), nullptr);
        EXPECT_EQ(framework::EventManager::instance(), nullptr);
        EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
    }
}

// The settings, badges and chat history a player keeps: the client keeps them in the persistent
// bundle folder, where the next run finds them; a client without a persistent folder keeps none.
TEST_F(ClientTest, KeepsTheLocalDataStoreInItsPersistentBundleFolderAcrossRuns) {
    const nlohmann::json document = {{"volume", 3}};
    {
        Client client(Config());
        auto* store = framework::IO::LocalDataUtil::handler();
        ASSERT_NE(store, nullptr) << "the client installs no local data store";
        store->SetDocument("Option/Option_1.json", document);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(PersistentBundleFolder(folder.path() / "persistent") /
                                                 "LocalData" / "Option" / "Option_1.json"));
    {
        Client client(Config());
        auto* store = framework::IO::LocalDataUtil::handler();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetDocument("Option/Option_1.json"), std::optional<nlohmann::json>(document));
    }
    engine::EngineConfig memoryOnly = Config();
    memoryOnly.persistentFolder.clear();
    Client client(std::move(memoryOnly));
    EXPECT_EQ(framework::IO::LocalDataUtil::handler(), nullptr);
}

// The socket threads belong to the network service: the root's teardown stops them and lets go
// of every completion still queued, with the connection it holds.
TEST_F(ClientTest, TakingItDownStopsTheSocketThreads) {
    std::shared_ptr<net::AsioService> sockets;
    {
        Client client(Config());
        sockets = client.network().Connections().Factory().Sockets();
        client.network().Connect(net::EConnection::Gateway, "127.0.0.1", 1);  // in flight, or refused
        EXPECT_FALSE(sockets->Stopped());
    }
    EXPECT_TRUE(sockets->Stopped());
    EXPECT_EQ(sockets.use_count(), 1) << "no connection or completion still holds the threads";
}

}  // namespace
}  // namespace kestrow::app
