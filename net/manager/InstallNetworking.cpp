#include "net/manager/InstallNetworking.h"

#include "framework/registry/GameFacade.h"
#include "net/codec/ProtobufLog.h"
#include "net/connection/ConnectionManager.h"

namespace kestrow::net {

void InstallNetworking() {
    RouteProtobufLog();
    framework::GameFacade::SetConnectionManagerInstaller([](framework::GameFacade& facade) {
        facade.RegisterManager<ConnectionManager>(ConnectionManager::CreateInstance());
    });
}

}  // namespace kestrow::net
