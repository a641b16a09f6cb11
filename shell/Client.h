#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "shell/Startup.h"

namespace kestrow::framework {
class GameFacade;
class RegistryBase;
}  // namespace kestrow::framework
namespace kestrow::net {
class NetworkManager;
}
namespace kestrow::hall {
class IShellAccount;
}

namespace kestrow::app {

class IBillingService;

class GameManager;

// The headless platform's folder name under "AssetBundles" and the name of its manifest.
inline constexpr std::string_view kPlatformFolder = "Linux";
// The persistent bundle folder of a data folder: the downloaded bundles and the local documents.
std::filesystem::path PersistentBundleFolder(const std::filesystem::path& persistentFolder);

// The composition root: builds the client in layer order (the engine, the networking install, the
// registry with its managers, the local data store, the local settings, the network manager, the asset
// storage and loader, the logger and the entry component) and takes it down in reverse. main.cpp builds one;
// a test builds its own on a manual clock, or several side by side. The client owns its engine and its
// registry; both are current while it is built, while it steps a frame (`Frame`) and while it is taken down,
// and stay current after it is built until another client is made or stepped. The entry component drives the
// registry once per engine frame and starts the client through its states; everything the start-up builds is
// kept in `startup()`. The local data store (settings, badges, chat history) is on the persistent bundle
// folder of the engine's persistent folder; without a persistent folder there is none, and its readers answer
// their defaults.
class Client {
public:
    explicit Client(engine::EngineConfig config, StartupSettings settings = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::Engine& engine() { return *m_engine; }
    framework::GameFacade& registry() { return *m_registry; }
    // One engine frame with this client's engine and registry current.
    void Frame();
    // Makes this client's engine and registry current until the scope ends.
    class CurrentScope {
    public:
        explicit CurrentScope(Client& client);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        engine::Engine::CurrentScope m_engine;
        framework::RegistryBase* m_previousRegistry;
    };
    net::NetworkManager& network();
    StartupServices& startup() { return *m_startup; }
    GameManager& entry();

private:
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<framework::GameFacade> m_registry;
    std::shared_ptr<StartupServices> m_startup;
    // Where the player is, for the hall shell, until the own-account proxy answers it.
    std::shared_ptr<hall::IShellAccount> m_shellFacts;
    // The platform's billing service: the desktop has none.
    std::shared_ptr<IBillingService> m_billing;
    // The battle's end screen: a stand-in that logs the outcome and goes back to the hall.
};

}  // namespace kestrow::app
