#include "net/manager/InstallNetworking.h"

#include "engine/Engine.h"
#include "net/codec/ProtobufLog.h"
#include "net/connection/ConnectionManager.h"

namespace kestrow::net {

framework::GameFacade::ManagerInstaller InstallNetworking() {
    RouteProtobufLog();
    return [](framework::GameFacade& facade) {
        auto connections = std::make_shared<ConnectionManager>();
        // The socket threads log to the client whose registry this is.
        if (engine::Engine* engine = facade.engine()) {
            connections->Factory().SetLogListeners(engine->logListeners());
        }
        connections->OnInit();
        facade.RegisterManager<ConnectionManager>(std::move(connections));
    };
}

}  // namespace kestrow::net
