#pragma once

namespace kestrow::net {

// Sends the protobuf runtime's own log lines (a string field that is not UTF-8, and the like)
// through the engine's log instead of straight to stderr, so the log filter and sink apply.
// Called by InstallNetworking(); calling it again changes nothing.
void RouteProtobufLog();

}  // namespace kestrow::net
