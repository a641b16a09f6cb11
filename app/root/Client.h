#pragma once

#include <memory>

#include "engine/Engine.h"

namespace kestrow::framework {
class GameFacade;
}
namespace kestrow::net {
class NetworkManager;
}

namespace kestrow::app {

// The composition root: builds the client in layer order (the engine, the networking install, the
// registry with its managers, the network manager) and takes it down in reverse. main.cpp builds
// one; a test builds its own on a manual clock. The entry component (GameManager) it adds drives the
// registry once per engine frame.
class Client {
public:
    explicit Client(engine::EngineConfig config);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    engine::Engine& engine() { return *m_engine; }
    framework::GameFacade& registry();
    net::NetworkManager& network();

private:
    std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace kestrow::app
