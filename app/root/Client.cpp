#include "app/root/Client.h"

#include "app/states/GameManager.h"
#include "config/table/TableManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/registry/GameFacade.h"
#include "net/manager/InstallNetworking.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::app {

Client::Client(engine::EngineConfig config) : m_engine(std::make_unique<engine::Engine>(std::move(config))) {
    framework::GameFacade::CreateInstance(net::InstallNetworking());
    net::NetworkManager::CreateInstance();
    // The entry component steps the registry in its frame; the registry made above is the one
    // it finds, so its own creation of one is skipped.
    auto& entry = engine::GameObject::Create("GameManager");
    entry.AddComponent<GameManager>();
    engine::Object::DontDestroyOnLoad(&entry);
}

Client::~Client() {
    // The network first: its connections and handlers go while the registry still serves them.
    net::NetworkManager::DestroyInstance();
    framework::GameFacade::DestroyInstance();
    if (config::TableManager::instance() != nullptr) {
        config::TableManager::DestoryInstance();
    }
    m_engine.reset();
}

framework::GameFacade& Client::registry() {
    return *framework::GameFacade::instance();
}

net::NetworkManager& Client::network() {
    return *net::NetworkManager::instance();
}

}  // namespace kestrow::app
