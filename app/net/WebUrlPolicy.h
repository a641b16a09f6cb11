#pragma once

#include "net/http/UrlPolicy.h"

namespace kestrow::config {
class GameConfig;
}  // namespace kestrow::config

namespace kestrow::app {

// The HTTP connections' URL policy as the local configuration `settings` sets it
// (orderUrlSchemes, webUrlHosts; none: the built-in one); the start-up hands it to the network
// manager.
net::UrlPolicy WebUrlPolicy(const config::GameConfig* settings);

}  // namespace kestrow::app
