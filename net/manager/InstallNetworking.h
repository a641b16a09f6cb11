#pragma once

#include "framework/registry/GameFacade.h"

namespace kestrow::net {

// What a registry needs from the network layer, for GameFacade::CreateInstance: a new
// ConnectionManager as its first manager, so the connections are dispatched once per frame
// before anything else; its socket threads log to the registry's client. Also routes the protobuf
// runtime's log lines through the engine's log (RouteProtobufLog).
framework::GameFacade::ManagerInstaller InstallNetworking();

}  // namespace kestrow::net
