#include "net/manager/InstallNetworking.h"

#include "net/codec/ProtobufLog.h"
#include "net/connection/ConnectionManager.h"

namespace kestrow::net {

framework::GameFacade::ManagerInstaller InstallNetworking() {
    RouteProtobufLog();
    return [](framework::GameFacade& facade) {
        auto connections = std::make_shared<ConnectionManager>();
        connections->OnInit();
        facade.RegisterManager<ConnectionManager>(std::move(connections));
    };
}

}  // namespace kestrow::net
