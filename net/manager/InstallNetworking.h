#pragma once

namespace kestrow::net {

// Has every registry made from now on register a new ConnectionManager as its first manager
// in Init, so the connections are dispatched once per frame. Called once before
// GameFacade::CreateInstance; GameFacade::SetConnectionManagerInstaller(nullptr) undoes it.
// Also routes the protobuf runtime's log lines through the engine's log (RouteProtobufLog).
void InstallNetworking();

}  // namespace kestrow::net
