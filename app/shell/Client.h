#pragma once

#include <memory>

#include "app/shell/Startup.h"
#include "engine/Engine.h"

namespace kestrow::framework {
class GameFacade;
}
namespace kestrow::net {
class NetworkManager;
}
namespace kestrow::hall {
class IShellAccount;
}

namespace kestrow::app {

class IBillingService;

class GameManager;

// The composition root: builds the client in layer order (the engine, the networking install, the
// registry with its managers, the local settings, the network manager, the asset storage and loader, the
// logger and the entry component) and takes it down in reverse. main.cpp builds one; a test builds its own on
// a manual clock. The entry component drives the registry once per engine frame and starts the client through
// its states; everything the start-up builds is kept in `startup()`.
class Client {
public:
    explicit Client(engine::EngineConfig config, StartupSettings settings = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::Engine& engine() { return *m_engine; }
    framework::GameFacade& registry();
    net::NetworkManager& network();
    StartupServices& startup() { return *m_startup; }
    GameManager& entry();

private:
    std::unique_ptr<engine::Engine> m_engine;
    std::shared_ptr<StartupServices> m_startup;
    // Where the player is, for the hall shell, until the own-account proxy answers it.
    std::shared_ptr<hall::IShellAccount> m_shellFacts;
    // The platform's billing service: the desktop has none.
    std::shared_ptr<IBillingService> m_billing;
};

}  // namespace kestrow::app
