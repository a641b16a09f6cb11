#include "app/root/Client.h"

#include "config/table/TableManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/InstallNetworking.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::app {

namespace {

// Steps the registry once per frame, after every component's Update.
class RegistryFrame final : public engine::Component {
protected:
    void LateUpdate() override {
        if (auto* registry = framework::GameFacade::instance()) {
            registry->Update();
        }
    }
};

}  // namespace

Client::Client(engine::EngineConfig config) : m_engine(std::make_unique<engine::Engine>(std::move(config))) {
    framework::GameFacade::CreateInstance(net::InstallNetworking());
    m_network = net::NetworkManager::CreateInstance();
    auto& frame = engine::GameObject::Create("Registry");
    frame.AddComponent<RegistryFrame>();
    engine::Object::DontDestroyOnLoad(&frame);
}

Client::~Client() {
    m_network.reset();
    net::NetworkManager::DestroyInstance();
    framework::GameFacade::DestroyInstance();
    net::ConnectionManager::DestroyInstance();
    framework::EventManager::DestroyInstance();
    if (config::TableManager::instance() != nullptr) {
        config::TableManager::DestoryInstance();
    }
    m_engine.reset();
}

framework::GameFacade& Client::registry() {
    return *framework::GameFacade::instance();
}

}  // namespace kestrow::app
