#include "net/manager/InstallNetworking.h"

#include "net/codec/ProtobufLog.h"
#include "net/connection/ConnectionManager.h"

namespace kestrow::net {

framework::GameFacade::ManagerInstaller InstallNetworking() {
    RouteProtobufLog();
    return [](framework::GameFacade& facade) {
        facade.RegisterManager<ConnectionManager>(ConnectionManager::CreateInstance());
    };
}

}  // namespace kestrow::net
